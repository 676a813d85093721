/*
 * Reads and edits attributes in the document text, resolves character references, and adds
 * elements, keeping the element index in step with every change. Attribute reads first try fast
 * walks over plain tags (WalkPlainTag, ReadExpectedPairs, ScanPlainTag) and fall back to the
 * general token scan ScanAttributes for any other tag. Setting an attribute either writes straight
 * into a plain tag (SetPlainAttribute) or edits through the general scan, then re-reads the tag
 * with NextNode and undoes the edit if the tag reads differently. Each successful edit grows the
 * element's start tag and length by the size change, then calls AdjustOffsets to shift later
 * starts and ancestor lengths. AddElementAt needs IndexMatchesText, inserts markup through
 * InsertElementText, then links a new record after the current element or after the parent's last
 * child.
 */
#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "xml/xml_document.h"
#include "xml/xml_internal.h"

using namespace pavo::xml_detail;

namespace pavo::xml_detail {

// Tokenises a tag body from `from` up to limit (the offset of the tag's last unit) into names, "="
// and values, and returns the first attribute whose name passes NameMatches, with its token and
// value offsets. When nothing matches, insertAt is the end of the last token read, so a new
// attribute can go there. skipName passes over the element's name token first.
AttrFound ScanAttributes(const char16_t* t, int from, int limit, std::u16string_view want, bool skipName,
                         bool foldCase) {
  AttrFound r;
  int p = from;
  struct Tok {
    int begin = 0, end = 0, vBegin = 0, vEnd = 0;
    bool quoted = false;
  };
  // Reads one token at p: a quoted run, or an unquoted run. In value mode an unquoted run stops
  // only at white space or ">", so `a=b/c` keeps "b/c" as the value. In name mode it also stops at
  // "/", "=" and "?". Returns false at limit.
  auto next = [&](Tok& tk, bool valueMode) -> bool {
    while (p < limit && IsWs(t[p])) ++p;
    if (p >= limit) return false;
    tk.begin = p;
    char16_t c = t[p];
    if (c == u'"' || c == u'\'') {
      int q = p + 1;
      while (q < limit && t[q] != c) ++q;
      tk.quoted = true;
      tk.vBegin = p + 1;
      tk.vEnd = q;
      // A quote that never closes runs the token to limit.
      tk.end = q < limit ? q + 1 : limit;
    } else {
      int q = p;
      if (valueMode) {
        while (q < limit && !IsWs(t[q]) && t[q] != u'>') ++q;
      } else {
        while (q < limit && !IsWs(t[q]) && t[q] != u'/' && t[q] != u'=' && t[q] != u'>' && t[q] != u'?') ++q;
      }
      // A token always takes at least one unit, so a lone "=" or "/" becomes a one-unit token and
      // the walk always moves forward.
      if (q == p) q = p + 1;
      tk.quoted = false;
      tk.vBegin = p;
      tk.vEnd = q;
      tk.end = q;
    }
    p = tk.end;
    return true;
  };
  // Only an unquoted single unit counts, so a quoted "/" or "=" is never taken for markup.
  auto isChar = [&](const Tok& tk, char16_t c) {
    return !tk.quoted && tk.vEnd - tk.vBegin == 1 && t[tk.vBegin] == c;
  };
  // The value after "=": empty when the tag ends right there.
  auto value = [&](Tok& v) {
    while (p < limit && IsWs(t[p])) ++p;
    // A dangling "=" at the end of the tag gets an empty value token placed at p.
    if (p >= limit || t[p] == u'>') {
      v = Tok{};
      v.begin = v.end = v.vBegin = v.vEnd = p;
      return;
    }
    next(v, true);
  };
  Tok tk;
  int lastEnd = from;
  // With an empty body there is no name to skip, and a new attribute goes right at `from`.
  if (skipName) {
    if (!next(tk, false)) {
      r.insertAt = from;
      return r;
    }
    lastEnd = tk.end;
  }
  bool have = next(tk, false);
  while (have) {
    // The walk ends at a "/", ">" or "?" token; tokens after it are never examined.
    if (isChar(tk, u'/') || isChar(tk, u'>') || isChar(tk, u'?')) break;
    // A quoted run with no name before it is passed over, but lastEnd still moves past it.
    if (tk.quoted) {
      lastEnd = tk.end;
      have = next(tk, false);
      continue;
    }
    // A stray "=" with no name consumes its value, which is skipped.
    if (isChar(tk, u'=')) {
      lastEnd = tk.end;
      Tok v;
      value(v);
      // lastEnd moves only over a value that took text, so insertAt stays after the last real
      // token.
      if (v.end > v.begin) lastEnd = v.end;
      have = next(tk, false);
      continue;
    }
    Tok name = tk;
    lastEnd = name.end;
    std::u16string_view nameText(t + name.vBegin, static_cast<size_t>(name.vEnd - name.vBegin));
    // The match is decided before the next token is read, because that token decides whether the
    // name has a value.
    bool matches = NameMatches(nameText, want, foldCase);
    have = next(tk, false);
    if (have && isChar(tk, u'=')) {
      lastEnd = tk.end;
      Tok v;
      value(v);
      if (v.end > v.begin) lastEnd = v.end;
      if (matches) {
        r.found = r.hasValue = true;
        r.quoted = v.quoted;
        r.tokenBegin = v.begin;
        r.tokenEnd = v.end;
        r.valueBegin = v.vBegin;
        r.valueEnd = v.vEnd;
        r.nameEnd = name.end;
        return r;
      }
      have = next(tk, false);
      continue;
    }
    // A name written without "=" is found with hasValue false, and its value span is the name
    // itself. For `<input checked>`, asking for "checked" yields "checked".
    if (matches) {
      r.found = true;
      r.valueBegin = name.vBegin;
      r.valueEnd = name.vEnd;
      r.nameEnd = name.end;
      return r;
    }
  }
  // Reached with no match: insertAt is after the last token, before any closing "/" or "?".
  r.insertAt = lastEnd;
  return r;
}

namespace {

// Walks a plain tag body, calling onPair(nameBegin, nameEnd, valueEnd) for
// each attribute (its opening quote at nameEnd + 1); onPair returns true to
// stop there. False when the text walked is not plain.
template <typename F>
bool WalkPlainTag(const char16_t* t, int from, int limit, int& tagNameEnd, F onPair) {
  // Plain means the element name, then pairs like ` name="v"` or ` name='v'`, each preceded by
  // white space, with an optional final "/". No white space is allowed around "=" and values must
  // be quoted, so `x = "1"`, `x=1` and `x="1"y="2"` all fail.
  int p = from;
  if (p >= limit || !IsPlainNameChar(t[p])) return false;
  while (p < limit && IsPlainNameChar(t[p])) ++p;
  tagNameEnd = p;
  for (;;) {
    if (p >= limit) return true;
    // A "/" is accepted only as the very last unit before limit.
    if (t[p] == u'/') return p + 1 == limit;
    if (!IsWs(t[p])) return false;
    do ++p;
    while (p < limit && IsWs(t[p]));
    if (p >= limit) return true;
    if (t[p] == u'/') return p + 1 == limit;
    const int nameBegin = p;
    while (p < limit && IsPlainNameChar(t[p])) ++p;
    const int nameEnd = p;
    // nameEnd + 1 < limit guarantees that the quote unit after "=" lies inside the tag.
    if (nameEnd == nameBegin || nameEnd + 1 >= limit || t[nameEnd] != u'=') return false;
    const char16_t quote = t[nameEnd + 1];
    if (quote != u'"' && quote != u'\'') return false;
    // A closing quote at or past limit means the value never closed, so the tag is not plain.
    const int q = FindUnit(t, nameEnd + 2, limit, quote, quote, quote);
    if (q >= limit) return false;
    p = q + 1;
    // onPair receives the offset of the closing quote; the opening quote sits at nameEnd + 1.
    if (onPair(nameBegin, nameEnd, q)) return true;
  }
}

// NameMatches with the name in the text, the lengths compared first.
inline bool PlainNameMatches(const char16_t* t, int nameBegin, int nameEnd, std::u16string_view want) {
  // A text name longer than want never matches. A shorter one matches only when want's unit just
  // after it passes IsNameFollow, and then only the text name's length is compared. Equal lengths
  // compare in full.
  const size_t len = static_cast<size_t>(nameEnd - nameBegin);
  if (len > want.size() || len == 0 || (len < want.size() && !IsNameFollow(want[len]))) return false;
  return std::char_traits<char16_t>::compare(t + nameBegin, want.data(), len) == 0;
}

// Whether n units at a and b are the same; names are short, so this beats a
// call to memcmp.
inline bool SameUnits(const char16_t* a, const char16_t* b, size_t n) {
  // Compares 4 units (8 bytes) per step through every full block before the last, then the last 4
  // units, which may overlap. For n = 6 it compares units 0 to 3, then 2 to 5. memcpy reads the
  // blocks without alignment demands.
  if (n >= 4) {
    uint64_t x, y;
    for (size_t i = 0; i + 4 < n; i += 4) {
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) return false;
    }
    std::memcpy(&x, a + n - 4, 8);
    std::memcpy(&y, b + n - 4, 8);
    return x == y;
  }
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// A plain tag that holds exactly the names asked for, in that order: the
// values straight from the text, the names compared where they stand
// instead of scanned. False (values undefined) for any other tag. Only for
// names that allow it (XmlAttributeNames::readInOrder): a name of plain
// characters without "[" or "]" (the other name-follow characters are not
// plain) is what the walk reads there and is matched by no shorter name, and
// with no name repeated none can match a pair before its own.
bool ReadExpectedPairs(const char16_t* t, int from, int limit, const XmlAttributeNames& set,
                       std::u16string_view* values) {
  // Passes over the element name, then expects each wanted name in turn. A tag with extra, missing
  // or reordered pairs returns false, so the caller takes the general walk.
  int p = from;
  if (p >= limit || !IsPlainNameChar(t[p])) return false;
  while (p < limit && IsPlainNameChar(t[p])) ++p;
  for (int k = 0; k < set.count; ++k) {
    const std::u16string_view want = set.names[k];
    const int len = static_cast<int>(want.size());
    int valueBegin;
    char16_t quote = u'"';
    // Mostly the pair is as the program writes it: ` name="`.
    if (len + 3 <= limit - p && t[p] == u' ' && t[p + len + 1] == u'=' && t[p + len + 2] == u'"' &&
        SameUnits(t + p + 1, want.data(), want.size())) {
      valueBegin = p + len + 3;
    } else {
      if (p >= limit || !IsWs(t[p])) return false;
      do ++p;
      while (p < limit && IsWs(t[p]));
      const int nameEnd = p + len;
      // The "=" must sit exactly len units after the name start, so a longer name in the text
      // fails here rather than matching a prefix.
      if (nameEnd + 1 >= limit || t[nameEnd] != u'=' || !SameUnits(t + p, want.data(), want.size())) return false;
      quote = t[nameEnd + 1];
      if (quote != u'"' && quote != u'\'') return false;
      valueBegin = nameEnd + 2;
    }
    const int q = FindUnit(t, valueBegin, limit, quote, quote, quote);
    if (q >= limit) return false;
    // Values are views into the text. For `a x="1" y='2'` with names {x, y} they are "1" and "2".
    values[k] = std::u16string_view(t + valueBegin, static_cast<size_t>(q - valueBegin));
    p = q + 1;
  }
  // Nothing further but white space and the "/" of an empty-element tag.
  while (p < limit && IsWs(t[p])) ++p;
  return p == limit || (t[p] == u'/' && p + 1 == limit);
}

}  // namespace

bool ScanPlainTag(const char16_t* t, int from, int limit, std::u16string_view want, bool stopAtMatch,
                  AttrFound& a) {
  // Only the first matching pair is recorded. tokenBegin is its opening quote, tokenEnd is just
  // past the closing quote, and valueBegin is just after the opening quote.
  a = AttrFound{};
  int tagNameEnd = from;
  // With stopAtMatch false the walk runs to the tag end, so the result tells whether the whole tag
  // is plain, not just its front.
  bool plain = WalkPlainTag(t, from, limit, tagNameEnd, [&](int nameBegin, int nameEnd, int q) {
    if (!a.found && PlainNameMatches(t, nameBegin, nameEnd, want)) {
      a.found = a.hasValue = a.quoted = true;
      a.tokenBegin = nameEnd + 1;
      a.tokenEnd = q + 1;
      a.valueBegin = nameEnd + 2;
      a.valueEnd = q;
      a.nameEnd = nameEnd;
      return stopAtMatch;
    }
    // insertAt follows the end of each pair until a match is found, so a new attribute goes after
    // the last pair.
    if (!a.found) a.insertAt = q + 1;
    return false;
  });
  // Offsets here are past the "<", so insertAt 0 means no pair was seen; a new attribute then goes
  // right after the element name.
  if (!a.found && a.insertAt == 0) a.insertAt = tagNameEnd;
  return plain;
}

}  // namespace pavo::xml_detail

