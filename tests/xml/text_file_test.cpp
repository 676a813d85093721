/*
 * Tests how XML text files are read and written through CXmlDocument::LoadFile and SaveFile and
 * through CXmlTextFile directly. They check how the encoding is found from a mark, a declaration
 * or a UTF-8 check, and how text is converted. They also check the log each step leaves, errors
 * with their system text, size limits, replacing a file whole through a temporary file, following
 * links, and keeping mode, owner and group. Each test gets a fresh folder from the fixture.
 * CXmlTextFile::unnamedTemporaries is static state shared by all tests, so TearDown sets it back
 * to true after tests that change it.
 */
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>

#include "xml/xml_document.h"
#include "xml/xml_text_file.h"
#include "xml_test_util.h"

namespace {

// Fixture that gives each test its own empty folder under /tmp and removes it afterwards, with
// helpers that build, write, read and count the files in it.
class TextFile : public ::testing::Test {
 protected:
  // mkdtemp writes the made name into tmpl in place, so tmpl is copied only after it succeeds; a
  // failed ASSERT here stops the test before it runs.
  void SetUp() override {
    char tmpl[] = "/tmp/pavo_xml_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  // Restores the static default so a test that turned unnamed temporaries off cannot change the
  // tests after it; the error_code overload keeps a failed removal from throwing out of TearDown.
  void TearDown() override {
    CXmlTextFile::unnamedTemporaries = true;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Binary mode keeps the bytes as given, nulls included; the temporary stream is closed at the
  // end of the statement, so the file is complete before the code under test opens it.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // A file that cannot be opened inserts nothing, so it reads as an empty string rather than
  // failing the test here.
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Counts the folder's entries other than "." and "..", so a test can prove that no temporary
  // file was left beside the files it made.
  int Entries() const {
    int n = 0;
    if (DIR* d = opendir(dir_.c_str())) {
      while (dirent* e = readdir(d)) n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
      closedir(d);
    }
    return n;
  }
  std::string dir_;
};

// One load case: the bytes on disk, the UTF-16 text expected, the expected log rendered through A,
// and the mark flags expected after the load.
struct LoadCase {
  std::string bytes;
  std::u16string text;
  std::string log;
  int flags;
};

// Each case starts with all three mark flags set and text "old", so the expected flags and text
// show that the load replaces both. In the UTF-16LE case the 11 bytes after the mark make 5 whole
// units with a stray 'x' left over; one unit is null and is removed, which leaves 4. In
// "<r>\0\0</r>" 2 of the 9 bytes are null, leaving 7 units. An empty file logs only the read.
TEST_F(TextFile, LoadDetectsTheEncoding) {
  const std::string decl88591 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  const std::string html =
      "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=iso-8859-1\"></head>";
  const LoadCase cases[] = {
      {"\xEF\xBB\xBF<r/>", u"<r/>",
       "<bom/><read encoding=\"UTF-8\" length=\"4\"/><converted_to encoding=\"UTF-16\" length=\"4\"/>",
       XML_FLAG_UTF8_BOM},
      {std::string("\xFE\xFF\0<\0r\0/\0>", 10), u"<r/>",
       "<bom/><read encoding=\"UTF-16BE\" length=\"4\"/><endian_swap/>", XML_FLAG_UTF16BE_BOM},
      {std::string("\xFF\xFE<\0r\0\0\0/\0>\0x", 13), u"<r/>",
       "<bom/><read encoding=\"UTF-16LE\" length=\"5\"/><nulls_removed count=\"1\"/>", XML_FLAG_UTF16LE_BOM},
      {"<r>\xC3\xA9</r>", u"<r>\u00E9</r>",
       "<read encoding=\"UTF-8\" length=\"9\"/><converted_to encoding=\"UTF-16\" length=\"8\"/>", 0},
      {"h\xC3\xA9", u"h\u00E9",
       "<read encoding=\"UTF-8\" length=\"3\"/><utf8_detection/><converted_to encoding=\"UTF-16\" length=\"2\"/>", 0},
      {"h\xE9\x80", u"h\u00E9\u20AC",
       "<read encoding=\"\" length=\"3\"/><utf8_detection/><converted_to encoding=\"UTF-16\" length=\"3\"/>", 0},
      {std::string("<r>\0\0</r>", 9), u"<r></r>",
       "<read encoding=\"UTF-8\" length=\"9\"/><nulls_removed count=\"2\"/><converted_to encoding=\"UTF-16\" "
       "length=\"7\"/>",
       0},
      {"", u"", "<read encoding=\"\" length=\"0\"/>", 0},
  };
  for (const auto& c : cases) {
    Write("in.xml", c.bytes);
    std::u16string text = u"old", log;
    int flags = XML_FLAG_UTF16LE_BOM | XML_FLAG_UTF8_BOM | XML_FLAG_UTF16BE_BOM;
    // The expected log is streamed as the case's label, since it tells the cases apart.
    EXPECT_TRUE(CXmlDocument::LoadFile(Path("in.xml"), text, flags, log)) << c.log;
    EXPECT_EQ(text, c.text) << c.log;
    EXPECT_EQ(A(log), c.log);
    EXPECT_EQ(flags, c.flags) << c.log;
  }
}

// Only text decoded from UTF-8 is known to hold no lone surrogate; units
// read as they stand, or converted from another encoding, may.
TEST_F(TextFile, LoadTellsWhetherTheTextWasDecodedFromUtf8) {
  // Pairs of file bytes and whether the text should be reported as decoded from UTF-8.
  const std::pair<std::string, bool> cases[] = {
      {"\xEF\xBB\xBF<r/>", true},
      {"<r>\xC3\xA9</r>", true},
      {"h\xC3\xA9", true},  // found to be UTF-8
      {"h\xE9\x80", false},  // not UTF-8: the ANSI code page
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", false},
      {std::string("\xFF\xFE<\0r\0/\0>\0", 10), false},
      {std::string("<\0r\0/\0>\0", 8), false},  // UTF-16 without a mark
      {"", false},
  };
  for (const auto& [bytes, utf8] : cases) {
    Write("in.xml", bytes);
    std::u16string text, log;
    int flags = 0;
    // Starting from the opposite of the expected answer proves that LoadFile writes the flag on
    // every call rather than leaving it as it was.
    bool fromUtf8 = !utf8;
    EXPECT_TRUE(CXmlDocument::LoadFile(Path("in.xml"), text, flags, log, XML_NO_SIZE_LIMIT, &fromUtf8)) << bytes;
    EXPECT_EQ(fromUtf8, utf8) << bytes;
  }
  std::u16string text, log;
  int flags = 0;
  bool fromUtf8 = true;
  // A load that fails still clears the flag.
  EXPECT_FALSE(CXmlDocument::LoadFile(Path("none.xml"), text, flags, log, XML_NO_SIZE_LIMIT, &fromUtf8));
  EXPECT_FALSE(fromUtf8);
}

// Only the tail after the declaration is compared, because the declaration's own bytes convert the
// same way in every case. An unknown or unusable name gives the same result as undeclared bytes
// that are not UTF-8. A declared UTF-8 with bad bytes gives U+FFFD for each. Byte text declared as
// UTF-16 or UTF-32 without a mark is still read as UTF-8.
TEST_F(TextFile, LoadConvertsTheDeclaredCodePage) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\x80\xE9</r>", u"<r>\u0080\u00E9</r>"},
      {"<?xml encoding=\"Shift_JIS\"?><r>\x82\xA0</r>", u"<r>\u3042</r>"},
      {"<?xml encoding=\"no-such-name\"?><r>\x80</r>", u"<r>\u20AC</r>"},
      {"<?xml encoding=\"x-mac-japanese\"?><r>\x80</r>", u"<r>\u20AC</r>"},
      {"<?xml encoding=\"UTF-8\"?><r>\xFF\xC3</r>", u"<r>\uFFFD\uFFFD</r>"},
      {"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>\x80",
       u"</head>\u0080"},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\xC3\xA9</r>", u"<r>\u00E9</r>"},
      {"<?xml version=\"1.0\" encoding=\"UTF-32\"?><r>\xC3\xA9</r>", u"<r>\u00E9</r>"},
  };
  for (const auto& [bytes, tail] : cases) {
    Write("in.xml", bytes);
    std::u16string text, log;
    int flags = 0;
    ASSERT_TRUE(CXmlDocument::LoadFile(Path("in.xml"), text, flags, log)) << bytes;
    // Checked first so that substr below cannot be asked to start before the text and throw.
    ASSERT_GE(text.size(), tail.size()) << bytes;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << bytes;
  }
}

// Each case gives the text and flags to save, and the expected bytes and log. In the first case 52
// UTF-16 units become 53 bytes, because one character takes two bytes in UTF-8. In the lone
// surrogate case 11 units (3 + a pair of 2 + 1 + 1 + 4) become 13 bytes (3 + 4 + 1 for '?' + 1 +
// 4). Text declared UTF-16 is written as 50 bytes with no mark.
TEST_F(TextFile, SaveWritesTheDeclaredEncoding) {
  struct {
    std::u16string text;
    int flags;
    std::string bytes;
    std::string log;
  } cases[] = {
      {u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r a=\"\u00E9\"/>\r\n", 0,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r a=\"\xC3\xA9\"/>\r\n",
       "<converted_from encoding=\"UTF-16\" length=\"52\"/><write encoding=\"UTF-8\" length=\"53\"/>"},
      {u"<r/>", XML_FLAG_UTF8_BOM, "\xEF\xBB\xBF<r/>",
       "<bom/><converted_from encoding=\"UTF-16\" length=\"4\"/><write encoding=\"UTF-8\" length=\"4\"/>"},
      {u"<r/>", XML_FLAG_UTF16LE_BOM, std::string("\xFF\xFE<\0r\0/\0>\0", 10),
       "<bom/><write encoding=\"UTF-16LE\" length=\"4\"/>"},
      {u"<r/>", XML_FLAG_UTF16BE_BOM, std::string("\xFE\xFF\0<\0r\0/\0>", 10),
       "<bom/><endian_swap/><write encoding=\"UTF-16BE\" length=\"4\"/>"},
      {u"<?xml encoding=\"iso-8859-1\"?>\u00E9\u20AC", 0, "<?xml encoding=\"iso-8859-1\"?>\xE9?",
       "<converted_from encoding=\"UTF-16\" length=\"31\"/><conversion_loss/><write encoding=\"iso-8859-1\" "
       "length=\"31\"/>"},
      {u"<?xml encoding=\"x-iscii-de\"?>\u00E9", 0, "<?xml encoding=\"x-iscii-de\"?>\xE9",
       "<converted_from encoding=\"UTF-16\" length=\"30\"/><conversion_loss/><write encoding=\"x-iscii-de\" "
       "length=\"30\"/>"},
      {u"<?xml encoding=\"UTF-16\"?>", 0, std::string("<\0?\0x\0m\0l\0 \0e\0n\0c\0o\0d\0i\0n\0g\0=\0\"\0U\0T\0F\0-\0"
                                                    "1\0" "6\0\"\0?\0>\0", 50),
       "<converted_from encoding=\"UTF-16\" length=\"25\"/><write encoding=\"UTF-16\" length=\"50\"/>"},
      {u"<r>\U0001F600\xD800x</r>", 0, "<r>\xF0\x9F\x98\x80?x</r>",
       "<converted_from encoding=\"UTF-16\" length=\"11\"/><conversion_loss/><write encoding=\"UTF-8\" "
       "length=\"13\"/>"},
      {u"", 0, "", "<write encoding=\"\" length=\"0\"/>"},
  };
  // Of several marks the first in table order decides.
  {
    std::u16string log;
    // With two mark flags set, only the UTF-8 mark is written, and the flags come back reduced to
    // that one mark.
    int flags = XML_FLAG_UTF16LE_BOM | XML_FLAG_UTF8_BOM;
    EXPECT_TRUE(CXmlDocument::SaveFile(Path("out.xml"), u"<r/>", flags, log));
    EXPECT_EQ(Read("out.xml"), "\xEF\xBB\xBF<r/>");
    EXPECT_EQ(flags, XML_FLAG_UTF8_BOM);
  }
  for (const auto& c : cases) {
    std::u16string log;
    int flags = c.flags;
    EXPECT_TRUE(CXmlDocument::SaveFile(Path("out.xml"), c.text, flags, log)) << c.log;
    EXPECT_EQ(Read("out.xml"), c.bytes) << c.log;
    EXPECT_EQ(A(log), c.log);
    // With a single mark, or none, the flags come back as given.
    EXPECT_EQ(flags, c.flags);
    // Only out.xml may remain, so the save's temporary file must be gone, whichever kind was used.
    EXPECT_EQ(Entries(), 1) << "temporary file left behind";
  }
}

// The declaration is 25 units and the pair counts as one code point, so with the lone surrogate
// the file holds 27 four-byte units, 108 bytes in all. The last 8 bytes, from offset 100 = 25 * 4,
// are the pair's code point in little-endian order followed by '?' for the lone unit, and the loss
// is logged.
TEST_F(TextFile, Utf32DeclarationWritesWholeUnits) {
  std::u16string log;
  int flags = 0;
  ASSERT_TRUE(CXmlDocument::SaveFile(Path("out.xml"), u"<?xml encoding=\"UTF-32\"?>\U0001F600\xDC00", flags, log));
  std::string bytes = Read("out.xml");
  ASSERT_EQ(bytes.size(), 4u * 27);
  EXPECT_EQ(bytes.substr(0, 4), std::string("<\0\0\0", 4));
  EXPECT_EQ(bytes.substr(100), std::string("\x00\xF6\x01\x00?\0\0\0", 8));
  EXPECT_NE(A(log).find("<conversion_loss/>"), std::string::npos);
}

// Builds a small document, saves it, loads it into a second document, and expects the same text,
// the same parsed outline and the same attribute value back.
TEST_F(TextFile, ProfileRoundTrip) {
  CXmlDocument doc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  doc.AddElementAt(u"PAVO");
  doc.IntoElement();
  doc.AddElementAt(u"List");
  // The value mixes markup characters, quotes and a non-ASCII letter, so the round trip covers
  // both escaping and UTF-8 conversion.
  doc.SetAttributeAt(doc.currentPos, u"t1", u"<>|\u00E9'\"&");
  doc.OutOfElement();
  ASSERT_TRUE(CXmlDocument::SaveFile(Path("p.pro"), doc.documentText, doc.flags, doc.resultLog));
  CXmlDocument loaded;
  ASSERT_TRUE(CXmlDocument::LoadFile(Path("p.pro"), loaded.documentText, loaded.flags, loaded.resultLog));
  EXPECT_EQ(loaded.documentText, doc.documentText);
  size_t bytes = Read("p.pro").size();
  // No mark is written for this text, so the load logs only a UTF-8 read whose length is the
  // file's byte count and a conversion back to the original unit count.
  EXPECT_EQ(A(loaded.resultLog), "<read encoding=\"UTF-8\" length=\"" + std::to_string(bytes) +
                                     "\"/><converted_to encoding=\"UTF-16\" length=\"" +
                                     std::to_string(doc.documentText.size()) + "\"/>");
  loaded.ParseDocument();
  EXPECT_TRUE(loaded.IsDocumentWellFormed());
  EXPECT_EQ(Outline(loaded), Outline(doc));
  loaded.ResetPosition();
  loaded.FindElement(u"PAVO");
  loaded.IntoElement();
  loaded.FindElement(u"List");
  EXPECT_EQ(loaded.GetAttribute(u"t1"), u"<>|\u00E9'\"&");
}

// Each failure must log the system's message together with the error number, leave the flags
// untouched, and, for a load, empty the text. A folder and a FIFO fail both ways, a missing file
// fails a load, and a missing parent folder fails a save.
TEST_F(TextFile, ErrorsCarryTheSystemText) {
  mkfifo(Path("fifo").c_str(), 0600);
  mkdir(Path("sub").c_str(), 0700);
  struct {
    std::string path;
    bool save;
    std::string log;
  } cases[] = {
      {Path("missing.xml"), false, "<file_error msg=\"No such file or directory\" n=\"2\"/>"},
      {Path("sub"), false, "<file_error msg=\"Is a directory\" n=\"21\"/>"},
      {Path("fifo"), false, "<file_error msg=\"Invalid argument\" n=\"22\"/>"},
      {Path("sub"), true, "<file_error msg=\"Is a directory\" n=\"21\"/>"},
      {Path("fifo"), true, "<file_error msg=\"Invalid argument\" n=\"22\"/>"},
      {Path("nodir/x.xml"), true, "<file_error msg=\"No such file or directory\" n=\"2\"/>"},
  };
  for (const auto& c : cases) {
    std::u16string text = u"kept", log;
    int flags = XML_FLAG_UTF8_BOM;
    bool ok = c.save ? CXmlDocument::SaveFile(c.path, text, flags, log)
                     : CXmlDocument::LoadFile(c.path, text, flags, log);
    EXPECT_FALSE(ok) << c.path;
    EXPECT_EQ(A(log), c.log) << c.path;
    EXPECT_EQ(flags, XML_FLAG_UTF8_BOM) << c.path;
    if (!c.save) {
      EXPECT_EQ(text, u"") << c.path;
    }
  }
  // Removed here because later tests in this fixture do not expect these entries; TearDown would
  // remove them anyway.
  unlink(Path("fifo").c_str());
  rmdir(Path("sub").c_str());
}

// Sets the process file size limit to 4096 bytes and saves 1 MiB of 'x', so the write fails
// partway. SIGXFSZ is ignored so that the write returns EFBIG rather than the signal ending the
// test process.
TEST_F(TextFile, FailedSaveLeavesTheOldFile) {
  Write("p.pro", "old contents");
  std::u16string big(1 << 20, u'x');
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  auto previous = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  std::u16string log;
  int flags = 0;
  bool ok = CXmlDocument::SaveFile(Path("p.pro"), big, flags, log);
  // The limit and handler are restored before any EXPECT, so a failing check cannot leave them in
  // place for later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_FALSE(ok);
  EXPECT_NE(A(log).find("<file_error msg=\"File too large\" n=\"27\"/>"), std::string::npos) << A(log);
  // The failed save must leave the old file as it was and no partial temporary file beside it.
  EXPECT_EQ(Read("p.pro"), "old contents");
  EXPECT_EQ(Entries(), 1);
}

// Each tail is placed so that it starts 1 to 3 bytes before the 1 MiB mark. A multibyte sequence,
// valid or cut short, then spans the boundary between read blocks, and a valid euro sign follows
// so that decoding after the boundary is checked too.
TEST_F(TextFile, LargeUtf8FilesDecodeAcrossBlocks) {
  // Sequences cut by the 1 MB read blocks, valid or not, with nulls about.
  const std::string tails[] = {"\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC3\xA9", "\xE2\x82x", "\xF0\x9F",
                               std::string("\xC3\0\xA9", 3)};
  for (const auto& tail : tails) {
    for (int shift = 1; shift <= 3; ++shift) {
      std::string bytes = "<?xml encoding=\"UTF-8\"?><r>";
      // resize pads the short prefix with 'a' up to 2^20 - shift bytes, so the tail begins exactly
      // shift bytes before the block boundary.
      bytes.resize((1u << 20) - static_cast<size_t>(shift), 'a');
      bytes += tail + "\xE2\x82\xAC</r>";
      Write("big.xml", bytes);
      std::u16string text, log;
      int flags = 0;
      ASSERT_TRUE(CXmlDocument::LoadFile(Path("big.xml"), text, flags, log));
      std::string expect = bytes;
      // The loader drops null bytes, so the expected text is the same bytes with the nulls erased.
      expect.erase(std::remove(expect.begin(), expect.end(), '\0'), expect.end());
      ASSERT_EQ(text, U(expect)) << shift;
    }
  }
}

// Opens the file, then truncates it to the declaration plus 5 bytes before reading. ReadText must
// return what is left rather than fail, and log the new length. This is checked for both the UTF-8
// path and the code page path.
TEST_F(TextFile, AFileThatShrinksIsReadAsFarAsItGoes) {
  const std::string encodings[] = {"<?xml encoding=\"UTF-8\"?>", "<?xml encoding=\"ISO-8859-1\"?>"};
  for (const auto& decl : encodings) {
    Write("in.xml", decl + std::string(4000, 'x'));
    CXmlTextFile file(XML_FILE_READ);
    ASSERT_TRUE(file.OpenFile(Path("in.xml")));
    ASSERT_EQ(truncate(Path("in.xml").c_str(), static_cast<off_t>(decl.size() + 5)), 0);
    std::u16string text;
    EXPECT_TRUE(file.ReadText(text));
    EXPECT_EQ(A(text), decl + "xxxxx");
    EXPECT_NE(A(file.log).find("length=\"" + std::to_string(decl.size() + 5) + "\""), std::string::npos) << A(file.log);
  }
}

// ftruncate to 3 GiB makes a sparse file larger than 2^31 - 1 bytes without writing data. The load
// must refuse it with EFBIG in the log and nothing else.
TEST_F(TextFile, RefusesFilesTooLongForOffsets) {
  // Sparse: no disk space is used, and nothing may be allocated by its size.
  FILE* f = std::fopen(Path("huge.xml").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(ftruncate(fileno(f), 3ll << 30), 0);
  std::fclose(f);
  std::u16string text, log;
  int flags = 0;
  EXPECT_FALSE(CXmlDocument::LoadFile(Path("huge.xml"), text, flags, log));
  EXPECT_EQ(A(log), "<file_error msg=\"File too large\" n=\"27\"/>");
}

// The file is 12 bytes: a limit of 12 loads it, while a limit of 11 refuses it unread, empties the
// text and leaves the flags alone. On the write side, two 6-byte writes total 12, so the second
// one fails under a limit of 11.
TEST_F(TextFile, ASizeLimitRefusesALongerFileUnreadAndEndsAWriteShortOfIt) {
  Write("in.xml", "<r>12345</r>");
  for (const int64_t limit : {12, 11}) {
    SCOPED_TRACE(limit);
    const bool fits = limit >= 12;
    std::u16string text = u"x", log;
    int flags = XML_FLAG_UTF8_BOM;
    EXPECT_EQ(CXmlDocument::LoadFile(Path("in.xml"), text, flags, log, limit), fits);
    EXPECT_EQ(text, fits ? u"<r>12345</r>" : u"");
    EXPECT_EQ(flags, fits ? 0 : XML_FLAG_UTF8_BOM);
    if (!fits) {
      EXPECT_EQ(A(log), "<file_error msg=\"File too large\" n=\"27\"/>");
    }

    Write("out.xml", "old");
    CXmlTextFile out(XML_FILE_WRITE);
    out.sizeLimit = limit;
    ASSERT_TRUE(out.OpenFile(Path("out.xml")));
    EXPECT_EQ(out.WriteBytes("<r>123") && out.WriteBytes("45</r>"), fits);
    if (!fits) {
      EXPECT_EQ(A(out.log), "<file_error msg=\"File too large\" n=\"27\"/>");
    }
    // CloseFile is told whether the writes succeeded. It returns true either way, and when told
    // false it keeps the old contents.
    EXPECT_EQ(out.CloseFile(fits), true);
    EXPECT_EQ(Read("out.xml"), fits ? "<r>12345</r>" : "old");
    // Only in.xml and out.xml exist, so no temporary file outlives CloseFile.
    EXPECT_EQ(Entries(), 2);
  }
}

// Mode flags passed in are not acted on. A load with write and append flags leaves the file as it
// was and returns flags of 0, since no mark was found. A save with the read flag still replaces
// the file, and the new file keeps mode 0640.
TEST_F(TextFile, ModeFlagsNeverTurnALoadIntoAWrite) {
  Write("in.xml", "<r/>");
  chmod(Path("in.xml").c_str(), 0640);
  std::u16string text, log;
  int flags = XML_FILE_WRITE | XML_FILE_APPEND;
  EXPECT_TRUE(CXmlDocument::LoadFile(Path("in.xml"), text, flags, log));
  EXPECT_EQ(text, u"<r/>");
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(Read("in.xml"), "<r/>");
  flags = XML_FILE_READ;
  EXPECT_TRUE(CXmlDocument::SaveFile(Path("in.xml"), u"<s/>", flags, log));
  EXPECT_EQ(Read("in.xml"), "<s/>");
  struct stat st;
  stat(Path("in.xml").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its mode
}

// Both kinds of temporary file: unnamed ones, and named ones as on file
// systems that have no unnamed files.
TEST_F(TextFile, ASaveReplacesTheFileWholeWithEitherKindOfTemporaryFile) {
  // A name of NAME_MAX bytes leaves no room to lengthen it, so this name checks that a save works
  // whatever name its temporary file needs.
  const std::string longest(NAME_MAX, 'n');
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    CXmlTextFile::unnamedTemporaries = unnamed;
    Write("kept.xml", "old");
    chmod(Path("kept.xml").c_str(), 0640);
    unlink(Path("new.xml").c_str());
    unlink(Path(longest).c_str());
    // With umask 027 a newly made file gets 0666 & ~027 = 0640, the mode expected for new.xml.
    // kept.xml keeps its own 0640 because its old mode is carried over.
    const mode_t mask = umask(027);
    std::u16string log;
    int flags = 0;
    EXPECT_TRUE(CXmlDocument::SaveFile(Path("kept.xml"), u"<k/>", flags, log)) << A(log);
    EXPECT_TRUE(CXmlDocument::SaveFile(Path("new.xml"), u"<n/>", flags, log)) << A(log);
    EXPECT_TRUE(CXmlDocument::SaveFile(Path(longest), u"<l/>", flags, log)) << A(log);
    umask(mask);
    EXPECT_EQ(Read("kept.xml"), "<k/>");
    EXPECT_EQ(Read("new.xml"), "<n/>");
    EXPECT_EQ(Read(longest), "<l/>");
    struct stat st;
    stat(Path("kept.xml").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    stat(Path("new.xml").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Only the three saved files remain after each pass.
    EXPECT_EQ(Entries(), 3);
  }
}

// A leftover temporary, named "." + file name + ".pavo-" + six letters or digits, is removed by
// the next save of that file. A file of that form that is locked, names that differ in any part,
// and a link of that form are all left alone.
TEST_F(TextFile, ASaveRemovesWhatKilledSavesOfTheFileLeft) {
  Write("out.xml", "old");
  Write(".out.xml.pavo-Ab3dE9", "<cut");
  // A live save holds its file locked.
  Write(".out.xml.pavo-Live01", "<being written");
  int live = open(Path(".out.xml.pavo-Live01").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  // flock locks belong to the open file description, so this lock conflicts with the saver's
  // attempt to lock the same file even from within this process.
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  // Names that only look alike.
  const std::string alike[] = {".out.xml.pavo-Ab3dE", ".out.xml.pavo-Ab3dE90", ".out.xml.pavo-Ab3d-9",
                               "out.xml.pavo-Ab3dE9", ".other.xml.pavo-Ab3dE9", ".out.xml.Ab3dE9",
                               ".out.xml.backup"};
  for (const std::string& name : alike) Write(name, "mine");
  ASSERT_EQ(symlink("out.xml", Path(".out.xml.pavo-Link01").c_str()), 0);
  for (const bool unnamed : {true, false}) {
    CXmlTextFile::unnamedTemporaries = unnamed;
    std::u16string log;
    int flags = 0;
    EXPECT_TRUE(CXmlDocument::SaveFile(Path("out.xml"), u"<n/>", flags, log)) << A(log);
    EXPECT_EQ(Read("out.xml"), "<n/>");
    EXPECT_NE(access(Path(".out.xml.pavo-Ab3dE9").c_str(), F_OK), 0);
    EXPECT_EQ(Read(".out.xml.pavo-Live01"), "<being written");
    for (const std::string& name : alike) EXPECT_EQ(Read(name), "mine") << name;
    struct stat st;
    EXPECT_EQ(lstat(Path(".out.xml.pavo-Link01").c_str(), &st), 0);
    // out.xml, the live file and the link remain, along with each look-alike.
    EXPECT_EQ(Entries(), 3 + static_cast<int>(std::size(alike)));
  }
  close(live);
}

// Saving through a link writes the file it points to and keeps the link a link.
TEST_F(TextFile, SaveThroughALinkReplacesItsTarget) {
  Write("real.xml", "old");
  ASSERT_EQ(symlink("real.xml", Path("link.xml").c_str()), 0);
  std::u16string log;
  int flags = 0;
  EXPECT_TRUE(CXmlDocument::SaveFile(Path("link.xml"), u"<n/>", flags, log));
  EXPECT_EQ(Read("real.xml"), "<n/>");
  struct stat st;
  lstat(Path("link.xml").c_str(), &st);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Where a save through links goes: the file a link leads to is replaced, a
// link that leads nowhere is replaced itself, and a name that asks for a
// folder is no file to save.
TEST_F(TextFile, SavesThroughLinksGoWhereTheLinksLead) {
  // Each case makes the given links, saves to one name, and names the file that should hold the
  // new text, or nullptr when the save must fail.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // name, its text ("@" is the folder)
    const char* saved;   // the name saved
    const char* written; // the file that holds the text after; nullptr: the save fails
  } cases[] = {
      {"relative", {{"l", "real.xml"}}, "l", "real.xml"},
      {"up and down", {{"sub/l", "../real.xml"}}, "sub/l", "real.xml"},
      {"absolute", {{"l", "@/real.xml"}}, "l", "real.xml"},
      {"a link to a link", {{"l", "m"}, {"m", "sub/../real.xml"}}, "l", "real.xml"},
      {"a folder on the way", {{"d", "sub"}}, "d/new.xml", "sub/new.xml"},
      {"leading nowhere", {{"l", "gone.xml"}}, "l", "l"},
      {"into a folder not there", {{"l", "nodir/x.xml"}}, "l", "l"},
      {"through a file", {{"l", "real.xml/x.xml"}}, "l", "l"},
      {"to a folder of a file", {{"l", "real.xml/"}}, "l", "l"},
      {"a loop", {{"l", "m"}, {"m", "l"}}, "l", "l"},
      {"asked as a folder", {{"l", "real.xml"}}, "l/", nullptr},
      {"asked as a folder, with a dot", {{"l", "real.xml"}}, "l/.", nullptr},
      {"through a link to a file", {{"l", "real.xml"}}, "l/x.xml", nullptr},
  };
  for (const bool unnamed : {true, false}) {
    CXmlTextFile::unnamedTemporaries = unnamed;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (unnamed ? "" : ", named temporaries"));
      ASSERT_EQ(mkdir(Path("sub").c_str(), 0700), 0);
      Write("real.xml", "old");
      for (const auto& [name, text] : c.links) {
        std::string to = text;
        // "@" stands for this test's folder, which makes an absolute link target.
        if (to[0] == '@') to = dir_ + to.substr(1);
        ASSERT_EQ(symlink(to.c_str(), Path(name).c_str()), 0) << name;
      }
      int flags = 0;
      std::u16string log;
      EXPECT_EQ(CXmlDocument::SaveFile(Path(c.saved), u"<n/>", flags, log), c.written != nullptr) << A(log);
      // The file that was written must hold the new text, and any other regular file must not;
      // links are skipped because lstat does not report them as regular files.
      for (const char* file : {"real.xml", "l", "sub/new.xml"}) {
        struct stat st {};
        const bool isFile = lstat(Path(file).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        if (c.written && std::string(file) == c.written) {
          EXPECT_TRUE(isFile && Read(file) == "<n/>") << file;
        } else if (isFile) {
          EXPECT_NE(Read(file), "<n/>") << file;
        }
      }
      // Links stay links unless they are what was written.
      for (const auto& [name, text] : c.links) {
        struct stat st {};
        // A link counts as written only when it was replaced by a regular file, which happens for
        // links that lead nowhere usable.
        EXPECT_EQ(lstat(Path(name).c_str(), &st) == 0 && S_ISLNK(st.st_mode), !c.written || name != c.written)
            << name;
      }
      // Everything made for the case is removed so the next case starts from an empty folder,
      // which the Entries check confirms.
      std::filesystem::remove_all(Path("sub"));
      for (const char* file : {"real.xml", "l", "m", "d", "gone.xml"}) unlink(Path(file).c_str());
      EXPECT_EQ(Entries(), 0);
    }
  }
}

// In a folder that is both sticky and writable by others, a link is followed only when its owner
// is the follower or the folder's owner, root included. A folder lacking either bit imposes no
// limit.
TEST(SaveLinks, TheKernelsRuleForStickyWorldWritableFolders) {
  const struct {
    mode_t folder;
    uid_t folderOwner, linkOwner, follower;
    bool follows;
  } cases[] = {
      {01777, 0, 1000, 1000, true},   // one's own link
      {01777, 0, 0, 1000, true},      // the folder owner's link
      {01777, 0, 1001, 1000, false},  // another user's link in /tmp
      {01777, 0, 1001, 0, false},     // root is no exception
      {01773, 0, 1001, 1000, false},  // sticky and writable by others, whatever else
      {00777, 0, 1001, 1000, true},   // not sticky
      {01775, 0, 1001, 1000, true},   // not writable by others
      {01777, 1001, 1001, 1000, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CXmlTextFile::MayFollowLink(S_IFDIR | c.folder, c.folderOwner, c.linkOwner, c.follower), c.follows)
        << std::oct << c.folder << std::dec << " " << c.folderOwner << " " << c.linkOwner << " " << c.follower;
}

// Another user's link in a sticky world-writable folder is not followed,
// even where the kernel's own rule is off; the saver's own link is.
TEST_F(TextFile, ASaveRefusesALinkThatTheKernelsRuleRefuses) {
  // The folder is made with 0700 and then chmod is used to set 01777, because mkdir's mode is
  // reduced by the umask.
  ASSERT_EQ(mkdir(Path("shared").c_str(), 0700), 0);
  ASSERT_EQ(chmod(Path("shared").c_str(), 01777), 0);
  Write("mine.xml", "old");
  ASSERT_EQ(symlink("../mine.xml", Path("shared/own.xml").c_str()), 0);
  int flags = 0;
  std::u16string log;
  EXPECT_TRUE(CXmlDocument::SaveFile(Path("shared/own.xml"), u"<n/>", flags, log)) << A(log);
  EXPECT_EQ(Read("mine.xml"), "<n/>");
  // Making a link owned by another user takes root, so the rest needs root; the save through one's
  // own link has been checked already.
  if (geteuid() != 0) GTEST_SKIP() << "another user's link needs root to be made";
  // Planted by another user: as the name itself, and as a folder on the way.
  ASSERT_EQ(mkdir(Path("sub").c_str(), 0700), 0);
  ASSERT_EQ(symlink("../mine.xml", Path("shared/team.xml").c_str()), 0);
  ASSERT_EQ(symlink("../sub", Path("shared/folder").c_str()), 0);
  for (const char* link : {"shared/team.xml", "shared/folder"})
    if (lchown(Path(link).c_str(), 65534, 65534) != 0) GTEST_SKIP() << "root here cannot give a link away";
  for (const char* name : {"shared/team.xml", "shared/folder/new.xml"}) {
    flags = 0;
    EXPECT_FALSE(CXmlDocument::SaveFile(Path(name), u"<planted/>", flags, log)) << name;
    EXPECT_NE(A(log).find("file_error"), std::string::npos) << A(log);
  }
  EXPECT_EQ(Read("mine.xml"), "<n/>");
  // The refused save through the folder link must not have made a file in the folder it points to.
  EXPECT_NE(access(Path("sub/new.xml").c_str(), F_OK), 0);
  // A link of the folder's owner is followed.
  ASSERT_EQ(chown(Path("shared").c_str(), 65534, 65534), 0);
  flags = 0;
  EXPECT_TRUE(CXmlDocument::SaveFile(Path("shared/team.xml"), u"<t/>", flags, log)) << A(log);
  EXPECT_EQ(Read("mine.xml"), "<t/>");
}

// Replacing a file keeps its owner and group, as far as the saver may give
// them: root any, another user a group of theirs.
TEST_F(TextFile, ASaveKeepsTheOwnerAndGroup) {
  const auto save = [&](const std::string& name) {
    int flags = 0;
    std::u16string log;
    return CXmlDocument::SaveFile(Path(name), u"<n/>", flags, log);
  };
  const auto owner = [&](const std::string& name) {
    struct stat st {};
    stat(Path(name).c_str(), &st);
    return std::tuple(st.st_uid, st.st_gid, st.st_mode & 07777);
  };
  if (geteuid() == 0) {
    Write("shared.xml", "old");
    ASSERT_EQ(chown(Path("shared.xml").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(Path("shared.xml").c_str(), 0660), 0);
    ASSERT_TRUE(save("shared.xml"));
    EXPECT_EQ(Read("shared.xml"), "<n/>");
    EXPECT_EQ(owner("shared.xml"), std::tuple(65534u, 65534u, 0660u));
  }
  // As an ordinary user with a second group: a file of that group stays in it.
  gid_t groups[64];
  const int count = getgroups(64, groups);
  gid_t other = getegid();
  for (int i = 0; i < count; ++i)
    if (groups[i] != getegid()) other = groups[i];
  if (geteuid() != 0 && other == getegid()) GTEST_SKIP() << "the user has no second group to keep";
  const bool root = geteuid() == 0;
  // As root, the child becomes user 65534 with groups 65534 and 65533. The folder is given to that
  // user so the child can write in it, and team.xml is owned by root in the second group.
  if (root) {
    // The ordinary user is nobody with a second group, and the group's
    // profile belongs to root.
    other = 65533;
    if (chown(dir_.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "root here cannot give files away";
    Write("team.xml", "old");
    ASSERT_EQ(chown(Path("team.xml").c_str(), 0, other), 0);
    ASSERT_EQ(chmod(Path("team.xml").c_str(), 0660), 0);
  }
  // The fork keeps setuid and setgroups out of the test process. The child reports by exit code:
  // 77 means it could not switch users, 3 means setup failed, and 4 and 5 mean the group.xml or
  // team.xml checks failed. _exit skips the test framework's exit handlers in the child.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const gid_t mine[] = {65534, other};
    if (root && (setgroups(2, mine) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    Write("group.xml", "old");
    if (chown(Path("group.xml").c_str(), static_cast<uid_t>(-1), other) != 0 ||
        chmod(Path("group.xml").c_str(), 0660) != 0)
      _exit(3);
    // After each save the file must belong to the saver, stay in the second group and keep mode
    // 0660.
    const auto kept = std::tuple(geteuid(), other, 0660u);
    if (!save("group.xml") || owner("group.xml") != kept || Read("group.xml") != "<n/>") _exit(4);
    // Another owner's file: the saver's now, but still the group's.
    if (root && (!save("team.xml") || owner("team.xml") != kept || Read("team.xml") != "<n/>")) _exit(5);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "root here cannot become another user";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the ordinary user's saves: " << status;
}

// Appending writes the text after the existing bytes, and the UTF-8 mark flag adds no mark.
TEST_F(TextFile, AppendAddsToTheEnd) {
  Write("log.txt", "a");
  std::u16string log;
  int flags = XML_FILE_APPEND | XML_FLAG_UTF8_BOM;
  EXPECT_TRUE(CXmlDocument::SaveFile(Path("log.txt"), u"b", flags, log));
  EXPECT_EQ(Read("log.txt"), "ab");  // no mark in the middle of a file
}

// Maps encoding names to numbers. Case and a trailing space are tolerated for most names, but the
// UTF-32 names expect different numbers depending on case. Unknown names, names with non-ASCII
// characters and a 100-character name give -1.
TEST(Encodings, CodePageNames) {
  const std::pair<const char16_t*, int> cases[] = {
      {u"", 0},           {u"UTF-8", 65001},       {u"utf8", 65001},      {u"ISO-8859-1", 28591},
      {u"Shift_JIS", 932}, {u"UTF-32", XML_ENCODING_UTF32}, {u"UTF-32BE", XML_ENCODING_UTF32},
      {u"utf-32be", 12001}, {u"utf-32", 12000},    {u"cp500", 775},       {u"cp1256 ", 1256},
      {u"x-mac-ce", 10029}, {u"nonsense", -1},     {u"utf-8\u00E9", -1},
  };
  for (auto [name, cp] : cases) EXPECT_EQ(CodePageFromName(name), cp) << A(name);
  EXPECT_EQ(CodePageFromName(std::u16string(100, u'a')), -1);
}

// cut reports input that ends inside a sequence that could still complete. It starts opposite to
// the expected value so each call must set it. A bad continuation byte or a five-byte lead byte is
// invalid without being cut.
TEST(Encodings, Utf8Check) {
  struct {
    std::string bytes;
    bool valid;
    bool cut;
  } cases[] = {
      {"plain", true, false},     {"\xC3\xA9", true, false},  {"\xE2\x82\xAC", true, false},
      {"\xF0\x9F\x98\x80", true, false}, {"\xC3", false, true}, {"\xE2\x82", false, true},
      {"\xC3(", false, false},    {"\xF8\x80\x80\x80", false, false}, {std::string("ok\0\xFF", 4), true, false},
  };
  for (const auto& c : cases) {
    bool cut = !c.cut;
    EXPECT_EQ(IsValidUtf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), &cut), c.valid);
    EXPECT_EQ(cut, c.cut);
  }
}

// A declaration counts only at the very start of the text, and its keywords are matched in any
// case. An HTML charset counts only from a meta tag inside head whose http-equiv is Content-Type,
// and spaces around its "=" are allowed.
TEST(Encodings, Declarations) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>", u"UTF-8"},
      {u"<?XML ENCODING='latin1'?>", u"latin1"},
      {u"<?xml version=\"1.0\"?><r encoding=\"x\"/>", u""},
      {u" <?xml encoding=\"x\"?>", u""},
      {u"<r/><?xml encoding=\"x\"?>", u""},
      {u"<HTML><head><META http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">", u"koi8-r"},
      {u"<html><head></head><meta http-equiv=\"Content-Type\" content=\"charset=x\">", u""},
      {u"<html><meta http-equiv=\"refresh\" content=\"charset=x\"><meta http-equiv=\"Content-Type\" content=\"a; "
       u"charset = y\">",
       u"y"},
      {u"<1", u""},
  };
  for (auto [text, enc] : cases) EXPECT_EQ(EncodingFromDeclaration(text), enc) << A(text);
}

// A text that declares UTF-16 or UTF-32 is saved in whole units without a
// mark; loading it again gives the same text.
TEST_F(TextFile, UnitsWithoutAMarkLoadBack) {
  // In 32-bit units the surrogate pair is one unit, so the logged read length is the text length
  // minus 1 for the UTF-32 cases. The read encodings are spelled as the loader logs them.
  const std::string path = Path("wide.xml");
  struct {
    const char* name;
    const char* read;  // the encoding found, and the units read
    int pairs;         // surrogate pairs count once in 32-bit units
  } cases[] = {
      {"UTF-16", "UTF-16LE", 0}, {"UTF-32", "utf-32le", 1}, {"utf-16be", "UTF-16BE", 0}, {"utf-32be", "utf-32be", 1}};
  for (const auto& c : cases) {
    std::u16string text = u"<?xml encoding=\"" + U(c.name) + u"\"?><r>\u00E9\u3042\U0001F600</r>";
    std::u16string log, back;
    int flags = 0;
    ASSERT_TRUE(CXmlDocument::SaveFile(path, text, flags, log)) << c.name;
    flags = 0;
    ASSERT_TRUE(CXmlDocument::LoadFile(path, back, flags, log)) << c.name;
    EXPECT_EQ(back, text) << c.name;
    EXPECT_EQ(A(log), "<read encoding=\"" + std::string(c.read) + "\" length=\"" +
                          std::to_string(text.size() - static_cast<size_t>(c.pairs)) +
                          "\"/><converted_to encoding=\"UTF-16\" length=\"" + std::to_string(text.size()) + "\"/>")
        << c.name;
    EXPECT_EQ(flags, 0) << c.name;
  }
}

// A wide path that has no UTF-8 form names no file; it is never written as
// some other name.
TEST_F(TextFile, PathsWithALoneSurrogateAreRefused) {
  // The lone surrogate has no UTF-8 form, so both calls must fail with EILSEQ's text and number,
  // empty the loaded text, keep the flags, and create no file.
  const std::u16string path = U(dir_) + u"/a\xD800.xml";
  const std::string error = "<file_error msg=\"Invalid or incomplete multibyte or wide character\" n=\"84\"/>";
  std::u16string log, text = u"kept";
  int flags = XML_FLAG_UTF8_BOM;
  EXPECT_FALSE(CXmlDocument::SaveFile(path, u"<r/>", flags, log));
  EXPECT_EQ(A(log), error);
  EXPECT_FALSE(CXmlDocument::LoadFile(path, text, flags, log));
  EXPECT_EQ(A(log), error);
  EXPECT_EQ(text, u"");
  EXPECT_EQ(flags, XML_FLAG_UTF8_BOM);
  EXPECT_EQ(Entries(), 0) << "a file was written";
}

}  // namespace
