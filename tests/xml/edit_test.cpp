/*
 * Tests CXmlDocument's editing and the helpers around it: the result log AddResult builds, entity
 * encoding and decoding, CDATA wrapping, reading and setting attributes, and adding elements.
 * records[0] spans the whole text, with one record per element after it. Each edit test checks the
 * edited index against a fresh parse of the edited text with Outline and CheckLinks. Random runs
 * on well-formed and damaged text use fixed seeds, so any failure repeats.
 */
#include <gtest/gtest.h>

#include <random>

#include "xml/xml_document.h"
#include "xml_test_util.h"

namespace {

TEST(ResultLog, EntriesAndTheirAttributes) {
  std::u16string log;
  // The flags choose which attributes are written. An offset of -1 is left out even when its flag
  // is set, as the second entry shows.
  AddResult(log, u"lone_end_tag", u"b", 12, -1, XML_RESULT_TAGNAME | XML_RESULT_OFFSET);
  EXPECT_EQ(log, u"<lone_end_tag tagname=\"b\" offset=\"12\"/>");
  log.clear();
  AddResult(log, u"unended_start_tag", u"a\"<&'>", -1, -1, XML_RESULT_TAGNAME | XML_RESULT_OFFSET | XML_RESULT_OFFSET2);
  EXPECT_EQ(log, u"<unended_start_tag tagname=\"a&quot;&lt;&amp;&apos;&gt;\"/>");
  log.clear();
  AddResult(log, u"file_error", u"No such file or directory", 2, -1, XML_RESULT_MSG | XML_RESULT_N);
  AddResult(log, u"nulls_removed", {}, 3, -1, XML_RESULT_COUNT);
  EXPECT_EQ(log, u"<file_error msg=\"No such file or directory\" n=\"2\"/><nulls_removed count=\"3\"/>");
  // The log itself parses.
  CXmlDocument doc(log);
  EXPECT_EQ(doc.usedRecords, 3);
}

TEST(ResultLog, UpdateChangesOnlyTheFirstEntryOfTheWord) {
  std::u16string log = u"<bom/><read encoding=\"\" length=\"5\"/><read encoding=\"\" length=\"6\"/>";
  // UPDATE rewrites only the first entry whose name equals the word. "write" is absent and "rea"
  // is only a prefix, so both leave the log as it was.
  AddResult(log, u"read", u"UTF-8", -1, -1, XML_RESULT_ENCODING | XML_RESULT_UPDATE);
  EXPECT_EQ(log, u"<bom/><read encoding=\"UTF-8\" length=\"5\"/><read encoding=\"\" length=\"6\"/>");
  std::u16string before = log;
  AddResult(log, u"write", u"UTF-8", -1, -1, XML_RESULT_ENCODING | XML_RESULT_UPDATE);
  AddResult(log, u"rea", u"x", -1, -1, XML_RESULT_ENCODING | XML_RESULT_UPDATE);
  EXPECT_EQ(log, before);
  // An attribute the entry lacks is added to it.
  AddResult(log, u"bom", {}, 4, -1, XML_RESULT_LENGTH | XML_RESULT_UPDATE);
  EXPECT_EQ(log.substr(0, 19), u"<bom length=\"4\"/><r");
}

TEST(ResultLog, StopsAtAThousandCharacters) {
  std::u16string full(1000, u'x'), almost(999, u'x');
  // The limit is checked before appending. At 1000 nothing is added, while at 999 the whole
  // six-character "<bom/>" goes on, giving 1005.
  AddResult(full, u"bom");
  AddResult(almost, u"bom");
  EXPECT_EQ(full.size(), 1000u);
  EXPECT_EQ(almost.size(), 1005u);
}

TEST(ResultLog, EscapingModes) {
  EXPECT_EQ(EncodeXmlEntities(u"a&<>\"'b", XML_ESCAPE_ATTRIBUTE), u"a&amp;&lt;&gt;&quot;&apos;b");
  // Text mode leaves both kinds of quote as they are.
  EXPECT_EQ(EncodeXmlEntities(u"a&<>\"'b", XML_ESCAPE_TEXT), u"a&amp;&lt;&gt;\"'b");
}

TEST(References, Decode) {
  // Numeric references take decimal, x or X. Zero, empty, negative, trailing junk, a surrogate or
  // anything above 0x10FFFF stays literal. Named references match case-sensitively except for the
  // variants shown. Unknown, unterminated or overlong names stay literal, and a lone & stays too.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"&#65;&#x41;&#X41;", u"AAA"},
      {u"&#x1F600;", u"\U0001F600"},
      {u"&#0;&#x;&#;&#-5;&#65x;&#xD800;&#x110000;", u"&#0;&#x;&#;&#-5;&#65x;&#xD800;&#x110000;"},
      {u"&amp;&lt;&gt;&quot;&apos;", u"&<>\"'"},
      {u"&eacute;&Eacute;&AMP;&EACUTE;", u"\u00E9\u00C9&\u00C9"},
      {u"&nosuch;&amp&abcdefghij;&", u"&nosuch;&amp&abcdefghij;&"},
      {u"&thetasym;&\u00E9;", u"\u03D1&\u00E9;"},
      {u"x&&amp;;", u"x&&;"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(DecodeXmlEntities(in), out) << A(in);
  // The second argument limits how much input is decoded: 5 covers only the first "&amp;".
  EXPECT_EQ(DecodeXmlEntities(u"&amp;&amp;", 5), u"&");
}

TEST(References, WrapCData) {
  EXPECT_EQ(WrapCData(u"plain"), u"<![CDATA[plain]]>");
  // Each "]]>" is split across two sections, so no section holds the terminator.
  EXPECT_EQ(WrapCData(u"a]]>b]]>c"), u"<![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>c]]>");
}

TEST(Attributes, Read) {
  CXmlDocument doc(u"<r a='1' b=\"&lt;x&gt;\" c=3 flag IDX=\"9\" ID=\"7\" e=>text</r>");
  ASSERT_TRUE(doc.FindElement(u"r"));
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"a", u"1"}, {u"b", u"<x>"}, {u"c", u"3"}, {u"flag", u"flag"}, {u"ID", u"7"},
      {u"e", u""}, {u"missing", u""}, {u"r", u""}, {u"", u""},
  };
  for (auto [name, value] : cases) EXPECT_EQ(doc.GetAttribute(name), value) << A(name);
}

