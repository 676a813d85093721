// The fast paths of the XML code against the plain ones, on arbitrary text
// and on a model made from the same bytes:
// - the parse (its quick node reader, tag memo and indexed stack of open
//   elements) gives the records and the log that a plain walk over
//   NextNode gives;
// - the raw attribute reads (one name, names in the tag's own order, names
//   in bulk) give what GetAttributeAt gives, as text and as a number;
// - a model saved through the streaming writer is the file that building
//   the same document with the document's own edits and SaveFile gives; a
//   list written by the model through each form of the writer is the text
//   of the document built with edits; and the index the edits kept is the
//   one a parse of their text gives.
// The first byte chooses how the rest is read as text (bit 0: UTF-16 units,
// else UTF-8), how the document takes its attributes (bit 1: one at a time,
// else all of a tag at once) and whether a whole profile is saved (bit 2)
// or one list; the rest is the text and, read once more, the model.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/profile/fuzz_files.h"
#include "fuzz/xml/fuzz_check.h"
#include "model/keyboard_config.h"
#include "platform/strings/u16.h"
#include "platform/text/codepage.h"
#include "xml/xml_document.h"
#include "xml/xml_writer.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fast path differs: %s\n", what);
  std::abort();
}

// ---- the parse against a plain walk

bool isWs(char16_t c) { return c == 9 || c == 10 || c == 13 || c == 32; }
bool isTagNameEnd(char16_t c) { return isWs(c) || c == u'/' || c == u'>'; }
bool isNameFollow(char16_t c) { return c == u' ' || c == u'/' || c == u'=' || c == u'[' || c == u']'; }

// The records and log a parse gives, built from NextNode alone: children
// kept in lists, the innermost matching open element found by a linear
// search, the links written at the end.
struct PlainIndex {
  std::vector<XmlElementRecord> records;
  std::u16string log;
};

