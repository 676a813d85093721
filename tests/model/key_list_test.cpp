/*
 * Tests CKeyList, a list of item texts kept side by side with one nested CKeyList per item, seen
 * through a window of SizeOfView rows. The window starts at index ViewStartAt, and CursorPos
 * counts from that start. Rows given to GetItem, GetSubList, SetItem, InsertItem and DeleteItem
 * also count from ViewStartAt, while SetCursor takes an absolute index. The cases check rows
 * outside the list, view and cursor upkeep on appends and deletes, and how copies, comparison and
 * SelectOrAppend treat the nested lists.
 */
#include "model/key_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Item i is named item plus a letter cycling a to z, so item 26 is itema again, and each gets an
// empty nested list so items and subLists keep one length; view and cursor are stored as given,
// not through SetCursor, so a case can start from any view.
CKeyList listOf(int count, int sizeOfView, int viewStartAt = 0, int cursorPos = 0) {
  CKeyList list;
  list.SizeOfView = sizeOfView;
  for (int i = 0; i < count; ++i) {
    list.items.push_back(u"item" + std::u16string(1, char16_t(u'a' + i % 26)));
    list.subLists.emplace_back();
  }
  list.ViewStartAt = viewStartAt;
  list.CursorPos = cursorPos;
  return list;
}

// The settings of a new (or cleared) list.
void expectDefaultSettings(const CKeyList& list) {
  EXPECT_EQ(list.ViewStartAt, 0);
  EXPECT_EQ(list.CursorPos, 0);
  EXPECT_EQ(list.Cycles, 1);
  EXPECT_EQ(list.Delay, 30);
  EXPECT_FALSE(list.IsAutoInterval);
  EXPECT_EQ(list.PlayMode, PLAY_TIMES);
}

}  // namespace

TEST(KeyList, NewListHasDefaultSettings) {
  CKeyList list;
  EXPECT_EQ(list.Count(), 0);
  expectDefaultSettings(list);
}

TEST(KeyList, OutOfRangeRowsGiveEmptyItemsAndLists) {
  // Three items seen from index 1: row 0 is itemb, row 1 reaches subLists[2], and row 2 is index
  // 3, one past the end.
  CKeyList list = listOf(3, 7, 1);
  list.subLists[2].items.push_back(u"X");
  list.subLists[2].subLists.emplace_back();
  EXPECT_EQ(list.GetItem(0), u"itemb");
  EXPECT_EQ(list.GetSubList(1).GetItem(0), u"X");
  // Every such row reads as empty text and an empty list that still carries the parent's
  // SizeOfView of 7.
  for (int row : {2, 3, -2, INT_MAX, INT_MIN}) {
    EXPECT_EQ(list.GetItem(row), u"") << row;
    CKeyList sub = list.GetSubList(row);
    EXPECT_EQ(sub.Count(), 0) << row;
    EXPECT_EQ(sub.SizeOfView, 7) << row;
  }
  // A view that starts far out does not wrap around.
  list.ViewStartAt = INT_MAX;
  // INT_MAX twice would wrap to -2 in int arithmetic, and INT_MIN twice to 0, the first item; both
  // must stay rows outside the list.
  EXPECT_EQ(list.GetItem(INT_MAX), u"");
  list.ViewStartAt = INT_MIN;
  EXPECT_EQ(list.GetItem(INT_MIN), u"");
}

TEST(KeyList, AppendMovesCursorToTheNewItem) {
  // Appending puts the new item at index count; past the last visible row the view scrolls to make
  // it the bottom row, so 20 items in 9 rows give start 20 - 8 = 12 and cursor 8, while 10 items
  // from start 5 put index 10 at row 5 and only the cursor moves.
  struct Case {
    int count, sizeOfView, start, cursor;
    int wantStart, wantCursor;
  } cases[] = {
      {6, 6, 0, 0, 1, 5},  // the view scrolls by one
      {3, 6, 0, 0, 0, 3},  // the view stays
      {0, 6, 0, 0, 0, 0},
      {20, 9, 0, 4, 12, 8},
      {10, 9, 5, 1, 5, 5},
  };
  for (const auto& c : cases) {
    for (bool insert : {false, true}) {
      CKeyList list = listOf(c.count, c.sizeOfView, c.start, c.cursor);
      if (insert)
        list.InsertItem(20000, u"new");
      else
        list.SetItem(200000, u"new");
      ASSERT_EQ(list.Count(), c.count + 1);
      EXPECT_EQ(list.items.back(), u"new");
      EXPECT_EQ(list.subLists.size(), list.items.size());
      EXPECT_EQ(list.subLists.back().SizeOfView, c.sizeOfView);
      EXPECT_EQ(list.ViewStartAt, c.wantStart) << c.count << " " << insert;
      EXPECT_EQ(list.CursorPos, c.wantCursor) << c.count << " " << insert;
      EXPECT_EQ(list.GetItem(list.CursorPos), u"new");
    }
  }
}

