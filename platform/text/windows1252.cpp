/*
 * Windows-1252 through one 32-entry table for bytes 0x80..0x9F; every other byte is the Latin-1
 * code point of the same value, both ways.
 */
#include "platform/text/windows1252.h"

namespace pavo::text {
namespace {
// 0x80..0x9F; everything else is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

char16_t windows1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

int unicodeToWindows1252(char16_t ch) {
  // Outside 0x80..0x9F the Latin-1 range maps to itself; otherwise the table is searched: U+20AC
  // gives 0x80, U+0081 gives 0x81, U+0085 gives -1.
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == ch) return 0x80 + i;
  return -1;
}

std::u16string decodeWindows1252(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char c : bytes) out.push_back(windows1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string encodeWindows1252(std::u16string_view text, bool* lost) {
  std::string out;
  out.reserve(text.size());
  bool any = false;
  for (char16_t ch : text) {
    int b = unicodeToWindows1252(ch);
    // An unmapped character is written as '?' and sets the loss flag.
    if (b < 0) {
      any = true;
      b = '?';
    }
    out.push_back(static_cast<char>(b));
  }
  if (lost) *lost = any;
  return out;
}

}  // namespace pavo::text