// ---- references

namespace {

struct Entity {
  const char16_t* name;
  char32_t value;
};
// The name and code-point pairs come from entities.inc.
constexpr Entity kEntities[] = {
#include "xml/entities.inc"
};

// Builds two maps, one keyed by the exact reference name and one keyed by its lower-cased form,
// for references written in another case.
struct EntityTables {
  std::unordered_map<std::u16string_view, char32_t> exact, folded;
  EntityTables() {
    for (const Entity& e : kEntities) {
      std::u16string_view name(e.name);
      exact.emplace(name, e.value);
    }
    // The folded form takes the value of the capitalised name where two differ
    // only in case.
    static std::vector<std::u16string> keys;
    keys.reserve(std::size(kEntities));
    for (const Entity& e : kEntities) {
      std::u16string k(e.name);
      for (auto& c : k) c = Lower(c);
      keys.push_back(k);
    }
    for (size_t i = 0; i < std::size(kEntities); ++i) {
      const Entity& e = kEntities[i];
      // When two names fold alike, the first one inserted keeps the slot unless a later one starts
      // with an ASCII capital. For "ab" then "Ab", the folded key "ab" takes the value of "Ab".
      bool capital = e.name[0] >= u'A' && e.name[0] <= u'Z';
      auto [it, added] = folded.emplace(keys[i], e.value);
      if (!added && capital) it->second = e.value;
    }
  }
};

const EntityTables& Entities() {
  // Built on first use; a function-local static is initialised once, even with several threads.
  static const EntityTables tables;
  return tables;
}

bool IsDigit(char16_t c, bool hex) {
  if (c >= u'0' && c <= u'9') return true;
  return hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
}

// The code point of a reference name (without "&" and ";"), or 0.
char32_t ResolveName(std::u16string_view name) {
  // name must not be empty; DecodeEntitiesTo passes 1 to 9 units. "#65" and "#x41" both give 0x41.
  // "#", "#x", a non-digit, a value above 0x10FFFF, zero, or a surrogate give 0, which callers
  // read as "not a reference".
  if (name[0] == u'#') {
    bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
    size_t i = hex ? 2 : 1;
    if (i >= name.size()) return 0;
    uint64_t v = 0;
    for (; i < name.size(); ++i) {
      char16_t c = name[i];
      if (!IsDigit(c, hex)) return 0;
      // OR-ing with 0x20 lower-cases A to F, so "#xAF" and "#xaf" give the same value.
      unsigned d = c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
      v = v * (hex ? 16 : 10) + d;
      if (v > 0x10FFFF) return 0;
    }
    if (v == 0 || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    return static_cast<char32_t>(v);
  }
  // The references an attribute value mostly holds, before the tables.
  if (name == u"lt") return u'<';
  if (name == u"gt") return u'>';
  if (name == u"amp") return u'&';
  if (name == u"quot") return u'"';
  if (name == u"apos") return u'\'';
  const EntityTables& tables = Entities();
  auto it = tables.exact.find(name);
  if (it != tables.exact.end()) return it->second;
  // The stack buffer holds 16 units, so names passed in must stay shorter than that; the decoder
  // keeps them to 9.
  char16_t folded[16];
  for (size_t i = 0; i < name.size(); ++i) folded[i] = Lower(name[i]);
  auto f = tables.folded.find(std::u16string_view(folded, name.size()));
  return f != tables.folded.end() ? f->second : 0;
}

}  // namespace

namespace {

// Resolves the references in text into out (push_back and append(p, n)).
// The result is never longer than the text.
template <typename Out>
void DecodeEntitiesTo(Out& out, std::u16string_view text) {
  // Each "&" starts a search for ";" over ASCII units only. A reference name must be 1 to 9 units
  // long, and a name that does not resolve leaves the "&" in the output. The scan resumes right
  // after that "&", so "&foo bar" is copied unchanged.
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    size_t amp = text.find(u'&', i);
    if (amp == std::u16string_view::npos) {
      out.append(text.data() + i, n - i);
      break;
    }
    out.append(text.data() + i, amp - i);
    i = amp;
    size_t j = amp + 1;
    while (j < n && j - amp <= 10 && text[j] != u';' && text[j] <= 0x7F) ++j;
    char32_t value = 0;
    if (j < n && text[j] == u';' && j - amp - 1 >= 1 && j - amp - 1 <= 9)
      value = ResolveName(text.substr(amp + 1, j - amp - 1));
    if (!value) {
      out.push_back(u'&');
      ++i;
      continue;
    }
    // A code point above the BMP becomes a surrogate pair. "&#x1F600;" (9 units) becomes 2 units,
    // so the output never outgrows the input.
    if (value >= 0x10000) {
      value -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(value));
    }
    i = j + 1;
  }
}

