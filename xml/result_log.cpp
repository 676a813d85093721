/*
 * Builds the result log: a UTF-16 string of self-closed elements, one per event, each with a few
 * attributes. AppendXmlEntities and EncodeXmlEntities escape the text of attribute values.
 * AddResult either appends an entry or, with XML_RESULT_UPDATE, rewrites the attributes of the
 * first entry of the same word. Once the log reaches 1000 units, further results are dropped.
 */
#include "xml/xml_document.h"
#include "xml/xml_internal.h"

using namespace pavo::xml_detail;

// Escapes &, < and > always, and the two quote characters only in attribute mode. Unescaped runs
// are copied with one append each: "a<b" appends "a", then "&lt;", then "b".
void AppendXmlEntities(std::u16string& out, std::u16string_view text, int mode) {
  const bool attribute = mode == XML_ESCAPE_ATTRIBUTE;
  size_t run = 0;  // start of the characters not yet appended
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // All five special characters are at or below '>', so any higher unit skips the switch.
    if (c > u'>') continue;
    const char16_t* rep;
    switch (c) {
      case u'&': rep = u"&amp;"; break;
      case u'<': rep = u"&lt;"; break;
      case u'>': rep = u"&gt;"; break;
      case u'"': rep = attribute ? u"&quot;" : nullptr; break;
      case u'\'': rep = attribute ? u"&apos;" : nullptr; break;
      default: rep = nullptr; break;
    }
    if (!rep) continue;
    out.append(text.data() + run, i - run);
    out += rep;
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
}

namespace {

struct Attr {
  const char16_t* name;
  std::u16string value;
};

}  // namespace

std::u16string EncodeXmlEntities(std::u16string_view text, int mode) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 10 + 7);
  AppendXmlEntities(out, text, mode);
  return out;
}

void AddResult(std::u16string& log, std::u16string_view word, std::u16string_view text, int number,
               int number2, int flags) {
  // This also stops updates, not only new entries.
  if (log.size() >= 1000) return;
  Attr attrs[3];
  int count = 0;
  auto textAttr = [&](int flag, const char16_t* name) {
    if (flags & flag) attrs[count++] = {name, EncodeXmlEntities(text, XML_ESCAPE_ATTRIBUTE)};
  };
  textAttr(XML_RESULT_TYPE, u"type");
  textAttr(XML_RESULT_ENCODING, u"encoding");
  textAttr(XML_RESULT_MSG, u"msg");
  textAttr(XML_RESULT_TAGNAME, u"tagname");
  auto numAttr = [&](int flag, const char16_t* name, int value, bool optional) {
    if (!(flags & flag) || (optional && value == -1)) return;
    std::u16string v;
    pavo::str::appendInt(v, value);
    attrs[count++] = {name, v};
  };
  // One text and one number at most; the first flag given wins.
  if (count > 1) count = 1;
  // Only the first of n, count, length and offset that is flagged is written, and offset is
  // skipped when it is -1. For example, XML_RESULT_N | XML_RESULT_LENGTH with number 5 gives n="5"
  // alone.
  int before = count;
  numAttr(XML_RESULT_N, u"n", number, false);
  if (count == before) numAttr(XML_RESULT_COUNT, u"count", number, false);
  if (count == before) numAttr(XML_RESULT_LENGTH, u"length", number, false);
  if (count == before) numAttr(XML_RESULT_OFFSET, u"offset", number, true);
  // Independent of the choice above; it is also skipped when it is -1.
  numAttr(XML_RESULT_OFFSET2, u"offset2", number2, true);

  if (!(flags & XML_RESULT_UPDATE)) {
    log.push_back(u'<');
    log += word;
    for (int i = 0; i < count; ++i) {
      log.push_back(u' ');
      log += attrs[i].name;
      log += u"=\"";
      log += attrs[i].value;
      log.push_back(u'"');
    }
    log += u"/>";
    return;
  }
  // Update the first entry of the word.
  size_t pos = 0;
  for (;;) {
    pos = log.find(u'<', pos);
    if (pos == std::u16string::npos) return;
    size_t after = pos + 1 + word.size();
    // "<word" must be followed by a space or "/", so the word "read" does not match an entry
    // "<reader".
    if (log.compare(pos + 1, word.size(), word) == 0 && after < log.size() &&
        (log[after] == u' ' || log[after] == u'/'))
      break;
    ++pos;
  }
  for (int i = 0; i < count; ++i) {
    // Found again for each attribute, because a replacement changes the entry's length.
    size_t end = log.find(u"/>", pos);
    if (end == std::u16string::npos) return;
    std::u16string key = u" ";
    key += attrs[i].name;
    key += u"=\"";
    size_t at = log.find(key, pos);
    if (at != std::u16string::npos && at < end) {
      size_t vb = at + key.size();
      size_t ve = log.find(u'"', vb);
      if (ve == std::u16string::npos || ve > end) return;
      // Updating the encoding turns <read encoding="" length="5"/> into <read encoding="UTF-8"
      // length="5"/>.
      log.replace(vb, ve - vb, attrs[i].value);
    } else {
      std::u16string add = key + attrs[i].value + u"\"";
      // An attribute the entry lacks is inserted just before its "/>".
      log.insert(end, add);
    }
  }
}