TEST(Attributes, SetRewritesAndAppends) {
  CXmlDocument doc(u"<r a='1' flag b=>x</r>");
  ASSERT_TRUE(doc.FindElement(u"r"));
  int r = doc.currentPos;
  // Every value written is double-quoted and escaped. A bare flag and an empty "b=" both take the
  // new value in place.
  EXPECT_TRUE(doc.SetAttributeAt(r, u"a", u"&<>\"'"));
  EXPECT_TRUE(doc.SetAttributeAt(r, u"flag", u"on"));
  EXPECT_TRUE(doc.SetAttributeAt(r, u"b", u"2"));
  EXPECT_TRUE(doc.SetAttributeInt(r, u"n", -42));
  EXPECT_EQ(doc.documentText, u"<r a=\"&amp;&lt;&gt;&quot;&apos;\" flag=\"on\" b=\"2\" n=\"-42\">x</r>");
  EXPECT_EQ(doc.GetAttribute(u"a"), u"&<>\"'");
  // The start tag and the document record both track the growth: the 5 left over are "x</r>".
  EXPECT_EQ(doc.records[r].startTagLength, static_cast<int>(doc.documentText.size()) - 5);
  EXPECT_EQ(doc.records[0].length, static_cast<int>(doc.documentText.size()));
  for (const char16_t* bad : {u"", u"a b", u"a<", u"a>", u"a&", u"a\"", u"a'", u"a/", u"a=", u"a?", u"a!"})
    EXPECT_FALSE(doc.SetAttributeAt(r, bad, u"v")) << A(bad);
  doc.ResetPosition();
  // r is passed explicitly, but with no current element the call is still refused.
  EXPECT_FALSE(doc.SetAttributeAt(r, u"z", u"v"));  // no element current
}

