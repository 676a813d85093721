/*
 * Gives the legends the keyboard pictures share, and draws one key cap in a given look. The two
 * legend functions map a key's number to its words. keycap then paints the cap into its box in
 * layers: skirt and edge, top face and its rim, an optional backlit line, then the legend or the
 * bar. Each shape is filled and kept as the path, so the same outline can be stroked next.
 */
#include "res/paint/keycap.h"

#include <cairo.h>

namespace pavo::skin {

std::optional<Legend> signLegend(int key, double px) {
  switch (key) {
    case 14: return Legend{"~", "`", px};
    case 25: return Legend{"_", "-", px};
    case 26: return Legend{"+", "=", px};
    case 39: return Legend{"{", "[", px};
    case 40: return Legend{"}", "]", px};
    case 41: return Legend{"|", "\\", px};
    case 52: return Legend{":", ";", px};
    case 53: return Legend{"\"", "'", px};
    case 63: return Legend{"<", ",", px};
    case 64: return Legend{">", ".", px};
    case 65: return Legend{"?", "/", px};
    default: break;
  }
  // Keys 15 to 24 are the digit row: key 15 gives "!" over "1", and key 24 gives ")" over "0".
  if (key >= 15 && key <= 24) {
    static const char* shifted[] = {"!", "@", "#", "$", "%", "^", "&", "*", "(", ")"};
    static const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    return Legend{shifted[key - 15], digits[key - 15], px};
  }
  return std::nullopt;
}

std::optional<Legend> navigationLegend(int key) {
  switch (key) {
    // Sizes are fixed here: three-letter names at 11, longer names at 10, and arrows at 15.
    case 73: return Legend{"Menu", "", 10};
    case 75: return Legend{"PrtSc", "", 10};
    case 76: return Legend{"ScrLk", "", 10};
    case 77: return Legend{"Pause", "", 10};
    case 78: return Legend{"Ins", "", 11};
    case 79: return Legend{"Home", "", 10};
    case 80: return Legend{"PgUp", "", 10};
    case 81: return Legend{"Del", "", 11};
    case 82: return Legend{"End", "", 11};
    case 83: return Legend{"PgDn", "", 10};
    case 84: return Legend{"\u2191", "", 15};
    case 85: return Legend{"\u2190", "", 15};
    case 86: return Legend{"\u2193", "", 15};
    case 87: return Legend{"\u2192", "", 15};
    default: return std::nullopt;
  }
}

void keycap(cairo_t* cr, const layout::Box& cap, const Legend& legend, Look look, const KeycapStyle& style) {
  const Rgb accent = style.accent;
  const bool lit = style.pressedLit && look == Look::Pressed;
  double x = cap.left, y = cap.top, w = cap.width(), h = cap.height();
  // Skirt: the lower edge of the cap, where the main window puts its key mark.
  roundedRect(cr, x, y, w, h, 6);
  // A pressed lit cap tints the skirt 45% of the way toward the accent; a pressed unlit cap tints
  // it 10%.
  Rgb skirt = look == Look::Pressed ? mix(hex(0x1E2127), accent, lit ? 0.45 : 0.10) : hex(0x1E2127);
  setColour(cr, skirt);
  cairo_fill_preserve(cr);
  Rgb edge = look == Look::Background ? hex(0x0C0D10)
             : look == Look::Hover    ? mix(accent, hex(0xFFFFFF), 0.2)
             : lit                    ? accent
                                      : mix(accent, hex(0x0C0D10), 0.45);
  setColour(cr, edge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Top face.
  double fx = x + 3, fy = y + 2, fw = w - 6, fh = h - 10;
  roundedRect(cr, fx, fy, fw, fh, 4.5);
  switch (look) {
    case Look::Background: fillVertical(cr, fy, fy + fh, hex(0x3A3F4A), hex(0x30343D)); break;
    case Look::Hover: fillVertical(cr, fy, fy + fh, hex(0x4D5462), hex(0x414754)); break;
    case Look::Pressed:
      if (lit)
        fillVertical(cr, fy, fy + fh, mix(accent, hex(0xFFFFFF), 0.18), mix(accent, hex(0x000000), 0.08));
      else
        fillVertical(cr, fy, fy + fh, mix(hex(0x3A3F4A), accent, 0.16), mix(hex(0x30343D), accent, 0.10));
      break;
  }
  // Strokes the face outline that fillVertical kept, as a faint white rim that is strongest on a
  // lit face.
  cairo_set_source_rgba(cr, 1, 1, 1, look == Look::Background ? 0.05 : (lit ? 0.35 : 0.12));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (style.backlit && look == Look::Background) {
    cairo_move_to(cr, x + 6, y + h - 1.5);
    cairo_line_to(cr, x + w - 6, y + h - 1.5);
    setColour(cr, accent, 0.18);
    cairo_stroke(cr);
  }
  Rgb ink = lit ? hex(0x1A1208) : look == Look::Background ? hex(0xD5D9E0) : hex(0xFFFFFF);
  // On a lit face the ink is dark so that it reads against the accent fill.
  Rgb dim = lit ? hex(0x3A2A18) : look == Look::Background ? kTextDim : ink;
  if (legend.bottom.empty()) {
    text(cr, legend.top, fx, fy, fw, fh, legend.px, ink);
  } else {
    // With two lines, the shifted sign goes in the upper half, one pixel smaller and dimmer, and
    // the main sign goes in the lower half.
    text(cr, legend.top, fx, fy + 1, fw, fh / 2, legend.px - 1, dim);
    text(cr, legend.bottom, fx, fy + fh / 2 - 1, fw, fh / 2, legend.px, ink);
  }
  if (legend.bar) {
    roundedRect(cr, fx + fw / 2 - 22, fy + fh / 2 - 1.5, 44, 3, 1.5);
    setColour(cr, ink, 0.35);
    cairo_fill(cr);
  }
}

}  // namespace pavo::skin
