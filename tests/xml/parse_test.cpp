/*
 * Tests CXmlDocument's parser, its single-node reader and its record index, then navigation over a
 * parsed document. Parse cases check the problem log, well-formedness, the number of records and
 * the link check. NextNode is also driven directly through an XmlCursor, and its reading is
 * compared with the records the full parse stores. Navigation tests move a current position with
 * FindElement, IntoElement and OutOfElement, tracking currentPos and parentPos, and read tags and
 * attributes by record index.
 */
#include <gtest/gtest.h>

#include "xml/xml_document.h"
#include "xml_test_util.h"

namespace {

// One input text with the log it must produce, whether it counts as well formed, and how many
// records it fills.
struct ParseCase {
  const char* text;
  const char* log;
  bool wellFormed;
  int records;  // records in use, record 0 included
};

// Every problem is logged once, in the order it is met. Record 0 counts even for empty text, so
// "<a/><b/>" uses 3 records although the sibling root is an error. "<a b=c/>" shows that an
// unquoted value takes the slash, leaving a unended, while a ">" inside quotes never ends a tag.
TEST(Parse, LogsEveryProblemExactly) {
  const ParseCase cases[] = {
      {"", "", false, 1},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", "<no_root_element/>", false, 1},
      {"<a/><b/>", "<root_has_sibling/>", false, 3},
      {"<a><b></a>", "<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>", false, 3},
      {"</a>", "<lone_end_tag tagname=\"a\" offset=\"0\"/><no_root_element/>", false, 1},
      {"<a b=c/>", "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"8\"/>", false, 2},
      {"<a b=\">\"/>", "", true, 2},
      {"<r><!x><![x]></r>",
       "<exclamation_tag_syntax offset=\"3\"/><cdata_section_syntax offset=\"7\"/>", false, 2},
      {"<r/><1abc", "<first_tag_syntax offset=\"4\"/><unterminated_tag_syntax type=\"tag\" offset=\"4\"/>", false, 2},
      {"<r><!-x></r>", "<comment_tag_syntax offset=\"3\"/>", false, 2},
      {"<!DOCTYPE r [<!x>]><r/>", "<doctype_tag_syntax offset=\"0\"/>", false, 2},
      {"<!DOCTYPE r [<!ENTITY e \"a>b\"><!-- > --><?p > ?>]><r/>", "", true, 2},
      {"<r><!-- <a> --><![CDATA[<b>]]><?pi <c>?></r>", "", true, 2},
      {"<r>a > b</r>", "", true, 2},
      {"<r a='1' b=\"2\" c=3 d/>", "", true, 2},
      {"<r><x></y></r>",
       "<lone_end_tag tagname=\"y\" offset=\"6\"/><unended_start_tag tagname=\"x\" offset=\"3\" offset2=\"11\"/>", false,
       3},
      {"<r>", "<unended_start_tag tagname=\"r\" offset=\"0\" offset2=\"3\"/>", false, 2},
      {"<r><\"x\"></r>", "<first_tag_syntax offset=\"3\"/>", false, 2},
  };
  for (const auto& c : cases) {
    CXmlDocument doc(U(c.text));
    EXPECT_EQ(A(doc.resultLog), c.log) << c.text;
    EXPECT_EQ(doc.IsDocumentWellFormed(), c.wellFormed) << c.text;
    EXPECT_EQ(doc.usedRecords, c.records) << c.text;
    // Record 0 always spans the whole text, including the empty case where its length is 0.
    EXPECT_EQ(doc.records[0].length, static_cast<int>(std::string(c.text).size())) << c.text;
    // An empty report from CheckLinks is the expected result for every case, malformed ones
    // included.
    EXPECT_EQ(CheckLinks(doc), "") << c.text;
  }
}

// Each text ends inside markup that starts at offset 4, just after "<r/>". The log names the
// markup's kind, and "<!DOCTYPE x [<a" is still reported as document_type, because markup inside
// the internal subset belongs to the doctype.
TEST(Parse, UnterminatedMarkupNamesItsKind) {
  const std::pair<const char*, const char*> cases[] = {
      {"<r/><a", "start_tag"},          {"<r/></a", "end_tag"},
      {"<r/><![CDATA[x", "cdata_section"}, {"<r/><?x", "processing_instruction"},
      {"<r/><!-- x", "comment"},        {"<r/><!DOCTYPE x [", "document_type"},
      {"<r/><", "tag"},                 {"<r/><!DOCTYPE x [<a", "document_type"},
  };
  for (auto [text, type] : cases) {
    CXmlDocument doc(U(text));
    EXPECT_EQ(A(doc.resultLog), std::string("<unterminated_tag_syntax type=\"") + type + "\" offset=\"4\"/>") << text;
    EXPECT_FALSE(doc.IsDocumentWellFormed());
  }
}

TEST(Parse, NodeKindsAndLengths) {
  struct {
    const char* text;
    int kind;
    int length;
    bool empty;
  } cases[] = {
      {"<a>x", XML_NODE_ELEMENT, 3, false},
      {"<a/>", XML_NODE_ELEMENT, 4, true},
      {"<a b=\"1\" />", XML_NODE_ELEMENT, 11, true},
      {"<a b='x'/>", XML_NODE_ELEMENT, 10, true},
      {"<a b=x/>", XML_NODE_ELEMENT, 8, false},
      {"<a b=x />", XML_NODE_ELEMENT, 9, true},
      {"</a >", XML_NODE_END_TAG, 5, false},
      {"<?xml version=\"1.0\"?>", XML_NODE_PROCESSING_INSTRUCTION, 21, false},
      {"<!-- a -- b -->", XML_NODE_COMMENT, 15, false},
      {"<![CDATA[ <x> ]]>", XML_NODE_CDATA, 17, false},
      {"<!DOCTYPE a>", XML_NODE_DOCTYPE, 12, false},
      {"abc<", XML_NODE_TEXT, 3, false},
      {" \r\n\t<", XML_NODE_WHITESPACE, 4, false},
      {"a>b", XML_NODE_TEXT, 2, false},
      {">b<", XML_NODE_TEXT, 2, false},
      {"<>", XML_NODE_ERROR, 2, false},
  };
  for (const auto& c : cases) {
    std::u16string t = U(c.text);
    XmlCursor cur;
    cur.text = t.data();
    cur.length = static_cast<int>(t.size());
    XmlNodeInfo info;
    EXPECT_EQ(CXmlDocument::NextNode(cur, info), c.kind) << c.text;
    EXPECT_EQ(info.length, c.length) << c.text;
    EXPECT_EQ(info.emptyElement, c.empty) << c.text;
    EXPECT_EQ(cur.pos, c.length) << c.text;
  }
}

// Long start tags repeated as a program writes them, and ones a unit apart:
// each reads as NextNode reads it alone, length and emptiness alike.
TEST(Parse, RepeatedLongTagsReadAsEachAlone) {
  // The quoted copy holds a ">" inside a value. The unquoted copy ends "n=1/>", so the slash joins
  // the value and the tag is not empty. The spaced copy separates the slash and is empty.
  const std::string quoted = "<item name=\"a long value > with a bracket\" n=\"1\"/>";
  const std::string unquoted = "<item name=a-long-unquoted-value-ending-in n=1/>";
  const std::string spaced = "<item name=a-long-unquoted-value-ending-in n=1 />";
  const std::string open = "<item name=\"a long value > with a bracket\" n=\"1\">";
  // The fourth case has a copy whose value becomes `"1"x"`, one unit off the quoted form. The
  // fifth ends with a copy missing its final ">".
  const std::string cases[] = {
      "<r>" + quoted + quoted + quoted + "</r>",
      "<r>" + unquoted + unquoted + spaced + unquoted + "</r>",
      "<r>" + open + "</item>" + open + quoted + open + "</item></r>",
      "<r>" + quoted + quoted.substr(0, quoted.size() - 2) + "x\"/>" + quoted + "</r>",
      "<r>" + quoted + quoted.substr(0, quoted.size() - 1),
  };
  for (const std::string& text : cases) {
    CXmlDocument doc(U(text));
    EXPECT_EQ(CheckLinks(doc), "") << text;
    // Rereads each element's start tag alone from r.start and compares it with what the full parse
    // stored.
    for (int e = 1; e < doc.usedRecords; ++e) {
      const XmlElementRecord& r = doc.records[e];
      XmlCursor cur;
      cur.text = doc.documentText.data();
      cur.length = static_cast<int>(doc.documentText.size());
      cur.pos = r.start;
      XmlNodeInfo info;
      ASSERT_EQ(CXmlDocument::NextNode(cur, info), XML_NODE_ELEMENT) << text << " @" << r.start;
      EXPECT_EQ(r.startTagLength, info.length) << text << " @" << r.start;
      // An unended element also has endTagLength 0, so it must be excluded explicitly before
      // treating the element as empty.
      const bool empty = r.endTagLength == 0 && !(r.flags & XML_RECORD_UNENDED);
      EXPECT_EQ(empty, info.emptyElement) << text << " @" << r.start;
    }
  }
}

TEST(Parse, UnendedElementLeavesItsChildrenToItsParent) {
  CXmlDocument doc(u"<a><b><c/></a>");
  ASSERT_EQ(doc.usedRecords, 4);
  const auto& a = doc.records[1];
  const auto& b = doc.records[2];
  const auto& c = doc.records[3];
  EXPECT_EQ(b.length, 3);
  EXPECT_TRUE(b.flags & XML_RECORD_UNENDED);
  EXPECT_EQ(b.firstChild, 0);
  EXPECT_EQ(c.parent, 1);
  EXPECT_EQ(b.next, 3);
  EXPECT_EQ(doc.records[a.firstChild].prev, 3);  // a's last child is c
  EXPECT_FALSE(c.flags & XML_RECORD_FIRST_CHILD);
  EXPECT_EQ(a.length, 14);
  EXPECT_EQ(a.endTagLength, 4);
  EXPECT_EQ(CheckLinks(doc), "");
}

// "<a=1>" is closed by "</a>", whose name matches only a prefix of the open name. 40 unclosed x
// tags lie between them.
TEST(Parse, EndTagNameMatchesAPrefixOfTheOpenName) {
  // The open element lies deeper than the direct comparisons reach.
  std::string text = "<r><a=1>";
  for (int i = 0; i < 40; ++i) text += "<x>";
  text += "</a></r>";
  CXmlDocument doc(U(text));
  // a runs from offset 3 to the end of "</a>", which excludes the 3 units of "<r>" and the 4 units
  // of "</r>".
  EXPECT_EQ(doc.records[2].length, static_cast<int>(text.size()) - 3 - 4);
  EXPECT_EQ(doc.records[1].length, static_cast<int>(text.size()));
  EXPECT_EQ(doc.records[1].flags & XML_RECORD_UNENDED, 0u);
  // The x elements are left open and follow one another inside a.
  int count = 0;
  for (int e = doc.records[2].firstChild; e; e = doc.records[e].next) ++count;
  EXPECT_EQ(count, 40);
  EXPECT_EQ(CheckLinks(doc), "");
  EXPECT_FALSE(doc.IsDocumentWellFormed());
}

// With 300000 unclosed tags, each one ends up as a direct child of record 0. The log stays under
// 1100 units, so these problems do not produce one entry per element.
TEST(Parse, HostileNestingStaysLinear) {
  // Runs of unclosed tags and of lone end tags: each would be quadratic if
  // children moved up level by level or end tags searched the whole stack.
  std::string open;
  for (int i = 0; i < 300000; ++i) open += "<a>";
  {
    CXmlDocument doc(U(open));
    int top = 0;
    for (int e = doc.records[0].firstChild; e; e = doc.records[e].next) ++top;
    EXPECT_EQ(top, 300000);
    EXPECT_EQ(CheckLinks(doc), "");
    EXPECT_LT(doc.resultLog.size(), 1100u);
  }
  std::string lone = open.substr(0, 3 * 50000);
  for (int i = 0; i < 50000; ++i) lone += "</b" + std::to_string(i) + ">";
  lone += "</a>";
  CXmlDocument doc(U(lone));
  // Record 0 plus the 50000 opened a elements; the lone end tags add no records.
  EXPECT_EQ(doc.usedRecords, 50001);
  EXPECT_EQ(CheckLinks(doc), "");
}

// 70002 records are record 0, r and 70000 e elements. The element at index k starts at 3 +
// 4*(k-2), so index 65536 starts at 3 + 4*65534. Indexes 65535 and 65536 straddle the first
// 65536-record segment, and their links must still join.
TEST(Parse, RecordsSpanSegments) {
  std::string text = "<r>";
  for (int i = 0; i < 70000; ++i) text += "<e/>";
  text += "</r>";
  CXmlDocument doc(U(text));
  ASSERT_EQ(doc.usedRecords, 70002);
  EXPECT_TRUE(doc.IsDocumentWellFormed());
  EXPECT_EQ(doc.records[65536].start, 3 + 4 * 65534);
  EXPECT_EQ(doc.records[65535].next, 65536);
  EXPECT_EQ(doc.records[65536].prev, 65535);
  EXPECT_EQ(doc.records[doc.records[1].firstChild].prev, 70001);
}

// Below one segment, capacity is exactly what was asked. A request for 300000 from 10 stops at two
// full segments, and asking for 131073 then adds one unit. After Clear, 70000 is granted exactly
// from nothing. Values already stored survive each resize.
TEST(Parse, RecordArrayGrowsOneSegmentPerCall) {
  XmlRecordArray a;
  a.Resize(10);
  EXPECT_EQ(a.Capacity(), 10);
  a[9].start = 99;
  a.Resize(300000);
  EXPECT_EQ(a.Capacity(), 2 * 65536);
  EXPECT_EQ(a[9].start, 99);
  a[131071].start = 7;
  a.Resize(131073);
  EXPECT_EQ(a.Capacity(), 131073);
  EXPECT_EQ(a[131071].start, 7);
  a.Clear();
  EXPECT_EQ(a.Capacity(), 0);
  a.Resize(70000);  // from nothing straight into the second segment
  a[0].start = 1;
  a[69999].start = 2;
  EXPECT_EQ(a.Capacity(), 70000);
  EXPECT_EQ(a[0].start + a[69999].start, 3);
}

// A default document has only record 0, room for 8 records and no flags.
TEST(Parse, ConstructionAndReparse) {
  CXmlDocument doc;
  EXPECT_EQ(doc.usedRecords, 1);
  EXPECT_EQ(doc.records.Capacity(), 8);
  EXPECT_EQ(doc.flags, 0);
  EXPECT_TRUE(doc.SetDocument(u"<r><a/></r>"));
  // ParseDocument keeps the log; SetDocument empties it.
  doc.resultLog = u"<bom/>";
  doc.documentText = u"<r/><s/>";
  // The root has a sibling, so parsing reports failure and the problem is appended after the kept
  // entry.
  EXPECT_FALSE(doc.ParseDocument());
  EXPECT_EQ(A(doc.resultLog), "<bom/><root_has_sibling/>");
  // With no argument there is no document, so this fails, leaving an empty log and only record 0.
  EXPECT_FALSE(doc.SetDocument());
  EXPECT_EQ(doc.resultLog, u"");
  EXPECT_EQ(doc.usedRecords, 1);
}

// A small nested document with CRLF line ends, used by both navigation tests.
const char* kProfileLike =
    "<?xml version=\"1.0\"?>\r\n<PAVO>\r\n<Sec>\r\n<KEY ID=\"1\"/>\r\n<Other/>\r\n<KEY ID=\"2\"/>\r\n</Sec>\r\n"
    "<Last/>\r\n</PAVO>\r\n";

// A search only looks ahead of the current element among its siblings, so a second search for PAVO
// fails. The KEY loop finds 1 and then 2, skipping Other. After OutOfElement, IntoElement returns
// to the child that was left, not the first child. At the top level, OutOfElement fails and PAVO
// stays current.
TEST(Navigate, FindIntoOutOf) {
  CXmlDocument doc(U(kProfileLike));
  ASSERT_TRUE(doc.IsDocumentWellFormed());
  doc.ResetPosition();
  EXPECT_FALSE(doc.IntoElement());  // nothing current
  ASSERT_TRUE(doc.FindElement(u"PAVO"));
  EXPECT_FALSE(doc.FindElement(u"PAVO"));  // no sibling of that name
  ASSERT_TRUE(doc.IntoElement());
  ASSERT_TRUE(doc.FindElement(u"Sec"));
  ASSERT_TRUE(doc.IntoElement());
  std::vector<std::string> ids;
  while (doc.FindElement(u"KEY")) ids.push_back(A(doc.GetAttribute(u"ID")));
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "2"}));
  int key2 = doc.currentPos;
  ASSERT_TRUE(doc.OutOfElement());
  EXPECT_EQ(doc.GetTagNameAt(doc.currentPos), u"Sec");
  ASSERT_TRUE(doc.IntoElement());
  EXPECT_EQ(doc.currentPos, key2);  // back where it was
  ASSERT_TRUE(doc.OutOfElement());
  ASSERT_TRUE(doc.OutOfElement());
  EXPECT_FALSE(doc.OutOfElement());  // at the document level
  EXPECT_EQ(doc.GetTagNameAt(doc.currentPos), u"PAVO");
}