TEST(Elements, AddingBuildsOneTagPerLine) {
  CXmlDocument doc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  // By default each added tag ends with CRLF, and an empty element is written self-closed.
  ASSERT_TRUE(doc.AddElementAt(u"PAVO"));
  ASSERT_TRUE(doc.IntoElement());
  ASSERT_TRUE(doc.AddElementAt(u"List"));
  int list = doc.currentPos;
  const auto before = doc.records[1];
  EXPECT_TRUE(doc.SetAttributeAt(list, u"SizeOfView", u"6"));
  EXPECT_TRUE(doc.SetAttributeAt(list, u"Cycles", u"1"));
  ASSERT_TRUE(doc.IntoElement());
  ASSERT_TRUE(doc.AddElementAt(u"x"));
  doc.SetAttributeAt(doc.currentPos, u"t1", u"<Ctrl&Caps>");
  ASSERT_TRUE(doc.OutOfElement());
  ASSERT_TRUE(doc.AddElementAt(u"Other"));
  ASSERT_TRUE(doc.OutOfElement());
  EXPECT_EQ(A(doc.documentText),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PAVO>\r\n<List SizeOfView=\"6\" Cycles=\"1\">\r\n"
            "<x t1=\"&lt;Ctrl&amp;Caps&gt;\"/>\r\n</List>\r\n<Other/>\r\n</PAVO>\r\n");
  // Opening the empty PAVO shortened its start tag by one.
  EXPECT_EQ(before.startTagLength, 6);
  // "</PAVO>" is 7 characters.
  EXPECT_EQ(doc.records[1].endTagLength, 7);
  EXPECT_EQ(CheckLinks(doc), "");
  CXmlDocument reparsed(doc.documentText);
  EXPECT_TRUE(reparsed.IsDocumentWellFormed());
  EXPECT_EQ(reparsed.resultLog, u"");
  EXPECT_EQ(Outline(doc), Outline(reparsed));
}

TEST(Elements, ValuesOptionsAndRefusals) {
  CXmlDocument doc(u"");
  EXPECT_TRUE(doc.AddElementAt(u"a", u"1<2", XML_ADD_NO_LINE_BREAK));
  EXPECT_TRUE(doc.AddElementAt(u"b", u"x]]>y", XML_ADD_NO_LINE_BREAK | XML_ADD_CDATA));
  EXPECT_TRUE(doc.AddElementAt(u"c", {}, XML_ADD_NO_LINE_BREAK));
  // The no-line-break option drops the CRLF. A value is escaped as text, the CDATA option wraps it
  // with "]]>" split, and an empty value gives a self-closed tag.
  EXPECT_EQ(doc.documentText, u"<a>1&lt;2</a><b><![CDATA[x]]]]><![CDATA[>y]]></b><c/>");
  // records[1] is a: "<a>" is 3 characters and "</a>" is 4.
  EXPECT_EQ(doc.records[1].startTagLength, 3);
  EXPECT_EQ(doc.records[1].endTagLength, 4);
  for (const char16_t* bad : {u"", u"a b", u"a<", u"a>", u"a&", u"a\"", u"a'", u"a/", u"a=", u"a?", u"a!", u"1a",
                              u"-a", u"a;b"})
    EXPECT_FALSE(doc.AddElementAt(bad)) << A(bad);
  // The document record plus a, b and c make 4, so every refused name added nothing.
  EXPECT_EQ(doc.usedRecords, 4);
}

