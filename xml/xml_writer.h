#pragma once
// Writes a document front to back in the layout the document class gives
// its added elements: one tag per line, each line ended by CR LF, an element
// without children as an empty-element tag. Attribute values are escaped as
// SetAttributeAt escapes them, so the text is the one that adding the same
// elements and attributes one by one would give, built in one pass.
#include <string>
#include <string_view>
#include <vector>

class CXmlWriter {
 public:
  // Appends to text, which the caller keeps alive.
  explicit CXmlWriter(std::u16string& text) : out_(text) {}

  // Element names must be valid names: they are written as given.
  void Open(std::u16string_view name);
  // On the element just opened, before any child.
  void Attribute(std::u16string_view name, std::u16string_view value);
  void Attribute(std::u16string_view name, int value);
  // Ends the innermost open element.
  void Close();
  int Depth() const { return static_cast<int>(open_.size()); }

 private:
  std::u16string& out_;
  std::vector<std::u16string_view> open_;
  bool inStartTag_ = false;
};
