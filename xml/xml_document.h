#pragma once
// The XML document: the whole text as UTF-16 with an index of its elements,
// navigation, attributes, adding of elements, a result log, and the reading
// and writing of text files in their encodings. Offsets and lengths count
// UTF-16 units. Nothing here throws across the interface.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Node kinds (NextNode).
constexpr int XML_NODE_END_TAG = 0;
constexpr int XML_NODE_ELEMENT = 1;
constexpr int XML_NODE_TEXT = 2;
constexpr int XML_NODE_WHITESPACE = 4;
constexpr int XML_NODE_CDATA = 8;
constexpr int XML_NODE_PROCESSING_INSTRUCTION = 16;
constexpr int XML_NODE_COMMENT = 32;
constexpr int XML_NODE_DOCTYPE = 64;
constexpr int XML_NODE_ERROR = -1;
constexpr int XML_NODE_END = -2;

// Record flags.
constexpr uint32_t XML_RECORD_FIRST_CHILD = 1u << 19;
constexpr uint32_t XML_RECORD_UNENDED = 1u << 20;
constexpr uint32_t XML_RECORD_NOT_WELL_FORMED = 1u << 23;

// AddElementAt options.
constexpr int XML_ADD_CDATA = 1;
constexpr int XML_ADD_NO_LINE_BREAK = 2;

// Document and file flags.
constexpr int XML_FLAG_UTF16LE_BOM = 1;
constexpr int XML_FLAG_UTF8_BOM = 4;
constexpr int XML_FILE_READ = 16;
constexpr int XML_FILE_WRITE = 32;
constexpr int XML_FILE_APPEND = 64;
constexpr int XML_FLAG_UTF16BE_BOM = 128;

constexpr int XML_ENCODING_UTF32 = 65005;

// A file's size limit when its reader or writer sets none.
constexpr int64_t XML_NO_SIZE_LIMIT = INT64_MAX;

// AddResult: which attributes the text and the numbers become, and whether
// the first entry of the word is updated instead of a new one added.
constexpr int XML_RESULT_TYPE = 1;
constexpr int XML_RESULT_ENCODING = 2;
constexpr int XML_RESULT_MSG = 4;
constexpr int XML_RESULT_TAGNAME = 8;
constexpr int XML_RESULT_N = 16;
constexpr int XML_RESULT_COUNT = 32;
constexpr int XML_RESULT_LENGTH = 64;
constexpr int XML_RESULT_OFFSET = 128;
constexpr int XML_RESULT_OFFSET2 = 256;
constexpr int XML_RESULT_UPDATE = 512;

// Escaping modes.
constexpr int XML_ESCAPE_TEXT = 0;
constexpr int XML_ESCAPE_ATTRIBUTE = 1;

// One entry in the result log (or an update of the first entry of the word).
// A log of 1,000 characters or more takes nothing further.
void AddResult(std::u16string& log, std::u16string_view word, std::u16string_view text = {},
               int number = -1, int number2 = -1, int flags = 0);

std::u16string EncodeXmlEntities(std::u16string_view text, int mode);
void AppendXmlEntities(std::u16string& out, std::u16string_view text, int mode);
// Resolves references in the first count characters (all when count < 0).
std::u16string DecodeXmlEntities(std::u16string_view text, int count = -1);
std::u16string WrapCData(std::u16string_view text);
// A value as GetRawAttributesAt gives it, read as a decimal int the way
// pavo::str::parseInt reads text, or as text, references resolved.
int RawAttributeInt(std::u16string_view raw);
void AssignRawAttribute(std::u16string& out, std::u16string_view raw);

// Windows code page of an encoding name: 0 ANSI (empty name),
// XML_ENCODING_UTF32 for "UTF-32...", -1 for a name not known.
int CodePageFromName(std::u16string_view name);
// Lead bytes and continuation bits only; stops at a zero byte. *cutOff tells
// whether it failed because the last sequence ran past the end.
bool IsValidUtf8(const unsigned char* bytes, size_t count, bool* cutOff = nullptr);
// The encoding a text declares (XML declaration, or an HTML meta charset).
std::u16string EncodingFromDeclaration(std::u16string_view text);

// Attribute names that many tags are asked for alike (GetRawAttributesAt):
// what the names allow is worked out once, not at every tag.
class XmlAttributeNames {
 public:
  XmlAttributeNames(const std::u16string_view* list, int n);
  template <size_t N>
  explicit XmlAttributeNames(const std::u16string_view (&list)[N]) : XmlAttributeNames(list, static_cast<int>(N)) {}

  const std::u16string_view* names;
  int count;
  // Every name non-empty, of plain characters other than "[" and "]", and
  // none repeated: a tag that holds exactly these names in this order is
  // read without the general walk.
  bool readInOrder;
};

namespace pavo::xml_detail {
struct AttrFound;
struct OpenElement;
}

struct XmlElementRecord {
  int32_t start = 0;
  int32_t length = 0;
  int32_t startTagLength = 0;
  int32_t endTagLength = 0;
  int32_t level = 0;
  uint32_t flags = 0;
  int32_t parent = 0;
  int32_t firstChild = 0;
  int32_t next = 0;
  int32_t prev = 0;
};

