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
