#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <random>

#include "xml/xml_document.h"
#include "xml_test_util.h"

namespace {

// Text that ends inside markup that never closed would swallow an element
// appended behind it.
TEST(Review, AddingBehindUnclosedMarkupIsRefused) {
  const char* refused[] = {"<!-- c", "<?pi", "<![CDATA[x", "<r/></x", "<r/><", "<!DOCTYPE r [", "<r/>\r\n<?x"};
  for (const char* text : refused) {
    CXmlDocument doc(U(text));
    std::u16string before = doc.documentText;
    EXPECT_FALSE(doc.AddElementAt(u"n")) << text;
    EXPECT_EQ(doc.documentText, before) << text;
    EXPECT_EQ(doc.usedRecords, CXmlDocument(before).usedRecords) << text;
  }
  // In front of such markup, or behind closed markup, the element is added.
  const std::pair<const char*, bool> taken[] = {{"<r/><!--", true}, {"<!-- c -->", false}, {"text", false}};
  for (auto [text, afterRoot] : taken) {
    CXmlDocument doc(U(text));
    if (afterRoot) {
      ASSERT_TRUE(doc.FindElement(u"r"));
    }
    EXPECT_TRUE(doc.AddElementAt(u"n")) << text;
    EXPECT_EQ(Outline(doc), Outline(CXmlDocument(doc.documentText))) << text;
  }
}

// Edits on arbitrary, mostly damaged text: the edited index is always what a
// fresh parse of the edited text gives.
TEST(Review, EditsOnDamagedTextMatchAReparse) {
  std::mt19937 rng(77);
  const char16_t alphabet[] = u"<>/=\"' ab!-?[]CD\r\nx";
  for (int round = 0; round < 30000; ++round) {
    std::u16string text;
    for (int i = 0, n = static_cast<int>(rng() % 40); i < n; ++i) text.push_back(alphabet[rng() % 19]);
    CXmlDocument doc(text);
    for (int step = 0; step < 12; ++step) {
      switch (rng() % 5) {
        case 0: doc.AddElementAt(rng() % 2 ? u"a" : u"b", rng() % 2 ? u"" : u"v<", static_cast<int>(rng() % 3)); break;
        case 1: doc.SetAttributeAt(doc.currentPos, rng() % 2 ? u"a" : u"x", u"q\"'"); break;
        case 2: doc.IntoElement(); break;
        case 3: doc.OutOfElement(); break;
        default: doc.FindElement(); break;
      }
    }
    ASSERT_EQ(CheckLinks(doc), "") << A(text);
    ASSERT_EQ(Outline(doc), Outline(CXmlDocument(doc.documentText)))
        << "from " << A(text) << "\nedited " << A(doc.documentText);
  }
}

// An attribute that is set reads back as set; where the tag is too damaged
// for that, nothing changes.
TEST(Review, SetAttributeReadsBackOrChangesNothing) {
  const std::pair<const char*, bool> cases[] = {
      {"<a x=>", false},      // the new text would be x's value
      {"<a 'x>", false},      // or lie inside a quote that never closes
      {"<a \"x=1>", false},
      {"<a x= >", false},
      {"<a x=\"1\">", true},
      {"<a x/>", true},
  };
  for (auto [text, taken] : cases) {
    CXmlDocument doc(U(text));
    ASSERT_TRUE(doc.FindElement()) << text;
    std::u16string before = doc.documentText;
    EXPECT_EQ(doc.SetAttributeAt(doc.currentPos, u"b", u"v&\""), taken) << text;
    if (taken) {
      EXPECT_EQ(doc.GetAttribute(u"b"), u"v&\"") << text;
    } else {
      EXPECT_EQ(doc.documentText, before) << text;
    }
  }
  std::mt19937 rng(5);
  const char16_t alphabet[] = u"<>/=\"' ab!-?[]CD\r\nx&;";
  for (int round = 0; round < 50000; ++round) {
    std::u16string text = u"<";
    for (int i = 0, n = static_cast<int>(rng() % 20); i < n; ++i) text.push_back(alphabet[rng() % 21]);
    CXmlDocument doc(text);
    if (!doc.FindElement()) continue;
    const char16_t* name = rng() % 2 ? u"a" : u"b";
    if (doc.SetAttributeAt(doc.currentPos, name, u"v&\"")) {
      ASSERT_EQ(doc.GetAttribute(name), u"v&\"") << A(text);
    } else {
      ASSERT_EQ(doc.documentText, text) << A(text);
    }
  }
}

}  // namespace

namespace {

// A text that declares UTF-16 or UTF-32 is saved in whole units without a
// mark; loading it again gives the same text.
TEST(Review, UnitsWithoutAMarkLoadBack) {
  char dir[] = "/tmp/pavo_review_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/wide.xml";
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
  std::remove(path.c_str());
  rmdir(dir);
}

}  // namespace

namespace {

// A wide path that has no UTF-8 form names no file; it is never written as
// some other name.
TEST(Review, PathsWithALoneSurrogateAreRefused) {
  char dir[] = "/tmp/pavo_review_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::u16string path = U(dir) + u"/a\xD800.xml";
  const std::string error = "<file_error msg=\"Invalid or incomplete multibyte or wide character\" n=\"84\"/>";
  std::u16string log, text = u"kept";
  int flags = XML_FLAG_UTF8_BOM;
  EXPECT_FALSE(CXmlDocument::SaveFile(path, u"<r/>", flags, log));
  EXPECT_EQ(A(log), error);
  EXPECT_FALSE(CXmlDocument::LoadFile(path, text, flags, log));
  EXPECT_EQ(A(log), error);
  EXPECT_EQ(text, u"");
  EXPECT_EQ(flags, XML_FLAG_UTF8_BOM);
  EXPECT_NE(rmdir(dir), -1) << "a file was written";  // the folder is still empty
}

}  // namespace

namespace {

// A predicate's quoted value may hold "]"; predicates are not evaluated, so
// a valid argument finds the next element of its first step's name.
TEST(Review, QuotedPredicateValuesMayHoldABracket) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"x[@a=\"]\"]", true}, {u"x[@a=']']/y", true}, {u"x[@a=\"]\"", false}, {u"x[@a=\"]", false},
      {u"x[@a=]]", false},
  };
  for (auto [arg, found] : cases) {
    CXmlDocument doc(u"<r><x/></r>");
    ASSERT_TRUE(doc.FindElement(u"r"));
    ASSERT_TRUE(doc.IntoElement());
    EXPECT_EQ(doc.FindElement(arg), found) << A(arg);
  }
}

}  // namespace