TEST(KeyList, NegativeRowsNeverWriteBeforeTheFirstItem) {
  // A negative row appends instead of writing before index 0: SetItem(-1) lands at index 3 and
  // InsertItem(-5) at index 4.
  CKeyList list = listOf(3, 6);
  list.SetItem(-1, u"set");
  list.InsertItem(-5, u"inserted");
  EXPECT_EQ(list.items.front(), u"itema");
  EXPECT_EQ(list.items[3], u"set");
  EXPECT_EQ(list.items[4], u"inserted");

  CKeyList sub = listOf(1, 6);
  list.SetSubList(-1, sub);
  list.SetSubList(5, sub);
  for (const auto& s : list.subLists) EXPECT_EQ(s.Count(), 0);

  // A negative row deletes the last item, like a row past the end.
  list.DeleteItem(-1);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.items.back(), u"set");
}

TEST(KeyList, SetItemBelowTheCountReplacesOnlyTheText) {
  // From start 1, row 1 is index 2; its nested list, the view and the cursor stay as they were.
  CKeyList list = listOf(4, 6, 1, 2);
  list.subLists[2] = listOf(2, 6);
  list.SetItem(1, u"changed");
  EXPECT_EQ(list.items[2], u"changed");
  EXPECT_EQ(list.subLists[2].Count(), 2);
  EXPECT_EQ(list.ViewStartAt, 1);
  EXPECT_EQ(list.CursorPos, 2);
}

TEST(KeyList, InsertBeforeKeepsTheView) {
  CKeyList list = listOf(4, 6, 1, 2);
  list.InsertItem(0, u"new");
  EXPECT_EQ(list.items[1], u"new");
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.subLists.size(), 5u);
  EXPECT_EQ(list.subLists[1].SizeOfView, 6);
  EXPECT_EQ(list.ViewStartAt, 1);
  EXPECT_EQ(list.CursorPos, 2);
}

TEST(KeyList, SetCursorMovesTheViewWhenNeeded) {
  // The index is absolute and first limited to 0..19, so -3 gives 0 and 50 gives 19; in 9 rows
  // from 0, indexes up to 8 move only the cursor, and 9 or beyond becomes the top row.
  struct Case {
    int index;
    int result, start, cursor;
  } cases[] = {
      {10, 10, 10, 0}, {4, 4, 0, 4}, {-3, 0, 0, 0}, {50, 19, 19, 0}, {8, 8, 0, 8}, {9, 9, 9, 0},
  };
  for (const auto& c : cases) {
    CKeyList list = listOf(20, 9);
    EXPECT_EQ(list.SetCursor(c.index), c.result) << c.index;
    EXPECT_EQ(list.ViewStartAt, c.start) << c.index;
    EXPECT_EQ(list.CursorPos, c.cursor) << c.index;
  }
  // An index above the view also becomes the top row.
  CKeyList list = listOf(20, 9, 10, 3);
  EXPECT_EQ(list.SetCursor(2), 2);
  EXPECT_EQ(list.ViewStartAt, 2);
  EXPECT_EQ(list.CursorPos, 0);

  // An empty list limits the index to count - 1, which is -1, and that becomes the view start
  // while the cursor stays 0.
  CKeyList empty;
  empty.SizeOfView = 9;
  EXPECT_EQ(empty.SetCursor(3), -1);
  EXPECT_EQ(empty.ViewStartAt, -1);
  EXPECT_EQ(empty.CursorPos, 0);
}

TEST(KeyList, DeleteKeepsTheViewInsideTheList) {
  // From start 5 of six items, row 0 deletes itemf, and start 5 would then lie past the five left,
  // so it drops to 4; deleting the last row under cursor 5 moves the cursor up to 4.
  struct Case {
    int count, sizeOfView, start, cursor, row;
    int wantStart, wantCursor;
    std::u16string wantGone;
  } cases[] = {
      {1, 6, 0, 0, 0, 0, 0, u"itema"},
      {6, 6, 5, 0, 0, 4, 0, u"itemf"},
      {6, 6, 0, 5, 5, 0, 4, u"itemf"},
      {6, 6, 0, 2, 100, 0, 2, u"itemf"},  // past the end: the last item
      {6, 6, 0, 2, 1, 0, 2, u"itemb"},
  };
  for (const auto& c : cases) {
    CKeyList list = listOf(c.count, c.sizeOfView, c.start, c.cursor);
    list.DeleteItem(c.row);
    EXPECT_EQ(list.Count(), c.count - 1);
    EXPECT_EQ(list.subLists.size(), list.items.size());
    EXPECT_EQ(list.FindItem(c.wantGone), -1);
    EXPECT_EQ(list.ViewStartAt, c.wantStart) << c.count << " " << c.row;
    EXPECT_EQ(list.CursorPos, c.wantCursor) << c.count << " " << c.row;
  }
  CKeyList empty;
  empty.DeleteItem(0);
  EXPECT_EQ(empty.Count(), 0);
}

