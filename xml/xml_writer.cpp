#include "xml/xml_writer.h"

#include "platform/strings/u16.h"
#include "xml/xml_document.h"

void CXmlWriter::Open(std::u16string_view name) {
  if (inStartTag_) out_ += u">\r\n";
  out_.push_back(u'<');
  out_ += name;
  open_.push_back(name);
  inStartTag_ = true;
}

void CXmlWriter::Attribute(std::u16string_view name, std::u16string_view value) {
  out_.append(1, u' ').append(name).append(u"=\"", 2);
  AppendXmlEntities(out_, value, XML_ESCAPE_ATTRIBUTE);
  out_.push_back(u'"');
}

void CXmlWriter::Attribute(std::u16string_view name, int value) {
  out_.append(1, u' ').append(name).append(u"=\"", 2);
  pavo::str::appendInt(out_, value);
  out_.push_back(u'"');
}

void CXmlWriter::Close() {
  if (open_.empty()) return;
  if (inStartTag_) {
    out_ += u"/>\r\n";
  } else {
    out_ += u"</";
    out_ += open_.back();
    out_ += u">\r\n";
  }
  open_.pop_back();
  inStartTag_ = false;
  if (sink_ && out_.size() >= chunk_) Drain();
}

void CXmlWriter::Drain() {
  if (!failed_ && !out_.empty() && !sink_(out_)) failed_ = true;
  out_.clear();
}

bool CXmlWriter::Finish() {
  if (sink_) Drain();
  return !failed_;
}
