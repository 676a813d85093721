#include "xml/xml_document.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_map>

#include "xml/xml_internal.h"

using namespace pavo::xml_detail;

// ---- record array

// A segment's storage grows by doubling up to 65,536 records through
// realloc (large blocks move by remapping, not copying) and is left
// uninitialised: a record is written in full before it is used. The capacity
// follows the growth rule.
void XmlRecordArray::FreeSegment::operator()(XmlElementRecord* p) const { std::free(p); }

bool XmlRecordArray::Resize(int n) {
  static_assert(std::is_trivially_copyable_v<XmlElementRecord>);
  if (n <= 0) return true;
  int h = capacity_ ? (capacity_ - 1) >> 16 : 0;
  int t = (n - 1) >> 16;
  if (t > h + 1) {
    t = h + 1;
    n = (h + 2) * kSegment;
  }
  if (static_cast<int>(segments_.size()) <= t) {
    segments_.resize(static_cast<size_t>(t) + 1);
    sizes_.resize(static_cast<size_t>(t) + 1, 0);
  }
  auto grow = [&](int seg, int want) {
    if (sizes_[seg] >= want) return true;
    int size = std::max(want, std::min(kSegment, std::max(64, sizes_[seg] * 2)));
    void* mem = std::realloc(segments_[seg].get(), sizeof(XmlElementRecord) * static_cast<size_t>(size));
    if (!mem) return false;
    (void)segments_[seg].release();
    segments_[seg].reset(static_cast<XmlElementRecord*>(mem));
    sizes_[seg] = size;
    return true;
  };
  // A segment that did not grow keeps the capacity where it was.
  for (int seg = h; seg < t; ++seg)
    if (!grow(seg, kSegment)) return false;
  if (!grow(t, n - t * kSegment)) {
    if (t > h) capacity_ = std::max(capacity_, t * kSegment);
    return false;
  }
  capacity_ = std::max(capacity_, n);
  return true;
}

void XmlRecordArray::Clear() {
  segments_.clear();
  segments_.shrink_to_fit();
  sizes_.clear();
  capacity_ = 0;
}

// ---- construction

CXmlDocument::CXmlDocument() { SetDocument(); }

CXmlDocument::CXmlDocument(std::u16string_view text) { SetDocument(text); }

CXmlDocument::~CXmlDocument() = default;

bool CXmlDocument::SetDocument() {
  documentText.clear();
  records.Clear();
  openElements = {};
  resultLog.clear();
  return ParseDocument();
}

bool CXmlDocument::SetDocument(std::u16string_view text) {
  documentText.assign(text.data(), text.size());
  resultLog.clear();
  return ParseDocument();
}

bool CXmlDocument::IsDocumentWellFormed() const {
  if (usedRecords < 1) return false;
  const XmlElementRecord& doc = records[0];
  if (doc.flags & XML_RECORD_NOT_WELL_FORMED) return false;
  if (doc.firstChild == 0) return false;
  return records[doc.firstChild].next == 0;
}

// ---- tokenizer

