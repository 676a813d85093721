/*
 * Paints the key assignment dialog's pages as whole pictures with cairo, each in three looks: at
 * rest, hovered and pressed. keyMapPictureIds lists the bitmap ids. keyMapPicture maps an id back
 * through which to a page, device type and look, then paints it with paintPage. paintPage draws
 * the shared frame (window body, tabs and bottom buttons) before the page's own controls.
 * Positions come from the layout tables through cells, rectOf and labelRect, and icon tiles take
 * their glyphs from drawFunctionGlyph by each item's code. A look is applied to every control on
 * the page at once.
 */
#include "res/keymap/keymap_pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "layout/bitmap_ids.h"
#include "layout/keymap_layout.h"
#include "res/keymap/keymap_icons.h"

namespace pavo::skin {
namespace {

using layout::Box;

// kAccent marks hovered, pressed and current controls, and kRecord colours the Record buttons; the
// others are edge and group tones.
const Rgb kAccent = hex(0xFF7A1A);
const Rgb kRecord = hex(0xE5483C);
const Rgb kEdge = hex(0x30343D);
const Rgb kGroup = hex(0x191B20);
const Rgb kListEdge = hex(0x3A3F4A);

using layout::KeyMapRole;
constexpr int kWidth = layout::kKeyMapWidth;
constexpr int kHeight = layout::kKeyMapHeight;

// The active items of one device type, as the pictures need them.
struct Cell {
  int id;
  KeyMapRole role;
  Box rect;
  int code;
};

// Walks the whole item table, skipping captions and items the device type lacks. The result keeps
// the table's order and is rebuilt on every call.
std::vector<Cell> cells(int deviceType) {
  std::vector<Cell> out;
  for (const layout::KeyMapItem& k : layout::kKeyMapItems)
    if (k.role != KeyMapRole::Label && layout::deviceTypeHas(k.deviceTypes, deviceType))
      out.push_back({k.item.id, k.role, k.item.rect, k.code});
  return out;
}

// Rectangles of items every device type has.
Box rectOf(int id) {
  // The list is built once, on first use, from device type 503a, so an item that 503a lacks is
  // never found. A missing id gives a default Box.
  static const std::vector<Cell> all = cells(layout::kDeviceType503a);
  for (const Cell& c : all)
    if (c.id == id) return c.rect;
  return {};
}

// The rectangle of a caption (the first label with that id).
Box labelRect(int id) {
  // Only Label items are searched here, and cells drops exactly those.
  for (const layout::KeyMapItem& k : layout::kKeyMapItems)
    if (k.role == KeyMapRole::Label && k.item.id == id) return k.item.rect;
  return {};
}

int codeOf(int id) {
  // Takes the first item of any role with the id. The -1 returned for no match fails hasGlyph, so
  // drawFunctionGlyph then draws nothing.
  for (const layout::KeyMapItem& k : layout::kKeyMapItems)
    if (k.item.id == id) return k.code;
  return -1;
}

void strokeEdge(cairo_t* cr, Rgb colour, double width = 1) {
  setColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// ---- pieces ----

// A framed group of controls.
void group(cairo_t* cr, double left, double top, double right, double bottom) {
  // Insetting by half a unit puts a 1-wide stroke on pixel centres for whole-number bounds, and
  // shrinking by 1 keeps the stroke inside those bounds.
  roundedRect(cr, left + 0.5, top + 0.5, right - left - 1, bottom - top - 1, 8);
  setColour(cr, kGroup);
  cairo_fill_preserve(cr);
  strokeEdge(cr, hex(0x2A2E36));
}

// A sunken list box around a list's rows and its scroll bar.
void listBox(cairo_t* cr, const Box& rows, const Box& scrollBar) {
  // The frame lies one unit outside the union of the rows and the scroll bar. For example, rows
  // ending at 300 and a bar ending at 316 give a right edge of 317.
  const double left = rows.left - 1, top = rows.top - 1;
  const double right = std::max(rows.right, scrollBar.right) + 1, bottom = std::max(rows.bottom, scrollBar.bottom) + 1;
  const double scrollLeft = scrollBar.left;
  roundedRect(cr, left + 0.5, top + 0.5, right - left - 1, bottom - top - 1, 4);
  setColour(cr, kPanel);
  cairo_fill_preserve(cr);
  strokeEdge(cr, kListEdge);
  cairo_move_to(cr, left + 2, top + 1.5);
  cairo_line_to(cr, right - 2, top + 1.5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_stroke(cr);
  // The scroll bar's track, which the bar's own window covers.
  cairo_rectangle(cr, scrollLeft, top + 2, right - 2 - scrollLeft, bottom - top - 4);
  setColour(cr, hex(0x1A1C20));
  cairo_fill(cr);
}

// A list row: faint stripes at rest, a lit band under the cursor row.
void listRow(cairo_t* cr, const Box& r, int index, Look look) {
  // Row parity matters only at rest; hovered and pressed rows all look the same.
  const double x = r.left, y = r.top, w = r.width(), h = r.height();
  switch (look) {
    case Look::Background:
      if (index % 2 == 1) {
        cairo_rectangle(cr, x, y, w, h);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.025);
        cairo_fill(cr);
      }
      break;
    case Look::Hover:
      roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 2);
      setColour(cr, hex(0x2A2E36));
      cairo_fill_preserve(cr);
      strokeEdge(cr, mix(hex(0x2A2E36), kAccent, 0.45));
      break;
    case Look::Pressed:
      roundedRect(cr, x, y, w, h, 2);
      fillVertical(cr, y, y + h, mix(kPanel, kAccent, 0.42), mix(kPanel, kAccent, 0.32));
      // fillVertical leaves its path in place (iconTile strokes that path right after filling), so
      // it is cleared here, or the accent bar's fill would cover the whole row again.
      cairo_new_path(cr);
      // The accent bar is 2 wide at the row's left edge and stops 1 unit short of the row's top
      // and bottom.
      cairo_rectangle(cr, x, y + 1, 2, h - 2);
      setColour(cr, kAccent);
      cairo_fill(cr);
      break;
  }
}

// The box a caption lies in. A click on it does nothing, so it is a flat
// plate with no edge, the same hovered: nothing like a button.
void area(cairo_t* cr, const Box& b) {
  roundedRect(cr, b.left, b.top, b.width(), b.height(), 4);
  setColour(cr, hex(0x202328));
  cairo_fill(cr);
}

// A radio's circle, centred on (cx, cy).
void radio(cairo_t* cr, double cx, double cy, double r, Look look) {
  // The fill lightens only on hover and the edge takes the accent on hover and pressed. Only
  // pressed adds the inner dot, half the radius.
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  setColour(cr, look == Look::Hover ? hex(0x2C3038) : kPanel);
  cairo_fill_preserve(cr);
  strokeEdge(cr, look == Look::Background ? hex(0x5A616E) : kAccent, 1.5);
  if (look == Look::Pressed) {
    cairo_arc(cr, cx, cy, r * 0.5, 0, 2 * M_PI);
    setColour(cr, kAccent);
    cairo_fill(cr);
  }
}

void checkBox(cairo_t* cr, const Box& b, Look look) {
  // The square has side min(w, h) - 3 and is centred in the box. A 20 by 16 box gives a 13-unit
  // square at x + 3.5, y + 1.5.
  const double side = std::min(b.width(), b.height()) - 3;
  const double x = b.left + (b.width() - side) / 2, y = b.top + (b.height() - side) / 2;
  roundedRect(cr, x, y, side, side, 2.5);
  setColour(cr, look == Look::Pressed ? kAccent : (look == Look::Hover ? hex(0x2C3038) : kPanel));
  cairo_fill_preserve(cr);
  strokeEdge(cr, look == Look::Background ? hex(0x5A616E) : kAccent, 1.5);
  if (look == Look::Pressed) {
    cairo_move_to(cr, x + side * 0.22, y + side * 0.52);
    cairo_line_to(cr, x + side * 0.42, y + side * 0.72);
    cairo_line_to(cr, x + side * 0.78, y + side * 0.3);
    setColour(cr, hex(0xFFFFFF));
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Cap and join go back to cairo's defaults, butt and miter, so later strokes on the page keep
    // square ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  }
}

// A Record button: a red dot at its left; pressed, it glows (recording).
void recordButton(cairo_t* cr, const Box& b, Look look) {
  // The dot is centred 13 units from the left and one below the middle. Pressed adds a glow under
  // it, a radial gradient out to radius 9 fading from 0.7 alpha to 0.
  button(cr, b, look, look == Look::Pressed ? kRecord : kAccent);
  const double cx = b.left + 13, cy = (b.top + b.bottom) / 2.0 + 1;
  if (look == Look::Pressed) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 1, cx, cy, 9);
    cairo_pattern_add_color_stop_rgba(g, 0, kRecord.r, kRecord.g, kRecord.b, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, kRecord.r, kRecord.g, kRecord.b, 0);
    cairo_arc(cr, cx, cy, 9, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_arc(cr, cx, cy, 4, 0, 2 * M_PI);
  // Hover passes 0 to mix and rest passes 0.25; pressed uses a fixed lighter red instead.
  setColour(cr, look == Look::Pressed ? hex(0xFF6B5E) : mix(kRecord, hex(0x2A2E36), look == Look::Hover ? 0 : 0.25));
  cairo_fill(cr);
}

// A function icon: a tile with the glyph of its code.
void iconTile(cairo_t* cr, const Box& b, int code, Look look) {
  // The tile is inset 1 inside its box. ink.ground follows each look's fill so glyph badges are
  // cut out in a tone close to the tile. The glyph takes 74% of the smaller side: a 50 by 50 box
  // gives w = 48 and a 35.5-unit glyph.
  const double x = b.left + 1, y = b.top + 1, w = b.width() - 2, h = b.height() - 2;
  roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 7);
  GlyphInk ink{hex(0xC9CDD4), hex(0x2A2E36), kAccent};
  switch (look) {
    case Look::Background:
      fillVertical(cr, y, y + h, hex(0x30343D), hex(0x262A31));
      strokeEdge(cr, hex(0x3D434F));
      // At rest only the ground changes from the ink set above.
      ink.ground = hex(0x2B2F37);
      break;
    case Look::Hover:
      fillVertical(cr, y, y + h, mix(hex(0x3E4450), kAccent, 0.22), mix(hex(0x323741), kAccent, 0.14));
      strokeEdge(cr, kAccent);
      ink = {hex(0xFFFFFF), mix(hex(0x383D48), kAccent, 0.18), kAccent};
      break;
    case Look::Pressed:
      fillVertical(cr, y, y + h, mix(kAccent, hex(0xFFFFFF), 0.08), mix(kAccent, hex(0x000000), 0.25));
      strokeEdge(cr, mix(kAccent, hex(0xFFFFFF), 0.45));
      ink = {hex(0xFFFFFF), mix(kAccent, hex(0x000000), 0.12), hex(0x3A1A05)};
      break;
  }
  const double side = std::min(w, h);
  drawFunctionGlyph(cr, code, x + w / 2, y + h / 2, side * 0.74, ink);
}

// A mouse function: a pill the caption lies on.
void pill(cairo_t* cr, const Box& b, Look look) {
  const double x = b.left + 0.5, y = b.top + 0.5, w = b.width() - 1, h = b.height() - 1;
  // A radius of half the height turns the pill's ends into semicircles.
  roundedRect(cr, x, y, w, h, h / 2);
  switch (look) {
    case Look::Background:
      fillVertical(cr, y, y + h, hex(0x2C3038), hex(0x24272E));
      strokeEdge(cr, hex(0x393E49));
      break;
    case Look::Hover:
      fillVertical(cr, y, y + h, mix(hex(0x3A3F4A), kAccent, 0.2), mix(hex(0x30343D), kAccent, 0.14));
      strokeEdge(cr, kAccent);
      break;
    case Look::Pressed:
      fillVertical(cr, y, y + h, mix(kAccent, hex(0x000000), 0.12), mix(kAccent, hex(0x000000), 0.38));
      strokeEdge(cr, mix(kAccent, hex(0xFFFFFF), 0.4));
      break;
  }
}

// A mouse function's glyph beside its pill: bare on the page, so that only
// the pill looks pressable.
void sideGlyph(cairo_t* cr, double x, double y, double side, int code) {
  const Rgb ground = hex(0x1D2025);
  // The glyph takes 78% of the square. Ink and accent are the same grey, so the mouse glyphs show
  // no coloured button.
  drawFunctionGlyph(cr, code, x + side / 2, y + side / 2, side * 0.78, GlyphInk{hex(0x9AA1AC), ground, hex(0x9AA1AC)});
}

// A hair line under a section's caption.
void sectionRule(cairo_t* cr, double left, double right, double y) {
  // The rule is a 1-unit-tall gradient: the accent at 55% alpha at the left, grey by a quarter of
  // the way, and transparent at the right end.
  cairo_pattern_t* p = cairo_pattern_create_linear(left, 0, right, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, kAccent.r, kAccent.g, kAccent.b, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 0.25, 0.35, 0.37, 0.42, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0.37, 0.42, 0.0);
  cairo_rectangle(cr, left, y, right - left, 1);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// What a picture that only explains lies on: a sunken band with no light
// on its edge, nothing like the raised tiles and buttons that answer a click.
const Rgb kPictureBand = hex(0x17191D);

void pictureBand(cairo_t* cr, const Box& b) {
  // The band is a flat fill with a dark edge, with no gradient, unlike the tiles and pills.
  roundedRect(cr, b.left + 0.5, b.top + 0.5, b.width() - 1, b.height() - 1, 8);
  setColour(cr, kPictureBand);
  cairo_fill_preserve(cr);
  strokeEdge(cr, hex(0x23262C));
}

// A muted tone of a colour on the picture band.
Rgb muted(Rgb colour, double amount) { return mix(colour, kPictureBand, amount); }

// ---- frame of every page ----

void tab(cairo_t* cr, const Box& b, bool current, Look look) {
  // The current tab is one unit taller, so it reaches over the panel's top edge. The path starts
  // at the bottom left, climbs, arcs round the two top corners with radius 7 and comes down on the
  // right without closing. The fill closes it, but the stroke leaves the bottom open.
  const double x = b.left + 1, y = b.top + 2, w = b.width() - 2, h = b.height() - 2 + (current ? 1 : 0);
  const double r = 7;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, y + h);
  cairo_line_to(cr, x, y + r);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_arc(cr, x + w - r, y + r, r, 1.5 * M_PI, 2 * M_PI);
  cairo_line_to(cr, x + w, y + h);
  if (current) {
    // The current tab ignores pressed; only hover lightens its top.
    fillVertical(cr, y, y + h, look == Look::Hover ? hex(0x2C3039) : hex(0x272A31), hex(0x1F2228));
    strokeEdge(cr, kEdge);
    // The accent along the top of the page shown.
    roundedRect(cr, x + 6, y + 0.5, w - 12, 2.5, 1.25);
    setColour(cr, kAccent);
    cairo_fill(cr);
    return;
  }
  switch (look) {
    case Look::Background: fillVertical(cr, y, y + h, hex(0x23262C), hex(0x1C1E23)); break;
    case Look::Hover: fillVertical(cr, y, y + h, mix(hex(0x2E323A), kAccent, 0.16), mix(hex(0x23262C), kAccent, 0.08)); break;
    case Look::Pressed: fillVertical(cr, y, y + h, hex(0x17191D), mix(hex(0x1F2228), kAccent, 0.2)); break;
  }
  strokeEdge(cr, look == Look::Hover ? mix(kEdge, kAccent, 0.6) : kEdge);
}

void pageFrame(cairo_t* cr, int page, Look look) {
  // The order matters: the panel first, then the other tabs, then the current tab, then a strip
  // over the panel's edge. The current tab must be drawn last among the tabs so that neighbours
  // never overlap it.
  windowBody(cr, kWidth, kHeight, 16);
  text(cr, "PAVO", 22, 12, 80, 20, 13, kTextDim, true, Align::Left, 2.5);
  roundedRect(cr, kWidth / 2.0 - 18, 36, 36, 2.5, 1.25);
  setColour(cr, kAccent);
  cairo_fill(cr);
  glyphButton(cr, rectOf(layout::ID_KM_CLOSE), Glyph::Close, look, kAccent);

  // The page's panel; the tab of the page shown opens into it.
  const Box& panel = layout::kKeyMapPageFrame;
  const double top = panel.top, bottom = panel.bottom;
  roundedRect(cr, panel.left + 0.5, top + 0.5, panel.width() - 1, bottom - top, 10);
  fillVertical(cr, top, bottom, hex(0x1F2228), hex(0x1B1D22));
  strokeEdge(cr, kEdge);
  // Tab ids are consecutive from ID_KM_FIRST_TAB, with tab t + 1 showing page t + 1. page must be
  // 1 to 7 for the current tab's id to fall among them.
  for (int t = 0; t < 7; ++t)
    if (t + 1 != page) tab(cr, rectOf(layout::ID_KM_FIRST_TAB + t), false, look);
  const Box current = rectOf(layout::ID_KM_FIRST_TAB + page - 1);
  tab(cr, current, true, look);
  // Open the panel's edge under the current tab.
  cairo_rectangle(cr, current.left + 1.5, top, current.width() - 3, 1.5);
  setColour(cr, hex(0x1F2228));
  cairo_fill(cr);

  for (int id : {layout::ID_KM_DEFAULT, layout::ID_KM_CLEAR, layout::ID_KM_CANCEL}) button(cr, rectOf(id), look, kAccent);
  // OK is the one that stores: it carries the accent at rest.
  const Box ok = rectOf(layout::ID_KM_OK);
  button(cr, ok, look, kAccent);
  // At rest only OK gets a 16% accent tint inside its outline; hovered and pressed looks leave
  // every button alike.
  if (look == Look::Background) {
    roundedRect(cr, ok.left + 1.5, ok.top + 1.5, ok.width() - 3, ok.height() - 3, 7);
    setColour(cr, kAccent, 0.16);
    cairo_fill_preserve(cr);
    strokeEdge(cr, mix(kAccent, hex(0x4A505C), 0.4));
  }
}

// ---- pages ----

void pageSingle(cairo_t* cr, Look look) {
  // The two groups use fixed coordinates rather than layout rectangles.
  group(cr, 31, 92, 177, 290);
  group(cr, 203, 92, 536, 290);
  const Box single = rectOf(layout::ID_KM_SINGLE), combo = rectOf(layout::ID_KM_COMBO);
  // The radio circles are centred 14 units in from the left of the single box and 9 from the left
  // of the combo box.
  radio(cr, single.left + 14, (single.top + single.bottom) / 2.0, 6.5, look);
  radio(cr, combo.left + 9, (combo.top + combo.bottom) / 2.0, 6.5, look);

  // The key to be pressed, and the field that names it.
  area(cr, rectOf(layout::ID_KM_SINGLE_BOX));
  // The field that names the single key, around its caption.
  const Box name = labelRect(layout::ID_KM_LABEL_SINGLE_KEY);
  // The name field is 2.5 left of its caption and 3.5 above it, and 5 wider and taller.
  roundedRect(cr, name.left - 2.5, name.top - 3.5, name.width() + 5, name.height() + 5, 5);
  setColour(cr, kPanel);
  cairo_fill_preserve(cr);
  strokeEdge(cr, kListEdge);

  recordButton(cr, rectOf(layout::ID_KM_SINGLE_RECORD), look);
  button(cr, rectOf(layout::ID_KM_SINGLE_VIRTUAL), look, kAccent);

  listBox(cr, layout::kComboNameListArea, layout::pageScrollBars(1).names);
  // Indexes start at 0, so the faint stripe starts on the second row.
  for (int i = 0; i < layout::kComboRows; ++i) listRow(cr, rectOf(layout::ID_KM_COMBO_ROW_FIRST + i), i, look);
  button(cr, rectOf(layout::ID_KM_COMBO_NEW), look, kAccent);
  button(cr, rectOf(layout::ID_KM_COMBO_DELETE), look, kAccent);

  // The combination's keys show in an edit over this box.
  editField(cr, layout::kComboTextBox);
  recordButton(cr, rectOf(layout::ID_KM_COMBO_RECORD), look);
  button(cr, rectOf(layout::ID_KM_COMBO_VIRTUAL), look, kAccent);
}

// The two lists of pages 2 and 3 with their New and Remove buttons.
void namesAndKeys(cairo_t* cr, int page, int firstName, int firstKey, int newId, int removeId, Look look) {
  const layout::PageScrollBars bars = layout::pageScrollBars(page);
  // Page 2 picks the macro lists and any other page the emulation lists. Both columns draw
  // kMacroRows rows.
  listBox(cr, page == 2 ? layout::kMacroNameListArea : layout::kEmuNameListArea, bars.names);
  listBox(cr, page == 2 ? layout::kMacroEventListArea : layout::kEmuKeyListArea, bars.sequence);
  for (int i = 0; i < layout::kMacroRows; ++i) {
    listRow(cr, rectOf(firstName + i), i, look);
    listRow(cr, rectOf(firstKey + i), i, look);
  }
  button(cr, rectOf(newId), look, kAccent);
  button(cr, rectOf(removeId), look, kAccent);
}

void pageMacro(cairo_t* cr, Look look) {
  namesAndKeys(cr, 2, layout::ID_KM_MACRO_ROW_FIRST, layout::ID_KM_EVENT_ROW_FIRST, layout::ID_KM_MACRO_NEW,
               layout::ID_KM_MACRO_DELETE, look);
  // Each play mode's radio is centred in its box with radius 6.
  group(cr, 380, 104, 559, 252);
  for (int id : {layout::ID_KM_PLAY_TIMES, layout::ID_KM_PLAY_WHILE_HELD, layout::ID_KM_PLAY_TOGGLE}) {
    const Box b = rectOf(id);
    radio(cr, (b.left + b.right) / 2.0, (b.top + b.bottom) / 2.0, 6, look);
  }
  checkBox(cr, rectOf(layout::ID_KM_AUTO_DELAY), look);
  checkBox(cr, rectOf(layout::ID_KM_RECORD_DELAY), look);
  recordButton(cr, rectOf(layout::ID_KM_MACRO_RECORD), look);
  // The hint under the record list.
  const Box tip = labelRect(layout::ID_KM_LABEL_MACRO_TIP);
  // The hint box runs from 4.5 left of the caption to 4 short of the page frame's right edge. The
  // accent bar inside it is 2.5 wide, 5 below the caption's top and 7 above its bottom.
  roundedRect(cr, tip.left - 4.5, tip.top + 0.5, layout::kKeyMapPageFrame.right - 4 - (tip.left - 4.5), tip.height() - 2, 6);
  setColour(cr, hex(0x17191D));
  cairo_fill_preserve(cr);
  strokeEdge(cr, hex(0x262A31));
  roundedRect(cr, tip.left - 4, tip.top + 5, 2.5, tip.height() - 12, 1.25);
  setColour(cr, kAccent, 0.8);
  cairo_fill(cr);
}

// What an emulation is: keys one after another, a fixed time apart; line
// art on a picture band, so that its keys do not look pressable.
void emulationSketch(cairo_t* cr, const Box& area) {
  pictureBand(cr, area);
  const char* keys[] = {"A", "B", "C"};
  const double side = 26, gap = 40;
  // Three 26-unit keys with 40-unit gaps make a 158-unit row centred in the area. The loop breaks
  // after the third key, so only two intervals are drawn.
  const double x0 = (area.left + area.right) / 2.0 - (3 * side + 2 * gap) / 2, y = (area.top + area.bottom) / 2.0 - side / 2;
  const Rgb line = hex(0x3E434E), mark = hex(0x6B7280);
  for (int i = 0; i < 3; ++i) {
    const double x = x0 + i * (side + gap);
    roundedRect(cr, x + 0.5, y + 0.5, side, side, 5);
    strokeEdge(cr, line, 1.5);
    text(cr, keys[i], x + 0.5, y + 0.5, side, side, 11, mark, true);
    if (i == 2) break;
    // The interval between two keys.
    const double ax = x + side + 4, bx = x + side + gap - 3, my = y + side / 2;
    cairo_move_to(cr, ax, my);
    cairo_line_to(cr, bx, my);
    const double dash[] = {2, 2};
    // The dash is cleared before the arrowhead so the head is solid.
    cairo_set_dash(cr, dash, 2, 0);
    strokeEdge(cr, line, 1.5);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_move_to(cr, bx - 3.5, my - 3.5);
    cairo_line_to(cr, bx, my);
    cairo_line_to(cr, bx - 3.5, my + 3.5);
    strokeEdge(cr, line, 1.5);
    const double cx = (ax + bx) / 2 - 1;
    // A disc of the band's colour, radius 8, covers the dashes where the clock glyph sits.
    cairo_arc(cr, cx, my, 8, 0, 2 * M_PI);
    setColour(cr, kPictureBand);
    cairo_fill(cr);
    drawFunctionGlyph(cr, 158, cx, my, 14, GlyphInk{mark, kPictureBand, mark});
  }
}

void pageEmulate(cairo_t* cr, Look look) {
  namesAndKeys(cr, 3, layout::ID_KM_EMU_ROW_FIRST, layout::ID_KM_EMU_KEY_ROW_FIRST, layout::ID_KM_EMU_NEW,
               layout::ID_KM_EMU_DELETE, look);
  group(cr, 378, 104, 559, 186);
  const Box delay = rectOf(layout::ID_KM_EMU_DELAY_BOX);
  area(cr, delay);
  // The clock glyph is 12 units across, centred 9 units in from the delay box's left edge.
  drawFunctionGlyph(cr, 158, delay.left + 9, (delay.top + delay.bottom) / 2.0, 12,
                    GlyphInk{kTextDim, hex(0x202328), kAccent});
  recordButton(cr, rectOf(layout::ID_KM_EMU_RECORD), look);
  // The sketch's area is fixed rather than taken from the layout.
  emulationSketch(cr, {380, 194, 559, 306});
}

void iconPage(cairo_t* cr, int page, int deviceType, Look look) {
  // A tile is drawn for each icon of the device type on the given page, in table order.
  for (const Cell& c : cells(deviceType))
    if (c.role == KeyMapRole::Icon && layout::keyMapItemPage(c.id) == page) iconTile(cr, c.rect, c.code, look);
}

void pageMultimedia(cairo_t* cr, Look look) {
  // The two groups and their rules sit at fixed coordinates, and the icons always come from device
  // type 503a.
  group(cr, 36, 120, 546, 199);
  group(cr, 36, 202, 546, 283);
  sectionRule(cr, 46, 536, 146.5);
  sectionRule(cr, 46, 536, 229.5);
  iconPage(cr, 4, layout::kDeviceType503a, look);
}

// A mouse and the ways its pointer moves, drawn as line art on a picture
// band beside the list of its functions: no button lit, nothing that looks
// pressable, since only the list's pills choose.
const Box kMouseBand{292, 108, 548, 284};

void mouseSketch(cairo_t* cr) {
  pictureBand(cr, kMouseBand);
  const Rgb line = hex(0x3E434E), fill = hex(0x1D2025);
  // The body is 84 wide and 136 tall with its centre at x = 470, so its left edge is at 428. Its
  // top and bottom corners curve over 40 units, and the buttons are split 54 below the top.
  const double cx = 470, top = 128, w = 84, h = 136;
  const double x = cx - w / 2;
  // Body.
  cairo_move_to(cr, x, top + 40);
  cairo_curve_to(cr, x, top + 8, x + 11, top, cx, top);
  cairo_curve_to(cr, x + w - 11, top, x + w, top + 8, x + w, top + 40);
  cairo_line_to(cr, x + w, top + h - 40);
  cairo_curve_to(cr, x + w, top + h, x + w - 20, top + h, cx, top + h);
  cairo_curve_to(cr, x + 20, top + h, x, top + h, x, top + h - 40);
  cairo_close_path(cr);
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  strokeEdge(cr, line, 1.5);
  // Buttons.
  cairo_move_to(cr, x, top + 54);
  cairo_line_to(cr, x + w, top + 54);
  cairo_move_to(cr, cx, top);
  cairo_line_to(cr, cx, top + 54);
  strokeEdge(cr, line, 1.5);
  // Wheel.
  roundedRect(cr, cx - 6, top + 15, 12, 26, 6);
  setColour(cr, kPictureBand);
  cairo_fill_preserve(cr);
  strokeEdge(cr, line, 1.5);
  // Three ridges 6 apart mark the wheel.
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, cx - 3, top + 22 + i * 6);
    cairo_line_to(cr, cx + 3, top + 22 + i * 6);
  }
  strokeEdge(cr, line, 1);
  // The four ways the pointer moves, around a pointer.
  const double px = 360, py = top + h / 2;
  const GlyphInk ink{hex(0x4A505C), kPictureBand, hex(0x4A505C)};
  drawFunctionGlyph(cr, 126, px - 24, py, 16, ink);
  drawFunctionGlyph(cr, 127, px + 24, py, 16, ink);
  drawFunctionGlyph(cr, 128, px, py - 24, 16, ink);
  drawFunctionGlyph(cr, 129, px, py + 24, 16, ink);
  cairo_move_to(cr, px - 4, py - 7);
  cairo_line_to(cr, px - 4, py + 7);
  cairo_line_to(cr, px - 0.5, py + 3.5);
  cairo_line_to(cr, px + 2.5, py + 9);
  cairo_line_to(cr, px + 4.5, py + 8);
  cairo_line_to(cr, px + 1.8, py + 2.6);
  cairo_line_to(cr, px + 6.5, py + 2.6);
  cairo_close_path(cr);
  setColour(cr, hex(0x5A616E));
  cairo_fill_preserve(cr);
  strokeEdge(cr, kPictureBand);
}

