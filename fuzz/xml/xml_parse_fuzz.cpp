// Parse, navigate and edit arbitrary text; the index must stay sound.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "platform/text/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::u16string text = FuzzText(data, size);
  CXmlDocument doc;
  doc.SetDocument(text);
  CheckIndex(doc);
  doc.IsDocumentWellFormed();
  EncodingFromDeclaration(text);

  // Walk the whole tree as a profile reader does.
  doc.ResetPosition();
  int steps = 0;
  for (;;) {
    if (++steps > 100000) break;
    if (doc.FindElement()) {
      doc.GetAttribute(u"ID");
      doc.GetAttribute(u"t1");
      doc.GetTagNameAt(doc.currentPos);
      doc.IntoElement();
      continue;
    }
    if (!doc.OutOfElement()) break;
  }
  doc.FindElement(u"KEY[1]/x");

  // A few edits chosen by the input's first byte.
  const char16_t* names[] = {u"a", u"List", u"x"};
  doc.ParseDocument();
  unsigned seed = data[0];
  for (int i = 0; i < 12; ++i) {
    seed = seed * 1103515245u + 12345u;
    switch ((seed >> 16) % 5) {
      case 0: doc.AddElementAt(names[(seed >> 8) % 3], (seed & 1) ? u"" : u"v<&>", static_cast<int>(seed % 4)); break;
      case 1: doc.SetAttributeAt(doc.currentPos, names[(seed >> 8) % 3], u"\"q\""); break;
      case 2: doc.IntoElement(); break;
      case 3: doc.OutOfElement(); break;
      default: doc.FindElement(); break;
    }
    CheckIndex(doc);
  }
  DecodeXmlEntities(text);
  return 0;
}
