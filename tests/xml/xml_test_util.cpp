/*
 * Helpers for the document tests. U and A convert between UTF-8 and UTF-16 through the codepage
 * library. Outline prints the element index in document order. CheckLinks verifies each child
 * list. Both walk records through firstChild and next, and bound their walks by usedRecords so
 * that a damaged index ends instead of looping.
 */
#include "xml_test_util.h"

#include "platform/text/codepage.h"

std::u16string U(const std::string& s) { return pavo::text::decodeUtf8(s); }
std::string A(const std::u16string& s) { return pavo::text::encodeUtf8(s); }

std::string Outline(const CXmlDocument& doc) {
  std::string out;
  // Iterative walk from the document's first child.
  struct Item { int rec; int depth; };
  std::vector<Item> stack;
  // Record 0 stands for the document, so its children are the top-level elements; the guard stops
  // after usedRecords steps.
  for (int e = doc.records[0].firstChild, guard = 0; e && guard < doc.usedRecords; e = doc.records[e].next, ++guard)
    stack.push_back({e, 0});
  std::vector<Item> order;
  // Reverse so that the first child is processed first.
  std::vector<Item> work(stack.rbegin(), stack.rend());
  while (!work.empty()) {
    Item it = work.back();
    work.pop_back();
    const XmlElementRecord& r = doc.records[it.rec];
    out += std::to_string(it.depth) + " " + std::to_string(r.start) + " " + std::to_string(r.length) + " " +
           std::to_string(r.startTagLength) + " " + std::to_string(r.endTagLength) + " " +
           A(doc.GetTagNameAt(it.rec)) + "\n";
    std::vector<Item> kids;
    for (int c = r.firstChild, guard = 0; c && guard < doc.usedRecords; c = doc.records[c].next, ++guard)
      kids.push_back({c, it.depth + 1});
    // Children are pushed last-first so that the first is popped next, giving preorder: for a with
    // children b and c, a is printed, then b and all of b's descendants, then c.
    for (auto k = kids.rbegin(); k != kids.rend(); ++k) work.push_back(*k);
  }
  return out;
}

// A child list is valid when next runs from firstChild to 0, each non-first child's prev is the
// sibling before it, and only the first carries XML_RECORD_FIRST_CHILD.
std::string CheckLinks(const CXmlDocument& doc) {
  for (int p = 0; p < doc.usedRecords; ++p) {
    const XmlElementRecord& r = doc.records[p];
    int first = r.firstChild;
    if (!first) continue;
    int last = 0, count = 0;
    for (int c = first; c; c = doc.records[c].next) {
      const XmlElementRecord& k = doc.records[c];
      if (k.parent != p) return "parent of " + std::to_string(c);
      bool isFirst = c == first;
      if (((k.flags & XML_RECORD_FIRST_CHILD) != 0) != isFirst) return "first-child flag of " + std::to_string(c);
      if (!isFirst && k.prev != last) return "prev of " + std::to_string(c);
      last = c;
      if (++count > doc.usedRecords) return "cycle under " + std::to_string(p);
    }
    // The first child's prev closes a ring onto the last: for children 4, 7 and 9, records[4].prev
    // must be 9.
    if (doc.records[first].prev != last) return "ring of " + std::to_string(p);
  }
  return {};
}