void pageMouse(cairo_t* cr, Look look) {
  for (const Cell& c : cells(layout::kDeviceType503a)) {
    if (c.role != KeyMapRole::Icon || layout::keyMapItemPage(c.id) != 5) continue;
    pill(cr, c.rect, look);
    // Glyphs sit outside the pills, where the caption cannot run over them.
    const double side = c.rect.height();
    // The glyph square's side is the pill's height. Pills whose left edge is under 150 get the
    // glyph 2 units to their left; all others get it 3 units to their right.
    const double x = c.rect.left < 150 ? c.rect.left - side - 2 : c.rect.right + 3;
    sideGlyph(cr, x, c.rect.top, side, c.code);
  }
  mouseSketch(cr);
}

void pageFunction(cairo_t* cr, int deviceType, Look look) {
  // Only device types 503a and 533a get the backlight group and its rule. Each rule lies on its
  // group's top edge and starts at x = 36.
  const bool backlight = deviceType == layout::kDeviceType503a || deviceType == layout::kDeviceType533a;
  const Box& keys = layout::kKeyFunctionGroup;
  group(cr, keys.left, keys.top, keys.right, keys.bottom);
  sectionRule(cr, 36, keys.right - 8, keys.top);
  if (backlight) {
    const Box& light = layout::kBacklightFunctionGroup;
    group(cr, light.left, light.top, light.right, light.bottom);
    sectionRule(cr, 36, light.right - 8, light.top);
  }
  iconPage(cr, 6, deviceType, look);
}