// Units written into a caller's array that is long enough.
struct UnitSpan {
  // Nothing is bounds-checked; the caller supplies room for the whole input, which decoding never
  // lengthens.
  char16_t* d;
  size_t size = 0;
  void push_back(char16_t c) { d[size++] = c; }
  void append(const char16_t* p, size_t n) {
    std::memcpy(d + size, p, n * sizeof(char16_t));
    size += n;
  }
};

}  // namespace

std::u16string DecodeXmlEntities(std::u16string_view text, int count) {
  // A negative count means all of the text; a larger count is clamped to its size.
  size_t n = count < 0 ? text.size() : std::min(text.size(), static_cast<size_t>(count));
  std::u16string out;
  out.reserve(n);
  DecodeEntitiesTo(out, text.substr(0, n));
  return out;
}

std::u16string WrapCData(std::u16string_view text) {
  // Each "]]>" inside the text is split across two sections. For example, "a]]>b" becomes
  // "<![CDATA[a]]]]><![CDATA[>b]]>", which reads back as "a]]>b".
  std::u16string out = u"<![CDATA[";
  size_t i = 0;
  for (;;) {
    size_t k = text.find(u"]]>", i);
    if (k == std::u16string_view::npos) break;
    out.append(text.data() + i, k - i);
    out += u"]]]]><![CDATA[>";
    i = k + 3;
  }
  out.append(text.data() + i, text.size() - i);
  out += u"]]>";
  return out;
}

// ---- attributes

