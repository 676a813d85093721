/*
 * Tests the text conversions in pavo::text. These are UTF-8, UTF-16 and UTF-32 decoding and
 * encoding, plus toUnicode and fromUnicode for numbered code pages, where a code page with no
 * converter falls back to the ANSI one. Invalid input decodes to U+FFFD; a character that cannot
 * be encoded becomes '?' and sets the lost flag. referenceUtf8 is a simple unit-by-unit encoder,
 * and the block-wise encodeUtf8 forms are compared against it at every insertion point.
 */
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

using namespace pavo::text;

TEST(CodePage, Utf8DecodesInvalidInputToReplacements) {
  // A sequence that is cut off, by the end of the input or by a byte that cannot continue it,
  // gives a single U+FFFD; every other invalid byte gives its own. The last case puts a two-byte
  // sequence right after 16 ASCII bytes.
  const std::pair<std::string, std::u16string> cases[] = {
      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"a\u00E9\u20AC\U0001F600"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // encoded surrogate
      {"\xE2\x82", u"\uFFFD"},                    // cut off
      {"\xE2\x82x", u"\uFFFDx"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above 10FFFF
      {"\x80\xFF", u"\uFFFD\uFFFD"},
      {"0123456789abcdef\xC3\xA9", u"0123456789abcdef\u00E9"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(decodeUtf8(in), out);
}

TEST(CodePage, LoneSurrogatesBecomeQuestionMarks) {
  bool lost = false;
  EXPECT_EQ(encodeUtf8(u"\U0001F600", &lost), "\xF0\x9F\x98\x80");
  EXPECT_FALSE(lost);
  // Each unpaired surrogate, high or low, becomes one '?'.
  EXPECT_EQ(encodeUtf8(u"a\xD800" u"b\xDC00", &lost), "a?b?");
  EXPECT_TRUE(lost);
  // A high surrogate never swallows the unit after it.
  EXPECT_EQ(encodeUtf32(u"\xD800z", false, &lost), std::string("?\0\0\0z\0\0\0", 8));
  EXPECT_TRUE(lost);
  EXPECT_EQ(encodeUtf32(u"\U0001F600", true, &lost), std::string("\0\x01\xF6\x00", 4));
  EXPECT_FALSE(lost);
}

// Each unit by itself, as plainly as it can be said.
std::string referenceUtf8(std::u16string_view s, bool& lost) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    // A high surrogate combines only with a low one right after it; otherwise either half alone
    // becomes '?' and sets lost, and the unit after it is read on its own.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
      c = '?', lost = true;
    // The length follows the code point: below 0x80 one byte, below 0x800 two, below 0x10000
    // three, else four. For example, U+00E9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// ASCII goes through in blocks: any other unit at any place in or beside a
// block, a pair cut by a block's end included, must come out as itself.
TEST(CodePage, Utf8EncodesEveryUnitWhereverItStands) {
  // Units that need more than one byte, lone surrogates, the boundary between 0x7F and 0x80, and
  // U+FFFF.
  const std::u16string odd[] = {u"\u00E9", u"\u20AC", u"\U0001F600", u"\xD800", u"\xDC00", u"\u007F\u0080",
                                u"\uFFFF"};
  std::string buffer;  // reused, as a file written in parts reuses it
  // For every ASCII length from 0 to 40, each unit is inserted at every position, so block ends
  // fall before, on and after it.
  for (size_t n = 0; n <= 40; ++n) {
    std::u16string ascii;
    // Printable ASCII starting at space, stepping by 7 mod 95, so neighbouring characters differ.
    for (size_t k = 0; k < n; ++k) ascii += static_cast<char16_t>(u' ' + (k * 7) % 95);
    // lost starts true, to check that encodeUtf8 clears it when the input is plain ASCII.
    bool lost = true;
    EXPECT_EQ(encodeUtf8(ascii, &lost), std::string(ascii.begin(), ascii.end()));
    EXPECT_FALSE(lost);
    for (const std::u16string& unit : odd) {
      for (size_t at = 0; at <= n; ++at) {
        std::u16string text = ascii;
        text.insert(at, unit);
        bool want = false, got = false;
        const std::string expected = referenceUtf8(text, want);
        encodeUtf8(text, buffer, &got);
        ASSERT_EQ(buffer, expected) << n << " " << at;
        EXPECT_EQ(got, want);
        // 200 bytes covers at most 40 ASCII bytes plus 4 for the inserted unit.
        char out[200];
        bool direct = false;
        ASSERT_EQ(std::string(out, encodeUtf8To(out, text.data(), text.size(), direct)), expected);
        EXPECT_EQ(direct, want);
      }
    }
  }
}

TEST(CodePage, WideUnits) {
  // decodeUtf16 reads byte pairs, and its bool picks the order, false meaning low byte first; a
  // trailing odd byte is dropped.
  EXPECT_EQ(decodeUtf16(std::string("a\0b\0c", 5), false), u"ab");  // odd byte dropped
  EXPECT_EQ(decodeUtf16(std::string("\0a\0b", 4), true), u"ab");
  EXPECT_EQ(encodeUtf16(u"\u20AC", true), "\x20\xAC");
  // decodeUtf32 gives U+FFFD for a surrogate value, for a value above 10FFFF and for a trailing
  // partial unit.
  EXPECT_EQ(decodeUtf32(std::string("\x00\xF6\x01\x00" "A\0\0\0" "\0\xD8\0\0" "\0\0\x11\0" "x", 17), false),
            u"\U0001F600A\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(toUnicode(kCodePageUtf32BE, std::string("\0\0\0A", 4)), u"A");
}

TEST(CodePage, SystemConvertersBothWays) {
  struct {
    int codePage;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {1251, u"\u0416\u0436", "\xC6\xE6"},
      {932, u"\u3042A", "\x82\xA0" "A"},
      {28591, u"\u00E9\u0080", "\xE9\x80"},
      {20866, u"\u0416", "\xF6"},
      {65000, u"A\u00E9", "A+AOk-"},
      {50220, u"\u3042", "\x1B$B$\"\x1B(B"},
  };
  for (const auto& c : cases) {
    // Each listed code page must be present and must convert both ways with nothing lost.
    ASSERT_TRUE(hasCodePage(c.codePage)) << c.codePage;
    bool lost = true;
    EXPECT_EQ(fromUnicode(c.codePage, c.text, &lost), c.bytes) << c.codePage;
    EXPECT_FALSE(lost) << c.codePage;
    EXPECT_EQ(toUnicode(c.codePage, c.bytes), c.text) << c.codePage;
  }
}

TEST(CodePage, UnmappableAndInvalidInput) {
  bool lost = false;
  // A character the code page lacks becomes '?' and sets lost.
  EXPECT_EQ(fromUnicode(28591, u"a\u20ACb", &lost), "a?b");
  EXPECT_TRUE(lost);
  // The replacement keeps a stateful code page in step.
  EXPECT_EQ(fromUnicode(50220, u"\u3042\U0001F600\u3042", &lost), "\x1B$B$\"\x1B(B?\x1B$B$\"\x1B(B");
  EXPECT_TRUE(lost);
  EXPECT_EQ(toUnicode(932, "A\x82"), u"A\uFFFD");  // cut-off double byte
  // A byte above 0x7F is invalid in 20127 and decodes to U+FFFD.
  EXPECT_EQ(toUnicode(20127, "a\xE9"), u"a\uFFFD");
}

TEST(CodePage, MissingConvertersFallBackToAnsi) {
  // None of these code pages has a converter, so both directions use the ANSI code page, which
  // maps U+20AC to byte 0x80. fromUnicode still sets lost for the fallback even when every
  // character converts, while asking for ANSI directly leaves lost false.
  for (int cp : {720, 853, 10001, 20001, 20105, 29001, 52936, 57002}) {
    EXPECT_FALSE(hasCodePage(cp)) << cp;
    bool lost = false;
    EXPECT_EQ(fromUnicode(cp, u"\u20ACx", &lost), "\x80x") << cp;
    EXPECT_TRUE(lost) << cp;
    EXPECT_EQ(toUnicode(cp, "\x80"), u"\u20AC") << cp;
  }
  bool lost = true;
  EXPECT_EQ(fromUnicode(kCodePageAnsi, u"\u20AC", &lost), "\x80");
  EXPECT_FALSE(lost);
}