// Only the first step's name is matched, so "Sec[2]" and "Sec/KEY" find the first Sec, and an
// empty argument finds the next element of any name. Malformed forms, including a leading slash,
// "Sec[0]" and an unclosed bracket, are refused.
TEST(Navigate, ArgumentForms) {
  struct {
    const char16_t* arg;
    const char16_t* found;  // nullptr: not found
  } cases[] = {
      {u"", u"Sec"},           {u"Sec", u"Sec"},         {u"Last", u"Last"},
      {u"Sec[2]", u"Sec"},     {u"Sec[@ID='1']", u"Sec"}, {u"Sec/KEY", u"Sec"},
      {u"Se", nullptr},        {u"/PAVO", nullptr},      {u"//Sec", nullptr},
      {u"Sec[2", nullptr},     {u"Sec/", nullptr},       {u"Sec]x", nullptr},
      {u"Sec/@a/b", nullptr},  {u"Sec[0]", nullptr},     {u"/", nullptr},
  };
  CXmlDocument doc(U(kProfileLike));
  for (const auto& c : cases) {
    // Reparsing starts each case from the top, so PAVO can be found again after the previous case
    // moved the position.
    doc.ParseDocument();
    ASSERT_TRUE(doc.FindElement(u"PAVO"));
    ASSERT_TRUE(doc.IntoElement());
    int before = doc.currentPos, parent = doc.parentPos;
    bool found = doc.FindElement(c.arg);
    EXPECT_EQ(found, c.found != nullptr) << A(c.arg);
    if (found) {
      EXPECT_EQ(doc.GetTagNameAt(doc.currentPos), c.found) << A(c.arg);
    } else {
      // A failed search leaves both the current and the parent position where they were.
      EXPECT_EQ(doc.currentPos, before);
      EXPECT_EQ(doc.parentPos, parent);
    }
  }
}

