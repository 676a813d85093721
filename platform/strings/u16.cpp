/*
 * Wide-text helpers: integers are written through writeInt and parsed with saturation, and the
 * index-taking search and substring helpers clamp their int indices with clampIndex, so
 * out-of-range arguments shorten the result rather than make string_view throw.
 */
#include "platform/strings/u16.h"

#include <climits>

namespace pavo::str {

namespace {

bool isSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Negative gives 0, past the end gives the size.
std::size_t clampIndex(std::u16string_view text, int i) {
  if (i <= 0) return 0;
  return static_cast<std::size_t>(i) > text.size() ? text.size() : static_cast<std::size_t>(i);
}

}  // namespace

void appendInt(std::u16string& out, int value) {
  char16_t text[kIntTextMax];
  // The distance writeInt advances is the length, at most kIntTextMax.
  out.append(text, static_cast<std::size_t>(writeInt(text, value) - text));
}

std::u16string formatInt(int value) {
  std::u16string out;
  appendInt(out, value);
  return out;
}

std::u16string formatDelay(int ms) { return u"<" + formatInt(ms) + u" ms>"; }

int parseInt(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  // Accumulate towards the sign's side so INT_MIN is reachable.
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // The cap at INT_MAX + 1 stops overflow however many digits follow, and lets negation give
    // INT_MIN: "-2147483648" gives INT_MIN, "3000000000" gives INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

int find(std::u16string_view text, std::u16string_view what, int from) {
  std::size_t start = clampIndex(text, from);
  // After the clamp: a from past the end gives -1, even for an empty what.
  if (from > 0 && static_cast<std::size_t>(from) > text.size()) return -1;
  std::size_t at = text.find(what, start);
  return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

int reverseFind(std::u16string_view text, char16_t ch) {
  std::size_t at = text.rfind(ch);
  return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

std::u16string mid(std::u16string_view text, int start, int count) {
  if (count <= 0) return {};
  std::size_t s = clampIndex(text, start);
  // substr clamps count itself.
  return std::u16string(text.substr(s, static_cast<std::size_t>(count)));
}

std::u16string mid(std::u16string_view text, int start) {
  return std::u16string(text.substr(clampIndex(text, start)));
}

std::u16string left(std::u16string_view text, int count) {
  return std::u16string(text.substr(0, clampIndex(text, count)));
}

std::u16string right(std::u16string_view text, int count) {
  std::size_t n = clampIndex(text, count);
  // n is at most the size, so the subtraction cannot wrap.
  return std::u16string(text.substr(text.size() - n));
}

std::u16string fromLatin1(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // Through unsigned char, so bytes 0x80..0xFF become U+0080..U+00FF.
  for (char c : text) out.push_back(static_cast<unsigned char>(c));
  return out;
}

}  // namespace pavo::str