namespace {

enum ScanState { kOut, kAfterEq, kDouble, kSingle, kUnquoted };

// Scans a tag body from j. Returns the offset of the closing '>', of a '<'
// when StopAtLt, or n at the end of the text; state is the scan state there.
// Outside a value an '=' that does not follow another '=' begins one; a
// value is quoted, or runs to white space or '>'.
template <bool StopAtLt>
int ScanTagFrom(const char16_t* t, int n, int j, int& state) {
  // '<' stops every state only when asked; else the slot repeats another.
  const char16_t lt = StopAtLt ? u'<' : u'>';
  while (j < n) {
    j = FindUnit(t, j, n, u'>', u'=', lt);
    if (j >= n) break;
    if (t[j] != u'=') {
      state = kOut;
      return j;
    }
    if (j > 0 && t[j - 1] == u'=') {
      ++j;
      continue;
    }
    ++j;
    while (j < n && IsWs(t[j])) ++j;
    if (j >= n) {
      state = kAfterEq;
      return n;
    }
    const char16_t c = t[j];
    if (c == u'>' || (StopAtLt && c == u'<')) {
      state = kAfterEq;
      return j;
    }
    if (c == u'"' || c == u'\'') {
      const int e = FindUnit(t, j + 1, n, c, StopAtLt ? u'<' : c, c);
      if (e >= n || t[e] != c) {
        state = c == u'"' ? kDouble : kSingle;
        return e;
      }
      j = e + 1;
      continue;
    }
    for (; j < n; ++j) {
      const char16_t u = t[j];
      if (IsWs(u)) break;
      if (u == u'>' || (StopAtLt && u == u'<')) {
        state = kUnquoted;
        return j;
      }
    }
    if (j >= n) {
      state = kUnquoted;
      return n;
    }
    ++j;
  }
  state = kOut;
  return n;
}

int ScanTag(const char16_t* t, int n, int j, bool stopAtLt, int& state) {
  return stopAtLt ? ScanTagFrom<true>(t, n, j, state) : ScanTagFrom<false>(t, n, j, state);
}

// First '>' from j directly preceded by the marker (a, b), lying further from
// the node start s than the marker with its '>' is long; n when none.
int FindMarked(const char16_t* t, int n, int s, int j, char16_t a, char16_t b, int markerLen) {
  for (; j < n; ++j) {
    if (t[j] != u'>') continue;
    if (j - s <= markerLen) continue;
    if (t[j - 1] != b) continue;
    if (a && t[j - 2] != a) continue;
    return j;
  }
  return n;
}

// Whether a start tag whose name ends at nameEnd and whose '>' is at e,
// reached in scan state `state`, is an empty-element tag: a "/" before the
// '>' that is not the end of an unquoted value.
inline bool EndsEmpty(const char16_t* t, int nameEnd, int e, int state) {
  if (t[e - 1] != u'/' || e - 1 < nameEnd) return false;
  const int slash = e - 1;
  return slash == nameEnd || state != kUnquoted || IsWs(t[slash - 1]) || t[slash - 1] == u'"' ||
         t[slash - 1] == u'\'';
}

inline int TagNameEnd(const char16_t* t, int n, int j) {
  while (j < n && !IsTagNameEnd(t[j])) ++j;
  return j;
}

// End of a text node from s (t[s] != '<'): at the next '<', or just past a
// '>' that follows text other than white space (a first '>' counts as such
// text). nonWs tells which of the two kinds the node is.
inline int TextEnd(const char16_t* t, int n, int s, bool& nonWs) {
  nonWs = false;
  int i = s;
  for (; i < n; ++i) {
    char16_t c = t[i];
    if (c == u'<') break;
    if (c == u'>') {
      if (nonWs) {
        ++i;
        break;
      }
      nonWs = true;
    } else if (!nonWs && !IsWs(c)) {
      nonWs = true;
    }
  }
  return i;
}

struct NodeScanner {
  const char16_t* t;
  int n;
  XmlNodeInfo& info;
  XmlCursor& cur;
  int outer = -1;  // inside a document type declaration: its start

  void Syntax(const char16_t* word, int s) {
    AddResult(info.log, word, {}, outer >= 0 ? outer : s, -1, XML_RESULT_OFFSET);
  }
  void Unterminated(const char16_t* type, int s) {
    AddResult(info.log, u"unterminated_tag_syntax", type, outer >= 0 ? outer : s, -1,
              XML_RESULT_TYPE | XML_RESULT_OFFSET);
  }

  // After a syntax error: scan like a start tag to '>' or before '<'.
  int ErrorScan(int s, int j) {
    int state;
    int e = ScanTag(t, n, j, true, state);
    if (e >= n) {
      Unterminated(u"tag", s);
      return n;
    }
    return t[e] == u'>' ? e + 1 : e;
  }

  int NameEnd(int j) { return TagNameEnd(t, n, j); }