std::u16string CXmlDocument::GetAttributeAt(int index, std::u16string_view name) const {
  index = ValidIndex(index);
  // The check uses the document's nodeKind, not the record, so attributes are read only while the
  // cursor stands on an element.
  if (!index || nodeKind != XML_NODE_ELEMENT || name.empty()) return {};
  const XmlElementRecord& r = records[index];
  // limit is the offset of the tag's last unit. For `<a x="1">` at offset 0, startTagLength is 9,
  // so limit is 8 (the ">") and the body spans 1 to 8.
  int limit = r.start + r.startTagLength - 1;
  if (limit > static_cast<int>(documentText.size())) return {};
  AttrFound a;
  // The plain walk stops at the first match; only a tag that is not plain pays for the general
  // scan.
  if (!ScanPlainTag(documentText.data(), r.start + 1, limit, name, true, a))
    a = ScanAttributes(documentText.data(), r.start + 1, limit, name, true, false);
  // A missing attribute and an empty value both give an empty string.
  if (!a.found) return {};
  return DecodeXmlEntities(
      std::u16string_view(documentText.data() + a.valueBegin, static_cast<size_t>(a.valueEnd - a.valueBegin)));
}

XmlAttributeNames::XmlAttributeNames(const std::u16string_view* list, int n)
    : names(list), count(n), readInOrder(true) {
  // readInOrder turns false at the first empty name, non-plain unit, bracket, or repeated name.
  // Each name is compared with all the names before it.
  for (int k = 0; k < n && readInOrder; ++k) {
    const std::u16string_view want = list[k];
    readInOrder = !want.empty() && std::all_of(want.begin(), want.end(), [](char16_t c) {
      return IsPlainNameChar(c) && c != u'[' && c != u']';
    });
    for (int j = 0; j < k && readInOrder; ++j) readInOrder = list[j] != want;
  }
}

void CXmlDocument::GetRawAttributesAt(int index, const std::u16string_view* names, std::u16string_view* values,
                                     int count) const {
  // This overload builds the name set on every call; the other overload lets a caller work it out
  // once for many tags.
  GetRawAttributesAt(index, XmlAttributeNames(names, count), values);
}

// Three tiers: the in-order read, then one plain walk matched against every name, then
// ScanAttributes once per name for tags that are not plain. Every name missing from the tag stays
// an empty view.
void CXmlDocument::GetRawAttributesAt(int index, const XmlAttributeNames& set, std::u16string_view* values) const {
  const std::u16string_view* names = set.names;
  const int count = set.count;
  for (int i = 0; i < count; ++i) values[i] = {};
  index = ValidIndex(index);
  if (!index || nodeKind != XML_NODE_ELEMENT) return;
  const XmlElementRecord& r = records[index];
  const int limit = r.start + r.startTagLength - 1;
  if (limit > static_cast<int>(documentText.size())) return;
  const char16_t* t = documentText.data();
  auto view = [t](int begin, int end) { return std::u16string_view(t + begin, static_cast<size_t>(end - begin)); };
  // One walk over a plain tag serves every name; others go one by one.
  constexpr int kMaxPairs = 32;
  if (set.readInOrder && count < kMaxPairs && ReadExpectedPairs(t, r.start + 1, limit, set, values)) return;
  // A failed in-order read may already have written some values, so they are cleared again.
  for (int i = 0; i < count; ++i) values[i] = {};
  int pairs[kMaxPairs][3];
  int n = 0, tagNameEnd;
  bool plain = WalkPlainTag(t, r.start + 1, limit, tagNameEnd, [&](int nameBegin, int nameEnd, int q) {
    // The walk stops once 32 pairs are collected, and n == kMaxPairs then sends the tag to the
    // per-name scan.
    if (n == kMaxPairs) return true;
    pairs[n][0] = nameBegin;
    pairs[n][1] = nameEnd;
    pairs[n][2] = q;
    ++n;
    return false;
  });
  if (!plain || n == kMaxPairs) {
    for (int i = 0; i < count; ++i) {
      // An empty name stays empty here; in the pair match PlainNameMatches rejects it as well.
      if (names[i].empty()) continue;
      AttrFound a = ScanAttributes(t, r.start + 1, limit, names[i], true, false);
      if (a.found) values[i] = view(a.valueBegin, a.valueEnd);
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < n; ++k) {
      // The first pair that matches wins, as in ScanPlainTag.
      if (!PlainNameMatches(t, pairs[k][0], pairs[k][1], names[i])) continue;
      // The value starts two units past the name end, after "=" and the opening quote.
      values[i] = view(pairs[k][1] + 2, pairs[k][2]);
      break;
    }
  }
}

int RawAttributeInt(std::u16string_view raw) {
  // A short run of digits, as numbers are written, reads directly.
  if (!raw.empty() && raw.size() <= 9) {
    int value = 0;
    size_t i = 0;
    for (; i < raw.size() && raw[i] >= u'0' && raw[i] <= u'9'; ++i) value = value * 10 + (raw[i] - u'0');
    if (i == raw.size()) return value;
  }
  // References are resolved only when an "&" is present, so most values reach parseInt without a
  // copy.
  if (raw.find(u'&') == std::u16string_view::npos) return pavo::str::parseInt(raw);
  return pavo::str::parseInt(DecodeXmlEntities(raw));
}

// Without "&" the text is copied as it stands. Up to 64 units are decoded into a stack buffer,
// which is enough because decoding never lengthens. Longer values are decoded into a new string.
void AssignRawAttribute(std::u16string& out, std::u16string_view raw) {
  constexpr size_t kShort = 64;
  if (raw.find(u'&') == std::u16string_view::npos) {
    out.assign(raw);
  } else if (raw.size() <= kShort) {
    // Decoded on the stack, so a short result takes no more room than it needs.
    char16_t units[kShort];
    UnitSpan span{units};
    DecodeEntitiesTo(span, raw);
    out.assign(units, span.size);
  } else {
    out = DecodeXmlEntities(raw);
  }
}

void CXmlDocument::GetAttributesAt(int index, const std::u16string_view* names, std::u16string* values,
                                   int count) const {
  // Names are handled in chunks of 16 so the raw views fit a fixed array; each chunk reads the tag
  // once.
  constexpr int kChunk = 16;
  std::u16string_view raw[kChunk];
  for (int from = 0; from < count; from += kChunk) {
    const int n = std::min(kChunk, count - from);
    GetRawAttributesAt(index, names + from, raw, n);
    for (int i = 0; i < n; ++i) values[from + i] = DecodeXmlEntities(raw[i]);
  }
}

