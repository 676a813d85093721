/*
 * Writes XML elements one call at a time, either as UTF-16 appended to a string (when text_ is
 * set) or as UTF-8 in a growing byte buffer handed in parts to a byte sink. Open starts a tag and
 * leaves it open, so Attribute calls add to it, and the next Open or Close ends it; Close pops the
 * innermost name and writes "/>" when nothing followed the start tag, else a closing tag. Once the
 * output reaches chunk_, Close drains it to the sink. Tag turns a tag's fixed text into UTF-8
 * once, so that Open(Tag, values) writes it by block copies and number formatting. Finish drains
 * what is left and reports whether any sink call failed.
 */
#include "xml/xml_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/strings/u16.h"
#include "platform/text/codepage.h"
#include "xml/xml_document.h"

namespace {

// Room per unit for UTF-8; each size passed to Room below multiplies a unit count by this or by
// kEscapedPerUnit.
constexpr std::size_t kPerUnit = pavo::text::kUtf8BytesPerUnit;
// The longest escape of one unit ("&quot;").
constexpr std::size_t kEscapedPerUnit = 6;

inline char* Put(char* d, const char* ascii, std::size_t n) {
  std::memcpy(d, ascii, n);
  return d + n;
}

#if defined(__SSE2__)
// True when all eight units are below 0x80, with the units left in v for narrowing.
inline bool Ascii8(const char16_t* s, __m128i& v) {
  v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80)));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
}
#endif

// The same test for four units read as one 64-bit word: any bit from 0x80 up in a 16-bit lane
// fails it.
inline bool Ascii4(const char16_t* s, uint64_t& w) {
  std::memcpy(&w, s, 8);
  return !(w & 0xFF80FF80FF80FF80ull);
}

// Keeps the low byte of each 16-bit lane, so four ASCII units become four bytes.
inline void Narrow4(char* d, uint64_t w) {
  const uint32_t b = static_cast<uint32_t>((w & 0xFF) | ((w >> 8) & 0xFF00) | ((w >> 16) & 0xFF0000) |
                                           ((w >> 24) & 0xFF000000));
  std::memcpy(d, &b, 4);
}

// A name's UTF-8 at d. Names are short and nearly always ASCII: those of 4
// to 16 units go in two overlapping moves.
[[gnu::always_inline]] inline char* PutName(char* d, std::u16string_view name, bool& lost) {
  const char16_t* s = name.data();
  const std::size_t n = name.size();
#if defined(__SSE2__)
  // For n = 10, bytes 0 to 7 come from units 0 to 7 and bytes 2 to 9 from units 2 to 9; the
  // overlap is written twice with the same bytes.
  if (n >= 8 && n <= 16) {
    __m128i a, b;
    if (Ascii8(s, a) && Ascii8(s + n - 8, b)) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(a, a));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + n - 8), _mm_packus_epi16(b, b));
      return d + n;
    }
  }
#endif
  if (n >= 4 && n < 8) {
    uint64_t a, b;
    if (Ascii4(s, a) && Ascii4(s + n - 4, b)) {
      Narrow4(d, a);
      Narrow4(d + n - 4, b);
      return d + n;
    }
  }
  // Copies ASCII byte by byte; at the first unit from 0x80 up, the rest of the name from there
  // goes to the encoder, which gives the end.
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] >= 0x80) return pavo::text::encodeUtf8To(d + i, s + i, n - i, lost);
    d[i] = static_cast<char>(s[i]);
  }
  return d + n;
}

// Most numbers in a document are single digits.
[[gnu::always_inline]] inline char* PutInt(char* d, int value) {
  // The cast sends negative values to writeInt, since -1 becomes a large unsigned number.
  if (static_cast<unsigned>(value) < 10) {
    *d = static_cast<char>('0' + value);
    return d + 1;
  }
  return pavo::str::writeInt(d, value);
}

// The characters an attribute value escapes: " & ' < >.
constexpr uint64_t kEscaped = (1ull << '"') | (1ull << '&') | (1ull << '\'') | (1ull << '<') | (1ull << '>');

