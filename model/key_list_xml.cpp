// CKeyList in XML: <List SizeOfView=.. ViewStartAt=.. CursorPos=.. Cycles=..
// IsAutoInterval=.. Delay=.. PlayMode=..> with one <x ID=.. t1=..> per item,
// each holding the item's own <List>.
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

#include "model/key_list.h"
#include "platform/strings/u16.h"
#include "xml/xml_document.h"

namespace {

using pavo::str::formatInt;
using pavo::str::parseInt;

constexpr std::u16string_view kListFields[] = {u"SizeOfView", u"ViewStartAt", u"CursorPos", u"Cycles",
                                               u"IsAutoInterval", u"Delay", u"PlayMode"};
constexpr std::u16string_view kItemFields[] = {u"ID", u"t1"};

// Reads the next "List" among the siblings at the document's position into
// list; depth counts the lists around it, the outermost being 1.
void readList(CXmlDocument& doc, CKeyList& list, int depth, long long& budget) {
  list.Clear();
  if (!doc.FindElement(u"List")) return;
  std::u16string v[std::size(kListFields)];
  doc.GetAttributesAt(doc.currentPos, kListFields, v, static_cast<int>(std::size(kListFields)));
  list.SizeOfView = parseInt(v[0]);
  list.ViewStartAt = parseInt(v[1]);
  list.CursorPos = parseInt(v[2]);
  list.Cycles = parseInt(v[3]);
  list.IsAutoInterval = parseInt(v[4]) != 0;
  list.Delay = parseInt(v[5]);
  list.PlayMode = parseInt(v[6]);
  if (!doc.IntoElement()) return;
  std::u16string item[2];
  while (doc.FindElement(u"x")) {
    doc.GetAttributesAt(doc.currentPos, kItemFields, item, 2);
    int id = parseInt(item[0]);
    if (id < 0 || id >= CKeyList::XML_ITEM_LIMIT) continue;
    std::size_t index = static_cast<std::size_t>(id);
    if (index >= list.items.size()) {
      long long growth = static_cast<long long>(index + 1 - list.items.size());
      if (growth > budget) continue;
      budget -= growth;
      CKeyList empty;
      empty.SizeOfView = list.SizeOfView;
      list.items.resize(index + 1);
      list.subLists.resize(index + 1, empty);
    }
    list.items[index] = std::move(item[1]);
    CKeyList sub;
    sub.SizeOfView = list.SizeOfView;
    if (doc.IntoElement()) {
      if (depth < CKeyList::XML_DEPTH_LIMIT) readList(doc, sub, depth + 1, budget);
      doc.OutOfElement();
    }
    list.subLists[index] = std::move(sub);
  }
  doc.OutOfElement();
}

}  // namespace

bool CKeyList::WriteXml(CXmlDocument& doc) const {
  doc.AddElementAt(u"List", u"", 0);
  const int fields[] = {SizeOfView, ViewStartAt, CursorPos, Cycles, IsAutoInterval ? 1 : 0, Delay, PlayMode};
  std::u16string numbers[std::size(fields)];
  std::u16string_view values[std::size(fields)];
  for (std::size_t k = 0; k < std::size(fields); ++k) {
    numbers[k] = formatInt(fields[k]);
    values[k] = numbers[k];
  }
  doc.SetAttributesAt(doc.currentPos, kListFields, values, static_cast<int>(std::size(fields)));
  doc.IntoElement();
  for (std::size_t i = 0; i < items.size(); ++i) {
    doc.AddElementAt(u"x", u"", 0);
    const std::u16string id = formatInt(static_cast<int>(i));
    const std::u16string_view item[] = {id, items[i]};
    doc.SetAttributesAt(doc.currentPos, kItemFields, item, 2);
    doc.IntoElement();
    subLists[i].WriteXml(doc);
    doc.OutOfElement();
  }
  doc.OutOfElement();
  return true;
}

bool CKeyList::ReadXml(CXmlDocument& doc) {
  long long budget = XML_ITEM_BUDGET;
  return ReadXml(doc, budget);
}

bool CKeyList::ReadXml(CXmlDocument& doc, long long& budget) {
  readList(doc, *this, 1, budget);
  return true;
}