PlainIndex plainParse(std::u16string_view text) {
  PlainIndex out;
  out.records.push_back(XmlElementRecord{});
  const int n = static_cast<int>(text.size());
  if (n == 0) return out;
  std::vector<std::vector<int>> children(1);
  std::vector<int> stack;
  auto name = [&](int record) {
    const int s = out.records[static_cast<size_t>(record)].start + 1;
    int e = s;
    while (e < n && !isTagNameEnd(text[static_cast<size_t>(e)])) ++e;
    return text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
  };
  auto unend = [&](size_t from, int offset2) {
    if (from >= stack.size()) return;
    out.records[0].flags |= XML_RECORD_NOT_WELL_FORMED;
    for (size_t d = stack.size(); d-- > from && out.log.size() < 1000;) {
      const int e = stack[d];
      AddResult(out.log, u"unended_start_tag", name(e), out.records[static_cast<size_t>(e)].start, offset2,
                XML_RESULT_TAGNAME | XML_RESULT_OFFSET | XML_RESULT_OFFSET2);
    }
    // Each one's children move up behind it, to the outermost one's parent.
    const int p = out.records[static_cast<size_t>(stack[from])].parent;
    for (size_t d = from; d < stack.size(); ++d) {
      XmlElementRecord& e = out.records[static_cast<size_t>(stack[d])];
      e.endTagLength = 0;
      e.length = e.startTagLength;
      e.flags |= XML_RECORD_UNENDED;
      for (int c : children[static_cast<size_t>(stack[d])]) {
        out.records[static_cast<size_t>(c)].parent = p;
        children[static_cast<size_t>(p)].push_back(c);
      }
      children[static_cast<size_t>(stack[d])].clear();
    }
    stack.resize(from);
  };

  XmlCursor cur;
  cur.text = text.data();
  cur.length = n;
  XmlNodeInfo info;
  for (bool done = false; !done;) {
    const int kind = CXmlDocument::NextNode(cur, info);
    const int end = info.start + info.length;
    switch (kind) {
      case XML_NODE_ELEMENT: {
        const int idx = static_cast<int>(out.records.size());
        const int open = stack.empty() ? 0 : stack.back();
        XmlElementRecord r{};
        r.start = info.start;
        r.startTagLength = r.length = info.length;
        r.level = static_cast<int32_t>(stack.size());
        r.parent = open;
        out.records.push_back(r);
        children.emplace_back();
        children[static_cast<size_t>(open)].push_back(idx);
        if (!info.emptyElement) stack.push_back(idx);
        break;
      }
      case XML_NODE_END_TAG: {
        const std::u16string_view endName =
            text.substr(static_cast<size_t>(cur.nameStart), static_cast<size_t>(cur.nameEnd - cur.nameStart));
        long depth = -1;
        for (size_t d = stack.size(); d-- > 0 && depth < 0;) {
          const std::u16string_view open = name(stack[d]);
          if (open.substr(0, endName.size()) == endName &&
              (open.size() == endName.size() || (open.size() > endName.size() && isNameFollow(open[endName.size()]))))
            depth = static_cast<long>(d);
        }
        if (depth < 0) {
          out.records[0].flags |= XML_RECORD_NOT_WELL_FORMED;
          AddResult(out.log, u"lone_end_tag", endName, info.start, -1, XML_RESULT_TAGNAME | XML_RESULT_OFFSET);
          break;
        }
        unend(static_cast<size_t>(depth) + 1, info.start + 1);
        XmlElementRecord& x = out.records[static_cast<size_t>(stack[static_cast<size_t>(depth)])];
        x.length = end - x.start;
        x.endTagLength = info.length;
        stack.resize(static_cast<size_t>(depth));
        break;
      }
      case XML_NODE_ERROR: {
        out.records[0].flags |= XML_RECORD_NOT_WELL_FORMED;
        // Each entry of the node's log, while the log takes more.
        for (size_t pos = 0; pos < info.log.size();) {
          size_t e = info.log.find(u"/>", pos);
          if (e == std::u16string::npos) break;
          e += 2;
          if (out.log.size() < 1000) out.log.append(info.log, pos, e - pos);
          pos = e;
        }
        break;
      }
      case XML_NODE_END:
        unend(0, n);
        done = true;
        break;
      default:
        break;
    }
  }
  out.records[0].length = n;
  if (children[0].empty()) {
    AddResult(out.log, u"no_root_element");
  } else if (children[0].size() > 1) {
    AddResult(out.log, u"root_has_sibling");
  }
  for (size_t p = 0; p < children.size(); ++p) {
    const std::vector<int>& c = children[p];
    out.records[p].firstChild = c.empty() ? 0 : c[0];
    for (size_t k = 0; k < c.size(); ++k) {
      XmlElementRecord& r = out.records[static_cast<size_t>(c[k])];
      r.prev = k ? c[k - 1] : c.back();
      r.next = k + 1 < c.size() ? c[k + 1] : 0;
      r.flags = k ? r.flags & ~XML_RECORD_FIRST_CHILD : r.flags | XML_RECORD_FIRST_CHILD;
    }
  }
  return out;
}

bool sameRecord(const XmlElementRecord& a, const XmlElementRecord& b) {
  return a.start == b.start && a.length == b.length && a.startTagLength == b.startTagLength &&
         a.endTagLength == b.endTagLength && a.level == b.level && a.flags == b.flags && a.parent == b.parent &&
         a.firstChild == b.firstChild && a.next == b.next && a.prev == b.prev;
}

void checkRecords(const CXmlDocument& doc, const std::vector<XmlElementRecord>& want, const char* what) {
  if (doc.usedRecords != static_cast<int>(want.size())) fail(what);
  for (int i = 0; i < doc.usedRecords; ++i)
    if (!sameRecord(doc.records[i], want[static_cast<size_t>(i)])) {
      std::fprintf(stderr, "record %d\n", i);
      fail(what);
    }
}

void checkParse(CXmlDocument& doc) {
  const PlainIndex plain = plainParse(doc.documentText);
  checkRecords(doc, plain.records, "the parse's records");
  if (doc.resultLog != plain.log) fail("the parse's log");
}

