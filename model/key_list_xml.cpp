// CKeyList in XML: <List SizeOfView=.. ViewStartAt=.. CursorPos=.. Cycles=..
// IsAutoInterval=.. Delay=.. PlayMode=..> with one <x ID=.. t1=..> per item,
// each holding the item's own <List>.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>

#include "model/key_list.h"
#include "xml/xml_document.h"
#include "xml/xml_writer.h"

namespace {

constexpr std::u16string_view kListFields[] = {u"SizeOfView", u"ViewStartAt", u"CursorPos", u"Cycles",
                                               u"IsAutoInterval", u"Delay", u"PlayMode"};
constexpr std::u16string_view kItemFields[] = {u"ID", u"t1"};
constexpr std::u16string_view kList = u"List";
constexpr std::u16string_view kItem = u"x";
const XmlAttributeNames kListNames(kListFields);
const XmlAttributeNames kItemNames(kItemFields);

int number(std::u16string_view raw) { return RawAttributeInt(raw); }

// The one limit check of reading and of writing, so that whatever loads can
// be saved and loaded back: a list depth lists deep (the outermost being 1)
// may hold size items, growth of them new, paid from budget. Items stand at
// most XML_DEPTH_LIMIT lists deep; the list each of them owns is written one
// level deeper even when empty, and an empty list is read at any depth.
bool takeItems(int depth, std::size_t size, std::size_t growth, long long& budget) {
  if (depth > CKeyList::XML_DEPTH_LIMIT || size > static_cast<std::size_t>(CKeyList::XML_ITEM_LIMIT) ||
      static_cast<long long>(growth) > budget)
    return false;
  budget -= static_cast<long long>(growth);
  return true;
}

// The keyboard keeps the cycles in a byte and a delay or interval in two;
// a number beyond that is brought to the nearest it holds, as the key
// editor does with a number typed. Cycles 0 stays: a hold or toggle macro
// reads back with it. An unknown play mode has no nearest: it reads as the
// default. IsAutoInterval is true for any number but 0: a flag has no range
// to leave.
constexpr int kMostCycles = 0xFF;
constexpr int kMostDelay = 0xFFFF;

void limitPlayback(CKeyList& list) {
  list.Cycles = std::clamp(list.Cycles, 0, kMostCycles);
  list.Delay = std::clamp(list.Delay, 0, kMostDelay);
  if (list.PlayMode < PLAY_TIMES || list.PlayMode > PLAY_TOGGLE) list.PlayMode = PLAY_TIMES;
}

// The view is kept within what the list's own operations leave (SetCursor
// on an empty list leaves ViewStartAt -1, appends to a view of no rows put
// it past the last item and CursorPos at -1), so that every view the
// program saves loads back as it was, and sums of its numbers stay small.
// No view has more rows than a list may hold items. Call once the items
// are read.
void limitView(CKeyList& list) {
  list.ViewStartAt = std::clamp(list.ViewStartAt, -1, list.Count());
  list.CursorPos = std::clamp(list.CursorPos, -1, std::max(list.SizeOfView - 1, 0));
}

// The numbers of the last "List" start tag read, by its text: nearly every
// item's own list is written with the same tag, whose numbers are then read
// once.
struct ListTagMemo {
  const char16_t* tag = nullptr;
  std::size_t length = 0;
  int field[std::size(kListFields)] = {};
};

// Reads the next "List" among the siblings at the document's position into
// list; depth counts the lists around it, the outermost being 1. False when
// the text is beyond the reader's limits.
bool readList(CXmlDocument& doc, CKeyList& list, int depth, long long& budget, ListTagMemo& memo) {
  list.Clear();
  if (!doc.FindElement(u"List")) return true;
  const XmlElementRecord& r = doc.records[doc.currentPos];
  const bool inText = r.start >= 0 && r.startTagLength > 0 &&
                      static_cast<std::size_t>(r.start) + static_cast<std::size_t>(r.startTagLength) <=
                          doc.documentText.size();
  const std::size_t length = inText ? static_cast<std::size_t>(r.startTagLength) : 0;
  const char16_t* tag = doc.documentText.data() + (inText ? r.start : 0);
  if (!length || length != memo.length || std::memcmp(tag, memo.tag, length * sizeof(char16_t)) != 0) {
    std::u16string_view v[std::size(kListFields)];
    doc.GetRawAttributesAt(doc.currentPos, kListNames, v);
    for (std::size_t i = 0; i < std::size(kListFields); ++i) memo.field[i] = number(v[i]);
    memo.tag = tag;
    memo.length = length;
  }
  list.SizeOfView = std::clamp(memo.field[0], 0, CKeyList::XML_ITEM_LIMIT);
  list.ViewStartAt = memo.field[1];
  list.CursorPos = memo.field[2];
  list.Cycles = memo.field[3];
  list.IsAutoInterval = memo.field[4] != 0;
  list.Delay = memo.field[5];
  list.PlayMode = memo.field[6];
  limitPlayback(list);
  if (!doc.IntoElement()) {
    limitView(list);
    return true;
  }
  // Room for the items at once, as many as the list has children (within
  // the item limit).
  int children = 0;
  for (int c = doc.records[doc.parentPos].firstChild; c && children < CKeyList::XML_ITEM_LIMIT;
       c = doc.records[c].next)
    ++children;
  list.items.reserve(static_cast<std::size_t>(children));
  list.subLists.reserve(static_cast<std::size_t>(children));
  std::u16string_view item[2];
  while (doc.FindElement(u"x")) {
    doc.GetRawAttributesAt(doc.currentPos, kItemNames, item);
    const int id = number(item[0]);
    if (id < 0) continue;
    const std::size_t index = static_cast<std::size_t>(id);
    if (index >= list.items.size()) {
      const std::size_t growth = index + 1 - list.items.size();
      if (!takeItems(depth, index + 1, growth, budget)) return false;
      if (growth == 1) {  // the next item, as the program writes them
        list.items.emplace_back();
        list.subLists.emplace_back();
      } else {
        CKeyList empty;
        empty.SizeOfView = list.SizeOfView;
        list.items.resize(index + 1);
        list.subLists.resize(index + 1, empty);
      }
    }
    AssignRawAttribute(list.items[index], item[1]);
    CKeyList& sub = list.subLists[index];
    sub.SizeOfView = list.SizeOfView;
    sub.Clear();
    if (doc.IntoElement()) {
      const bool ok = readList(doc, sub, depth + 1, budget, memo);
      doc.OutOfElement();
      if (!ok) return false;
    }
  }
  doc.OutOfElement();
  limitView(list);
  return true;
}

}  // namespace