TEST(Elements, AddingIntoUnendedAndBareParents) {
  CXmlDocument doc(u"<r>\r\n<p a='1'>\r\n<q/>\r\n<e></e>\r\n</r>");
  ASSERT_TRUE(doc.FindElement(u"r"));
  ASSERT_TRUE(doc.IntoElement());
  ASSERT_TRUE(doc.FindElement(u"p"));
  ASSERT_TRUE(doc.IntoElement());
  // p has no end tag of its own, so adding a child writes one after it, as the expected text
  // shows.
  ASSERT_TRUE(doc.AddElementAt(u"n"));
  ASSERT_TRUE(doc.OutOfElement());
  ASSERT_TRUE(doc.FindElement(u"e"));
  ASSERT_TRUE(doc.IntoElement());
  // A child added into "<e></e>" goes between the tags, each on its own line.
  ASSERT_TRUE(doc.AddElementAt(u"m"));
  EXPECT_EQ(A(doc.documentText), "<r>\r\n<p a='1'>\r\n<n/>\r\n</p>\r\n<q/>\r\n<e>\r\n<m/>\r\n</e>\r\n</r>");
  CXmlDocument reparsed(doc.documentText);
  EXPECT_TRUE(reparsed.IsDocumentWellFormed());
  EXPECT_EQ(Outline(doc), Outline(reparsed));
  EXPECT_EQ(CheckLinks(doc), "");
}

// Random edits on documents of every shape: the edited index must always be
// what a fresh parse of the edited text gives.
TEST(Elements, EditedIndexMatchesAReparse) {
  // Starts range from empty text to unquoted values and a start tag left unclosed.
  const char* starts[] = {
      "", "<?xml version=\"1.0\"?>\r\n", "<r/>", "<r></r>", "<r>\r\n<a/>\r\n</r>\r\n", "<r><a><b/></r>",
      "<r x='1' y=z>text<a  />  <b c=\"d\"></b></r>", "<r><a b=c/></r>",
  };
  std::mt19937 rng(1234);
  const char16_t* names[] = {u"a", u"List", u"x", u"KEY"};
  const char16_t* values[] = {u"", u"1", u"<&>\"'", u"x]]>y", u"\r\n"};
  for (const char* start : starts) {
    for (int round = 0; round < 40; ++round) {
      CXmlDocument doc(U(start));
      for (int step = 0; step < 30; ++step) {
        switch (rng() % 6) {
          case 0:
          case 1:
            // The options run from 0 to 3 so that every mix of the low two bits is tried.
            doc.AddElementAt(names[rng() % 4], values[rng() % 5], static_cast<int>(rng() % 4));
            break;
          case 2:
            doc.SetAttributeAt(doc.currentPos, names[rng() % 4], values[rng() % 5]);
            break;
          case 3:
            doc.IntoElement();
            break;
          case 4:
            doc.OutOfElement();
            break;
          default:
            doc.FindElement(names[rng() % 4]);
            break;
        }
        ASSERT_EQ(CheckLinks(doc), "") << start;
      }
      CXmlDocument reparsed(doc.documentText);
      ASSERT_EQ(Outline(doc), Outline(reparsed)) << start << "\n" << A(doc.documentText);
      // The document record must still span the whole edited text.
      ASSERT_EQ(doc.records[0].length, static_cast<int>(doc.documentText.size()));
    }
  }
}

}  // namespace

namespace {

TEST(Elements, EditsThatWouldChangeHowATagReadsAreRefused) {
  struct {
    const char* text;
    bool add;  // add a child, else set an attribute
  } cases[] = {
      {"<r//>", true},     // opening would leave "/>" behind
      {"<r?x/>", false},   // the attribute would split the name
  };
  for (const auto& c : cases) {
    CXmlDocument doc(U(c.text));
    ASSERT_TRUE(doc.FindElement());
    std::u16string before = doc.documentText;
    if (c.add) {
      ASSERT_TRUE(doc.IntoElement());
      EXPECT_FALSE(doc.AddElementAt(u"n")) << c.text;
    } else {
      EXPECT_FALSE(doc.SetAttributeAt(doc.currentPos, u"a", u"1")) << c.text;
    }
    // A refused edit must leave the text unchanged, and with it the index.
    EXPECT_EQ(doc.documentText, before) << c.text;
    EXPECT_EQ(Outline(doc), Outline(CXmlDocument(doc.documentText))) << c.text;
  }
}

TEST(Elements, LongTagsAndNamesKeepExactOffsets) {
  // A start tag beyond 22 bits and an end tag name beyond 10 bits.
  std::u16string name(2000, u'n');
  std::u16string text = u"<r a=\"" + std::u16string(5000000, u'v') + u"\"/><" + name + u"></" + name + u">";
  CXmlDocument doc(text);
  // 6 for `<r a="`, plus 5000000, plus 3 for `"/>`, gives 5000009, which is past 2^22 = 4194304.
  EXPECT_EQ(doc.records[1].startTagLength, 5000009);
  // "</" plus 2000 plus ">" gives 2003.
  EXPECT_EQ(doc.records[2].endTagLength, 2003);
  ASSERT_TRUE(doc.FindElement(u"r"));
  ASSERT_TRUE(doc.SetAttributeAt(doc.currentPos, u"b", u"1"));
  ASSERT_TRUE(doc.IntoElement());
  ASSERT_TRUE(doc.AddElementAt(u"c"));
  ASSERT_TRUE(doc.OutOfElement());
  ASSERT_TRUE(doc.FindElement(name));
  ASSERT_TRUE(doc.IntoElement());
  ASSERT_TRUE(doc.AddElementAt(u"d"));
  EXPECT_EQ(Outline(doc), Outline(CXmlDocument(doc.documentText)));
  EXPECT_EQ(doc.GetTagNameAt(doc.currentPos), u"d");
}

}  // namespace

