#include "backlight/colour_chooser.h"

#include <utility>

namespace pavo::backlight {
namespace {

ColourChooser& current() {
  static ColourChooser chooser;
  return chooser;
}

}  // namespace

std::optional<ui::COLORREF> ChooseColour(HWND owner, ui::COLORREF initial) {
  if (current()) return current()(owner, initial);
  // No chooser of the window layer yet: nothing is picked.
  return std::nullopt;
}

ColourChooser SetColourChooser(ColourChooser chooser) { return std::exchange(current(), std::move(chooser)); }

}  // namespace pavo::backlight