// An attribute value's UTF-8 at d, escaped as AppendXmlEntities escapes it.
[[gnu::always_inline]] inline char* PutValue(char* d, std::u16string_view value, bool& lost) {
  const char16_t* s = value.data();
  const std::size_t n = value.size();
  std::size_t i = 0;
  while (i < n) {
    const char16_t c = s[i];
    if (c >= 0x80) {
      // Escapes are ASCII, so a run without ASCII never splits a pair.
      std::size_t j = i + 1;
      while (j < n && s[j] >= 0x80) ++j;
      d = pavo::text::encodeUtf8To(d, s + i, j - i, lost);
      i = j;
      continue;
    }
    ++i;
    // All five escaped characters are below 64, so any unit from 64 to 0x7F is copied as it
    // stands.
    if (c >= 64 || !((kEscaped >> c) & 1)) {
      *d++ = static_cast<char>(c);
      continue;
    }
    switch (c) {
      case u'&': d = Put(d, "&amp;", 5); break;
      case u'<': d = Put(d, "&lt;", 4); break;
      case u'>': d = Put(d, "&gt;", 4); break;
      case u'"': d = Put(d, "&quot;", 6); break;
      // Only the apostrophe is left to reach this case.
      default: d = Put(d, "&apos;", 6); break;
    }
  }
  return d;
}

}  // namespace

// The buffer starts at chunk_ (capped at 16 MiB) plus 64 KiB, since Close drains only once the
// buffer has reached chunk_.
CXmlWriter::CXmlWriter(ByteSink sink, std::size_t chunk) : byteSink_(std::move(sink)), chunk_(chunk) {
  // Room for a part and the line that ends it, so that the buffer seldom grows.
  const std::size_t room = std::min<std::size_t>(chunk_, 1 << 24) + (1 << 16);
  bytes_.reset(new char[room]);
  at_ = bytes_.get();
  end_ = at_ + room;
}

// At least doubles the buffer so that repeated small growth stays cheap; the bytes written so far
// move with it and at_ keeps its offset.
void CXmlWriter::Grow(std::size_t n) {
  const std::size_t used = static_cast<std::size_t>(at_ - bytes_.get());
  const std::size_t room = std::max(static_cast<std::size_t>(end_ - bytes_.get()) * 2, used + n);
  std::unique_ptr<char[]> grown(new char[room]);
  std::memcpy(grown.get(), bytes_.get(), used);
  bytes_ = std::move(grown);
  at_ = bytes_.get() + used;
  end_ = bytes_.get() + room;
}

void CXmlWriter::Markup(std::u16string_view text) {
  if (text_) {
    *text_ += text;
    return;
  }
  at_ = pavo::text::encodeUtf8To(Room(text.size() * kPerUnit), text.data(), text.size(), lost_);
}

void CXmlWriter::Open(std::u16string_view name) {
  if (text_) {
    if (inStartTag_) *text_ += u">\r\n";
    text_->push_back(u'<');
    *text_ += name;
  } else {
    // Four bytes for ">\r\n" and '<', beyond the name.
    char* d = Room(4 + name.size() * kPerUnit);
    if (inStartTag_) d = Put(d, ">\r\n", 3);
    *d++ = '<';
    at_ = PutName(d, name, lost_);
  }
  // The name is kept only as a view, so its characters must stay valid until the matching Close.
  open_.push_back(name);
  inStartTag_ = true;
}

void CXmlWriter::Attribute(std::u16string_view name, std::u16string_view value) {
  if (text_) {
    text_->append(1, u' ').append(name).append(u"=\"", 2);
    AppendXmlEntities(*text_, value, XML_ESCAPE_ATTRIBUTE);
    text_->push_back(u'"');
    return;
  }
  // Four bytes for the space, '="' and the closing quote; each value unit may become an escape of
  // up to six bytes.
  char* d = Room(4 + name.size() * kPerUnit + value.size() * kEscapedPerUnit);
  *d++ = ' ';
  d = PutName(d, name, lost_);
  d = Put(d, "=\"", 2);
  d = PutValue(d, value, lost_);
  *d++ = '"';
  at_ = d;
}