namespace {

// Adds a List after the current element and sets seven attributes to 0 on it, since the new
// element becomes current.
void WriteEmptyList(CXmlDocument& doc) {
  doc.AddElementAt(u"List");
  for (const char16_t* a : {u"SizeOfView", u"ViewStartAt", u"CursorPos", u"Cycles", u"IsAutoInterval", u"Delay",
                            u"PlayMode"})
    doc.SetAttributeInt(doc.currentPos, a, 0);
}

// The whole shape of an empty profile, built as the profile writer builds it.
TEST(Elements, EmptyProfileLayout) {
  CXmlDocument doc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  doc.AddElementAt(u"PAVO");
  doc.IntoElement();
  for (const char16_t* sec : {u"PredefinedCombo", u"PredefinedMacro", u"PredefinedEmu"}) {
    doc.AddElementAt(sec);
    doc.IntoElement();
    WriteEmptyList(doc);
    doc.OutOfElement();
  }
  doc.AddElementAt(u"BackgroundLightSettings");
  doc.IntoElement();
  for (int i = 1; i <= 87; ++i) {
    doc.AddElementAt(u"AREA");
    for (const char16_t* a : {u"ID", u"Red", u"Green", u"Blue"}) doc.SetAttributeInt(doc.currentPos, a, i);
  }
  doc.OutOfElement();
  doc.AddElementAt(u"CurrentSettings");
  doc.IntoElement();
  for (int key = 1; key <= 87; ++key)
    for (int layer = 0; layer < 2; ++layer) {
      doc.AddElementAt(u"KEY");
      doc.SetAttributeInt(doc.currentPos, u"ID", key);
      doc.SetAttributeInt(doc.currentPos, u"Level", layer);
      doc.IntoElement();
      doc.AddElementAt(u"ComboKey");
      doc.IntoElement();
      WriteEmptyList(doc);
      doc.OutOfElement();
      doc.OutOfElement();
    }
  doc.OutOfElement();
  doc.OutOfElement();
  const std::string text = A(doc.documentText);
  size_t lines = 0, pos = 0;
  for (; (pos = text.find("\r\n", pos)) != std::string::npos; pos += 2) ++lines;
  // The count is 2 for the declaration and PAVO, 9 for the three sections, 89 for the light block,
  // 870 for 174 KEY blocks of 5 lines each, then CurrentSettings' two tags and "</PAVO>": 973 in
  // all.
  EXPECT_EQ(lines, 973u);
  // The first line feed follows a carriage return, so the writer emits CRLF and not a bare LF.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
  EXPECT_EQ(text.substr(text.size() - 9), "</PAVO>\r\n");
  EXPECT_NE(text.find("\r\n<AREA ID=\"87\" Red=\"87\" Green=\"87\" Blue=\"87\"/>\r\n</BackgroundLightSettings>\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n<KEY ID=\"1\" Level=\"1\">\r\n<ComboKey>\r\n<List SizeOfView=\"0\" ViewStartAt=\"0\" "
                      "CursorPos=\"0\" Cycles=\"0\" IsAutoInterval=\"0\" Delay=\"0\" PlayMode=\"0\"/>\r\n</ComboKey>"
                      "\r\n</KEY>\r\n"),
            std::string::npos);
  CXmlDocument reparsed(doc.documentText);
  EXPECT_TRUE(reparsed.IsDocumentWellFormed());
  EXPECT_EQ(reparsed.resultLog, u"");
  EXPECT_EQ(Outline(doc), Outline(reparsed));
}

}  // namespace