TEST(KeyList, ClearResetsAllButSizeOfView) {
  CKeyList list = listOf(5, 9, 2, 1);
  list.Cycles = 7;
  list.Delay = 5;
  list.IsAutoInterval = true;
  list.PlayMode = PLAY_TOGGLE;
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.subLists.empty());
  EXPECT_EQ(list.SizeOfView, 9);
  expectDefaultSettings(list);
}

TEST(KeyList, AssignCopiesDeeply) {
  CKeyList source = listOf(2, 9, 1, 0);
  source.Delay = 12;
  source.subLists[0] = listOf(3, 6);
  source.subLists[0].subLists[1] = listOf(1, 4);

  CKeyList copy = listOf(7, 2);
  copy.Assign(source);
  EXPECT_EQ(copy.SizeOfView, 9);
  EXPECT_EQ(copy.ViewStartAt, 1);
  EXPECT_EQ(copy.Delay, 12);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.subLists[0].subLists[1].GetItem(0), u"itema");

  copy.subLists[0].subLists[1].SetItem(0, u"changed");
  copy.subLists[0].DeleteItem(0);
  EXPECT_EQ(source.subLists[0].Count(), 3);
  EXPECT_EQ(source.subLists[0].subLists[1].GetItem(0), u"itema");

  copy.Assign(copy);
  EXPECT_EQ(copy.Count(), 2);
}

TEST(KeyList, FindItemIsExact) {
  CKeyList list;
  // SetItem at a large row appends, giving A Down, A, a, A at 0 to 3; FindItem gives the first
  // exact match, so A is 1 and not 3, and both case and a trailing space matter.
  for (const char16_t* t : {u"A Down", u"A", u"a", u"A"}) list.SetItem(20000, t);
  EXPECT_EQ(list.FindItem(u"A"), 1);
  EXPECT_EQ(list.FindItem(u"a"), 2);
  EXPECT_EQ(list.FindItem(u"A "), -1);
}

TEST(KeyList, SameSequenceComparesTextsAndPlayback) {
  CKeyList a = listOf(3, 9);
  CKeyList b = listOf(3, 6, 2, 1);
  b.subLists[0] = listOf(2, 6);
  EXPECT_TRUE(a.IsSameSequence(b));  // view and nested lists do not count

  auto differs = [&](auto change) {
    CKeyList c = a;
    change(c);
    return !a.IsSameSequence(c);
  };
  EXPECT_TRUE(differs([](CKeyList& c) { c.Delay = 31; }));
  EXPECT_TRUE(differs([](CKeyList& c) { c.Cycles = 2; }));
  EXPECT_TRUE(differs([](CKeyList& c) { c.IsAutoInterval = true; }));
  EXPECT_TRUE(differs([](CKeyList& c) { c.PlayMode = PLAY_WHILE_HELD; }));
  EXPECT_TRUE(differs([](CKeyList& c) { c.items[1] = u"itemB"; }));
  EXPECT_TRUE(differs([](CKeyList& c) { c.DeleteItem(0); }));
}

TEST(KeyList, SelectOrAppendFindsOrAddsTheSequence) {
  CKeyList names;
  names.SizeOfView = 6;
  for (int i = 0; i < 8; ++i) {
    names.SetItem(200000, u"entry");
    names.subLists.back() = listOf(i + 1, 6);
  }
  names.SetCursor(0);

  CKeyList sequence = listOf(7, 9, 3, 2);
  // Seven items with default playback match entry 6, whose nested list also has seven; selecting
  // it makes index 6 the top row of the 6-row view, and nothing is added.
  names.SelectOrAppend(sequence);
  EXPECT_EQ(names.Count(), 8);
  EXPECT_EQ(names.ViewStartAt, 6);
  EXPECT_EQ(names.CursorPos, 0);

  CKeyList other = listOf(2, 9);
  other.Delay = 99;
  // Delay 99 matches no entry, so an entry named default is appended whose copy keeps its own
  // SizeOfView of 9, not the 6 of names.
  names.SelectOrAppend(other);
  ASSERT_EQ(names.Count(), 9);
  EXPECT_EQ(names.GetItem(names.CursorPos), u"default");
  CKeyList stored = names.GetSubList(names.CursorPos);
  EXPECT_TRUE(stored.IsSameSequence(other));
  EXPECT_EQ(stored.SizeOfView, 9);

  // The cursor is moved away first, so the second call must find the entry at index 8 again.
  names.SetCursor(0);
  names.SelectOrAppend(other);
  EXPECT_EQ(names.Count(), 9);
  EXPECT_EQ(names.ViewStartAt + names.CursorPos, 8);

  // The sequence may be one of the list's own entries.
  names.SelectOrAppend(names.subLists[2]);
  EXPECT_EQ(names.Count(), 9);
  EXPECT_EQ(names.ViewStartAt + names.CursorPos, 2);
}
