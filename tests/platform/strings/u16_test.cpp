/*
 * Tests the UTF-16 string helpers in pavo::str: integer formatting and parsing, the delay text,
 * the search functions, and mid, left and right, which clamp positions and counts that fall
 * outside the text instead of failing.
 */
#include "platform/strings/u16.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace pavo::str;

TEST(WideStrings, FormatsNumbersAndDelays) {
  EXPECT_EQ(formatInt(0), u"0");
  EXPECT_EQ(formatInt(-42), u"-42");
  // INT_MIN is the value for which negating first would overflow int.
  EXPECT_EQ(formatInt(INT_MIN), u"-2147483648");
  EXPECT_EQ(formatInt(INT_MAX), u"2147483647");
  std::u16string appended = u"x=";
  appendInt(appended, 1203);
  EXPECT_EQ(appended, u"x=1203");
  EXPECT_EQ(formatDelay(30), u"<30 ms>");
  EXPECT_EQ(formatDelay(-1), u"<-1 ms>");
}

TEST(WideStrings, FormatsEveryNumberOfDigits) {
  // Each power of ten up to 10^9, its neighbours and their negatives, so that every digit count
  // from 1 to 10 is crossed on both signs, with std::to_string as the reference.
  for (long long magnitude = 1; magnitude <= 1000000000; magnitude *= 10) {
    for (long long v : {magnitude - 1, magnitude, magnitude + 1, -magnitude, -magnitude + 1}) {
      const std::string want = std::to_string(v);
      EXPECT_EQ(formatInt(static_cast<int>(v)), std::u16string(want.begin(), want.end())) << v;
      char narrow[kIntTextMax];
      // writeInt fills a char array of kIntTextMax chars and returns how many it wrote.
      EXPECT_EQ(std::string(narrow, writeInt(narrow, static_cast<int>(v))), want);
    }
  }
}

// parseInt skips leading whitespace, takes one optional sign, reads ASCII digits up to the first
// other character, gives 0 when no digit follows the sign, and clamps to INT_MIN or INT_MAX on
// overflow.
TEST(WideStrings, ParsesDecimalLikeTheProfileReader) {
  struct Case {
    std::u16string text;
    int value;
  } cases[] = {
      {u"", 0},
      {u"   ", 0},
      {u"-", 0},
      {u"abc", 0},
      {u"17", 17},
      {u"  \t\n-17x", -17},
      {u"+5", 5},
      {u"12 34", 12},
      {u"- 3", 0},
      {u"--3", 0},
      {u"2147483647", INT_MAX},
      {u"2147483648", INT_MAX},
      {u"99999999999999999999999", INT_MAX},
      {u"-2147483648", INT_MIN},
      {u"-2147483649", INT_MIN},
      {u"-99999999999999999999999", INT_MIN},
      {u"\u0663", 0},  // only ASCII digits count
  };
  for (const auto& c : cases) EXPECT_EQ(parseInt(c.text), c.value) << std::string(c.text.begin(), c.text.end());
}

TEST(WideStrings, FindMidLeftRightClampToTheText) {
  const std::u16string t = u"Volume Down Down";
  // find returns the index of the first match at or after the start, or -1 if there is none; a
  // negative start counts as 0, and a start past the end finds nothing.
  EXPECT_EQ(find(t, u" Down"), 6);
  EXPECT_EQ(find(t, u" Down", 7), 11);
  EXPECT_EQ(find(t, u" UP"), -1);
  EXPECT_EQ(find(t, u"V", -5), 0);
  EXPECT_EQ(find(t, u"V", 100), -1);
  EXPECT_EQ(reverseFind(u"<3 ms>", u'>'), 5);
  EXPECT_EQ(reverseFind(u"abc", u'>'), -1);

  // mid(text, start, count) clamps start to the text and count to what remains after it; a
  // negative count gives empty text, and leaving count out runs to the end.
  EXPECT_EQ(mid(u"<30 ms>", 1, 2), u"30");
  EXPECT_EQ(mid(u"abc", -2, 2), u"ab");
  EXPECT_EQ(mid(u"abc", 2, 100), u"c");
  EXPECT_EQ(mid(u"abc", 5, 1), u"");
  EXPECT_EQ(mid(u"abc", 1, -1), u"");
  EXPECT_EQ(mid(u"abc", 1), u"bc");
  EXPECT_EQ(left(u"abc", 2), u"ab");
  EXPECT_EQ(left(u"abc", 9), u"abc");
  EXPECT_EQ(left(u"abc", -1), u"");
  EXPECT_EQ(right(u"abc", 2), u"bc");
  EXPECT_EQ(right(u"abc", 9), u"abc");
}

TEST(WideStrings, ConvertsFromLatin1) {
  // Each byte becomes the char16_t of the same value, so 0xE9 becomes U+00E9.
  EXPECT_EQ(fromLatin1("A\xe9"), u"A\u00e9");
}
