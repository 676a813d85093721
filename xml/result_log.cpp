#include "xml/xml_document.h"
#include "xml/xml_internal.h"

using namespace pavo::xml_detail;

namespace {

void AppendEscaped(std::u16string& out, std::u16string_view text, int mode) {
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"':
        if (mode == XML_ESCAPE_ATTRIBUTE) out += u"&quot;"; else out.push_back(c);
        break;
      case u'\'':
        if (mode == XML_ESCAPE_ATTRIBUTE) out += u"&apos;"; else out.push_back(c);
        break;
      default: out.push_back(c);
    }
  }
}

struct Attr {
  const char16_t* name;
  std::u16string value;
};

}  // namespace

std::u16string EncodeXmlEntities(std::u16string_view text, int mode) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 10 + 7);
  AppendEscaped(out, text, mode);
  return out;
}

void AddResult(std::u16string& log, std::u16string_view word, std::u16string_view text, int number,
               int number2, int flags) {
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
  int before = count;
  numAttr(XML_RESULT_N, u"n", number, false);
  if (count == before) numAttr(XML_RESULT_COUNT, u"count", number, false);
  if (count == before) numAttr(XML_RESULT_LENGTH, u"length", number, false);
  if (count == before) numAttr(XML_RESULT_OFFSET, u"offset", number, true);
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
    if (log.compare(pos + 1, word.size(), word) == 0 && after < log.size() &&
        (log[after] == u' ' || log[after] == u'/'))
      break;
    ++pos;
  }
  for (int i = 0; i < count; ++i) {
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
      log.replace(vb, ve - vb, attrs[i].value);
    } else {
      std::u16string add = key + attrs[i].value + u"\"";
      log.insert(end, add);
    }
  }
}
