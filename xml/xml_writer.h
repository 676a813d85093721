#pragma once
// Writes a document front to back in the layout the document class gives
// its added elements: one tag per line, each line ended by CR LF, an element
// without children as an empty-element tag. Attribute values are escaped as
// SetAttributeAt escapes them, so the text is the one that adding the same
// elements and attributes one by one would give, built in one pass.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CXmlWriter {
 public:
  // Takes the text written so far and tells whether it was kept.
  using Sink = std::function<bool(std::u16string_view)>;

  // Appends to text, which the caller keeps alive.
  explicit CXmlWriter(std::u16string& text) : out_(text) {}
  // Hands the text to sink, and empties it, whenever it has grown to chunk
  // units at a line end, so that a large document never stands whole in
  // memory; Finish hands over the rest.
  CXmlWriter(std::u16string& text, Sink sink, std::size_t chunk = 1 << 18)
      : out_(text), sink_(std::move(sink)), chunk_(chunk) {}
  // False when the sink refused some text (nothing more is handed to it).
  bool Finish();

  // Element names must be valid names: they are written as given.
  void Open(std::u16string_view name);
  // On the element just opened, before any child.
  void Attribute(std::u16string_view name, std::u16string_view value);
  void Attribute(std::u16string_view name, int value);
  // Ends the innermost open element.
  void Close();
  int Depth() const { return static_cast<int>(open_.size()); }

 private:
  void Drain();

  std::u16string& out_;
  Sink sink_;
  std::size_t chunk_ = 0;
  bool failed_ = false;
  std::vector<std::u16string_view> open_;
  bool inStartTag_ = false;
};
