#pragma once
// Helpers shared by the document's sources; not part of the interface.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/strings/u16.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pavo::xml_detail {

inline bool IsWs(char16_t c) { return c == 9 || c == 10 || c == 13 || c == 32; }
inline bool IsTagNameEnd(char16_t c) {
  // White space, '/' and '>', all below 64: one test of a bit.
  constexpr uint64_t kEnds = (1ull << 9) | (1ull << 10) | (1ull << 13) | (1ull << 32) | (1ull << '/') | (1ull << '>');
  return c < 64 && ((kEnds >> c) & 1) != 0;
}
inline bool IsNameTokenEnd(char16_t c) {
  switch (c) {
    case 9: case 10: case 13: case 32:
    case u'!': case u'"': case u'\'': case u'/': case u';': case u'<':
    case u'=': case u'>': case u'?': case u'\\':
      return true;
    default:
      return false;
  }
}
inline bool IsNameFollow(char16_t c) {
  return c == u' ' || c == u'/' || c == u'=' || c == u'[' || c == u']';
}
// Characters that begin a start tag's name.
inline bool IsTagStart(char16_t c) {
  return (c >= u'A' && c <= u'Z') || c > 0x60 || c == u'_' || c == u':';
}
// Offset of the first unit from j that is a, b or c, or n when none is.
inline int FindUnit(const char16_t* t, int j, int n, char16_t a, char16_t b, char16_t c) {
#if defined(__SSE2__)
  // Eight units a step while eight are left.
  const __m128i va = _mm_set1_epi16(static_cast<short>(a));
  const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
  const __m128i vc = _mm_set1_epi16(static_cast<short>(c));
  for (; n - j >= 8; j += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + j));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)), _mm_cmpeq_epi16(v, vc));
    if (const int mask = _mm_movemask_epi8(hit)) return j + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
  }
#endif
  for (; j < n; ++j) {
    const char16_t u = t[j];
    if (u == a || u == b || u == c) return j;
  }
  return n;
}

inline char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// A name matches a string that begins with it and ends there or goes on with
// a name-follow character.
inline bool NameMatches(std::u16string_view name, std::u16string_view str, bool foldCase = false) {
  if (str.size() < name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t a = name[i], b = str[i];
    if (foldCase ? Lower(a) != Lower(b) : a != b) return false;
  }
  return str.size() == name.size() || IsNameFollow(str[name.size()]);
}

inline bool EqualFold(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

inline std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// An element the parse has open: its record, whose start tag holds its name.
struct OpenElement {
  int record;
};

// Attribute scan over a tag: the text from `from` up to `limit` (the tag's
// final '>'). The first token is the tag name unless skipName is false.
struct AttrFound {
  bool found = false;
  bool hasValue = false;  // written with "=" (possibly empty)
  bool quoted = false;
  int tokenBegin = 0;  // the value with its quotes
  int tokenEnd = 0;
  int valueBegin = 0;  // without quotes; for a name alone, the name
  int valueEnd = 0;
  int nameEnd = 0;
  int insertAt = 0;  // where a missing attribute goes
};
AttrFound ScanAttributes(const char16_t* text, int from, int limit, std::u16string_view name,
                         bool skipName, bool foldCase);

// Characters of a name in a plain tag: none that any scan treats apart.
inline bool IsPlainNameChar(char16_t c) {
  // White space and / > = ? " ' < & !, all below 64.
  constexpr uint64_t kApart = (1ull << 9) | (1ull << 10) | (1ull << 13) | (1ull << 32) | (1ull << '/') |
                              (1ull << '>') | (1ull << '=') | (1ull << '?') | (1ull << '"') | (1ull << '\'') |
                              (1ull << '<') | (1ull << '&') | (1ull << '!');
  return c >= 64 || !((kApart >> c) & 1);
}

// A plain tag body, from the name up to `limit`: the name, then name="value"
// or name='value' pairs, each after white space, then optional white space
// and an optional "/" just before limit. Every scan reads such a tag the
// same way, and setting an attribute keeps it plain. False when the text is
// not of this form; else `a` is what ScanAttributes (with the name skipped,
// exact case) gives. With stopAtMatch the scan ends at the attribute found,
// having checked the text only up to there.
bool ScanPlainTag(const char16_t* text, int from, int limit, std::u16string_view name, bool stopAtMatch,
                  AttrFound& a);

}  // namespace pavo::xml_detail
