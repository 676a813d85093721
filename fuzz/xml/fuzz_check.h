#pragma once
// Index checks shared by the fuzz targets: abort on any broken link.
#include <cstdio>
#include <cstdlib>

#include "xml/xml_document.h"

inline void FuzzFail(const char* what) {
  std::fprintf(stderr, "index check failed: %s\n", what);
  std::abort();
}

inline void CheckIndex(const CXmlDocument& doc) {
  const int n = static_cast<int>(doc.documentText.size());
  if (doc.records[0].length != n) FuzzFail("document length");
  for (int p = 0; p < doc.usedRecords; ++p) {
    const XmlElementRecord& r = doc.records[p];
    if (p && (r.start < 0 || r.length < r.startTagLength || r.start + r.length > n)) FuzzFail("extent");
    int last = 0, count = 0;
    for (int c = r.firstChild; c; c = doc.records[c].next) {
      if (c <= 0 || c >= doc.usedRecords) FuzzFail("child index");
      const XmlElementRecord& k = doc.records[c];
      if (k.parent != p) FuzzFail("parent");
      if (((k.flags & XML_RECORD_FIRST_CHILD) != 0) != (c == r.firstChild)) FuzzFail("first-child flag");
      if (c != r.firstChild && k.prev != last) FuzzFail("prev");
      if (last && doc.records[last].start + doc.records[last].length > k.start) FuzzFail("order");
      last = c;
      if (++count > doc.usedRecords) FuzzFail("cycle");
    }
    if (r.firstChild && doc.records[r.firstChild].prev != last) FuzzFail("ring");
  }
}
