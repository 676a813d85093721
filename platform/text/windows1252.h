#pragma once
// Windows-1252, the ANSI code page of this program, both ways.
#include <string>
#include <string_view>

namespace pavo::text {

// The character a Windows-1252 byte stands for (the five unassigned bytes
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the C1 controls of the same value).
char16_t windows1252ToUnicode(unsigned char byte);

// The byte for a character, or -1 when the code page has none.
int unicodeToWindows1252(char16_t ch);

std::u16string decodeWindows1252(std::string_view bytes);

// Characters without a byte become '?'; *lost (if given) tells whether any did.
std::string encodeWindows1252(std::u16string_view text, bool* lost = nullptr);

}  // namespace pavo::text
