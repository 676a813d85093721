#include "res/backlight/backlight_pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "layout/backlight_layout.h"
#include "layout/bitmap_ids.h"
#include "res/paint/keycap.h"

namespace pavo::skin {
namespace {

using layout::Box;

const Rgb kAccent = hex(0xFF7A1A);
const Rgb kTray = hex(0x1B1E23);
const Rgb kTrayEdge = hex(0x30343D);

// The brand at the top left and a spectrum stroke under the title.
void header(cairo_t* cr) {
  text(cr, "PAVO", 24, 14, 120, 30, 24, kText, true, Align::Left, 3);
  roundedRect(cr, 118.5, 19.5, 46, 20, 10);
  setColour(cr, hex(0x15171B));
  cairo_fill_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(118, 0, 164, 0);
  for (int i = 0; i <= 6; ++i) {
    const Rgb c = hue(i / 6.0);
    cairo_pattern_add_color_stop_rgb(p, i / 6.0, c.r, c.g, c.b);
  }
  cairo_set_source(cr, p);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  text(cr, "RGB", 118, 19, 46, 20, 11, kText, true);

  const Box& t = layout::kLightTitleBox;
  p = cairo_pattern_create_linear(t.left + 20, 0, t.right - 20, 0);
  for (int i = 0; i <= 6; ++i) {
    const Rgb c = hue(i / 6.0);
    cairo_pattern_add_color_stop_rgb(p, i / 6.0, c.r, c.g, c.b);
  }
  roundedRect(cr, t.left + 20, 33, t.width() - 40, 3, 1.5);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// ---- keyboard ----

Legend legendFor(const layout::LightKey& k) {
  if (auto sign = signLegend(k.index, 11)) return *sign;
  if (auto nav = navigationLegend(k.index)) return *nav;
  switch (k.index) {
    case 27: return {"Backspace", "", 11};
    case 42: return {"Caps", "", 11};
    case 70: return {"", "", 11};
    default: break;
  }
  const std::string s = utf8(k.caption);
  return {s, "", s.size() == 1 ? 15.0 : (s.size() <= 3 ? 12.0 : 11.0)};
}

// The keyboard's case: the keys' frames lie on its plate.
void keyboardCase(cairo_t* cr) {
  const double x = 204, y = 94, w = 874, h = 314;
  roundedRect(cr, x + 0.5, y + 0.5, w, h, 14);
  fillVertical(cr, y, y + h, hex(0x121419), hex(0x0D0E12));
  setColour(cr, hex(0x343944));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  roundedRect(cr, x + 9.5, y + 7.5, w - 18, h - 13, 8);
  setColour(cr, hex(0x08090B));
  cairo_fill(cr);
}

// A key cap filling its rectangle whole. A ticked one (the panel's active
// picture) is lit with the accent and carries a check mark.
void keycap(cairo_t* cr, const layout::LightKey& k, bool ticked) {
  const Box& b = k.rect;
  const double x = b.left, y = b.top, w = b.width(), h = b.height();
  // Skirt.
  cairo_rectangle(cr, x, y, w, h);
  setColour(cr, ticked ? mix(hex(0x1E2127), kAccent, 0.35) : hex(0x1E2127));
  cairo_fill(cr);
  roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 4);
  setColour(cr, ticked ? kAccent : hex(0x2A2E36));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Top face.
  const double fx = x + 3, fy = y + 2, fw = w - 6, fh = h - 8;
  roundedRect(cr, fx, fy, fw, fh, 4);
  if (ticked)
    fillVertical(cr, fy, fy + fh, mix(hex(0x4D5462), kAccent, 0.35), mix(hex(0x414754), kAccent, 0.25));
  else
    fillVertical(cr, fy, fy + fh, hex(0x3A3F4A), hex(0x30343D));
  cairo_set_source_rgba(cr, 1, 1, 1, ticked ? 0.25 : 0.06);
  cairo_stroke(cr);

  const Legend legend = legendFor(k);
  const Rgb ink = ticked ? hex(0xFFFFFF) : hex(0xD5D9E0);
  if (legend.bottom.empty()) {
    text(cr, legend.top, fx, fy, fw, fh, legend.px, ink);
  } else {
    text(cr, legend.top, fx, fy + 1, fw, fh / 2, legend.px - 1, ticked ? ink : kTextDim);
    text(cr, legend.bottom, fx, fy + fh / 2 - 1, fw, fh / 2, legend.px, ink);
  }
  if (k.index == 70) {
    roundedRect(cr, fx + fw / 2 - 22, fy + fh / 2 - 1.5, 44, 3, 1.5);
    setColour(cr, ink, 0.35);
    cairo_fill(cr);
  }
  if (ticked) {
    // Check mark in a dot at the top right.
    const double cx = x + w - 9, cy = y + 9;
    cairo_arc(cr, cx, cy, 6, 0, 2 * M_PI);
    setColour(cr, kAccent);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 3, cy + 0.2);
    cairo_line_to(cr, cx - 0.8, cy + 2.4);
    cairo_line_to(cr, cx + 3.2, cy - 2.4);
    setColour(cr, hex(0xFFFFFF));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  }
}

void keyboard(cairo_t* cr, bool ticked) {
  keyboardCase(cr);
  for (const layout::LightKey& k : layout::kLightKeys) keycap(cr, k, ticked);
}

// A small colour ring on a button; what it lies on shows through its middle.
void colourWheel(cairo_t* cr, double cx, double cy, double r) {
  for (int i = 0; i < 24; ++i) {
    const Rgb c = hue(i / 24.0);
    const double a0 = i * 2 * M_PI / 24 - M_PI / 2, a1 = (i + 1) * 2 * M_PI / 24 - M_PI / 2 + 0.02;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_arc_negative(cr, cx, cy, r * 0.42, a1, a0);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
  }
}

// A push button whose face lies centred under its caption, which sits a
// little right of the button's box.
void captionedButton(cairo_t* cr, const Box& b, Look look) {
  button(cr, {b.left + 3, b.top, b.right, b.bottom}, look, kAccent, 8);
}

void paintSettings(cairo_t* cr, Look look) {
  windowBody(cr, layout::kLightSettingsWidth, layout::kLightSettingsHeight, 20);
  header(cr);
  keyboard(cr, false);
  // Tray of the command row.
  const Box first = layout::kLightButtons[1].rect, last = layout::kLightButtons[3].rect;
  roundedRect(cr, first.left - 9.5, first.top - 5.5, last.right - first.left + 21, first.height() + 11, 10);
  setColour(cr, kTray);
  cairo_fill_preserve(cr);
  setColour(cr, kTrayEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (const layout::LightCommand& c : layout::kLightButtons) captionedButton(cr, c.rect, look);
  glyphButton(cr, layout::kLightCloseBox, Glyph::Close, look, kAccent);
}

void paintMultiSelect(cairo_t* cr, Look look) {
  windowBody(cr, layout::kMultiSelectWidth, layout::kMultiSelectHeight, 20);
  header(cr);
  keyboard(cr, look != Look::Background);
  const Box& set = layout::kMultiSetColorBox;
  button(cr, set, look, kAccent, 8);
  // The wheel inside the button it stands for, left of the caption: a
  // wheel beside it looked pressable and did nothing.
  colourWheel(cr, set.left + 14, (set.top + set.bottom) / 2.0 + 2, 6.5);
  glyphButton(cr, layout::kMultiCloseBox, Glyph::Close, look, kAccent);
}

}  // namespace

std::vector<int> backlightPictureIds() {
  return {layout::IDB_LIGHT_SETTINGS_BACKGROUND, layout::IDB_LIGHT_SETTINGS_ACTIVE, layout::IDB_MULTI_SELECT_BACKGROUND,
          layout::IDB_MULTI_SELECT_ACTIVE};
}

Picture backlightPicture(int id) {
  // The active pictures serve for hover (and in the panel for ticked keys).
  const Look look = (id == layout::IDB_LIGHT_SETTINGS_ACTIVE || id == layout::IDB_MULTI_SELECT_ACTIVE) ? Look::Hover
                                                                                                       : Look::Background;
  if (id == layout::IDB_LIGHT_SETTINGS_BACKGROUND || id == layout::IDB_LIGHT_SETTINGS_ACTIVE)
    return paintPicture(layout::kLightSettingsWidth, layout::kLightSettingsHeight, layout::kBacklightColourKey,
                        [look](cairo_t* cr) { paintSettings(cr, look); });
  if (id == layout::IDB_MULTI_SELECT_BACKGROUND || id == layout::IDB_MULTI_SELECT_ACTIVE)
    return paintPicture(layout::kMultiSelectWidth, layout::kMultiSelectHeight, layout::kBacklightColourKey,
                        [look](cairo_t* cr) { paintMultiSelect(cr, look); });
  return {};
}

}  // namespace pavo::skin
