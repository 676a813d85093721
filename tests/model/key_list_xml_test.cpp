/*
 * Tests CKeyList's XML form: WriteXml into a CXmlWriter and ReadXml from a CXmlDocument, with each
 * item an x element whose nested List holds its sublist. Reading places each x at the index its ID
 * gives and fills gaps with empty items. It limits every numeric field to a range and refuses the
 * whole document when an ID reaches 4096, nesting passes XML_DEPTH_LIMIT or entries exceed a
 * budget. FitsXmlLimits must predict whether a written list reads back, and listDiff gives an
 * empty string for lists that match.
 */
#include <string>

#include "profile_test_util.h"
#include "xml/xml_document.h"
#include "xml/xml_writer.h"

namespace {

using namespace profile_test;

CKeyList readText(const std::u16string& text, int sizeOfView = 0, bool whole = true) {
  CXmlDocument doc(text);
  CKeyList list;
  list.SizeOfView = sizeOfView;
  EXPECT_EQ(list.ReadXml(doc), whole);
  return list;
}

TEST(KeyListXml, RoundTripsDeepListsWithMarkup) {
  // The texts hold every character the escapes below cover, and mid puts Cycles and Delay at the
  // top of their ranges, 255 and 65535, so the round trip covers both escaping and limits.
  CKeyList list = makeList(9, {u"<30 ms>", u"<>|", u"'", u"Ctrl&Caps Exchange", u"\"q\""});
  CKeyList mid = makeList(6, {u"a&b", u""});
  mid.SetSubList(0, makeList(3, {u"<deep>", u"x"}));
  mid.Cycles = 255;
  mid.IsAutoInterval = true;
  mid.Delay = 65535;
  mid.PlayMode = PLAY_TOGGLE;
  list.SetSubList(2, mid);
  // ViewStartAt is forced to -1 after SetCursor, the lowest value a read keeps, so the round trip
  // covers it.
  list.SetCursor(-3);
  list.ViewStartAt = -1;

  CXmlDocument doc;
  CXmlWriter out(doc.documentText);
  list.WriteXml(out);
  // Depth 0 means every element WriteXml opened was closed.
  EXPECT_EQ(out.Depth(), 0);
  for (const char16_t* escaped : {u"t1=\"&lt;30 ms&gt;\"", u"t1=\"&lt;&gt;|\"", u"t1=\"&apos;\"",
                                  u"t1=\"Ctrl&amp;Caps Exchange\"", u"t1=\"&quot;q&quot;\"",
                                  u"t1=\"&lt;deep&gt;\""})
    EXPECT_NE(doc.documentText.find(escaped), std::u16string::npos)
        << pavo::text::encodeUtf8(escaped);

  CKeyList back = readText(doc.documentText);
  EXPECT_EQ(listDiff(back, list, "list"), "");
}

TEST(KeyListXml, PlacesItemsByTheirId) {
  // Numbers are read leniently: a leading space, a trailing x and a plus sign still give 7, 3 and
  // 2, and the unknown attribute is skipped; only x children are items, so the y with ID 1 leaves
  // index 1 an empty gap, and the highest ID, 2, makes the count 3.
  CKeyList list = readText(
      u"<List SizeOfView=\" 7\" ViewStartAt=\"-2\" CursorPos=\"3x\" IsAutoInterval=\"5\" "
      u"PlayMode=\"+2\" other=\"1\">"
      u"<x ID=\"2\" t1=\"two\"><List SizeOfView=\"4\" Delay=\"50\"><x t1=\"in\"/></List></x>"
      u"<y ID=\"1\" t1=\"not an item\"/>"
      u"<x ID=\"0\" t1=\"first\"/>"
      u"<x t1=\"zero\"/>"
      u"</List>");
  EXPECT_EQ(list.SizeOfView, 7);
  EXPECT_EQ(list.ViewStartAt, -1);  // read as -2, then limited
  EXPECT_EQ(list.CursorPos, 3);
  EXPECT_TRUE(list.IsAutoInterval);
  EXPECT_EQ(list.PlayMode, 2);
  EXPECT_EQ(list.Cycles, 0);  // missing attributes read as 0
  EXPECT_EQ(list.Delay, 0);
  ASSERT_EQ(list.Count(), 3);
  ASSERT_EQ(list.subLists.size(), 3u);
  EXPECT_EQ(list.items[0], u"zero");  // no ID is item 0; the later one wins
  EXPECT_EQ(list.items[1], u"");
  EXPECT_EQ(list.items[2], u"two");
  EXPECT_EQ(list.subLists[0].SizeOfView, 7);  // an x without List
  EXPECT_EQ(list.subLists[1].SizeOfView, 7);  // the gap
  EXPECT_EQ(list.subLists[2].SizeOfView, 4);
  EXPECT_EQ(list.subLists[2].Delay, 50);
  EXPECT_EQ(list.subLists[2].GetItem(0), u"in");
}

// Item lists whose start tags are alike, nearly alike (one digit apart, the
// same length) or written otherwise each read as their own text says.
TEST(KeyListXml, ListsWithTagsAlikeReadEachTheirOwn) {
  // Item 4's tag has two spaces and item 5 writes a digit of its Delay as a character reference,
  // yet both read 30 like item 0; items 1 and 2 share one tag and both read 31.
  CKeyList list = readText(
      u"<List SizeOfView=\"9\" Delay=\"30\">"
      u"<x ID=\"0\"><List SizeOfView=\"9\" Delay=\"30\"/></x>"
      u"<x ID=\"1\"><List SizeOfView=\"9\" Delay=\"31\"/></x>"
      u"<x ID=\"2\"><List SizeOfView=\"9\" Delay=\"31\"/></x>"
      u"<x ID=\"3\"><List SizeOfView=\"8\" Delay=\"31\"><x t1=\"in\"><List SizeOfView=\"8\" Delay=\"31\"/></x></List></x>"
      u"<x ID=\"4\"><List SizeOfView=\"9\"  Delay=\"30\"/></x>"
      u"<x ID=\"5\"><List SizeOfView=\"9\" Delay=\"&#51;0\"/></x>"
      u"</List>");
  const int sizeOfView[] = {9, 9, 9, 8, 9, 9};
  const int delay[] = {30, 31, 31, 31, 30, 30};
  ASSERT_EQ(list.Count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(list.subLists[i].SizeOfView, sizeOfView[i]) << i;
    EXPECT_EQ(list.subLists[i].Delay, delay[i]) << i;
  }
  ASSERT_EQ(list.subLists[3].Count(), 1);
  EXPECT_EQ(list.subLists[3].subLists[0].SizeOfView, 8);
  EXPECT_EQ(list.subLists[3].subLists[0].Delay, 31);
}

// Each field below, in and above its range, in a list of items rows
// viewed through SizeOfView 6 (unless the row sets it); what is read saves
// and reads back the same.
TEST(KeyListXml, ReadingLimitsEveryField) {
  // items is how many x elements the inner list holds; the ranges read are Cycles 0 to 255, Delay
  // 0 to 65535, SizeOfView 0 to 4096, ViewStartAt -1 to the item count and CursorPos -1 to
  // SizeOfView - 1, and PlayMode -1, 3 and 5 fall back to PLAY_TIMES.
  struct Case {
    const char16_t* field;
    const char16_t* value;
    int items;
    int want;
  } cases[] = {
      {u"Cycles", u"-1", 0, 0},
      {u"Cycles", u"0", 0, 0},  // what a hold or toggle macro reads back with
      {u"Cycles", u"255", 0, 255},
      {u"Cycles", u"300", 0, 255},
      {u"Cycles", u"2147483647", 0, 255},
      {u"Delay", u"-2147483648", 0, 0},
      {u"Delay", u"0", 0, 0},
      {u"Delay", u"65535", 0, 65535},
      {u"Delay", u"70000", 0, 65535},
      {u"PlayMode", u"-1", 0, PLAY_TIMES},
      {u"PlayMode", u"2", 0, PLAY_TOGGLE},
      {u"PlayMode", u"3", 0, PLAY_TIMES},
      {u"PlayMode", u"5", 0, PLAY_TIMES},
      {u"IsAutoInterval", u"0", 0, 0},
      {u"IsAutoInterval", u"1", 0, 1},
      {u"IsAutoInterval", u"-1", 0, 1},  // any other number is true
      {u"SizeOfView", u"-1", 0, 0},
      {u"SizeOfView", u"9", 0, 9},
      {u"SizeOfView", u"4096", 0, 4096},
      {u"SizeOfView", u"4097", 0, 4096},
      // -1 is what SetCursor leaves on an empty list, the item count what
      // appends leave in a view of no rows.
      {u"ViewStartAt", u"-2", 3, -1},
      {u"ViewStartAt", u"-1", 3, -1},
      {u"ViewStartAt", u"3", 3, 3},
      {u"ViewStartAt", u"4", 3, 3},
      {u"ViewStartAt", u"2147483647", 0, 0},
      {u"CursorPos", u"-2", 3, -1},
      {u"CursorPos", u"-1", 3, -1},
      {u"CursorPos", u"5", 3, 5},
      {u"CursorPos", u"6", 3, 5},
      {u"CursorPos", u"-2147483648", 0, -1},
  };
  // Gives the named field as an int, with IsAutoInterval as 0 or 1; any other name is CursorPos.
  auto field = [](const CKeyList& l, std::u16string_view name) {
    if (name == u"Cycles") return l.Cycles;
    if (name == u"Delay") return l.Delay;
    if (name == u"PlayMode") return l.PlayMode;
    if (name == u"IsAutoInterval") return l.IsAutoInterval ? 1 : 0;
    if (name == u"SizeOfView") return l.SizeOfView;
    if (name == u"ViewStartAt") return l.ViewStartAt;
    return l.CursorPos;
  };
  for (const Case& k : cases) {
    const std::u16string name = k.field;
    SCOPED_TRACE(pavo::text::encodeUtf8(name + u"=" + k.value));
    std::u16string text = u"<List " + name + u"=\"" + k.value + u"\"";
    // This view of 6 rows is what bounds CursorPos to 5.
    if (name != u"SizeOfView") text += u" SizeOfView=\"6\"";
    text += u">";
    for (int i = 0; i < k.items; ++i) text += u"<x ID=\"" + pavo::str::formatInt(i) + u"\" t1=\"k\"/>";
    text += u"</List>";
    // The item's own list is limited the same way.
    const CKeyList list = readText(u"<List><x t1=\"outer\">" + text + u"</x></List>").GetSubList(0);
    ASSERT_EQ(list.Count(), k.items);
    EXPECT_EQ(field(list, name), k.want);

    // The limited values must write out and read back unchanged.
    std::u16string saved;
    CXmlWriter out(saved);
    list.WriteXml(out);
    EXPECT_EQ(listDiff(readText(saved), list, "list"), "");
  }
}

TEST(KeyListXml, MissingListClearsAndKeepsTheView) {
  CKeyList list = makeList(6, {u"a"});
  list.Delay = 99;
  // The root is not a List, yet the read succeeds and empties the list: Cycles and Delay go back
  // to 1 and 30, not the 0 a List without them reads as, and the 3 on Other is not taken.
  CXmlDocument doc(u"<Other SizeOfView=\"3\"/>");
  ASSERT_TRUE(list.ReadXml(doc));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.SizeOfView, 6);
  EXPECT_EQ(list.Cycles, 1);
  EXPECT_EQ(list.Delay, 30);
}