// The three power functions drawn above their buttons, muted on one picture
// band: the buttons under them, which carry the names, are what chooses.
void pagePower(cairo_t* cr, Look look) {
  // The group spans from 22 left of the wake button to 22 right of the power button. The band runs
  // from y = 102 to 152, and its middle, 127, is where each 32-unit glyph is centred.
  const Box first = rectOf(layout::ID_KM_WAKE), last = rectOf(layout::ID_KM_POWER);
  group(cr, first.left - 22, 92, last.right + 22, first.bottom + 16);
  pictureBand(cr, {first.left - 10, 102, last.right + 10, 152});
  struct Face {
    int id;
    Rgb tint;
  };
  for (Face f : {Face{layout::ID_KM_WAKE, hex(0xF2B84B)}, Face{layout::ID_KM_SLEEP, hex(0x8C9BFF)}, Face{layout::ID_KM_POWER, hex(0xE5483C)}}) {
    const Box b = rectOf(f.id);
    const double cx = (b.left + b.right) / 2.0;
    // Each glyph tint is mixed with the band's colour by 0.55. When pressed, a button takes its
    // own tint for the edge and a 35% tint overlay.
    const Rgb tone = muted(f.tint, 0.55);
    drawFunctionGlyph(cr, codeOf(f.id), cx, 127, 32, GlyphInk{tone, kPictureBand, tone});
    button(cr, b, look, look == Look::Pressed ? f.tint : kAccent);
    if (look == Look::Pressed) {
      roundedRect(cr, b.left + 1.5, b.top + 1.5, b.width() - 3, b.height() - 3, 7);
      setColour(cr, f.tint, 0.35);
      cairo_fill(cr);
    }
  }
}