// ---- raw attribute reads against GetAttributeAt

// The names in a start tag, in order, values skipped; each also with a tail
// that a name in the text still matches ("[1]", " x"), and one character
// short.
void tagNames(std::u16string_view tag, std::vector<std::u16string>& names, std::vector<std::u16string>& inOrder) {
  size_t i = 0;
  while (i < tag.size() && !isTagNameEnd(tag[i])) ++i;
  while (i < tag.size() && names.size() < 48) {
    const char16_t c = tag[i];
    if (c == u'"' || c == u'\'') {
      const size_t q = tag.find(c, i + 1);
      i = q == std::u16string_view::npos ? tag.size() : q + 1;
      continue;
    }
    if (isWs(c) || c == u'=' || c == u'/' || c == u'>' || c == u'?') {
      ++i;
      continue;
    }
    size_t e = i;
    while (e < tag.size() && !isWs(tag[e]) && tag[e] != u'=' && tag[e] != u'/' && tag[e] != u'>' && tag[e] != u'?' &&
           tag[e] != u'"' && tag[e] != u'\'')
      ++e;
    std::u16string name(tag.substr(i, e - i));
    bool seen = false;
    for (const std::u16string& s : inOrder) seen = seen || s == name;
    if (!seen) inOrder.push_back(name);
    names.push_back(name + u"[1]");
    names.push_back(name + u" x");
    names.push_back(name.substr(0, name.size() - 1));
    names.push_back(std::move(name));
    i = e;
  }
}

void checkAttributes(CXmlDocument& doc) {
  static const std::u16string_view kFixed[] = {u"ID", u"t1", u"List", u"SizeOfView", u"Delay", u"Red", u"HWCode",
                                               u"a", u"b"};
  std::vector<std::u16string> names, inOrder;
  std::vector<std::u16string_view> views, raw;
  std::vector<std::u16string> values;
  std::u16string assigned;
  for (int i = 1; i < doc.usedRecords; ++i) {
    doc.currentPos = i;
    doc.nodeKind = XML_NODE_ELEMENT;
    const XmlElementRecord& r = doc.records[i];
    names.assign(std::begin(kFixed), std::end(kFixed));
    inOrder.clear();
    tagNames(std::u16string_view(doc.documentText).substr(static_cast<size_t>(r.start),
                                                           static_cast<size_t>(r.startTagLength)),
             names, inOrder);
    // Each name alone.
    views.assign(names.begin(), names.end());
    std::vector<std::u16string> plain(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
      plain[k] = doc.GetAttributeAt(i, names[k]);
      std::u16string_view one;
      doc.GetRawAttributesAt(i, &views[k], &one, 1);
      AssignRawAttribute(assigned, one);
      if (assigned != plain[k]) fail("a raw value, taken alone");
      if (RawAttributeInt(one) != pavo::str::parseInt(plain[k])) fail("a raw value's number");
    }
    // All of them at once, and in bulk through GetAttributesAt.
    raw.assign(views.size(), {});
    doc.GetRawAttributesAt(i, views.data(), raw.data(), static_cast<int>(views.size()));
    values.assign(views.size(), {});
    doc.GetAttributesAt(i, views.data(), values.data(), static_cast<int>(views.size()));
    for (size_t k = 0; k < views.size(); ++k) {
      AssignRawAttribute(assigned, raw[k]);
      if (assigned != plain[k]) fail("a raw value, taken with others");
      if (values[k] != plain[k]) fail("GetAttributesAt");
    }
    // The names as the tag holds them, in order: the read that compares
    // names where they stand. Then the same with the last one left off, the
    // first one left off, and one of them changed in its last character.
    for (int variant = 0; variant < 4 && !inOrder.empty(); ++variant) {
      std::vector<std::u16string> order(inOrder);
      if (variant == 1) order.pop_back();
      if (variant == 2) order.erase(order.begin());
      if (variant == 3) {
        std::u16string& changed = order[static_cast<size_t>(i) % order.size()];
        changed.back() = changed.back() == u'q' ? u'r' : u'q';
      }
      std::vector<std::u16string_view> orderViews(order.begin(), order.end());
      const XmlAttributeNames set(orderViews.data(), static_cast<int>(orderViews.size()));
      raw.assign(order.size(), {});
      doc.GetRawAttributesAt(i, set, raw.data());
      for (size_t k = 0; k < order.size(); ++k) {
        AssignRawAttribute(assigned, raw[k]);
        if (assigned != doc.GetAttributeAt(i, order[k])) fail("a raw value, read in the tag's order");
      }
    }
  }
  doc.ResetPosition();
}