namespace {

// No white space and none of < > & " ' / = ?  !: the plain name characters.
bool ValidAttributeName(std::u16string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char16_t c) { return IsPlainNameChar(c); });
}

// An element name must read back as the same name and begin a start tag.
bool ValidElementName(std::u16string_view name) {
  // The first unit must begin a start tag, and no unit may end the name token, so the name reads
  // back whole.
  if (!ValidAttributeName(name) || !IsTagStart(name[0])) return false;
  return std::none_of(name.begin(), name.end(), [](char16_t c) { return IsNameTokenEnd(c); });
}

// Reads the node at start with NextNode. The result is true only for an element in empty-element
// form. nameLength is the name span NextNode leaves in the cursor.
bool TagIsEmpty(const std::u16string& text, int start, int& nameLength) {
  XmlCursor cur;
  cur.text = text.data();
  cur.length = static_cast<int>(text.size());
  cur.pos = start;
  XmlNodeInfo info;
  bool empty = CXmlDocument::NextNode(cur, info) == XML_NODE_ELEMENT && info.emptyElement;
  nameLength = cur.nameEnd - cur.nameStart;
  return empty;
}

// Holds when size + add <= INT_MAX - 1, written so the sum cannot overflow. size itself must not
// exceed INT_MAX - 1, or the subtraction wraps.
bool FitsText(size_t size, size_t add) { return add <= static_cast<size_t>(INT_MAX - 1) - size; }

// True when the text from `from` on ends inside markup that never closed
// (a comment, a processing instruction, a tag...): anything appended would
// read as part of it.
bool EndsInsideMarkup(const std::u16string& text, int from) {
  // Walks every node from `from` to the end. Other errors are passed over; only an
  // unterminated-tag error that reaches the end of the text counts. A text ending in "<!-- note"
  // gives true.
  XmlCursor cur;
  cur.text = text.data();
  cur.length = static_cast<int>(text.size());
  cur.pos = from;
  XmlNodeInfo info;
  for (;;) {
    int kind = CXmlDocument::NextNode(cur, info);
    if (kind == XML_NODE_END) return false;
    if (kind == XML_NODE_ERROR && cur.pos == cur.length &&
        info.log.find(u"<unterminated_tag_syntax") != std::u16string::npos)
      return true;
  }
}

}  // namespace

bool CXmlDocument::SetAttributeAt(int index, std::u16string_view name, std::u16string_view value) {
  index = ValidIndex(index);
  // An edit needs the cursor on an element, an attribute name of plain characters, and an index
  // that matches the text.
  if (!index || nodeKind != XML_NODE_ELEMENT || !ValidAttributeName(name) || !IndexMatchesText()) return false;
  XmlElementRecord& r = records[index];
  int limit = r.start + r.startTagLength - 1;
  // A tag that does not end in ">" (an unended tag cut off by the end of the text) is refused.
  if (limit >= static_cast<int>(documentText.size()) || documentText[static_cast<size_t>(limit)] != u'>')
    return false;
  const char16_t* t = documentText.data();
  AttrFound a;
  // A plain tag stays plain after the edit and goes to SetPlainAttribute with no re-read.
  if (t[r.start] == u'<' && IsTagStart(t[r.start + 1]) && ScanPlainTag(t, r.start + 1, limit, name, false, a))
    return SetPlainAttribute(index, a, name, value);
  a = ScanAttributes(t, r.start + 1, limit, name, true, false);
  std::u16string insert;
  int at, replaced = 0;
  // A valued attribute has its whole value token, quotes included, replaced by a double-quoted
  // escaped value, so `x=1` becomes `x="2"`.
  if (a.found && a.hasValue) {
    insert = u"\"";
    insert += EncodeXmlEntities(value, XML_ESCAPE_ATTRIBUTE);
    insert += u"\"";
    at = a.tokenBegin;
    replaced = a.tokenEnd - a.tokenBegin;
  } else {
    // A name written alone keeps its name and gets its value after it.
    if (!a.found) {
      insert = u" ";
      insert += name;
    }
    insert += u"=\"";
    insert += EncodeXmlEntities(value, XML_ESCAPE_ATTRIBUTE);
    insert += u"\"";
    // A name written alone gets `="v"` right after the name. A missing attribute gets ` name="v"`
    // at insertAt.
    at = a.found ? a.nameEnd : a.insertAt;
    // When the insert point has reached the ">" of a real "/>" tag (not an unended one), the text
    // goes before the "/".
    if (!a.found && at >= limit && limit > r.start && documentText[static_cast<size_t>(limit - 1)] == u'/' &&
        r.length == r.startTagLength && !(r.flags & XML_RECORD_UNENDED))
      at = limit - 1;  // keep "/>" together
  }
  if (!FitsText(documentText.size(), insert.size())) return false;
  int nameLength = 0;
  // The empty form and name length are taken before the edit so the re-read can compare them.
  bool wasEmpty = TagIsEmpty(documentText, r.start, nameLength);
  // The replaced units are kept so the edit can be taken back exactly.
  std::u16string old = documentText.substr(static_cast<size_t>(at), static_cast<size_t>(replaced));
  documentText.replace(static_cast<size_t>(at), static_cast<size_t>(replaced), insert);
  int d = static_cast<int>(insert.size()) - replaced;
  // A tag of unusual form could read differently once changed; such an edit
  // is taken back rather than left to shift the index.
  XmlCursor cur;
  cur.text = documentText.data();
  cur.length = static_cast<int>(documentText.size());
  cur.pos = r.start;
  XmlNodeInfo info;
  // The tag must still read as one element whose start tag changed by exactly d units, with the
  // same empty form and name length.
  bool same = NextNode(cur, info) == XML_NODE_ELEMENT && info.length == r.startTagLength + d &&
              info.emptyElement == wasEmpty && cur.nameEnd - cur.nameStart == nameLength;
  // In a damaged tag (a dangling "=", an unclosed quote) the new text can
  // read as part of something else; the attribute must read back as set.
  if (same) {
    // The value is read back over the new tag body as it stands in the text and compared with the
    // escaped value, not the decoded one.
    AttrFound check = ScanAttributes(documentText.data(), r.start + 1, r.start + r.startTagLength + d - 1, name,
                                     true, false);
    const std::u16string escaped = EncodeXmlEntities(value, XML_ESCAPE_ATTRIBUTE);
    same = check.found && check.hasValue &&
           std::u16string_view(documentText).substr(static_cast<size_t>(check.valueBegin),
                                                    static_cast<size_t>(check.valueEnd - check.valueBegin)) == escaped;
  }
  if (!same) {
    // Undoing restores the text exactly. The index was not yet touched, so nothing else needs
    // undoing.
    documentText.replace(static_cast<size_t>(at), insert.size(), old);
    return false;
  }
  XmlElementRecord& e = records[index];
  // The start tag and the whole element grow by d. AdjustOffsets shifts everything after the
  // element and lengthens its ancestors.
  e.startTagLength += d;
  e.length += d;
  AdjustOffsets(index, d);
  return true;
}