  // A markup node at s (t[s] == '<'). Sets kind; returns its end. Inside a
  // document type declaration the "<!" forms are the caller's.
  int Markup(int s, int& kind, bool inDoctype) {
    const char16_t* unterminatedType = inDoctype ? u"document_type" : nullptr;
    int i = s + 1;
    if (i >= n) {
      Unterminated(inDoctype ? unterminatedType : u"tag", s);
      kind = XML_NODE_ERROR;
      return n;
    }
    char16_t c = t[i];
    if (IsTagStart(c)) {
      cur.nameStart = i;
      cur.nameEnd = NameEnd(i);
      int state;
      int e = ScanTag(t, n, cur.nameEnd, false, state);
      if (e >= n) {
        Unterminated(inDoctype ? unterminatedType : u"start_tag", s);
        kind = XML_NODE_ERROR;
        return n;
      }
      kind = XML_NODE_ELEMENT;
      info.emptyElement = EndsEmpty(t, cur.nameEnd, e, state);
      return e + 1;
    }
    if (c == u'/' || c == u'?') {
      cur.nameStart = i + 1;
      cur.nameEnd = NameEnd(i + 1);
      int e;
      if (c == u'/') {
        e = cur.nameEnd;
        while (e < n && t[e] != u'>') ++e;
      } else {
        e = FindMarked(t, n, s, i + 1, 0, u'?', 2);
      }
      if (e >= n) {
        Unterminated(inDoctype ? unterminatedType : c == u'/' ? u"end_tag" : u"processing_instruction", s);
        kind = XML_NODE_ERROR;
        return n;
      }
      kind = c == u'/' ? XML_NODE_END_TAG : XML_NODE_PROCESSING_INSTRUCTION;
      return e + 1;
    }
    if (c == u'!' && !inDoctype) {
      if (i + 1 >= n) {
        Unterminated(u"tag", s);
        kind = XML_NODE_ERROR;
        return n;
      }
      char16_t d = t[i + 1];
      if (d == u'-' || d == u'[') {
        if (i + 2 >= n) {
          Unterminated(u"tag", s);
          kind = XML_NODE_ERROR;
          return n;
        }
        bool comment = d == u'-';
        if (t[i + 2] != (comment ? u'-' : u'C')) {
          Syntax(comment ? u"comment_tag_syntax" : u"cdata_section_syntax", s);
          kind = XML_NODE_ERROR;
          return ErrorScan(s, i + 2);
        }
        int e = comment ? FindMarked(t, n, s, i + 3, u'-', u'-', 3) : FindMarked(t, n, s, i + 3, u']', u']', 3);
        if (e >= n) {
          Unterminated(comment ? u"comment" : u"cdata_section", s);
          kind = XML_NODE_ERROR;
          return n;
        }
        kind = comment ? XML_NODE_COMMENT : XML_NODE_CDATA;
        return e + 1;
      }
      if (d == u'D') return Doctype(s, kind);
      Syntax(u"exclamation_tag_syntax", s);
      kind = XML_NODE_ERROR;
      return ErrorScan(s, i + 1);
    }
    Syntax(u"first_tag_syntax", s);
    kind = XML_NODE_ERROR;
    return ErrorScan(s, i);
  }

  int Doctype(int s, int& kind) {
    int j = s + 3;
    while (j < n) {
      char16_t c = t[j];
      if (c == u'>') {
        kind = XML_NODE_DOCTYPE;
        return j + 1;
      }
      if (c != u'<') {
        ++j;
        continue;
      }
      if (j + 1 < n && t[j + 1] == u'!') {
        if (j + 2 >= n) break;
        char16_t d = t[j + 2];
        if (d == u'-' && j + 3 < n && t[j + 3] == u'-') {
          int e = FindMarked(t, n, j, j + 4, u'-', u'-', 3);
          if (e >= n) break;
          j = e + 1;
          continue;
        }
        if (d == u'A' || d == u'E' || d == u'N') {
          char16_t quote = 0;
          int k = j + 3;
          for (; k < n; ++k) {
            char16_t q = t[k];
            if (quote) {
              if (q == quote) quote = 0;
            } else if (q == u'"' || q == u'\'') {
              quote = q;
            } else if (q == u'>') {
              break;
            }
          }
          if (k >= n) break;
          j = k + 1;
          continue;
        }
        Syntax(u"doctype_tag_syntax", s);
        kind = XML_NODE_ERROR;
        return ErrorScan(s, j + 2);
      }
      int nestedKind;
      outer = s;
      int e = Markup(j, nestedKind, true);
      outer = -1;
      if (nestedKind == XML_NODE_ERROR) {
        kind = XML_NODE_ERROR;
        return e;
      }
      j = e;
    }
    Unterminated(u"document_type", s);
    kind = XML_NODE_ERROR;
    return n;
  }
};

}  // namespace