// ---- the streaming save against the document's edits

constexpr char16_t kDeclaration[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// Text of an item: UTF-8, or UTF-16 units as they come (lone surrogates and
// all).
std::u16string itemText(FuzzedDataProvider& in) {
  const bool wide = in.ConsumeBool();
  const std::string bytes = in.ConsumeRandomLengthString(24);
  if (!wide) return pavo::text::decodeUtf8(bytes);
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

int number(FuzzedDataProvider& in) {
  // Mostly the small numbers a profile holds, now and then any int.
  return in.ConsumeBool() ? in.ConsumeIntegral<int>() : in.ConsumeIntegralInRange(0, 300);
}

// A list whose items stand at most the loader's depth limit deep.
CKeyList makeList(FuzzedDataProvider& in, int depth) {
  CKeyList list;
  list.SizeOfView = number(in);
  list.ViewStartAt = number(in);
  list.CursorPos = number(in);
  list.Cycles = number(in);
  list.IsAutoInterval = in.ConsumeBool();
  list.Delay = number(in);
  list.PlayMode = number(in);
  const int items = depth <= CKeyList::XML_DEPTH_LIMIT ? in.ConsumeIntegralInRange(0, 4) : 0;
  for (int k = 0; k < items; ++k) {
    list.items.push_back(itemText(in));
    list.subLists.push_back(in.ConsumeBool() ? makeList(in, depth + 1) : CKeyList());
  }
  return list;
}

void makeModel(FuzzedDataProvider& in, CKeyboardConfig& c) {
  for (CKeyList* named : {&c.predefinedCombos, &c.predefinedMacros, &c.predefinedEmus}) *named = CKeyList();
  std::memset(c.areaColor, 0, sizeof c.areaColor);
  std::memset(c.keyMode, 0, sizeof c.keyMode);
  std::memset(c.keyHwCode, 0, sizeof c.keyHwCode);
  for (CKeyList& list : c.keyList) list = CKeyList();
  for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0: {
        const int e = in.ConsumeIntegralInRange(2, KEY_ENTRY_COUNT - 1);
        c.keyMode[e] = number(in);
        c.keyHwCode[e] = number(in);
        break;
      }
      case 1: {
        const int i = in.ConsumeIntegralInRange(1, KEY_INDEX_COUNT - 1);
        for (int& k : c.areaColor[i]) k = number(in);
        break;
      }
      case 2: {
        CKeyList* named[] = {&c.predefinedCombos, &c.predefinedMacros, &c.predefinedEmus};
        *named[in.ConsumeIntegralInRange(0, 2)] = makeList(in, 1);
        break;
      }
      default:
        c.keyList[in.ConsumeIntegralInRange(2, KEY_ENTRY_COUNT - 1)] = makeList(in, 1);
        break;
    }
  }
}

constexpr std::u16string_view kListFields[] = {u"SizeOfView", u"ViewStartAt", u"CursorPos", u"Cycles",
                                               u"IsAutoInterval", u"Delay", u"PlayMode"};
constexpr std::u16string_view kAreaFields[] = {u"ID", u"Red", u"Green", u"Blue"};
constexpr std::u16string_view kKeyFields[] = {u"ID", u"Level", u"Mode", u"HWCode"};