// A plain tag stays plain and reads as before once the attribute is set, so
// the edit goes straight into the text.
bool CXmlDocument::SetPlainAttribute(int index, const AttrFound& a, std::u16string_view name,
                                     std::u16string_view value) {
  // The escaped length is worked out first so the text changes only once. "&" grows by 4, "<" and
  // ">" by 3, and quotes by 5; `a"b` (3 units) becomes `a&quot;b` (8 units).
  size_t escaped = value.size();
  for (char16_t c : value) {
    switch (c) {
      case u'&': escaped += 4; break;
      case u'<': case u'>': escaped += 3; break;
      case u'"': case u'\'': escaped += 5; break;
      default: break;
    }
  }
  // Two quotes, plus, for a new pair, a space, the name and "=". Setting y to "2" on `<a x="1">`
  // inserts ` y="2"` (6 units) at offset 8, after the closing quote of "1".
  const size_t insertLength = escaped + 2 + (a.found ? 0 : name.size() + 2);
  if (!FitsText(documentText.size(), insertLength)) return false;
  const int at = a.found ? a.tokenBegin : a.insertAt;
  const int replaced = a.found ? a.tokenEnd - a.tokenBegin : 0;
  // The range is filled with spaces and then overwritten in place; a new pair keeps the first
  // space as its separator.
  documentText.replace(static_cast<size_t>(at), static_cast<size_t>(replaced), insertLength, u' ');
  char16_t* d = documentText.data() + at;
  if (!a.found) {
    ++d;  // the space before the name
    d = std::copy(name.begin(), name.end(), d);
    *d++ = u'=';
  }
  *d++ = u'"';
  for (char16_t c : value) {
    const char16_t* rep;
    switch (c) {
      case u'&': rep = u"&amp;"; break;
      case u'<': rep = u"&lt;"; break;
      case u'>': rep = u"&gt;"; break;
      case u'"': rep = u"&quot;"; break;
      case u'\'': rep = u"&apos;"; break;
      default: *d++ = c; continue;
    }
    while (*rep) *d++ = *rep++;
  }
  *d = u'"';
  const int delta = static_cast<int>(insertLength) - replaced;
  XmlElementRecord& e = records[index];
  e.startTagLength += delta;
  e.length += delta;
  AdjustOffsets(index, delta);
  return true;
}

bool CXmlDocument::SetAttributesAt(int index, const std::u16string_view* names, const std::u16string_view* values,
                                   int count) {
  // Every pair is tried even after a refusal, because the call comes before `&& all`.
  auto oneByOne = [&] {
    bool all = true;
    for (int i = 0; i < count; ++i) all = SetAttributeAt(index, names[i], values[i]) && all;
    return all;
  };
  index = ValidIndex(index);
  // Each early return hands all pairs to SetAttributeAt, which repeats these checks pair by pair.
  if (!index || nodeKind != XML_NODE_ELEMENT || !IndexMatchesText()) return oneByOne();
  const XmlElementRecord& r = records[index];
  const int limit = r.start + r.startTagLength - 1;
  const char16_t* t = documentText.data();
  if (limit >= static_cast<int>(documentText.size()) || t[limit] != u'>' || t[r.start] != u'<' ||
      !IsTagStart(t[r.start + 1]))
    return oneByOne();
  // The pairs of a plain tag, as offsets into a copy of the tag that takes
  // every edit in turn; the document text is changed once at the end.
  constexpr int kMaxPairs = 32;
  struct Pair {
    int nameBegin, nameEnd, valueEnd;
  };
  Pair pairs[kMaxPairs];
  int n = 0, tagNameEnd;
  bool plain = WalkPlainTag(t, r.start + 1, limit, tagNameEnd, [&](int nameBegin, int nameEnd, int q) {
    if (n == kMaxPairs) return true;
    // Pair offsets are relative to the tag start so they index the copy.
    pairs[n++] = {nameBegin - r.start, nameEnd - r.start, q - r.start};
    return false;
  });
  // Refusing when n + count exceeds 32 guarantees that every new pair fits in the array.
  if (!plain || n + count > kMaxPairs) return oneByOne();
  tagNameEnd -= r.start;
  std::u16string tag(documentText, static_cast<size_t>(r.start), static_cast<size_t>(r.startTagLength));
  std::u16string quoted, insert;
  bool all = true;
  for (int i = 0; i < count; ++i) {
    std::u16string_view name = names[i];
    // An invalid name is skipped and makes the result false; the other pairs are still set.
    if (!ValidAttributeName(name)) {
      all = false;
      continue;
    }
    quoted.assign(1, u'"');
    for (char16_t c : values[i]) {
      switch (c) {
        case u'&': quoted += u"&amp;"; break;
        case u'<': quoted += u"&lt;"; break;
        case u'>': quoted += u"&gt;"; break;
        case u'"': quoted += u"&quot;"; break;
        case u'\'': quoted += u"&apos;"; break;
        default: quoted.push_back(c); break;
      }
    }
    quoted.push_back(u'"');
    int k = 0;
    while (k < n && !PlainNameMatches(tag.data(), pairs[k].nameBegin, pairs[k].nameEnd, name)) ++k;
    // How far the copy has grown so far, so FitsText checks the document's final size.
    const size_t grown = tag.size() - static_cast<size_t>(r.startTagLength);
    if (k < n) {
      const int at = pairs[k].nameEnd + 1;
      const int replaced = pairs[k].valueEnd + 1 - at;
      if (!FitsText(documentText.size() + grown, quoted.size())) {
        all = false;
        continue;
      }
      tag.replace(static_cast<size_t>(at), static_cast<size_t>(replaced), quoted);
      const int d = static_cast<int>(quoted.size()) - replaced;
      // Pairs after the edited one shift by the change in value length.
      pairs[k].valueEnd += d;
      for (int j = k + 1; j < n; ++j) {
        pairs[j].nameBegin += d;
        pairs[j].nameEnd += d;
        pairs[j].valueEnd += d;
      }
    } else {
      // A new pair goes after the last pair's closing quote, or after the element name when there
      // is none, so any final "/" stays last.
      const int at = n ? pairs[n - 1].valueEnd + 1 : tagNameEnd;
      if (!FitsText(documentText.size() + grown, quoted.size() + name.size() + 2)) {
        all = false;
        continue;
      }
      insert.assign(1, u' ');
      insert += name;
      insert.push_back(u'=');
      insert += quoted;
      tag.insert(static_cast<size_t>(at), insert);
      const int nameBegin = at + 1;
      const int nameEnd = nameBegin + static_cast<int>(name.size());
      // The new pair's valueEnd is its closing quote, which is the last unit inserted.
      pairs[n++] = {nameBegin, nameEnd, at + static_cast<int>(insert.size()) - 1};
    }
  }
  const int delta = static_cast<int>(tag.size()) - r.startTagLength;
  // A tag of unchanged length is copied over in place; no offset moves. Setting x from "1" to "2"
  // takes this path.
  if (delta == 0) {
    std::copy(tag.begin(), tag.end(), documentText.begin() + r.start);
    return all;
  }
  documentText.replace(static_cast<size_t>(r.start), static_cast<size_t>(r.startTagLength), tag);
  XmlElementRecord& e = records[index];
  e.startTagLength += delta;
  e.length += delta;
  AdjustOffsets(index, delta);
  return all;
}