int CXmlDocument::NextNode(XmlCursor& cur, XmlNodeInfo& info) {
  const char16_t* t = cur.text;
  const int n = cur.length;
  const int s = cur.pos;
  info.start = s;
  info.emptyElement = false;
  info.log.clear();
  cur.nameStart = cur.nameEnd = s;
  if (s >= n) {
    info.kind = XML_NODE_END;
    info.length = 0;
    return XML_NODE_END;
  }
  int kind;
  int end;
  if (t[s] != u'<') {
    bool nonWs;
    end = TextEnd(t, n, s, nonWs);
    kind = nonWs ? XML_NODE_TEXT : XML_NODE_WHITESPACE;
  } else {
    NodeScanner scanner{t, n, info, cur};
    end = scanner.Markup(s, kind, false);
  }
  info.kind = kind;
  info.length = end - s;
  cur.pos = end;
  return kind;
}

namespace {

// A node as the parse needs it.
struct ParsedNode {
  int kind;
  int start;
  int end;
  int nameStart;
  int nameEnd;
  bool empty;
};

// The last long start tag scanned: a tag with the same text, as a program
// writes many, ends at the same offset in the same scan state, so it is
// compared instead of scanned.
struct TagMemo {
  static constexpr int kMinLength = 32;
  int start = 0;
  int length = 0;  // 0: none
  int state = 0;
};

// The nodes a document is mostly made of (text, start tags, end tags) read
// from s as NextNode reads them, without its log; false for any other node
// and for a tag that the text ends inside, which NextNode then reads.
inline bool QuickNode(const char16_t* t, int n, int s, ParsedNode& node, TagMemo& memo) {
  if (s >= n) return false;
  node.start = s;
  node.empty = false;
  node.nameStart = node.nameEnd = s;
  if (t[s] != u'<') {
    bool nonWs;
    node.end = TextEnd(t, n, s, nonWs);
    node.kind = nonWs ? XML_NODE_TEXT : XML_NODE_WHITESPACE;
    return true;
  }
  if (s + 1 >= n) return false;
  const char16_t c = t[s + 1];
  if (IsTagStart(c)) {
    node.nameStart = s + 1;
    node.nameEnd = TagNameEnd(t, n, s + 1);
    int state = kOut;
    int e;
    if (node.nameEnd < n && t[node.nameEnd] == u'>') {
      e = node.nameEnd;  // a tag that ends with its name needs no scan
    } else if (memo.length && memo.length <= n - s && t[s + memo.length - 1] == u'>' &&
               std::memcmp(t + s, t + memo.start, static_cast<size_t>(memo.length) * sizeof(char16_t)) == 0) {
      e = s + memo.length - 1;
      state = memo.state;
    } else {
      e = ScanTagFrom<false>(t, n, node.nameEnd, state);
      if (e < n && e + 1 - s >= TagMemo::kMinLength) memo = {s, e + 1 - s, state};
    }
    if (e >= n) return false;
    node.empty = EndsEmpty(t, node.nameEnd, e, state);
    node.kind = XML_NODE_ELEMENT;
    node.end = e + 1;
    return true;
  }
  if (c == u'/') {
    node.nameStart = s + 2;
    node.nameEnd = TagNameEnd(t, n, s + 2);
    const int e = FindUnit(t, node.nameEnd, n, u'>', u'>', u'>');
    if (e >= n) return false;
    node.kind = XML_NODE_END_TAG;
    node.end = e + 1;
    return true;
  }
  return false;
}

}  // namespace

// ---- parse

