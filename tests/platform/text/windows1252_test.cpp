/*
 * Tests the single-byte windows-1252 mapping both ways: bytes 0x80 to 0x9F map to the table's
 * characters where defined and to their own value where not, and every other byte maps to its own
 * value.
 */
#include "platform/text/windows1252.h"

#include <gtest/gtest.h>

using namespace pavo::text;

TEST(Windows1252, MapsTheHighBlockAndLatin1) {
  struct { unsigned char byte; char16_t ch; } cases[] = {
      {0x41, u'A'}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x9F, 0x0178},
      {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}, {0x00, 0x0000}};
  for (auto c : cases) {
    EXPECT_EQ(windows1252ToUnicode(c.byte), c.ch) << int(c.byte);
    EXPECT_EQ(unicodeToWindows1252(c.ch), c.byte) << int(c.byte);
  }
}

TEST(Windows1252, EveryByteRoundTrips) {
  // All 256 bytes survive the round trip, so no two bytes decode to the same character.
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(unicodeToWindows1252(windows1252ToUnicode(static_cast<unsigned char>(b))), b);
}

TEST(Windows1252, UnmappableBecomesQuestionMarkAndIsReported) {
  bool lost = false;
  EXPECT_EQ(encodeWindows1252(u"a\u20ACb", &lost), "a\x80" "b");
  EXPECT_FALSE(lost);
  // U+AC00 has no byte, so it becomes '?' and lost is set, while U+20AC above encoded to 0x80
  // without loss.
  EXPECT_EQ(encodeWindows1252(u"\uAC00x", &lost), "?x");
  EXPECT_TRUE(lost);
  EXPECT_EQ(decodeWindows1252("\x80z"), u"\u20ACz");
}