bool CXmlDocument::SetAttributeInt(int index, std::u16string_view name, int number) {
  std::u16string v;
  // The number is written in decimal and set under SetAttributeAt's rules.
  pavo::str::appendInt(v, number);
  return SetAttributeAt(index, name, v);
}

// ---- adding elements

int CXmlDocument::InsertElementText(std::u16string& text, int& replaced, int options) {
  // P is the parent and A the element to insert after, kept only when it is a child of P. The
  // parent takes one of three forms: tag-only (`<p/>`, or an unended `<p>`), bare (`<p></p>`), or
  // with content.
  const int P = ValidIndex(parentPos);
  int A = ValidIndex(currentPos);
  if (A && records[A].parent != P) A = 0;
  const bool lineBreaks = !(options & XML_ADD_NO_LINE_BREAK);
  replaced = 0;
  bool tagOnly = false, bare = false, emptyTag = false;
  if (P) {
    const XmlElementRecord& p = records[P];
    tagOnly = p.startTagLength == p.length;
    bare = !tagOnly && p.length - p.endTagLength == p.startTagLength;
    emptyTag = tagOnly && !(p.flags & XML_RECORD_UNENDED);
  }
  int pos;
  if (A) {
    pos = records[A].start + records[A].length;
  } else if (tagOnly) {
    // In a `<p/>` parent pos lands on the ">", with the "/" just before it. In an unended parent
    // pos lands just past the ">".
    pos = records[P].start + records[P].startTagLength - (emptyTag ? 1 : 0);
  } else {
    const XmlElementRecord& p = records[P];
    pos = p.start + p.length - p.endTagLength;
  }
  const int n = static_cast<int>(documentText.size());
  // White space after pos is skipped when markup or the end follows. The new element then goes
  // after the existing line break, and its own "\r\n" follows it, so `<b/>\r\n</a>` becomes
  // `<b/>\r\n<c/>\r\n</a>`.
  if (lineBreaks && !tagOnly) {
    int q = pos;
    while (q < n && IsWs(documentText[static_cast<size_t>(q)])) ++q;
    if (q == n || documentText[static_cast<size_t>(q)] == u'<') pos = q;
  }
  if (lineBreaks) text += u"\r\n";
  int start = pos;
  if (tagOnly) {
    // The end tag repeats the start tag's name as the parse reads it.
    std::u16string name;
    // The name is read up to the first IsTagNameEnd unit, as the parse reads it.
    for (int i = records[P].start + 1; i < n && !IsTagNameEnd(documentText[static_cast<size_t>(i)]); ++i)
      name.push_back(documentText[static_cast<size_t>(i)]);
    std::u16string ins = u">";
    if (lineBreaks) ins += u"\r\n";
    ins += text;
    ins += u"</";
    ins += name;
    XmlElementRecord& p = records[P];
    if (emptyTag) {
      // Replace the "/" of "/>".
      documentText.replace(static_cast<size_t>(pos - 1), 1, ins);
      p.startTagLength -= 1;
      replaced = 1;
      start = pos - 1 + 1 + (lineBreaks ? 2 : 0);
    } else {
      // An unended "<p>" receives the same text just before its ">", which again closes the new
      // end tag.
      documentText.insert(static_cast<size_t>(pos - 1), ins);
      p.flags &= ~XML_RECORD_UNENDED;
      start = pos - 1 + 1 + (lineBreaks ? 2 : 0);
    }
    p.endTagLength = static_cast<int32_t>(name.size()) + 3;
    // text becomes everything inserted, so the caller can shift offsets by its size.
    text = std::move(ins);
  } else if (bare) {
    // A bare parent gets the element straight after its start tag, with a line break before it.
    std::u16string ins = lineBreaks ? u"\r\n" + text : text;
    int at = records[P].start + records[P].startTagLength;
    documentText.insert(static_cast<size_t>(at), ins);
    start = at + (lineBreaks ? 2 : 0);
    text = std::move(ins);
  } else {
    documentText.insert(static_cast<size_t>(pos), text);
  }
  // Returns the offset of the new element's "<".
  return start;
}

// Siblings form a list whose first child's prev points to the last child; the last child's next is
// 0. AddElementAt passes after == 0 only when the parent has no children, so the sole child is its
// own prev.
void CXmlDocument::LinkElement(int index, int parent, int after) {
  XmlElementRecord& r = records[index];
  r.parent = parent;
  r.firstChild = 0;
  if (after) {
    XmlElementRecord& s = records[after];
    int next = s.next;
    r.next = next;
    if (next)
      records[next].prev = index;
    else
      records[records[parent].firstChild].prev = index;
    s.next = index;
    r.prev = after;
  } else {
    records[parent].firstChild = index;
    r.flags |= XML_RECORD_FIRST_CHILD;
    r.next = 0;
    r.prev = index;
  }
  r.level = parent ? records[parent].level + 1 : 0;
}