namespace {

// Tags written plainly are edited in one scan; the result must be the text
// and index any tag form gives.
TEST(Attributes, PlainTagsSetAndReadLikeAnyOther) {
  struct {
    const char* text;
    const char16_t* name;
    const char16_t* value;
    const char* result;
  } cases[] = {
      {"<r a='1' b=\"2\"/>", u"a", u"<\"'&>", "<r a=\"&lt;&quot;&apos;&amp;&gt;\" b=\"2\"/>"},
      {"<r a='1' b=\"2\"/>", u"c", u"3", "<r a='1' b=\"2\" c=\"3\"/>"},
      {"<r a=\"1\"\t />", u"b", u"", "<r a=\"1\" b=\"\"\t />"},
      {"<r/>", u"a", u"1", "<r a=\"1\"/>"},
      {"<r a=\"1\">x</r>", u"a[2]", u"2", "<r a=\"2\">x</r>"},
      {"<r ab=\"1\" a=\"2\"/>", u"a", u"3", "<r ab=\"1\" a=\"3\"/>"},
      {"<r a=\"x>y\"></r>", u"b", u"1", "<r a=\"x>y\" b=\"1\"></r>"},
  };
  for (const auto& c : cases) {
    CXmlDocument doc(U(c.text));
    ASSERT_TRUE(doc.FindElement()) << c.text;
    EXPECT_TRUE(doc.SetAttributeAt(doc.currentPos, c.name, c.value)) << c.text;
    EXPECT_EQ(A(doc.documentText), c.result) << c.text;
    EXPECT_EQ(doc.GetAttribute(c.name), c.value) << c.text;
    EXPECT_EQ(Outline(doc), Outline(CXmlDocument(doc.documentText))) << c.text;
  }
}

TEST(Attributes, SeveralAtOnceMatchOneByOne) {
  const std::u16string_view names[] = {u"a", u"b", u"c", u"ID", u"flag", u"e", u"missing", u"a[1]"};
  for (const char* text : {"<r a='1' b=\"&lt;x&gt;\" ID=\"7\" a=\"dup\"/>",
                           "<r a='1' b=\"&lt;x&gt;\" c=3 flag IDX=\"9\" ID=\"7\" e=>text</r>"}) {
    CXmlDocument doc(U(text));
    ASSERT_TRUE(doc.FindElement());
    std::u16string values[std::size(names)];
    // Names include a duplicate "a" and "a[1]", so the batch read must pick exactly what a single
    // read picks.
    doc.GetAttributesAt(doc.currentPos, names, values, static_cast<int>(std::size(names)));
    for (size_t i = 0; i < std::size(names); ++i)
      EXPECT_EQ(values[i], doc.GetAttribute(names[i])) << text << " " << A(std::u16string(names[i]));
  }
}

// Text that ends inside markup that never closed would swallow an element
// appended behind it.
TEST(Elements, AddingBehindUnclosedMarkupIsRefused) {
  // The text ends inside a comment, a processing instruction, CDATA, an end tag, a lone "<", a
  // doctype subset, or a processing instruction after the root.
  const char* refused[] = {"<!-- c", "<?pi", "<![CDATA[x", "<r/></x", "<r/><", "<!DOCTYPE r [", "<r/>\r\n<?x"};
  for (const char* text : refused) {
    CXmlDocument doc(U(text));
    std::u16string before = doc.documentText;
    EXPECT_FALSE(doc.AddElementAt(u"n")) << text;
    EXPECT_EQ(doc.documentText, before) << text;
    EXPECT_EQ(doc.usedRecords, CXmlDocument(before).usedRecords) << text;
  }
  // In front of such markup, or behind closed markup, the element is added.
  const std::pair<const char*, bool> taken[] = {{"<r/><!--", true}, {"<!-- c -->", false}, {"text", false}};
  for (auto [text, afterRoot] : taken) {
    CXmlDocument doc(U(text));
    if (afterRoot) {
      ASSERT_TRUE(doc.FindElement(u"r"));
    }
    EXPECT_TRUE(doc.AddElementAt(u"n")) << text;
    EXPECT_EQ(Outline(doc), Outline(CXmlDocument(doc.documentText))) << text;
  }
}

// Edits on arbitrary, mostly damaged text: the edited index is always what a
// fresh parse of the edited text gives.
TEST(Elements, EditsOnDamagedTextMatchAReparse) {
  std::mt19937 rng(77);
  const char16_t alphabet[] = u"<>/=\"' ab!-?[]CD\r\nx";
  for (int round = 0; round < 30000; ++round) {
    std::u16string text;
    // rng() % 19 keeps to the 19 visible characters and never picks the string's terminator.
    for (int i = 0, n = static_cast<int>(rng() % 40); i < n; ++i) text.push_back(alphabet[rng() % 19]);
    CXmlDocument doc(text);
    for (int step = 0; step < 12; ++step) {
      switch (rng() % 5) {
        case 0: doc.AddElementAt(rng() % 2 ? u"a" : u"b", rng() % 2 ? u"" : u"v<", static_cast<int>(rng() % 3)); break;
        case 1: doc.SetAttributeAt(doc.currentPos, rng() % 2 ? u"a" : u"x", u"q\"'"); break;
        case 2: doc.IntoElement(); break;
        case 3: doc.OutOfElement(); break;
        default: doc.FindElement(); break;
      }
    }
    ASSERT_EQ(CheckLinks(doc), "") << A(text);
    ASSERT_EQ(Outline(doc), Outline(CXmlDocument(doc.documentText)))
        << "from " << A(text) << "\nedited " << A(doc.documentText);
  }
}

// An attribute that is set reads back as set; where the tag is too damaged
// for that, nothing changes.
TEST(Attributes, SetReadsBackOrChangesNothing) {
  const std::pair<const char*, bool> cases[] = {
      {"<a x=>", false},      // the new text would be x's value
      {"<a 'x>", false},      // or lie inside a quote that never closes
      {"<a \"x=1>", false},
      {"<a x= >", false},
      {"<a x=\"1\">", true},
      {"<a x/>", true},
  };
  for (auto [text, taken] : cases) {
    CXmlDocument doc(U(text));
    ASSERT_TRUE(doc.FindElement()) << text;
    std::u16string before = doc.documentText;
    EXPECT_EQ(doc.SetAttributeAt(doc.currentPos, u"b", u"v&\""), taken) << text;
    if (taken) {
      EXPECT_EQ(doc.GetAttribute(u"b"), u"v&\"") << text;
    } else {
      EXPECT_EQ(doc.documentText, before) << text;
    }
  }
  std::mt19937 rng(5);
  const char16_t alphabet[] = u"<>/=\"' ab!-?[]CD\r\nx&;";
  for (int round = 0; round < 50000; ++round) {
    // Every text starts with "<" so that FindElement often finds a tag to edit. Texts with no
    // element are skipped.
    std::u16string text = u"<";
    for (int i = 0, n = static_cast<int>(rng() % 20); i < n; ++i) text.push_back(alphabet[rng() % 21]);
    CXmlDocument doc(text);
    if (!doc.FindElement()) continue;
    const char16_t* name = rng() % 2 ? u"a" : u"b";
    if (doc.SetAttributeAt(doc.currentPos, name, u"v&\"")) {
      ASSERT_EQ(doc.GetAttribute(name), u"v&\"") << A(text);
    } else {
      ASSERT_EQ(doc.documentText, text) << A(text);
    }
  }
}

}  // namespace
