/*
 * Tests CXmlWriter by writing one document through two kinds of writer: one that builds UTF-16
 * text in a string, and one that passes UTF-8 parts to a callback in chunks of a given size. The
 * first test encodes the wide text to UTF-8 itself. It then checks that the joined parts equal
 * that text for each chunk size, and that every part ends at a line end. The second test checks
 * that writing stops once the callback refuses a part.
 */
#include "xml/xml_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/text/codepage.h"

namespace {

constexpr std::u16string_view kNames[] = {u"a", u"ab", u"abc", u"Mode", u"Green", u"HWCode", u"Level12",
                                          u"PlayMode", u"CursorPos", u"IsAutoInterval", u"SixteenUnitsLong",
                                          u"SeventeenUnitsLon", u"\u00E9", u"Gr\u00FC\u00DFe", u"Name\u20ACin8",
                                          u"SizeOfVie\u00E9"};
// Used both as the tag's names and as attribute names chosen by the low two bits of a number.
constexpr std::u16string_view kMoreNames[] = {u"ID", u"Red", u"\u00C9t\u00E9", u"LongerThanSixteenUnits"};

// One document with what the writer treats apart: names of every length
// class, ASCII or not; values to escape, beyond ASCII, with pairs and lone
// surrogates; numbers of every size; tags with all, some or none of their
// values; elements with and without children; a value too long for the
// writer's buffer.
void writeDocument(CXmlWriter& out) {
  static const CXmlWriter::Tag tag(u"T\u00E4g", kMoreNames);
  // Takes only the first name, "ID", of kMoreNames.
  static const CXmlWriter::Tag plain(u"x", std::span(kMoreNames, 1));
  out.Markup(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  out.Open(u"Root");
  const std::u16string values[] = {u"",
                                   u"plain",
                                   u"<30 ms> & \"q\" 'a'",
                                   u"\u00E9\u20AC\U0001F600 mixed & more",
                                   std::u16string(u"\xD800") + u"lone" + u"\xDC00",
                                   u"\U0001F600",
                                   u"caf\u00E9<",
                                   std::u16string(40000, u'&')};
  int n = 0;
  for (std::u16string_view name : kNames) {
    out.Open(name);
    // Sixteen names share eight values through n mod 8, so each value is written twice; for
    // example, n = 7 and n = 15 both get the 40000 ampersands.
    out.Attribute(name, values[n % std::size(values)]);
    out.Attribute(u"n", n);
    const int numbers[] = {n, -n, INT_MIN, INT_MAX, 9, 10, 99, 100, 999999999, 1000000000, -1};
    // The low two bits pick the name: INT_MIN & 3 is 0 ("ID"), 9 & 3 is 1 ("Red"), and -1 & 3 is 3
    // ("LongerThanSixteenUnits").
    for (int v : numbers) out.Attribute(kMoreNames[static_cast<std::size_t>(v & 3)], v);
    const int some[] = {n, 7};
    out.Open(tag, numbers);
    out.Close();
    out.Open(tag, some);
    out.Open(plain, some);
    out.Close();
    out.Open(tag, std::span<const int>());
    out.Close();
    out.Close();
    // The elements for n = 0, 3, 6, 9, 12 and 15 stay open, so the names nest up to six deep and
    // the final loop closes them.
    if (n % 3) out.Close();  // the others hold the next element
    ++n;
  }
  out.Open(u"Last");
  // Escaped, the 40000 ampersands become 200000 units of "&amp;".
  out.Attribute(u"long", values[std::size(values) - 1]);
  while (out.Depth()) out.Close();
}

TEST(XmlWriter, Utf8IsTheEncodedTextInLinesWhole) {
  std::u16string text;
  CXmlWriter wide(text);
  writeDocument(wide);
  ASSERT_TRUE(wide.Finish());
  bool lost = false;
  const std::string expected = pavo::text::encodeUtf8(text, &lost);
  // The lone surrogates of the fifth value cannot be encoded, so the conversion must report a
  // loss.
  ASSERT_TRUE(lost);
  EXPECT_NE(text.find(u"<Gr\u00FC\u00DFe Gr\u00FC\u00DFe=\""), std::u16string::npos);

  for (std::size_t chunk : {std::size_t{1}, std::size_t{100}, std::size_t{1} << 18}) {
    std::vector<std::string> parts;
    CXmlWriter out(
        [&](std::string_view part) {
          parts.emplace_back(part);
          return true;
        },
        chunk);
    writeDocument(out);
    EXPECT_EQ(out.Depth(), 0);
    ASSERT_TRUE(out.Finish());
    EXPECT_TRUE(out.LostCharacters());
    std::string all;
    for (const std::string& part : parts) {
      // A part ending anywhere but a line end means the writer split a line.
      EXPECT_TRUE(part.ends_with("\r\n")) << chunk;
      all += part;
    }
    EXPECT_EQ(all, expected) << chunk;
    if (chunk == 1) {
      EXPECT_GT(parts.size(), 50u);  // one a closed element
    }
  }
}

// The callback accepts the first part and refuses the second. Exactly two calls show that nothing
// is passed after a refusal, and only ASCII is written, so no characters are lost.
TEST(XmlWriter, Utf8StopsAtTheFirstRefusal) {
  int calls = 0;
  CXmlWriter out(
      [&](std::string_view) {
        ++calls;
        return calls < 2;
      },
      16);
  for (int i = 0; i < 10; ++i) {
    out.Open(u"x");
    out.Attribute(u"ID", i);
    out.Close();
  }
  EXPECT_FALSE(out.Finish());
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(out.LostCharacters());
}

}  // namespace
