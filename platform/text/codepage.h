#pragma once
// Code-page conversion: own UTF codecs, Windows-1252 as the ANSI code page,
// iconv for the other code pages. Invalid input never fails a conversion:
// it becomes U+FFFD when decoding and '?' (with the loss flag) when encoding.
#include <cstddef>
#include <string>
#include <string_view>

namespace pavo::text {

constexpr int kCodePageAnsi = 0;
constexpr int kCodePageWindows1252 = 1252;
constexpr int kCodePageUtf16LE = 1200;
constexpr int kCodePageUtf16BE = 1201;
constexpr int kCodePageUtf32LE = 12000;
constexpr int kCodePageUtf32BE = 12001;
constexpr int kCodePageUtf8 = 65001;

// UTF-8, the program's one conversion between its wide text and UTF-8 (files,
// paths, the window system, printed text). Every maximal invalid subsequence
// decodes to one U+FFFD. A lone surrogate has no UTF-8 form: it encodes as
// '?' and sets *lost, so a file written from such text says so in its log
// and a path with one can be refused.
std::u16string decodeUtf8(std::string_view bytes);
void decodeUtf8Append(std::string_view bytes, std::u16string& out);
std::string encodeUtf8(std::u16string_view text, bool* lost = nullptr);
// The same into out, replacing what it held (its room is kept for reuse).
void encodeUtf8(std::u16string_view text, std::string& out, bool* lost = nullptr);
// The same for n units written at d, which has room for three bytes a unit
// (kUtf8BytesPerUnit); gives the end of what was written. A lone surrogate
// sets lost; lost is never cleared.
constexpr std::size_t kUtf8BytesPerUnit = 3;
char* encodeUtf8To(char* d, const char16_t* s, std::size_t n, bool& lost);

// UTF-16 units from bytes; an odd last byte is dropped.
std::u16string decodeUtf16(std::string_view bytes, bool bigEndian);
std::string encodeUtf16(std::u16string_view text, bool bigEndian);

// UTF-32: a unit above 10FFFF or in the surrogate range decodes to U+FFFD,
// a trailing partial unit too. Only a high surrogate followed by a low one
// combines when encoding; a lone one becomes '?' and sets *lost.
std::u16string decodeUtf32(std::string_view bytes, bool bigEndian);
std::string encodeUtf32(std::u16string_view text, bool bigEndian, bool* lost = nullptr);

// True when the code page is converted as itself; false when it falls back
// to the ANSI code page (no converter on this system).
bool hasCodePage(int codePage);

// Bytes in a code page to UTF-16 (0 is the ANSI code page).
std::u16string toUnicode(int codePage, std::string_view bytes);

// UTF-16 to bytes of a code page. *lost tells whether some character had no
// equivalent (written as '?'), or whether the code page fell back to ANSI.
std::string fromUnicode(int codePage, std::u16string_view text, bool* lost = nullptr);

}  // namespace pavo::text