// The profile's layout, element by element, for either output.
template <typename Out>
void emitList(Out& out, const CKeyList& list) {
  out.Open(u"List");
  const int fields[] = {list.SizeOfView, list.ViewStartAt, list.CursorPos, list.Cycles,
                        list.IsAutoInterval ? 1 : 0, list.Delay, list.PlayMode};
  for (size_t k = 0; k < std::size(fields); ++k) out.Int(kListFields[k], fields[k]);
  for (size_t i = 0; i < list.items.size(); ++i) {
    out.Open(u"x");
    out.Int(u"ID", static_cast<int>(i));
    out.Text(u"t1", list.items[i]);
    emitList(out, list.subLists[i]);
    out.Close();
  }
  out.Close();
}

template <typename Out>
void emitProfile(Out& out, const CKeyboardConfig& c) {
  out.Open(u"PAVO");
  const std::pair<const char16_t*, const CKeyList*> sections[] = {
      {u"PredefinedCombo", &c.predefinedCombos},
      {u"PredefinedMacro", &c.predefinedMacros},
      {u"PredefinedEmu", &c.predefinedEmus},
  };
  for (const auto& [name, list] : sections) {
    out.Open(name);
    emitList(out, *list);
    out.Close();
  }
  out.Open(u"BackgroundLightSettings");
  for (int i = 1; i < KEY_INDEX_COUNT; ++i) {
    out.Open(u"AREA");
    const int area[] = {i, c.areaColor[i][0], c.areaColor[i][1], c.areaColor[i][2]};
    for (int k = 0; k < 4; ++k) out.Int(kAreaFields[k], area[k]);
    out.Close();
  }
  out.Close();
  out.Open(u"CurrentSettings");
  for (int key = 1; key < KEY_INDEX_COUNT; ++key) {
    for (int layer = 0; layer < 2; ++layer) {
      const int e = key * 2 + layer;
      out.Open(u"KEY");
      const int fields[] = {key, layer, c.keyMode[e], c.keyHwCode[e]};
      for (int k = 0; k < 4; ++k) out.Int(kKeyFields[k], fields[k]);
      out.Open(u"ComboKey");
      emitList(out, c.keyList[e]);
      out.Close();
      out.Close();
    }
  }
  out.Close();
  out.Close();
}

// The layout built with the document's edits: each element added behind the
// last, its attributes set one at a time or all at once.
struct DocumentOut {
  DocumentOut(CXmlDocument& d, bool each) : doc(d), oneByOne(each) {}
  CXmlDocument& doc;
  bool oneByOne;
  bool opened = false;  // the current element was just added
  std::vector<std::u16string_view> names;
  std::vector<std::u16string> values;

  void Flush() {
    if (names.empty()) return;
    std::vector<std::u16string_view> v(values.begin(), values.end());
    if (!doc.SetAttributesAt(doc.currentPos, names.data(), v.data(), static_cast<int>(names.size())))
      fail("the document refused attributes");
    names.clear();
    values.clear();
  }
  void Open(std::u16string_view name) {
    Flush();
    if (opened && !doc.IntoElement()) fail("the document refused to enter an element");
    if (!doc.AddElementAt(name)) fail("the document refused an element");
    opened = true;
  }
  void Int(std::u16string_view name, int value) {
    if (!oneByOne) {
      names.push_back(name);
      values.push_back(pavo::str::formatInt(value));
    } else if (!doc.SetAttributeInt(doc.currentPos, name, value)) {
      fail("the document refused a number");
    }
  }
  void Text(std::u16string_view name, std::u16string_view value) {
    if (!oneByOne) {
      names.push_back(name);
      values.emplace_back(value);
    } else if (!doc.SetAttributeAt(doc.currentPos, name, value)) {
      fail("the document refused a text");
    }
  }
  void Close() {
    Flush();
    if (!opened && !doc.OutOfElement()) fail("the document refused to leave an element");
    opened = false;
  }
};

