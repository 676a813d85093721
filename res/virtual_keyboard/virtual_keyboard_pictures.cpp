/*
 * Paints the on-screen keyboard window in three looks and names each key's legend.
 * paintVirtualKeyboard layers the window body, header, case, lock lights, keys, result field and
 * buttons in that order, each over the last, and passes one look to every key and button.
 * virtualKeyLegend tries signLegend first, then a table of named keys, then the keypad digits, and
 * finally the key's own name from the layout table.
 */
#include "res/virtual_keyboard/virtual_keyboard_pictures.h"

#include <cairo.h>

#include <cmath>
#include <string>

#include "layout/bitmap_ids.h"
#include "layout/virtual_keyboard_layout.h"

namespace pavo::skin {
namespace {

using layout::Box;

const Rgb kAccent = hex(0xFF7A1A);

// The case the keys lie in, and the plate under them.
void keyboardCase(cairo_t* cr) {
  // The half-pixel offsets put the 1-pixel stroke on whole pixels.
  roundedRect(cr, 18.5, 53.5, 898, 244, 12);
  fillVertical(cr, 53, 298, hex(0x121419), hex(0x0D0E12));
  setColour(cr, hex(0x343944));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  roundedRect(cr, 25.5, 60, 884, 231, 7);
  setColour(cr, hex(0x08090B));
  cairo_fill(cr);
}

// The three lock lights above the keypad, where a full-size keyboard has
// them; all dark, since none of them tells a state here.
void lockLights(cairo_t* cr) {
  const char* names[] = {"Num", "Caps", "Scroll"};
  for (int i = 0; i < 3; ++i) {
    // The lights sit 38 pixels apart: centres at 773, 811 and 849.
    const double cx = 773 + 38 * i;
    cairo_arc(cr, cx, 75, 2.5, 0, 2 * M_PI);
    setColour(cr, hex(0x2E333B));
    cairo_fill(cr);
    text(cr, names[i], cx - 18, 82, 36, 10, 7.5, kTextDim);
  }
  text(cr, "PAVO", 866, 70, 40, 12, 8, hex(0x5A606C), true, Align::Centre, 1.5);
}

void header(cairo_t* cr, Look look) {
  text(cr, "PAVO", 24, 12, 100, 28, 20, kText, true, Align::Left, 3);
  const Box& t = layout::kVkTitleBox;
  // The accent bar is 36 pixels wide, centred under the title box.
  const double cx = (t.left + t.right) / 2.0;
  roundedRect(cr, cx - 18, 42, 36, 3, 1.5);
  setColour(cr, kAccent);
  cairo_fill(cr);
  glyphButton(cr, layout::kVkCloseBox, Glyph::Close, look, kAccent);
}

void paintVirtualKeyboard(cairo_t* cr, Look look) {
  windowBody(cr, layout::kVirtualKeyboardWidth, layout::kVirtualKeyboardHeight, 18);
  header(cr, look);
  keyboardCase(cr);
  lockLights(cr);
  const KeycapStyle style{kAccent, false, true};
  // Every key gets the same look, so the hover picture shows all keys hovered at once and the
  // pressed picture all keys lit.
  for (const layout::VirtualKey& k : layout::kVirtualKeys) keycap(cr, k.rect, virtualKeyLegend(k.hwCode), look, style);
  editField(cr, layout::kVkResultEdit);
  button(cr, layout::kVkOkBox, look, kAccent, 8);
  button(cr, layout::kVkCancelBox, look, kAccent, 8);
}

}  // namespace

Legend virtualKeyLegend(int hw) {
  // The main block's HW codes are the keys' numbers.
  if (auto sign = signLegend(hw, 11)) return *sign;
  switch (hw) {
    case 27: return {"Backspace", "", 10};
    case 42: return {"Caps", "", 10};
    case 70: return {"", "", 10, true};
    case 73: return {"Menu", "", 9};
    case 78: return {"PrtSc", "", 8};
    case 79: return {"ScrLk", "", 8};
    case 80: return {"Pause", "", 8};
    case 81: return {"Ins", "", 9};
    case 82: return {"Home", "", 8};
    case 83: return {"PgUp", "", 8};
    case 84: return {"Del", "", 9};
    case 85: return {"End", "", 9};
    case 86: return {"PgDn", "", 8};
    case 87: return {"\u2191", "", 13};
    case 88: return {"\u2190", "", 13};
    case 89: return {"\u2193", "", 13};
    case 90: return {"\u2192", "", 13};
    case 91: return {"Num", "", 8};
    case 92: return {"/", "", 12};
    case 93: return {"*", "", 12};
    case 104: return {".", "", 13};
    case 105: return {"-", "", 13};
    case 106: return {"+", "", 13};
    case 107: return {"Enter", "", 8};
    default: break;
  }
  // The keypad digits run in rows, so 94 gives "7", 97 gives "4" and 103 gives "0".
  if (hw >= 94 && hw <= 103) {
    // Keypad digits, 7 8 9 / 4 5 6 / 1 2 3 / 0.
    static const char* pad[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0"};
    return {pad[hw - 94], "", 12};
  }
  // Any other code falls back to the key's own name; s.size() counts UTF-8 bytes, so only a
  // one-byte name gets the larger size.
  for (const layout::VirtualKey& k : layout::kVirtualKeys)
    if (k.hwCode == hw) {
      const std::string s = utf8(k.name);
      return {s, "", s.size() == 1 ? 13.0 : 10.0};
    }
  // A code found nowhere gets a blank legend rather than failing.
  return {"", "", 10};
}

std::vector<int> virtualKeyboardPictureIds() {
  return {layout::IDB_VIRTUAL_KEYBOARD_BACKGROUND, layout::IDB_VIRTUAL_KEYBOARD_HOVER,
          layout::IDB_VIRTUAL_KEYBOARD_PRESSED};
}

Picture virtualKeyboardPicture(int id) {
  // Maps each of the three ids to its look; any other id returns an empty picture, which
  // renderPicture treats as belonging to another dialog.
  Look look;
  if (id == layout::IDB_VIRTUAL_KEYBOARD_BACKGROUND) look = Look::Background;
  else if (id == layout::IDB_VIRTUAL_KEYBOARD_HOVER) look = Look::Hover;
  else if (id == layout::IDB_VIRTUAL_KEYBOARD_PRESSED) look = Look::Pressed;
  else return {};
  // The lambda captures look by value, so it stays valid for as long as paintPicture calls it.
  return paintPicture(layout::kVirtualKeyboardWidth, layout::kVirtualKeyboardHeight,
                      layout::kVirtualKeyboardColourKey, [look](cairo_t* cr) { paintVirtualKeyboard(cr, look); });
}

}  // namespace pavo::skin