bool CXmlDocument::ParseDocument() {
  parentPos = currentPos = childPos = nodeKind = 0;
  usedRecords = 1;
  const size_t size = documentText.size();
  const int len = size > static_cast<size_t>(INT_MAX - 1) ? 0 : static_cast<int>(size);
  const int want = len / 64 + 8;
  while (records.Capacity() < want) {
    if (records.Resize(want)) continue;
    // Not even the document's own record: nothing to report a result in.
    if (records.Capacity() == 0) throw std::bad_alloc();
    return IndexNothing();
  }
  records[0] = XmlElementRecord{};
  // Too long for the offsets: nothing is indexed.
  if (size > static_cast<size_t>(INT_MAX - 1)) return IndexNothing();
  if (len == 0) return IsDocumentWellFormed();
  // Memory that runs out leaves nothing indexed either.
  try {
    XmlCursor cur;
    cur.text = documentText.data();
    cur.length = len;
    int first = ParseElements(cur);
    if (first < 0) return IndexNothing();
    records[0].length = len;
    if (!first) {
      AddResult(resultLog, u"no_root_element");
    } else {
      records[0].firstChild = first;
      if (records[first].next) AddResult(resultLog, u"root_has_sibling");
    }
  } catch (const std::bad_alloc&) {
    return IndexNothing();
  }
  parentPos = currentPos = childPos = nodeKind = 0;
  return IsDocumentWellFormed();
}

bool CXmlDocument::IndexNothing() {
  parentPos = currentPos = childPos = nodeKind = 0;
  usedRecords = 1;
  records[0] = XmlElementRecord{};
  records[0].flags |= XML_RECORD_NOT_WELL_FORMED;
  return false;
}

bool CXmlDocument::GrowRecords() {
  if (usedRecords < records.Capacity()) return true;
  return records.Resize(usedRecords + std::max(1, usedRecords / 2));
}

namespace {

// The names of the open elements. The innermost few are compared directly;
// a deeper search goes through an index of the names' matching prefixes, so
// no run of end tags makes the parse quadratic. An entry is only the
// element's record: its name stands in the text just after the start tag's
// "<", up to the first tag-name end.
class NameStack {
 public:
  using Entry = OpenElement;

  // Room for the deepest nesting the text can hold, in storage the document
  // keeps for its next parse; pages that are never touched cost nothing, and
  // the stack is never copied while it grows.
  NameStack(const char16_t* text, int length, const XmlRecordArray& records, std::vector<Entry>& storage)
      : t_(text), n_(length), records_(records), entries_(storage) {
    entries_.clear();
    entries_.reserve(std::max<size_t>(7, static_cast<size_t>(length) / 3 + 1));
  }

  size_t size() const { return entries_.size(); }
  int operator[](size_t i) const { return entries_[i].record; }
  void Push(int record) { entries_.push_back({record}); }
  // Pops the entries from depth on.
  void PopTo(size_t depth) {
    if (depth >= entries_.size()) return;
    for (size_t d = std::min(indexed_, entries_.size()); d-- > depth;) {
      ForEachKey(entries_[d].record, [&](uint64_t key) {
        auto it = index_.find(key);
        if (it != index_.end()) {
          it->second.pop_back();
          if (it->second.empty()) index_.erase(it);
        }
      });
    }
    indexed_ = std::min(indexed_, depth);
    entries_.resize(depth);
  }

  // The name of an open element's record.
  std::u16string_view Name(int record) const {
    const int s = records_[record].start + 1;
    return std::u16string_view(t_ + s, static_cast<size_t>(TagNameEnd(t_, n_, s) - s));
  }

  // Depth of the innermost open element whose name the end tag's name
  // matches, or -1.
  long Find(std::u16string_view endName) {
    const size_t n = entries_.size();
    const size_t direct = std::min<size_t>(n, 16);
    for (size_t k = 0; k < direct; ++k)
      if (Matches(endName, entries_[n - 1 - k].record)) return static_cast<long>(n - 1 - k);
    if (n <= direct || endName.empty()) return -1;
    for (; indexed_ < n; ++indexed_) {
      size_t d = indexed_;
      ForEachKey(entries_[d].record, [&](uint64_t key) { index_[key].push_back(static_cast<int>(d)); });
    }
    uint64_t h = 0;
    for (char16_t c : endName) h = Step(h, c);
    auto it = index_.find(Key(h, endName.size()));
    if (it == index_.end()) return -1;
    const auto& depths = it->second;
    for (size_t k = depths.size(); k-- > 0;)
      if (Matches(endName, entries_[static_cast<size_t>(depths[k])].record)) return depths[k];
    return -1;
  }

