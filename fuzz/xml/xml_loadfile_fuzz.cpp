// Load arbitrary bytes as a file, parse, save and load again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The scratch directory is made once per process; if mkdtemp fails, the files go straight under
  // /tmp.
  static const std::string dir = [] {
    char tmpl[] = "/tmp/pavo_fuzz_XXXXXX";
    return std::string(mkdtemp(tmpl) ? tmpl : "/tmp");
  }();
  const std::string in = dir + "/in.xml", out = dir + "/out.xml";
  if (FILE* f = std::fopen(in.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  CXmlDocument doc;
  // The first input byte becomes the save flags, unrelated to the flags the load reported; an
  // empty input saves with 0.
  int flags = size ? data[0] : 0;
  if (CXmlDocument::LoadFile(in, doc.documentText, doc.flags, doc.resultLog)) {
    doc.ParseDocument();
    CheckIndex(doc);
  }
  // Saving runs even when the load failed.
  CXmlDocument::SaveFile(out, doc.documentText, flags, doc.resultLog);
  std::u16string again, log;
  int flags2 = 0;
  CXmlDocument::LoadFile(out, again, flags2, log);
  return 0;
}