void CKeyList::WriteXml(CXmlWriter& out) const {
  static const CXmlWriter::Tag listTag(kList, kListFields);
  static const CXmlWriter::Tag itemTag(kItem, std::span(kItemFields, 1));
  const int fields[] = {SizeOfView, ViewStartAt, CursorPos, Cycles, IsAutoInterval ? 1 : 0, Delay, PlayMode};
  out.Open(listTag, fields);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int id[] = {static_cast<int>(i)};
    out.Open(itemTag, id);
    out.Attribute(kItemFields[1], items[i]);
    subLists[i].WriteXml(out);
    out.Close();
  }
  out.Close();
}

bool CKeyList::FitsXmlLimits(long long& budget, int depth) const {
  if (items.empty()) return true;
  if (!takeItems(depth, items.size(), items.size(), budget)) return false;
  for (const CKeyList& sub : subLists)
    if (!sub.FitsXmlLimits(budget, depth + 1)) return false;
  return true;
}

bool CKeyList::ReadXml(CXmlDocument& doc) {
  long long budget = XML_ITEM_BUDGET;
  return ReadXml(doc, budget);
}

bool CKeyList::ReadXml(CXmlDocument& doc, long long& budget) {
  ListTagMemo memo;
  return readList(doc, *this, 1, budget, memo);
}
