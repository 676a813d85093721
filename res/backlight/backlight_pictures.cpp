#include "res/backlight/backlight_pictures.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "layout/backlight_layout.h"
#include "platform/text/codepage.h"

namespace pavo::skin::backlight {
namespace {

using layout::Box;

enum class Look { Background, Active };

struct Rgb {
  double r, g, b;
};

constexpr Rgb hex(std::uint32_t v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
void setColour(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The main window's palette, so the editor looks part of the program.
const Rgb kBodyTop = hex(0x262A32);
const Rgb kBodyBottom = hex(0x17191E);
const Rgb kBodyEdge = hex(0x3D434F);
const Rgb kText = hex(0xE6E8EC);
const Rgb kTextDim = hex(0x8C93A0);
const Rgb kAccent = hex(0xFF7A1A);
const Rgb kTray = hex(0x1B1E23);
const Rgb kTrayEdge = hex(0x30343D);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double top, double bottom, Rgb a, Rgb b) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

// Hue 0..1 at full saturation.
Rgb hue(double h) {
  h = (h - std::floor(h)) * 6;
  const double x = 1 - std::fabs(std::fmod(h, 2) - 1);
  switch (static_cast<int>(h)) {
    case 0: return {1, x, 0};
    case 1: return {x, 1, 0};
    case 2: return {0, 1, x};
    case 3: return {0, x, 1};
    case 4: return {x, 0, 1};
    default: return {1, 0, x};
  }
}

// One line of text with its ink centred in the box given.
void text(cairo_t* cr, const std::string& s, double x, double y, double w, double h, double px, Rgb colour,
          bool bold = false, bool left = false, double letterSpacing = 0) {
  PangoLayout* lay = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans, WenQuanYi Micro Hei");
  pango_font_description_set_absolute_size(font, px * PANGO_SCALE);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(lay, font);
  if (letterSpacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(lay, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(lay, s.c_str(), -1);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(lay, &ink, &logical);
  const double tx = left ? x : x + (w - logical.width) / 2.0;
  const double ty = y + (h - ink.height) / 2.0 - ink.y;
  setColour(cr, colour);
  cairo_move_to(cr, std::round(tx), std::round(ty));
  pango_cairo_show_layout(cr, lay);
  pango_font_description_free(font);
  g_object_unref(lay);
}

void windowBody(cairo_t* cr, int w, int h) {
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 20);
  fillVertical(cr, 0, h, kBodyTop, kBodyBottom);
  setColour(cr, kBodyEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 19);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 40);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.10);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
  cairo_set_source(cr, p);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
}

// The brand at the top left and a spectrum stroke under the title.
void header(cairo_t* cr) {
  text(cr, "PAVO", 24, 14, 120, 30, 24, kText, true, true, 3);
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

void closeButton(cairo_t* cr, const Box& b, Look look) {
  const double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
  const double side = std::min(b.width(), b.height()) - 2;
  const Rgb hot = hex(0xD9453A);
  Rgb fill = hex(0x2C3038), edge = hex(0x444A56), ink = hex(0xC9CDD4);
  if (look == Look::Active) {
    fill = mix(fill, hot, 0.55);
    edge = hot;
    ink = hex(0xFFFFFF);
  }
  roundedRect(cr, cx - side / 2, cy - side / 2, side, side, std::min(6.0, side / 3));
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  setColour(cr, edge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  const double a = side * 0.22;
  cairo_move_to(cr, cx - a, cy - a);
  cairo_line_to(cr, cx + a, cy + a);
  cairo_move_to(cr, cx + a, cy - a);
  cairo_line_to(cr, cx - a, cy + a);
  setColour(cr, ink);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// A push button without caption (the dialog draws it). Its face is centred
// under the caption, which lies a little right of the button's box.
void button(cairo_t* cr, const Box& b, Look look, double captionShift) {
  const double x = b.left + 1.5 + captionShift, y = b.top + 1.5, w = b.width() - 3 - captionShift, h = b.height() - 3;
  const double radius = 8;
  roundedRect(cr, x, y, w, h, radius);
  if (look == Look::Background) {
    fillVertical(cr, y, y + h, hex(0x353A44), hex(0x2A2E36));
    setColour(cr, hex(0x4A505C));
  } else {
    fillVertical(cr, y, y + h, mix(hex(0x3E4450), kAccent, 0.22), mix(hex(0x323741), kAccent, 0.14));
    setColour(cr, kAccent);
  }
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_move_to(cr, x + radius, y + 1);
  cairo_line_to(cr, x + w - radius, y + 1);
  cairo_set_source_rgba(cr, 1, 1, 1, look == Look::Active ? 0.18 : 0.08);
  cairo_stroke(cr);
}

// ---- keyboard ----

struct Legend {
  std::string top;
  std::string bottom;  // empty: one line
  double px;
};

Legend legendFor(const layout::LightKey& k) {
  switch (k.index) {
    case 14: return {"~", "`", 11};
    case 25: return {"_", "-", 11};
    case 26: return {"+", "=", 11};
    case 39: return {"{", "[", 11};
    case 40: return {"}", "]", 11};
    case 41: return {"|", "\\", 11};
    case 52: return {":", ";", 11};
    case 53: return {"\"", "'", 11};
    case 63: return {"<", ",", 11};
    case 64: return {">", ".", 11};
    case 65: return {"?", "/", 11};
    case 27: return {"Backspace", "", 11};
    case 42: return {"Caps", "", 11};
    case 70: return {"", "", 11};
    case 73: return {"Menu", "", 10};
    case 75: return {"PrtSc", "", 10};
    case 76: return {"ScrLk", "", 10};
    case 77: return {"Pause", "", 10};
    case 78: return {"Ins", "", 11};
    case 79: return {"Home", "", 10};
    case 80: return {"PgUp", "", 10};
    case 81: return {"Del", "", 11};
    case 82: return {"End", "", 11};
    case 83: return {"PgDn", "", 10};
    case 84: return {"\u2191", "", 15};
    case 85: return {"\u2190", "", 15};
    case 86: return {"\u2193", "", 15};
    case 87: return {"\u2192", "", 15};
    default: break;
  }
  if (k.index >= 15 && k.index <= 24) {
    static const char* shifted[] = {"!", "@", "#", "$", "%", "^", "&", "*", "(", ")"};
    return {shifted[k.index - 15], pavo::text::encodeUtf8(k.caption), 11};
  }
  const std::string s = pavo::text::encodeUtf8(k.caption);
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

// A small colour wheel beside a button or the title.
void colourWheel(cairo_t* cr, double cx, double cy, double r) {
  for (int i = 0; i < 24; ++i) {
    const Rgb c = hue(i / 24.0);
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, i * 2 * M_PI / 24 - M_PI / 2, (i + 1) * 2 * M_PI / 24 - M_PI / 2 + 0.02);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy, r * 0.42, 0, 2 * M_PI);
  setColour(cr, hex(0x20232A));
  cairo_fill(cr);
}

void paintSettings(cairo_t* cr, Look look) {
  windowBody(cr, layout::kLightSettingsWidth, layout::kLightSettingsHeight);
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
  for (const layout::LightCommand& c : layout::kLightButtons) button(cr, c.rect, look, 3.5);
  closeButton(cr, layout::kLightCloseBox, look);
}

void paintMultiSelect(cairo_t* cr, Look look) {
  windowBody(cr, layout::kMultiSelectWidth, layout::kMultiSelectHeight);
  header(cr);
  keyboard(cr, look == Look::Active);
  const Box& set = layout::kMultiSetColorBox;
  button(cr, set, look, 0);
  colourWheel(cr, set.left - 16, (set.top + set.bottom) / 2.0, 9);
  closeButton(cr, layout::kMultiCloseBox, look);
}

}  // namespace

const std::vector<int>& pictureIds() {
  static const std::vector<int> ids{layout::kLightSettingsBackgroundId, layout::kLightSettingsActiveId,
                                    layout::kMultiSelectBackgroundId, layout::kMultiSelectActiveId};
  return ids;
}

Picture renderPicture(int id) {
  Picture out;
  const bool settings = id == layout::kLightSettingsBackgroundId || id == layout::kLightSettingsActiveId;
  const bool panel = id == layout::kMultiSelectBackgroundId || id == layout::kMultiSelectActiveId;
  if (!settings && !panel) return out;
  const Look look =
      (id == layout::kLightSettingsActiveId || id == layout::kMultiSelectActiveId) ? Look::Active : Look::Background;
  const int w = settings ? layout::kLightSettingsWidth : layout::kMultiSelectWidth;
  const int h = settings ? layout::kLightSettingsHeight : layout::kMultiSelectHeight;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  if (settings)
    paintSettings(cr, look);
  else
    paintMultiSelect(cr, look);
  cairo_destroy(cr);
  cairo_surface_flush(surface);

  // Clear parts become the colour key; everything else opaque and never
  // exactly the key.
  const layout::Colour key = layout::kBacklightColourKey;
  const std::uint32_t keyPixel = 0xFF000000u | (key.r << 16) | (key.g << 8) | key.b;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<std::size_t>(w) * h);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      std::uint32_t result = keyPixel;
      if (a >= 128) {
        auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
        result = 0xFF000000u | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        if (result == keyPixel) result ^= 1u;
      }
      out.pixels[static_cast<std::size_t>(y) * w + x] = result;
    }
  }
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace pavo::skin::backlight