// Index 0, negative indexes and indexes at or past usedRecords all read as empty and refuse edits.
TEST(Navigate, BadIndexesAreTheDocument) {
  CXmlDocument doc(u"<r a=\"1\"/>");
  doc.FindElement(u"r");
  for (int index : {0, -1, 2, 1 << 30}) {
    EXPECT_EQ(doc.GetTagNameAt(index), u"") << index;
    EXPECT_EQ(doc.GetAttributeAt(index, u"a"), u"") << index;
    EXPECT_FALSE(doc.SetAttributeAt(index, u"a", u"2")) << index;
  }
  EXPECT_EQ(doc.GetAttributeAt(1, u"a"), u"1");
  // A text changed behind the index: reads stay inside it, edits are refused.
  doc.documentText = u"<";
  EXPECT_EQ(doc.GetTagNameAt(1), u"");
  EXPECT_EQ(doc.GetAttributeAt(1, u"a"), u"");
  EXPECT_FALSE(doc.SetAttributeAt(1, u"a", u"2"));
  EXPECT_FALSE(doc.AddElementAt(u"b"));
  EXPECT_FALSE(doc.FindElement(u"r"));
  doc.ParseDocument();
  EXPECT_EQ(doc.usedRecords, 1);
}

// A predicate's quoted value may hold "]"; predicates are not evaluated, so
// a valid argument finds the next element of its first step's name.
TEST(Navigate, QuotedPredicateValuesMayHoldABracket) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"x[@a=\"]\"]", true}, {u"x[@a=']']/y", true}, {u"x[@a=\"]\"", false}, {u"x[@a=\"]", false},
      {u"x[@a=]]", false},
  };
  // An unclosed quote or bracket, or an empty value followed by a stray "]", makes the argument
  // invalid.
  for (auto [arg, found] : cases) {
    CXmlDocument doc(u"<r><x/></r>");
    ASSERT_TRUE(doc.FindElement(u"r"));
    ASSERT_TRUE(doc.IntoElement());
    EXPECT_EQ(doc.FindElement(arg), found) << A(arg);
  }
}

}  // namespace
