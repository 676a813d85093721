/*
 * Checks that CKeyList reads and writes XML through CXmlDocument. It covers round trips that
 * escape markup, placing items by their ID attribute, and lenient number parsing. It also covers
 * what happens when the root is not a List, the cap on IDs, the nesting-depth limit, and an entry
 * budget that ReadXml draws down.
 */
#include <string>

#include "profile_test_util.h"
#include "xml/xml_document.h"

namespace {

using namespace profile_test;

// SizeOfView is set before reading because it survives a document without a List root, and nested
// lists with no SizeOfView of their own take it from their parent.
CKeyList readText(const std::u16string& text, int sizeOfView = 0) {
  CXmlDocument doc(text);
  CKeyList list;
  list.SizeOfView = sizeOfView;
  EXPECT_TRUE(list.ReadXml(doc));
  return list;
}

TEST(KeyListXml, RoundTripsDeepListsWithMarkup) {
  CKeyList list = makeList(9, {u"<30 ms>", u"<>|", u"'", u"Ctrl&Caps Exchange", u"\"q\""});
  CKeyList mid = makeList(6, {u"a&b", u""});
  mid.SetSubList(0, makeList(3, {u"<deep>", u"x"}));
  mid.Cycles = 255;
  mid.IsAutoInterval = true;
  mid.Delay = -7;
  mid.PlayMode = PLAY_TOGGLE;
  list.SetSubList(2, mid);
  list.SetCursor(-3);
  list.ViewStartAt = -1;

  CXmlDocument doc;
  ASSERT_TRUE(list.WriteXml(doc));
  // Every markup character has to appear as an XML entity in its t1 attribute, and the nested
  // "<deep>" item shows escaping reaches a third-level list.
  for (const char16_t* escaped : {u"t1=\"&lt;30 ms&gt;\"", u"t1=\"&lt;&gt;|\"", u"t1=\"&apos;\"",
                                  u"t1=\"Ctrl&amp;Caps Exchange\"", u"t1=\"&quot;q&quot;\"",
                                  u"t1=\"&lt;deep&gt;\""})
    EXPECT_NE(doc.documentText.find(escaped), std::u16string::npos)
        << pavo::text::encodeUtf8(escaped);

  CKeyList back = readText(doc.documentText);
  // An empty report from listDiff means every field and sublist came back unchanged.
  EXPECT_EQ(listDiff(back, list, "list"), "");
}

TEST(KeyListXml, PlacesItemsByTheirId) {
  // The leading space in " 7", the trailing "x" in "3x", "5" read as true, "+2" read as 2, and the
  // unknown "other" attribute are all tolerated.
  CKeyList list = readText(
      u"<List SizeOfView=\" 7\" ViewStartAt=\"-2\" CursorPos=\"3x\" IsAutoInterval=\"5\" "
      u"PlayMode=\"+2\" other=\"1\">"
      u"<x ID=\"2\" t1=\"two\"><List SizeOfView=\"4\" Delay=\"50\"><x t1=\"in\"/></List></x>"
      u"<y ID=\"1\" t1=\"not an item\"/>"
      u"<x ID=\"0\" t1=\"first\"/>"
      u"<x t1=\"zero\"/>"
      u"</List>");
  EXPECT_EQ(list.SizeOfView, 7);
  EXPECT_EQ(list.ViewStartAt, -2);
  EXPECT_EQ(list.CursorPos, 3);
  EXPECT_TRUE(list.IsAutoInterval);
  EXPECT_EQ(list.PlayMode, 2);
  EXPECT_EQ(list.Cycles, 0);  // missing attributes read as 0
  EXPECT_EQ(list.Delay, 0);
  // The count is 3 because the highest ID is 2; the y element is not an item, so slot 1 stays as
  // an empty gap.
  ASSERT_EQ(list.Count(), 3);
  ASSERT_EQ(list.subLists.size(), 3u);
  // Both the explicit ID 0 and the x with no ID land in slot 0, and the later one wins.
  EXPECT_EQ(list.items[0], u"zero");  // no ID is item 0; the later one wins
  EXPECT_EQ(list.items[1], u"");
  EXPECT_EQ(list.items[2], u"two");
  EXPECT_EQ(list.subLists[0].SizeOfView, 7);  // an x without List
  EXPECT_EQ(list.subLists[1].SizeOfView, 7);  // the gap
  EXPECT_EQ(list.subLists[2].SizeOfView, 4);
  EXPECT_EQ(list.subLists[2].Delay, 50);
  EXPECT_EQ(list.subLists[2].GetItem(0), u"in");
}

// A root that is not a List clears the items and resets Cycles to 1 and Delay to 30, but keeps
// SizeOfView at 6 even though the element says 3.
TEST(KeyListXml, MissingListClearsAndKeepsTheView) {
  CKeyList list = makeList(6, {u"a"});
  list.Delay = 99;
  CXmlDocument doc(u"<Other SizeOfView=\"3\"/>");
  ASSERT_TRUE(list.ReadXml(doc));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.SizeOfView, 6);
  EXPECT_EQ(list.Cycles, 1);
  EXPECT_EQ(list.Delay, 30);
}

