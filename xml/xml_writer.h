#pragma once
// Writes a document front to back in the layout the document class gives
// its added elements: one tag per line, each line ended by CR LF, an element
// without children as an empty-element tag. Attribute values are escaped as
// SetAttributeAt escapes them, so the text is the one that adding the same
// elements and attributes one by one would give, built in one pass.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CXmlWriter {
 public:
  // Takes the text written so far and tells whether it was kept.
  using Sink = std::function<bool(std::u16string_view)>;
  using ByteSink = std::function<bool(std::string_view)>;

  // Appends to text, which the caller keeps alive.
  explicit CXmlWriter(std::u16string& text) : text_(&text) {}
  // Hands the text to sink, and empties it, whenever it has grown to chunk
  // units at a line end, so that a large document never stands whole in
  // memory; Finish hands over the rest.
  CXmlWriter(std::u16string& text, Sink sink, std::size_t chunk = 1 << 18)
      : text_(&text), sink_(std::move(sink)), chunk_(chunk) {}
  // Writes the document as UTF-8 straight away, the bytes encodeUtf8 gives
  // for the same text (a lone surrogate as '?'), handing them to sink in
  // parts of about chunk bytes, each ending at a line end, and the rest at
  // Finish. The parts are passed in a buffer the writer reuses.
  explicit CXmlWriter(ByteSink sink, std::size_t chunk = 1 << 18);
  CXmlWriter(const CXmlWriter&) = delete;
  CXmlWriter& operator=(const CXmlWriter&) = delete;

  // False when the sink refused some text (nothing more is handed to it).
  bool Finish();

  // Text that goes in as it stands, not escaped (a declaration).
  void Markup(std::u16string_view text);
  // Element names must be valid names: they are written as given.
  void Open(std::u16string_view name);
  // On the element just opened, before any child.
  void Attribute(std::u16string_view name, std::u16string_view value);
  void Attribute(std::u16string_view name, int value);

  // A start tag with number attributes, for elements written many times:
  // its name and attribute names are encoded once. The views must outlive
  // the tag.
  class Tag {
   public:
    Tag(std::u16string_view name, std::span<const std::u16string_view> names);

   private:
    friend class CXmlWriter;
    std::u16string_view name_;
    std::vector<std::u16string_view> names_;
    // UTF-8: "<name a=\"", then "\" b=\"" for each further name, padded at
    // the end so that a piece may be moved in whole blocks.
    std::string bytes_;
    std::vector<std::size_t> ends_;  // where each piece ends in bytes_
  };
  // Open(tag's name), then Attribute(name k, values[k]) for each of the
  // tag's names in order, as far as there are values.
  void Open(const Tag& tag, std::span<const int> values);
  // Ends the innermost open element.
  void Close();
  int Depth() const { return static_cast<int>(open_.size()); }
  // True once a UTF-8 writer met a lone surrogate (written as '?').
  bool LostCharacters() const { return lost_; }

 private:
  void Drain();
  // Makes room for n more bytes of UTF-8 and gives where they go.
  char* Room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) < n) Grow(n);
    return at_;
  }
  void Grow(std::size_t n);

  std::u16string* text_ = nullptr;  // null when writing UTF-8
  Sink sink_;
  ByteSink byteSink_;
  std::size_t chunk_ = 0;
  bool failed_ = false;
  std::vector<std::u16string_view> open_;
  bool inStartTag_ = false;
  bool lost_ = false;
  // UTF-8: the bytes not yet handed over are [bytes_, at_); end_ ends the room.
  std::unique_ptr<char[]> bytes_;
  char* at_ = nullptr;
  char* end_ = nullptr;
};