TEST(KeyListXml, SkipsNegativeIdsAndRefusesIdsBeyondTheCap) {
  // Negative IDs are skipped and the read still succeeds, and ID 4095 makes 4096 items, the most;
  // an ID of 4096 or more, one beyond int, or one written with character references refuses the
  // whole read.
  struct Case {
    const char16_t* id;
    bool whole;
    int count;
  } cases[] = {
      {u"-1", true, 0},          {u"-2147483648", true, 0}, {u"4095", true, 4096},
      {u"4096", false, 0},       {u"2147483647", false, 0}, {u"99999999999", false, 0},
      {u"&#52;&#48;&#57;&#54;", false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(pavo::text::encodeUtf8(k.id));
    // The second x has ID -5 in every case, so it never adds to the count.
    CKeyList list = readText(u"<List><x ID=\"" + std::u16string(k.id) + u"\" t1=\"v\"/>"
                             u"<x ID=\"-5\" t1=\"w\"/></List>", 0, k.whole);
    if (!k.whole) continue;
    EXPECT_EQ(list.Count(), k.count);
    EXPECT_EQ(list.subLists.size(), static_cast<std::size_t>(k.count));
    if (k.count) { EXPECT_EQ(list.items.back(), u"v"); }
  }
}

TEST(KeyListXml, NestingBeyondTheDepthLimitIsRefused) {
  auto nested = [](int levels) {
    std::u16string text;
    for (int i = 0; i < levels; ++i) text += u"<List><x t1=\"level\">";
    for (int i = 0; i < levels; ++i) text += u"</x></List>";
    return text;
  };
  CKeyList list = readText(nested(CKeyList::XML_DEPTH_LIMIT));
  int depth = 0;
  for (const CKeyList* l = &list; l->Count() > 0; l = &l->subLists[0]) ++depth;
  EXPECT_EQ(depth, CKeyList::XML_DEPTH_LIMIT);
  // One level more refuses the whole read.
  readText(nested(CKeyList::XML_DEPTH_LIMIT + 1), 0, false);
}

TEST(KeyListXml, BudgetPaysForEveryEntry) {
  const std::u16string text =
      u"<List><x ID=\"5\" t1=\"a\"/><x ID=\"9\" t1=\"c\"><List><x/></List></x>"
      u"<x ID=\"0\" t1=\"d\"/></List>";
  CXmlDocument doc(text);
  CKeyList list;
  long long budget = 11;  // 6 for ID 5, 4 for ID 9, 1 inside it
  ASSERT_TRUE(list.ReadXml(doc, budget));
  ASSERT_EQ(list.Count(), 10);
  EXPECT_EQ(list.items[5], u"a");
  EXPECT_EQ(list.items[9], u"c");
  EXPECT_EQ(list.items[0], u"d");
  EXPECT_EQ(list.subLists[9].Count(), 1);
  // ID 0 adds nothing since index 0 already exists, so exactly 11 is spent.
  EXPECT_EQ(budget, 0);
  CXmlDocument again(text);
  // One short of the 11 needed refuses the read.
  budget = 10;
  EXPECT_FALSE(list.ReadXml(again, budget));
}

TEST(KeyListXml, LimitsOfWhatCanBeWritten) {
  CKeyList full;
  for (int i = 0; i < CKeyList::XML_ITEM_LIMIT; ++i) full.SetItem(200000, u"k");
  long long budget = CKeyList::XML_ITEM_LIMIT;
  // A flat list takes one unit of budget per item; one unit short fails, and one item over
  // XML_ITEM_LIMIT fails even with the whole XML_ITEM_BUDGET.
  EXPECT_TRUE(full.FitsXmlLimits(budget));
  EXPECT_EQ(budget, 0);
  budget = CKeyList::XML_ITEM_LIMIT - 1;
  EXPECT_FALSE(full.FitsXmlLimits(budget));
  full.SetItem(200000, u"one more");
  budget = CKeyList::XML_ITEM_BUDGET;
  EXPECT_FALSE(full.FitsXmlLimits(budget));

  // Items nest as deep as the reader reads their lists, and no deeper.
  auto chain = [](int levels) {
    CKeyList list = makeList(9, {u"leaf"});
    for (int i = 1; i < levels; ++i) {
      CKeyList outer = makeList(9, {u"level"});
      outer.SetSubList(0, list);
      list = outer;
    }
    return list;
  };
  for (int levels : {CKeyList::XML_DEPTH_LIMIT, CKeyList::XML_DEPTH_LIMIT + 1}) {
    SCOPED_TRACE(levels);
    CKeyList list = chain(levels);
    budget = CKeyList::XML_ITEM_BUDGET;
    const bool fits = list.FitsXmlLimits(budget);
    EXPECT_EQ(fits, levels <= CKeyList::XML_DEPTH_LIMIT);
    std::u16string text;
    CXmlWriter out(text);
    list.WriteXml(out);
    // A chain one level too deep is still written, but its text must be refused, as FitsXmlLimits
    // said.
    CKeyList back = readText(text, 0, fits);
    if (fits) { EXPECT_EQ(listDiff(back, list, "list"), ""); }
  }
}

}  // namespace
