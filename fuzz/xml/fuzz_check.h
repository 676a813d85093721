#pragma once
// Index checks shared by the fuzz targets: abort on any broken link.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/text/codepage.h"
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

// The text of an input after its first byte: UTF-16 units when that byte's
// bit 0 is set, else UTF-8. size is at least 1.
inline std::u16string FuzzText(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::u16string text;
  if (data[0] & 1) {
    text.resize(bytes.size() / 2);
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
  } else {
    text = pavo::text::decodeUtf8(bytes);
  }
  return text;
}
