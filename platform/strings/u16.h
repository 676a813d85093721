#pragma once
// Small helpers on the program's wide text (UTF-16 units): number
// formatting and parsing, and the find/mid/left forms the program uses.
#include <cstddef>
#include <string>
#include <string_view>

namespace pavo::str {

// "%d".
std::u16string formatInt(int value);
// "%d", appended to out.
void appendInt(std::u16string& out, int value);

// "%d" written at d in any character type, for writers that fill their own
// buffers; d has room for kIntTextMax characters. Gives the end.
constexpr int kIntTextMax = 11;
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
template <class Char>
Char* writeInt(Char* d, int value) {
  // Unsigned, so that INT_MIN has a magnitude.
  unsigned v = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  if (value < 0) *d++ = Char('-');
  if (v < 10) {
    *d++ = static_cast<Char>('0' + v);
    return d;
  }
  int digits = 2;
  for (unsigned bound = 100; digits < 10 && v >= bound; bound *= 10) ++digits;
  Char* const end = d + digits;
  Char* p = end;
  for (; v >= 100; v /= 100) {
    const unsigned r = (v % 100) * 2;
    p -= 2;
    p[0] = static_cast<Char>(kDigitPairs[r]);
    p[1] = static_cast<Char>(kDigitPairs[r + 1]);
  }
  if (v >= 10) {
    p[-2] = static_cast<Char>(kDigitPairs[v * 2]);
    p[-1] = static_cast<Char>(kDigitPairs[v * 2 + 1]);
  } else {
    p[-1] = static_cast<Char>('0' + v);
  }
  return end;
}

// "<%d ms>", the text of a delay item.
std::u16string formatDelay(int ms);

// Decimal int: leading white space, one optional sign, digits up to the
// first non-digit. No digits give 0; values beyond int saturate.
int parseInt(std::u16string_view text);

// Index of the first occurrence of what at or after from, or -1.
// A negative from counts as 0; an empty what is found at from (if in range).
int find(std::u16string_view text, std::u16string_view what, int from = 0);

// Index of the last occurrence of ch, or -1.
int reverseFind(std::u16string_view text, char16_t ch);

// count units from start, clamped to the text; a negative start counts as 0,
// a negative count gives "".
std::u16string mid(std::u16string_view text, int start, int count);

// From start to the end, clamped.
std::u16string mid(std::u16string_view text, int start);

// The first count units (clamped; negative gives "").
std::u16string left(std::u16string_view text, int count);

// The last count units (clamped; negative gives "").
std::u16string right(std::u16string_view text, int count);

// ASCII/Latin-1 text to wide text, byte by byte.
std::u16string fromLatin1(std::string_view text);


}  // namespace pavo::str