// Only IDs 0 through 4095 are placed, so ID 4095 creates 4096 entries; negative IDs and IDs past
// the int range are skipped, as is the accompanying -5.
TEST(KeyListXml, SkipsIdsOutsideTheCap) {
  struct Case {
    const char16_t* id;
    int count;
  } cases[] = {
      {u"-1", 0}, {u"4095", 4096}, {u"4096", 0}, {u"2147483647", 0}, {u"99999999999", 0},
      {u"-2147483648", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(pavo::text::encodeUtf8(k.id));
    CKeyList list = readText(u"<List><x ID=\"" + std::u16string(k.id) + u"\" t1=\"v\"/>"
                             u"<x ID=\"-5\" t1=\"w\"/></List>");
    EXPECT_EQ(list.Count(), k.count);
    EXPECT_EQ(list.subLists.size(), static_cast<std::size_t>(k.count));
    if (k.count) { EXPECT_EQ(list.items.back(), u"v"); }
  }
}

TEST(KeyListXml, IgnoresListsNestedTooDeep) {
  std::u16string text;
  const int levels = CKeyList::XML_DEPTH_LIMIT + 4;
  for (int i = 0; i < levels; ++i) text += u"<List><x t1=\"level\">";
  for (int i = 0; i < levels; ++i) text += u"</x></List>";
  CKeyList list = readText(text);
  int depth = 0;
  // The loop follows the first sublist for as long as it has items, so the depth stops at
  // XML_DEPTH_LIMIT even though the text nests 4 levels deeper.
  for (const CKeyList* l = &list; l->Count() > 0; l = &l->subLists[0]) ++depth;
  EXPECT_EQ(depth, CKeyList::XML_DEPTH_LIMIT);
}

TEST(KeyListXml, BudgetPaysForEveryEntry) {
  CXmlDocument doc(
      u"<List><x ID=\"5\" t1=\"a\"/><x ID=\"20\" t1=\"b\"/><x ID=\"9\" t1=\"c\"/>"
      u"<x ID=\"0\" t1=\"d\"/></List>");
  CKeyList list;
  // Out of 10, ID 5 spends 6 (slots 0..5), and ID 20 would need 15 more, so it is skipped. ID 9
  // spends the remaining 4 (slots 6..9), and ID 0 fits in the existing slots without spending
  // anything.
  long long budget = 10;
  ASSERT_TRUE(list.ReadXml(doc, budget));
  ASSERT_EQ(list.Count(), 10);  // 6 for ID 5, ID 20 skipped, 4 for ID 9
  EXPECT_EQ(list.items[5], u"a");
  EXPECT_EQ(list.items[9], u"c");
  EXPECT_EQ(list.items[0], u"d");
  EXPECT_EQ(budget, 0);
}

}  // namespace