// Records in segments of 65,536; records never move between segments.
class XmlRecordArray {
 public:
  static constexpr int kSegment = 65536;
  // Grows to n records, by at most one segment per call; false, with nothing
  // changed, when the memory is not there.
  bool Resize(int n);
  void Clear();
  int Capacity() const { return capacity_; }
  XmlElementRecord& operator[](int i) { return segments_[i >> 16][i & 0xFFFF]; }
  const XmlElementRecord& operator[](int i) const { return segments_[i >> 16][i & 0xFFFF]; }

 private:
  struct FreeSegment {
    void operator()(XmlElementRecord* p) const;
  };
  std::vector<std::unique_ptr<XmlElementRecord[], FreeSegment>> segments_;
  std::vector<int> sizes_;  // records each segment has room for
  int capacity_ = 0;
};

struct XmlCursor {
  const char16_t* text = nullptr;
  int length = 0;
  int pos = 0;
  int nameStart = 0;
  int nameEnd = 0;
};

struct XmlNodeInfo {
  int kind = XML_NODE_END;
  int start = 0;
  int length = 0;
  bool emptyElement = false;
  std::u16string log;
};

class CXmlDocument {
 public:
  CXmlDocument();
  explicit CXmlDocument(std::u16string_view text);
  ~CXmlDocument();
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;

  // Without a text the document becomes empty and the index is released.
  bool SetDocument();
  bool SetDocument(std::u16string_view text);
  bool ParseDocument();
  bool IsDocumentWellFormed() const;

  bool FindElement(std::u16string_view nameOrPath = {});
  // Inline: a walk over many elements calls these at every step.
  bool IntoElement() {
    if (!ValidIndex(currentPos) || nodeKind != XML_NODE_ELEMENT) return false;
    parentPos = currentPos;
    currentPos = ValidIndex(childPos);
    childPos = 0;
    nodeKind = currentPos ? XML_NODE_ELEMENT : 0;
    return true;
  }
  bool OutOfElement() {
    if (!ValidIndex(parentPos)) return false;
    childPos = currentPos;
    currentPos = parentPos;
    parentPos = records[currentPos].parent;
    nodeKind = XML_NODE_ELEMENT;
    return true;
  }
  void ResetPosition() {
    currentPos = 0;
    childPos = 0;
    nodeKind = 0;
  }
  std::u16string GetTagNameAt(int index) const;

  std::u16string GetAttribute(std::u16string_view name) const { return GetAttributeAt(currentPos, name); }
  std::u16string GetAttributeAt(int index, std::u16string_view name) const;
  // Each value as GetAttributeAt gives it, the tag read once.
  void GetAttributesAt(int index, const std::u16string_view* names, std::u16string* values, int count) const;
  // The same values as they stand in the text, references not resolved (an
  // empty view for a missing one); valid until the text changes.
  void GetRawAttributesAt(int index, const std::u16string_view* names, std::u16string_view* values,
                          int count) const;
  void GetRawAttributesAt(int index, const XmlAttributeNames& names, std::u16string_view* values) const;
  bool SetAttributeAt(int index, std::u16string_view name, std::u16string_view value);
  // Each in turn as SetAttributeAt sets it, the tag read once; false when
  // any of them was refused.
  bool SetAttributesAt(int index, const std::u16string_view* names, const std::u16string_view* values, int count);
  bool SetAttributeInt(int index, std::u16string_view name, int number);
  bool AddElementAt(std::u16string_view name, std::u16string_view value = {}, int options = 0);

  // Whole-file transfers on a caller's text, flags and log. Paths are UTF-8
  // or UTF-16. A load refuses a file longer than sizeLimit bytes before
  // reading it, and one that does not fit in memory. fromUtf8, when given,
  // tells whether the text was decoded from UTF-8 (and so holds no lone
  // surrogate).
  static bool LoadFile(std::string_view path, std::u16string& text, int& flags, std::u16string& log,
                       int64_t sizeLimit = XML_NO_SIZE_LIMIT, bool* fromUtf8 = nullptr);
  static bool LoadFile(std::u16string_view path, std::u16string& text, int& flags, std::u16string& log,
                       int64_t sizeLimit = XML_NO_SIZE_LIMIT, bool* fromUtf8 = nullptr);
  static bool SaveFile(std::string_view path, std::u16string_view text, int& flags, std::u16string& log);
  static bool SaveFile(std::u16string_view path, std::u16string_view text, int& flags, std::u16string& log);

  // One node from the cursor's offset.
  static int NextNode(XmlCursor& cursor, XmlNodeInfo& info);

  std::u16string documentText;
  std::u16string resultLog;
  int parentPos = 0;
  int currentPos = 0;
  int childPos = 0;
  int usedRecords = 0;
  int nodeKind = 0;
  int flags = 0;
  XmlRecordArray records;

 private:
  // The first top-level element; 0 for none, -1 when the index cannot grow.
  int ParseElements(XmlCursor& cursor);
  int ValidIndex(int index) const { return index > 0 && index < usedRecords ? index : 0; }
  // Offset and length of the name token at an element (name reader).
  void NameAt(int index, int& pos, int& len) const;
  int InsertElementText(std::u16string& text, int& replaced, int options);
  void LinkElement(int index, int parent, int after);
  void AdjustOffsets(int index, int delta);
  bool GrowRecords();
  bool IndexNothing();
  bool OpensCleanly(int parent) const;
  bool SetPlainAttribute(int index, const pavo::xml_detail::AttrFound& a, std::u16string_view name,
                         std::u16string_view value);
  bool IndexMatchesText() const;

  // The parse's stack of open elements, kept for the next parse.
  std::vector<pavo::xml_detail::OpenElement> openElements;
};
