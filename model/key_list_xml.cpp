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

using pavo::str::parseInt;

void setInt(CXmlDocument& doc, const char16_t* name, int value) {
  doc.SetAttributeInt(doc.currentPos, name, value);
}

// Reads the next "List" among the siblings at the document's position into
// list; depth counts the lists around it, the outermost being 1.
void readList(CXmlDocument& doc, CKeyList& list, int depth, long long& budget) {
  list.Clear();
  if (!doc.FindElement(u"List")) return;
  static constexpr std::u16string_view kFields[] = {u"SizeOfView", u"ViewStartAt", u"CursorPos", u"Cycles",
                                                    u"IsAutoInterval", u"Delay", u"PlayMode"};
  std::u16string v[std::size(kFields)];
  doc.GetAttributesAt(doc.currentPos, kFields, v, static_cast<int>(std::size(kFields)));
  list.SizeOfView = parseInt(v[0]);
  list.ViewStartAt = parseInt(v[1]);
  list.CursorPos = parseInt(v[2]);
  list.Cycles = parseInt(v[3]);
  list.IsAutoInterval = parseInt(v[4]) != 0;
  list.Delay = parseInt(v[5]);
  list.PlayMode = parseInt(v[6]);
  if (!doc.IntoElement()) return;
  static constexpr std::u16string_view kItem[] = {u"ID", u"t1"};
  std::u16string item[2];
  while (doc.FindElement(u"x")) {
    doc.GetAttributesAt(doc.currentPos, kItem, item, 2);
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
  setInt(doc, u"SizeOfView", SizeOfView);
  setInt(doc, u"ViewStartAt", ViewStartAt);
  setInt(doc, u"CursorPos", CursorPos);
  setInt(doc, u"Cycles", Cycles);
  setInt(doc, u"IsAutoInterval", IsAutoInterval ? 1 : 0);
  setInt(doc, u"Delay", Delay);
  setInt(doc, u"PlayMode", PlayMode);
  doc.IntoElement();
  for (std::size_t i = 0; i < items.size(); ++i) {
    doc.AddElementAt(u"x", u"", 0);
    setInt(doc, u"ID", static_cast<int>(i));
    doc.SetAttributeAt(doc.currentPos, u"t1", items[i]);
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
