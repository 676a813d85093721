/*
 * Implements CKeyList's item editing and the bookkeeping of the scrolled view that shows it. Items
 * and subLists are pushed, inserted and erased together, and each new item gets an empty nested
 * list that shares this list's SizeOfView. Row arguments go through IndexOf, so they count from
 * ViewStartAt. An out-of-range row falls back to appending, or to the last item for DeleteItem.
 * Append and DeleteItem move ViewStartAt and CursorPos so that items stay in view, summing in long
 * long and clamping back to int.
 */
#include "model/key_list.h"

#include <climits>

namespace {

// Saturates a long long sum into int, so view arithmetic near INT_MAX stops at the limit instead
// of wrapping.
int clampInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

CKeyList emptyLike(int sizeOfView) {
  CKeyList list;
  list.SizeOfView = sizeOfView;
  return list;
}

}  // namespace

long long CKeyList::IndexOf(int row) const {
  long long i = static_cast<long long>(ViewStartAt) + row;
  return (i < 0 || i >= static_cast<long long>(items.size())) ? -1 : i;
}

std::u16string CKeyList::GetItem(int row) const {
  long long i = IndexOf(row);
  return i < 0 ? std::u16string() : items[static_cast<std::size_t>(i)];
}

CKeyList CKeyList::GetSubList(int row) const {
  long long i = IndexOf(row);
  return i < 0 ? emptyLike(SizeOfView) : subLists[static_cast<std::size_t>(i)];
}

// Example: with ViewStartAt 5 and SizeOfView 4, index 7 lies in the view, so CursorPos becomes 2
// and 2 is returned. Index 12 instead becomes the top row and CursorPos resets to 0. On an empty
// list count - 1 is -1, which leaves ViewStartAt at -1.
int CKeyList::SetCursor(int index) {
  long long i = index < 0 ? 0 : index;
  long long count = static_cast<long long>(items.size());
  if (i >= count) i = count - 1;
  long long start = ViewStartAt;
  if (start <= i && i < start + SizeOfView) {
    CursorPos = clampInt(i - start);
    return CursorPos;
  }
  ViewStartAt = clampInt(i);
  CursorPos = 0;
  return ViewStartAt;
}

void CKeyList::Append(const std::u16string& text) {
  items.push_back(text);
  subLists.push_back(emptyLike(SizeOfView));
  long long count = static_cast<long long>(items.size());
  // e counts rows from the top of the view to the last item. Example: SizeOfView 3, ViewStartAt 0,
  // appending a fourth item gives e 4. The view then scrolls by 1 to start 1 and the cursor lands
  // on the bottom row 2.
  long long e = count - ViewStartAt;
  if (e - SizeOfView > 0) {
    ViewStartAt = clampInt(ViewStartAt + (e - SizeOfView));
    CursorPos = clampInt(static_cast<long long>(SizeOfView) - 1);
  } else {
    CursorPos = clampInt(e - 1);
  }
}

void CKeyList::SetItem(int row, const std::u16string& text) {
  long long i = IndexOf(row);
  if (i < 0)
    Append(text);
  else
    items[static_cast<std::size_t>(i)] = text;
}

void CKeyList::SetSubList(int row, const CKeyList& list) {
  long long i = IndexOf(row);
  if (i >= 0) subLists[static_cast<std::size_t>(i)] = list;
}

void CKeyList::InsertItem(int row, const std::u16string& text) {
  long long i = IndexOf(row);
  if (i < 0) {
    Append(text);
    return;
  }
  items.insert(items.begin() + i, text);
  subLists.insert(subLists.begin() + i, emptyLike(SizeOfView));
}

void CKeyList::DeleteItem(int row) {
  if (items.empty()) return;
  long long i = IndexOf(row);
  if (i < 0) i = static_cast<long long>(items.size()) - 1;
  items.erase(items.begin() + i);
  subLists.erase(subLists.begin() + i);
  long long count = static_cast<long long>(items.size());
  if (count == 0) {
    ViewStartAt = 0;
    CursorPos = 0;
    return;
  }
  // Pulls the top row and cursor back onto existing items. Example: ViewStartAt 4 with 4 items
  // left moves ViewStartAt to 3 and caps CursorPos at 0.
  if (ViewStartAt >= count) ViewStartAt = clampInt(count - 1);
  if (CursorPos >= count - ViewStartAt) CursorPos = clampInt(count - ViewStartAt - 1);
}

void CKeyList::Clear() {
  items.clear();
  subLists.clear();
  ViewStartAt = 0;
  CursorPos = 0;
  Cycles = 1;
  Delay = 30;
  IsAutoInterval = false;
  PlayMode = PLAY_TIMES;
}

CKeyList& CKeyList::Assign(const CKeyList& other) {
  if (this != &other) *this = other;
  return *this;
}

int CKeyList::FindItem(const std::u16string& text) const {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == text) return static_cast<int>(i);
  return -1;
}

bool CKeyList::IsSameSequence(const CKeyList& other) const {
  return items == other.items && Cycles == other.Cycles &&
         IsAutoInterval == other.IsAutoInterval && Delay == other.Delay &&
         PlayMode == other.PlayMode;
}

void CKeyList::SelectOrAppend(const CKeyList& sequence) {
  for (std::size_t i = 0; i < subLists.size(); ++i) {
    if (subLists[i].IsSameSequence(sequence)) {
      SetCursor(static_cast<int>(i));
      return;
    }
  }
  // Copy first: sequence may be one of our own nested lists.
  CKeyList copy = sequence;
  // Append creates the entry's empty nested list and scrolls it into view; that list is then
  // replaced by the copy.
  Append(u"default");
  subLists.back() = std::move(copy);
}