 private:
  static constexpr uint64_t kMod = (1ull << 61) - 1;
  static uint64_t Step(uint64_t h, char16_t c) {
    unsigned __int128 x = static_cast<unsigned __int128>(h) * 1000003u + c + 1;
    uint64_t r = static_cast<uint64_t>(x & kMod) + static_cast<uint64_t>(x >> 61);
    return r >= kMod ? r - kMod : r;
  }
  static uint64_t Key(uint64_t h, size_t len) { return h ^ (static_cast<uint64_t>(len) * 0x9E3779B97F4A7C15ull); }

  // NameMatches(endName, the element's name), read in place: an end tag's
  // name holds no tag-name end, so where the text equals it, it lies within
  // the element's name, which ends there or goes on with a name-follow
  // character.
  bool Matches(std::u16string_view endName, int record) const {
    const int s = records_[record].start + 1;
    const size_t len = endName.size();
    if (static_cast<size_t>(n_ - s) < len) return false;
    if (std::char_traits<char16_t>::compare(t_ + s, endName.data(), len) != 0) return false;
    if (s + static_cast<int>(len) == n_) return true;
    const char16_t c = t_[s + static_cast<int>(len)];
    return IsTagNameEnd(c) || IsNameFollow(c);
  }

  // Every prefix of the name that an end tag's name can match: the whole
  // name and each prefix followed by a name-follow character.
  template <typename F>
  void ForEachKey(int record, F f) const {
    const std::u16string_view name = Name(record);
    uint64_t h = 0;
    for (size_t i = 0; i < name.size(); ++i) {
      char16_t c = name[i];
      if (i > 0 && IsNameFollow(c)) f(Key(h, i));
      h = Step(h, c);
    }
    f(Key(h, name.size()));
  }

  const char16_t* t_;
  int n_;
  const XmlRecordArray& records_;
  std::vector<Entry>& entries_;
  std::unordered_map<uint64_t, std::vector<int>> index_;
  size_t indexed_ = 0;
};

// Log entries of one node, appended each once while the log has room.
void AppendEntries(std::u16string& log, const std::u16string& entries) {
  size_t pos = 0;
  while (pos < entries.size()) {
    size_t end = entries.find(u"/>", pos);
    if (end == std::u16string::npos) break;
    end += 2;
    if (log.size() < 1000) log.append(entries, pos, end - pos);
    pos = end;
  }
}

}  // namespace