void CXmlDocument::AdjustOffsets(int index, int d) {
  // Once the element at index has changed size by d (or been inserted with d units), later starts
  // and ancestor lengths follow. The element's own start stays.
  if (d == 0 || !index) return;
  // Every element below `root`, and root itself when asked.
  auto shiftTree = [&](int root, bool self) {
    if (self) records[root].start += d;
    int e = records[root].firstChild;
    while (e) {
      records[e].start += d;
      if (records[e].firstChild) {
        e = records[e].firstChild;
        continue;
      }
      while (e != root && !records[e].next) e = records[e].parent;
      if (e == root) break;
      e = records[e].next;
    }
  };
  // Descendants move first. Then, at each level up, the later sibling subtrees move and the parent
  // grows, up to record 0.
  shiftTree(index, false);
  int cur = index;
  // With at most 65,536 records, all of them sit in one contiguous segment, so a plain pointer
  // indexes them.
  if (usedRecords <= XmlRecordArray::kSegment) {
    // All in the first segment: the same walk without the segment lookups.
    XmlElementRecord* r = &records[0];
    for (;;) {
      for (int s = r[cur].next; s; s = r[s].next) shiftTree(s, true);
      int p = r[cur].parent;
      r[p].length += d;
      // Record 0 stands for the whole document; its length grows last and the climb ends.
      if (!p) return;
      cur = p;
    }
  }
  for (;;) {
    for (int s = records[cur].next; s; s = records[s].next) shiftTree(s, true);
    int p = records[cur].parent;
    records[p].length += d;
    if (!p) break;
    cur = p;
  }
}

// Edits need an index that describes the text (a text changed behind the
// index's back must be parsed again first).
bool CXmlDocument::IndexMatchesText() const {
  // The check is cheap: record 0's length against the text size. It does not catch a same-length
  // change.
  return usedRecords >= 1 && static_cast<size_t>(records[0].length) == documentText.size();
}

// An empty-element parent loses the "/" of its "/>"; its tag must then
// read as a start tag of the same name.
bool CXmlDocument::OpensCleanly(int parent) const {
  // No parent, or a parent with content or unended, loses no "/", so nothing needs checking.
  if (!parent) return true;
  const XmlElementRecord& p = records[parent];
  if (p.startTagLength != p.length || (p.flags & XML_RECORD_UNENDED)) return true;
  // A tag of fewer than 3 units cannot hold "<", "/" and ">".
  if (p.startTagLength < 3) return false;
  // A plain "<name .../>" opens as "<name ...>".
  const char16_t* t = documentText.data();
  const int limit = p.start + p.startTagLength - 1;
  AttrFound plain;
  // With an empty name nothing matches, so ScanPlainTag serves only to test that the whole tag is
  // plain.
  if (p.start >= 0 && limit < static_cast<int>(documentText.size()) && t[p.start] == u'<' && IsTagStart(t[p.start + 1]) && t[limit] == u'>' && t[limit - 1] == u'/' &&
      ScanPlainTag(t, p.start + 1, limit, {}, false, plain))
    return true;
  std::u16string tag = documentText.substr(static_cast<size_t>(p.start), static_cast<size_t>(p.startTagLength));
  int oldName;
  TagIsEmpty(tag, 0, oldName);
  // The "/" before the final ">" is removed from a copy, and the copy must read as one start tag
  // spanning the whole copy, with the same name length.
  tag.erase(tag.size() - 2, 1);
  XmlCursor cur;
  cur.text = tag.data();
  cur.length = static_cast<int>(tag.size());
  XmlNodeInfo info;
  return NextNode(cur, info) == XML_NODE_ELEMENT && !info.emptyElement && info.length == cur.length &&
         cur.nameEnd - cur.nameStart == oldName;
}

bool CXmlDocument::AddElementAt(std::u16string_view name, std::u16string_view value, int options) {
  if (!ValidElementName(name) || !IndexMatchesText()) return false;
  std::u16string text = u"<";
  text += name;
  int length, startTag, endTag;
  // An empty value gives `<name/>`. Otherwise the value is escaped or wrapped as CDATA. For name
  // "b" and value "1" this is "<b>1</b>", with a start tag of 3 units, an end tag of 4 units and a
  // length of 8.
  if (value.empty()) {
    text += u"/>";
    length = startTag = static_cast<int>(text.size());
    endTag = 0;
  } else {
    text += u">";
    text += (options & XML_ADD_CDATA) ? WrapCData(value) : EncodeXmlEntities(value, XML_ESCAPE_TEXT);
    text += u"</";
    text += name;
    text += u">";
    length = static_cast<int>(text.size());
    startTag = static_cast<int>(name.size()) + 2;
    endTag = static_cast<int>(name.size()) + 3;
  }
  // Room for the element, its line break and an opened parent's end tag.
  size_t extra = text.size() + 8 + (parentPos ? static_cast<size_t>(records[ValidIndex(parentPos)].startTagLength) : 0);
  // usedRecords must stay below INT_MAX before it is incremented.
  if (!FitsText(documentText.size(), extra) || usedRecords == INT_MAX) return false;
  if (!OpensCleanly(ValidIndex(parentPos))) return false;
  // At the document level, an element appended after the last top-level element would be read as
  // part of any markup left open there, so such a text is refused.
  if (!ValidIndex(parentPos)) {
    // At the document level with no element current the new one goes at the
    // end of the text, behind the last element.
    int a = ValidIndex(currentPos);
    if (a && records[a].parent != 0) a = 0;
    int first = records[0].firstChild;
    int last = first ? records[first].prev : 0;
    if (!a && EndsInsideMarkup(documentText, last ? records[last].start + records[last].length : 0)) return false;
  }
  // The record array grows before the text changes, so a failure leaves the document untouched.
  if (!GrowRecords()) return false;
  int idx = usedRecords++;
  int replaced;
  int start = InsertElementText(text, replaced, options);
  const int P = ValidIndex(parentPos);
  int A = ValidIndex(currentPos);
  if (A && records[A].parent != P) A = 0;
  // Mirrors InsertElementText's choice of position: after the current child of P, else after P's
  // last child, else as P's first child.
  int S = A ? A : (records[P].firstChild ? records[records[P].firstChild].prev : 0);
  XmlElementRecord& r = records[idx];
  r = XmlElementRecord{};
  r.start = start;
  r.length = length;
  r.startTagLength = startTag;
  r.endTagLength = endTag;
  LinkElement(idx, P, S);
  // Shifts the later siblings and lengthens every ancestor by all the inserted units, less the "/"
  // that was replaced.
  AdjustOffsets(idx, static_cast<int>(text.size()) - replaced);
  // The new element becomes current, so the next AddElementAt adds after it as a sibling.
  currentPos = idx;
  childPos = 0;
  nodeKind = XML_NODE_ELEMENT;
  return true;
}