void CXmlWriter::Attribute(std::u16string_view name, int value) {
  if (text_) {
    text_->append(1, u' ').append(name).append(u"=\"", 2);
    pavo::str::appendInt(*text_, value);
    text_->push_back(u'"');
    return;
  }
  char* d = Room(4 + name.size() * kPerUnit + pavo::str::kIntTextMax);
  *d++ = ' ';
  d = PutName(d, name, lost_);
  d = Put(d, "=\"", 2);
  d = PutInt(d, value);
  *d++ = '"';
  at_ = d;
}

namespace {
// Tag pieces are moved in blocks of this size.
constexpr std::size_t kBlock = 16;
}  // namespace

// For names {a, b} the pieces are "<name a=\"" and "\" b=\""; ends_ holds where each piece ends,
// and each value goes after its piece.
CXmlWriter::Tag::Tag(std::u16string_view name, std::span<const std::u16string_view> names)
    : name_(name), names_(names.begin(), names.end()) {
  std::u16string piece = u"<";
  piece += name;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k) piece += u'"';
    piece += u' ';
    piece += names[k];
    piece += u"=\"";
    bytes_ += pavo::text::encodeUtf8(piece);
    ends_.push_back(bytes_.size());
    piece.clear();
  }
  // Sixteen zero bytes past the last piece, so block copies that round a piece up never read past
  // the string.
  bytes_.append(kBlock, '\0');
}

void CXmlWriter::Open(const Tag& tag, std::span<const int> values) {
  const std::size_t count = std::min(tag.names_.size(), values.size());
  // With no values, or in text mode, the tag is written through the plain calls; values beyond the
  // tag's names, and names beyond the values, are left out.
  if (text_ || !count) {
    Open(tag.name_);
    for (std::size_t k = 0; k < count; ++k) Attribute(tag.names_[k], values[k]);
    return;
  }
  const char* pieces = tag.bytes_.data();
  char* d = Room(3 + tag.bytes_.size() + count * (pavo::str::kIntTextMax + 1));
  if (inStartTag_) d = Put(d, ">\r\n", 3);
  std::size_t start = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t end = tag.ends_[k];
    // Whole blocks, as far as the piece reaches: the room and the padding
    // take what goes beyond.
    for (std::size_t b = 0; b < end - start; b += kBlock) std::memcpy(d + b, pieces + start + b, kBlock);
    // The cursor moves by the piece's true length, so the next write covers the extra bytes the
    // last block copied.
    d += end - start;
    start = end;
    d = PutInt(d, values[k]);
  }
  *d++ = '"';
  at_ = d;
  open_.push_back(tag.name_);
  inStartTag_ = true;
}

void CXmlWriter::Close() {
  if (open_.empty()) return;
  const std::u16string_view name = open_.back();
  open_.pop_back();
  // A start tag still open means the element has no content, so it is closed with "/>".
  const bool empty = inStartTag_;
  inStartTag_ = false;
  if (text_) {
    if (empty) {
      *text_ += u"/>\r\n";
    } else {
      *text_ += u"</";
      *text_ += name;
      *text_ += u">\r\n";
    }
    if (sink_ && text_->size() >= chunk_) Drain();
    return;
  }
  char* d = Room(5 + name.size() * kPerUnit);
  if (empty) {
    d = Put(d, "/>\r\n", 4);
  } else {
    d = Put(d, "</", 2);
    d = PutName(d, name, lost_);
    d = Put(d, ">\r\n", 3);
  }
  at_ = d;
  // Output reaching chunk_ is passed on at the end of an element, so each part sent ends with a
  // whole line.
  if (static_cast<std::size_t>(at_ - bytes_.get()) >= chunk_) Drain();
}

void CXmlWriter::Drain() {
  if (text_) {
    // After one failure the sink is not called again, yet the output is still discarded so the
    // buffer does not grow.
    if (!failed_ && !text_->empty() && !sink_(*text_)) failed_ = true;
    text_->clear();
    return;
  }
  const std::string_view part(bytes_.get(), static_cast<std::size_t>(at_ - bytes_.get()));
  if (!failed_ && !part.empty() && byteSink_ && !byteSink_(part)) failed_ = true;
  at_ = bytes_.get();
}

bool CXmlWriter::Finish() {
  // In text mode without a sink the text is left in place for the caller.
  if (!text_ || sink_) Drain();
  return !failed_;
}