int CXmlDocument::ParseElements(XmlCursor& cur) {
  XmlNodeInfo info;
  NameStack stack(cur.text, cur.length, records, openElements);
  const char16_t* t = cur.text;
  int open = 0;
  int first = 0;

  // Unends the open elements from stack depth `from` to the top: the log
  // entries go innermost first (only as many as the log takes); the children
  // of each move up once, outermost first, so that each child is re-parented
  // a single time.
  auto unendFrom = [&](size_t from, int offset2) {
    size_t top = stack.size();
    if (from >= top) return;
    records[0].flags |= XML_RECORD_NOT_WELL_FORMED;
    for (size_t d = top; d-- > from && resultLog.size() < 1000;) {
      const int e = stack[d];
      AddResult(resultLog, u"unended_start_tag", stack.Name(e), records[e].start, offset2,
                XML_RESULT_TAGNAME | XML_RESULT_OFFSET | XML_RESULT_OFFSET2);
    }
    // Every one of them ends up a child of p, the parent of the outermost:
    // each is the last child of p when its turn comes (the one before it
    // moved it there), so its children follow it and end p's list. The
    // first child's ring link to the last is written once, at the end.
    const int p = records[stack[from]].parent;
    int last = 0;
    for (size_t d = from; d < top; ++d) {
      int ei = stack[d];
      XmlElementRecord& e = records[ei];
      e.endTagLength = 0;
      e.length = e.startTagLength;
      e.flags |= XML_RECORD_UNENDED;
      int c1 = e.firstChild;
      if (!c1) continue;
      last = records[c1].prev;
      for (int c = c1; c; c = records[c].next) records[c].parent = p;
      records[c1].flags &= ~XML_RECORD_FIRST_CHILD;
      e.next = c1;
      records[c1].prev = ei;
      e.firstChild = 0;
    }
    if (last) records[records[p].firstChild].prev = last;
    stack.PopTo(from);
  };

  const int n = cur.length;
  int pos = cur.pos;
  ParsedNode node;
  TagMemo memo;
  for (;;) {
    if (!QuickNode(t, n, pos, node, memo)) {
      cur.pos = pos;
      node.kind = NextNode(cur, info);
      node.start = info.start;
      node.end = info.start + info.length;
      node.nameStart = cur.nameStart;
      node.nameEnd = cur.nameEnd;
      node.empty = info.emptyElement;
    }
    pos = node.end;
    switch (node.kind) {
      case XML_NODE_ELEMENT: {
        if (!GrowRecords()) return -1;
        int idx = usedRecords++;
        XmlElementRecord r{};
        r.start = node.start;
        r.startTagLength = node.end - node.start;
        r.length = r.startTagLength;
        r.level = static_cast<int32_t>(std::min<size_t>(stack.size(), INT32_MAX));
        r.parent = open;
        XmlElementRecord& o = records[open];
        if (!o.firstChild) {
          o.firstChild = idx;
          r.prev = idx;
          r.flags = XML_RECORD_FIRST_CHILD;
        } else {
          XmlElementRecord& firstChild = records[o.firstChild];
          int last = firstChild.prev;
          records[last].next = idx;
          firstChild.prev = idx;
          r.prev = last;
        }
        records[idx] = r;  // written once, whole
        if (!first) first = idx;
        if (!node.empty) {
          stack.Push(idx);
          open = idx;
        }
        break;
      }
      case XML_NODE_END_TAG: {
        std::u16string_view name(t + node.nameStart, static_cast<size_t>(node.nameEnd - node.nameStart));
        long depth = stack.Find(name);
        if (depth < 0) {
          records[0].flags |= XML_RECORD_NOT_WELL_FORMED;
          AddResult(resultLog, u"lone_end_tag", name, node.start, -1, XML_RESULT_TAGNAME | XML_RESULT_OFFSET);
          break;
        }
        unendFrom(static_cast<size_t>(depth) + 1, node.start + 1);
        XmlElementRecord& x = records[stack[static_cast<size_t>(depth)]];
        x.length = node.end - x.start;
        x.endTagLength = node.end - node.start;
        stack.PopTo(static_cast<size_t>(depth));
        open = stack.size() ? stack[stack.size() - 1] : 0;
        break;
      }
      case XML_NODE_ERROR:
        records[0].flags |= XML_RECORD_NOT_WELL_FORMED;
        AppendEntries(resultLog, info.log);
        break;
      case XML_NODE_END:
        cur.pos = pos;
        unendFrom(0, n);
        return first;
      default:
        break;
    }
  }
}

// ---- navigation

void CXmlDocument::NameAt(int index, int& pos, int& len) const {
  const int n = static_cast<int>(documentText.size());
  const char16_t* t = documentText.data();
  int i = std::clamp(records[index].start + 1, 0, n);
  while (i < n && IsWs(t[i])) ++i;
  pos = i;
  if (i >= n) {
    len = 0;
    return;
  }
  if (IsNameTokenEnd(t[i])) {
    len = 1;
    return;
  }
  int j = i;
  while (j < n && !IsNameTokenEnd(t[j])) ++j;
  len = j - i;
}

std::u16string CXmlDocument::GetTagNameAt(int index) const {
  index = ValidIndex(index);
  if (!index) return {};
  int pos, len;
  NameAt(index, pos, len);
  return documentText.substr(static_cast<size_t>(pos), static_cast<size_t>(len));
}