// Compared in one call: a compare of units one by one is traced unit by
// unit, and the texts are long.
bool same(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}
bool same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The index the edits kept is the one a parse of their text gives.
void checkEditedIndex(const CXmlDocument& doc) {
  std::vector<XmlElementRecord> kept(static_cast<size_t>(doc.usedRecords));
  for (int i = 0; i < doc.usedRecords; ++i) kept[static_cast<size_t>(i)] = doc.records[i];
  CXmlDocument parsed(doc.documentText);
  checkRecords(parsed, kept, "the edited index");
}

// The whole model: the profile save against SaveFile of the edited document.
void checkProfile(FuzzedDataProvider& in, bool oneByOne) {
  static const std::string streamed = FuzzScratchPath("pavo_fast_path_streamed");
  static const std::string edited = FuzzScratchPath("pavo_fast_path_edited");
  static auto* model = new CKeyboardConfig();
  makeModel(in, *model);
  // A model beyond the profile's limits is not saved: nothing to compare.
  long long budget = CKeyList::XML_ITEM_BUDGET;
  for (const CKeyList* list : {&model->predefinedCombos, &model->predefinedMacros, &model->predefinedEmus})
    if (!list->FitsXmlLimits(budget)) return;
  for (int e = 2; e < KEY_ENTRY_COUNT; ++e)
    if (!model->keyList[e].FitsXmlLimits(budget)) return;

  if (!model->SaveProfile(FuzzWidePath(streamed))) fail("the streaming save failed");
  CXmlDocument doc;
  doc.SetDocument(kDeclaration);
  DocumentOut out(doc, oneByOne);
  emitProfile(out, *model);
  if (!CXmlDocument::SaveFile(edited, doc.documentText, doc.flags, doc.resultLog)) fail("SaveFile failed");
  const std::string a = readFile(streamed), b = readFile(edited);
  unlink(streamed.c_str());
  unlink(edited.c_str());
  if (a.empty() || !same(a, b)) fail("the saved profile is not the edited document's file");
  checkEditedIndex(doc);
}

// One list, as the model writes it, through each form of the writer (UTF-8,
// UTF-16 whole and in parts) against the edited document: a tenth of the
// cost of a whole profile, so that most runs spend their time on the text.
void checkList(FuzzedDataProvider& in, bool oneByOne) {
  const CKeyList list = makeList(in, 1);
  const size_t chunk = in.ConsumeIntegralInRange<size_t>(1, 4096);
  CXmlDocument doc;
  doc.SetDocument(kDeclaration);
  DocumentOut out(doc, oneByOne);
  out.Open(u"PAVO");
  emitList(out, list);
  out.Close();

  auto write = [&](CXmlWriter& w) {
    w.Markup(kDeclaration);
    w.Open(u"PAVO");
    list.WriteXml(w);
    w.Close();
    return w.Finish();
  };
  std::string bytes;
  CXmlWriter utf8(
      [&](std::string_view part) {
        if (part.empty() || part.back() != '\n') fail("a part of the writer's bytes ends inside a line");
        bytes += part;
        return true;
      },
      chunk);
  if (!write(utf8) || !same(bytes, pavo::text::encodeUtf8(doc.documentText)))
    fail("the written bytes are not the edited document's");
  std::u16string whole;
  CXmlWriter wide(whole);
  if (!write(wide) || !same(whole, doc.documentText)) fail("the written text is not the edited document's");
  std::u16string parts, rest;
  CXmlWriter inParts(
      rest,
      [&](std::u16string_view part) {
        if (part.empty() || part.back() != u'\n') fail("a part of the writer's text ends inside a line");
        parts += part;
        return true;
      },
      chunk);
  if (!write(inParts) || !rest.empty() || !same(parts, doc.documentText))
    fail("the text written in parts is not the edited document's");
  checkEditedIndex(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::u16string text = FuzzText(data, size);
  CXmlDocument doc;
  doc.SetDocument(text);
  checkParse(doc);
  checkAttributes(doc);

  FuzzedDataProvider in(data + 1, size - 1);
  if (data[0] & 4)
    checkProfile(in, (data[0] & 2) != 0);
  else
    checkList(in, (data[0] & 2) != 0);
  return 0;
}