void paintPage(cairo_t* cr, int page, int deviceType, Look look) {
  // The frame is always drawn; a page number outside 1 to 7 gets the frame alone.
  pageFrame(cr, page, look);
  switch (page) {
    case 1: pageSingle(cr, look); break;
    case 2: pageMacro(cr, look); break;
    case 3: pageEmulate(cr, look); break;
    case 4: pageMultimedia(cr, look); break;
    case 5: pageMouse(cr, look); break;
    case 6: pageFunction(cr, deviceType, look); break;
    case 7: pagePower(cr, look); break;
    default: break;
  }
}

struct Which {
  int page = 0;
  int deviceType = 0;
  Look look = Look::Background;
};

// Backgrounds keep the device type they were listed under, while hover and pressed ids always
// paint 503a. An unknown id returns page 0, which keyMapPicture treats as having no picture.
Which which(int id) {
  // Page 6's hover and selected looks hold every device type's icons.
  for (int type : {layout::kDeviceType503a, layout::kDeviceType513a, layout::kDeviceType523a,
                   layout::kDeviceType533a}) {
    for (int page = 1; page <= 7; ++page) {
      const layout::BitmapIds ids = layout::keyMapPageBitmapIds(page, type);
      if (id == ids.background) return {page, type, Look::Background};
      if (id == ids.hover) return {page, layout::kDeviceType503a, Look::Hover};
      if (id == ids.pressed) return {page, layout::kDeviceType503a, Look::Pressed};
    }
  }
  return {};
}

}  // namespace

void paintKeyMapPage(cairo_t* cr, int page, int deviceType, Look look) { paintPage(cr, page, deviceType, look); }

// Seven pages in three looks for 503a give 21 ids. One page-6 background is then added for each of
// the other three types, 24 ids in all.
std::vector<int> keyMapPictureIds() {
  std::vector<int> v;
  for (int page = 1; page <= 7; ++page) {
    const layout::BitmapIds ids = layout::keyMapPageBitmapIds(page, layout::kDeviceType503a);
    v.insert(v.end(), {ids.background, ids.hover, ids.pressed});
  }
  for (int type : {layout::kDeviceType513a, layout::kDeviceType523a, layout::kDeviceType533a})
    v.push_back(layout::keyMapPageBitmapIds(6, type).background);
  return v;
}

Picture keyMapPicture(int id) {
  const Which w = which(id);
  // An id that which does not know gives an empty Picture.
  if (w.page == 0) return {};
  // Every picture is kWidth by kHeight; the lambda paints the chosen page on the context that
  // paintPicture supplies.
  return paintPicture(kWidth, kHeight, layout::kKeyMapColourKey,
                      [&](cairo_t* cr) { paintPage(cr, w.page, w.deviceType, w.look); });
}

}  // namespace pavo::skin