namespace {

enum PathKind { kPathInvalid, kPathAny, kPathName, kPathAbsolute, kPathAnywhere };

// Syntax of a name or path argument.
PathKind ParsePath(std::u16string_view a) {
  if (a.empty()) return kPathAny;
  size_t i = 0;
  PathKind kind = kPathName;
  if (a.size() >= 2 && a[0] == u'/' && a[1] == u'/') {
    kind = kPathAnywhere;
    i = 2;
  } else if (a[0] == u'/') {
    kind = kPathAbsolute;
    i = 1;
  }
  if (i >= a.size()) return kPathInvalid;
  auto nameEnd = [&](size_t j) {
    while (j < a.size() && a[j] != u' ' && a[j] != u'/' && a[j] != u'=' && a[j] != u'[' && a[j] != u']') ++j;
    return j;
  };
  bool firstStep = true;
  for (;;) {
    if (!firstStep && a[i] == u'@') {
      size_t e = nameEnd(i + 1);
      if (e == i + 1 || e != a.size()) return kPathInvalid;
      break;
    }
    size_t e = nameEnd(i);
    if (e == i) return kPathInvalid;
    i = e;
    if (i < a.size() && a[i] == u'[') {
      // A quoted value may hold "]".
      size_t close = std::u16string_view::npos;
      char16_t quote = 0;
      for (size_t k = i + 1; k < a.size() && close == std::u16string_view::npos; ++k) {
        if (quote) {
          if (a[k] == quote) quote = 0;
        } else if ((a[k] == u'"' || a[k] == u'\'') && a[k - 1] == u'=') {
          quote = a[k];
        } else if (a[k] == u']') {
          close = k;
        }
      }
      if (close == std::u16string_view::npos) return kPathInvalid;
      std::u16string_view p = a.substr(i + 1, close - i - 1);
      bool ok;
      if (!p.empty() && p[0] >= u'1' && p[0] <= u'9') {
        ok = std::all_of(p.begin(), p.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
      } else if (!p.empty() && p[0] == u'@') {
        size_t k = 1;
        while (k < p.size() && p[k] != u' ' && p[k] != u'/' && p[k] != u'=' && p[k] != u'[') ++k;
        ok = k > 1;
        if (ok && k < p.size()) {
          ok = p[k] == u'=';
          std::u16string_view v = p.substr(k + 1);
          if (ok && !v.empty() && (v[0] == u'"' || v[0] == u'\''))
            ok = v.size() >= 2 && v.back() == v[0] && v.find(v[0], 1) == v.size() - 1;
        }
      } else {
        ok = !p.empty() && !(p[0] >= u'0' && p[0] <= u'9') && std::none_of(p.begin(), p.end(), [](char16_t c) {
          return c == u' ' || c == u'/' || c == u'=' || c == u'[';
        });
      }
      if (!ok) return kPathInvalid;
      i = close + 1;
    }
    if (i == a.size()) break;
    if (a[i] != u'/') return kPathInvalid;
    if (kind == kPathAnywhere) return kPathInvalid;
    ++i;
    if (i == a.size()) return kPathInvalid;
    firstStep = false;
  }
  return kind;
}

}  // namespace

namespace {

// A name without any character that ends a name token or may follow a name:
// an element matches it when its name token is the same text.
bool IsSimpleName(std::u16string_view a) {
  if (a.empty()) return false;
  for (char16_t c : a)
    if (IsNameTokenEnd(c) || IsNameFollow(c)) return false;
  return true;
}

}  // namespace

bool CXmlDocument::FindElement(std::u16string_view arg) {
  const int cur = ValidIndex(currentPos);
  int e = cur ? records[cur].next : records[ValidIndex(parentPos)].firstChild;
  if (IsSimpleName(arg)) {
    // The usual case, a plain name: compared where each name stands.
    const int n = static_cast<int>(documentText.size());
    const char16_t* t = documentText.data();
    const int len = static_cast<int>(arg.size());
    for (; e; e = records[e].next) {
      int i = std::clamp(records[e].start + 1, 0, n);
      while (i < n && IsWs(t[i])) ++i;
      if (len <= n - i && std::char_traits<char16_t>::compare(t + i, arg.data(), arg.size()) == 0 &&
          (i + len == n || IsNameTokenEnd(t[i + len])))
        break;
    }
  } else {
    PathKind kind = ParsePath(arg);
    if (kind != kPathAny && kind != kPathName) return false;
    if (kind == kPathName) {
      for (; e; e = records[e].next) {
        int pos, len;
        NameAt(e, pos, len);
        if (NameMatches(std::u16string_view(documentText.data() + pos, static_cast<size_t>(len)), arg)) break;
      }
    }
  }
  if (!e) return false;
  currentPos = e;
  parentPos = records[e].parent;
  childPos = 0;
  nodeKind = XML_NODE_ELEMENT;
  return true;
}
