/*
 * Draws the skin pictures of the main window and the progress dialog with cairo and Pango, then
 * turns them into opaque pixels with a colour key. renderPicture maps a picture id to the progress
 * dialog or to one of device types 1 to 4, together with a look (background, hover or pressed). It
 * paints the look-independent frame, then every control from the layout module's item lists in
 * that one look, and finally un-premultiplies the ARGB result. pictureIds lists every id
 * renderPicture accepts. The rounded-path, gradient and text helpers are shared by both painters.
 */
#include "res/app/skin_pictures.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/main_window_layout.h"
#include "platform/text/codepage.h"

namespace pavo::skin {
namespace {

using layout::Box;
using layout::Colour;
using layout::ItemSpec;
using layout::Kind;

struct Rgb {
  double r, g, b;
};

// Splits 0xRRGGBB into channels scaled to 0..1; for example 0xFF8000 gives r 1.0, g 128/255 ≈
// 0.502 and b 0.
constexpr Rgb hex(std::uint32_t v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Adds a closed rounded-rectangle sub-path without filling or stroking it. The radius is capped at
// half the shorter side so the corner arcs never overlap; for example w 40, h 10, r 7 uses r 5.
// The new sub-path keeps the first arc from being joined to any current point.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Fills the current path with a top-to-bottom gradient from a to b and keeps the path, so the
// caller can stroke an edge over the same outline next.
void fillVertical(cairo_t* cr, double top, double bottom, Rgb a, Rgb b) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

std::string utf8(const char16_t* text) { return pavo::text::encodeUtf8(text); }

enum class Align { Left, Centre, Right };

// Draws one line of text with its ink box placed in the box given.
void text(cairo_t* cr, const std::string& s, double x, double y, double w, double h, double px, Rgb colour,
          bool bold = false, Align align = Align::Centre, double letterSpacing = 0) {
  // Each call builds its own layout and font description and frees both at the end, so nothing is
  // cached between calls.
  PangoLayout* lay = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans, WenQuanYi Micro Hei");
  // An absolute size makes px a size in device pixels rather than in points.
  pango_font_description_set_absolute_size(font, px * PANGO_SCALE);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(lay, font);
  if (letterSpacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    // Pango measures spacing in its own units, hence the PANGO_SCALE factor; the layout keeps its
    // own reference to the list, so the list is released right away.
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(lay, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(lay, s.c_str(), -1);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(lay, &ink, &logical);
  double tx = x;
  // Horizontal placement uses the logical width; for example w 56 with a logical width of 30
  // starts the text 13 pixels in. Align::Left keeps x as given.
  if (align == Align::Centre) tx = x + (w - logical.width) / 2.0;
  if (align == Align::Right) tx = x + w - logical.width;
  // Centre the ink vertically: looks right for capitals and symbols alike.
  double ty = y + (h - ink.height) / 2.0 - ink.y;
  setColour(cr, colour);
  // Rounding the origin to whole pixels keeps glyphs on the pixel grid.
  cairo_move_to(cr, std::round(tx), std::round(ty));
  pango_cairo_show_layout(cr, lay);
  pango_font_description_free(font);
  g_object_unref(lay);
}

// Width of one line of text at a pixel size, as the dialogs lay it out.
int textWidth(cairo_t* cr, const std::string& s, double px) {
  // Uses the same font family and absolute size as text(), but always at normal weight with no
  // letter spacing, and returns the logical width in pixels.
  PangoLayout* lay = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans, WenQuanYi Micro Hei");
  pango_font_description_set_absolute_size(font, px * PANGO_SCALE);
  pango_layout_set_font_description(lay, font);
  pango_layout_set_text(lay, s.c_str(), -1);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(lay, &w, &h);
  pango_font_description_free(font);
  g_object_unref(lay);
  return w;
}

// ---- palette ----

struct Theme {
  Rgb accent;
  const char* model;
};

// Any device type other than the three listed, 0 included, falls back to the last accent and the
// model name 503A.
Theme themeFor(int deviceType) {
  switch (deviceType) {
    case layout::kDeviceType513a: return {hex(0x2BC4B0), "513A"};
    case layout::kDeviceType523a: return {hex(0x9B82FF), "523A"};
    case layout::kDeviceType533a: return {hex(0xF2B84B), "533A"};
    default: return {hex(0xFF7A1A), "503A"};
  }
}

const Rgb kBodyTop = hex(0x262A32);
const Rgb kBodyBottom = hex(0x17191E);
const Rgb kBodyEdge = hex(0x3D434F);
const Rgb kText = hex(0xE6E8EC);
const Rgb kTextDim = hex(0x8C93A0);
const Rgb kPanel = hex(0x141414);  // the edit's own background, RGB(20, 20, 20)

// ---- shared pieces ----

void windowBody(cairo_t* cr, int w, int h, double radius) {
  // The half-pixel offsets put the one-pixel edge stroke on pixel centres; the body gradient spans
  // the full height h.
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, radius);
  fillVertical(cr, 0, h, kBodyTop, kBodyBottom);
  setColour(cr, kBodyEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A faint top highlight.
  roundedRect(cr, 1.5, 1.5, w - 3, h - 3, radius - 1);
  // This gradient fades from 10% white to nothing over the top 40 pixels, so only the upper part
  // of the inner outline shows.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 40);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.10);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
  cairo_set_source(cr, p);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
}

// A push button without caption (the program draws it).
void button(cairo_t* cr, const Box& b, Look look, Rgb accent, double radius = 7) {
  // Insets the box by 1.5 on each side so the stroke stays inside it. Each look fills the path
  // with its gradient and then sets the edge colour as the source, which the shared stroke after
  // the switch uses.
  double x = b.left + 1.5, y = b.top + 1.5, w = b.width() - 3, h = b.height() - 3;
  roundedRect(cr, x, y, w, h, radius);
  switch (look) {
    case Look::Background:
      fillVertical(cr, y, y + h, hex(0x353A44), hex(0x2A2E36));
      setColour(cr, hex(0x4A505C));
      break;
    case Look::Hover:
      fillVertical(cr, y, y + h, mix(hex(0x3E4450), accent, 0.22), mix(hex(0x323741), accent, 0.14));
      setColour(cr, accent);
      break;
    case Look::Pressed:
      fillVertical(cr, y, y + h, hex(0x1C1F24), mix(hex(0x262A31), accent, 0.25));
      setColour(cr, mix(accent, hex(0x000000), 0.2));
      break;
  }
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The sheen and the accent line are open segments inset by the corner radius, so they lie on the
  // straight part of the edge.
  if (look != Look::Pressed) {
    // Top sheen.
    cairo_move_to(cr, x + radius, y + 1);
    cairo_line_to(cr, x + w - radius, y + 1);
    cairo_set_source_rgba(cr, 1, 1, 1, look == Look::Hover ? 0.18 : 0.08);
    cairo_stroke(cr);
  } else {
    // Accent line along the bottom edge.
    cairo_move_to(cr, x + radius, y + h - 2);
    cairo_line_to(cr, x + w - radius, y + h - 2);
    setColour(cr, accent);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

enum class Glyph { Help, Hide, Close };

// Draws a rounded square centred in the box, with a side equal to the shorter box side minus 3.
// Hover and pressed blend the fill toward the hot colour, which for Close is a fixed colour
// instead of the accent.
void glyphButton(cairo_t* cr, const Box& b, Glyph glyph, Look look, Rgb accent) {
  double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
  double side = std::min(b.width(), b.height()) - 3;
  Rgb fill = hex(0x2C3038), edge = hex(0x444A56), ink = hex(0xC9CDD4);
  Rgb hot = glyph == Glyph::Close ? hex(0xD9453A) : accent;
  if (look == Look::Hover) {
    fill = mix(fill, hot, 0.55);
    edge = hot;
    ink = hex(0xFFFFFF);
  } else if (look == Look::Pressed) {
    fill = mix(hex(0x1A1C21), hot, 0.35);
    edge = mix(hot, hex(0x000000), 0.3);
    ink = hex(0xF0F0F0);
  }
  roundedRect(cr, cx - side / 2, cy - side / 2, side, side, 6);
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  setColour(cr, edge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  setColour(cr, ink);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Glyph strokes reach a = 20% of the side from the centre; for example a 24-pixel side gives a =
  // 4.8, so the cross spans 9.6 pixels.
  double a = side * 0.2;
  switch (glyph) {
    case Glyph::Close:
      cairo_move_to(cr, cx - a, cy - a);
      cairo_line_to(cr, cx + a, cy + a);
      cairo_move_to(cr, cx + a, cy - a);
      cairo_line_to(cr, cx - a, cy + a);
      cairo_stroke(cr);
      break;
    case Glyph::Hide:
      cairo_move_to(cr, cx - a, cy + a * 0.6);
      cairo_line_to(cr, cx + a, cy + a * 0.6);
      cairo_stroke(cr);
      break;
    case Glyph::Help:
      // The question mark is bold text at 58% of the side, centred in the square by text().
      text(cr, "?", cx - side / 2, cy - side / 2, side, side, side * 0.58, ink, true);
      break;
  }
  // Restores the butt cap so that later strokes are not drawn with round ends.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// ---- main window ----

struct Legend {
  std::string top;
  std::string bottom;  // empty: one line
  double px;
};

// Keys with a shifted symbol get two legends, the shifted one on top, and the named and arrow keys
// get fixed short text. Any other key uses its caption, sized by its UTF-8 byte count: 1 byte
// gives 15 px, 2 or 3 bytes give 12 px and longer gives 11 px. A single three-byte character is
// therefore drawn at 12 px.
Legend legendFor(int key, const char16_t* caption) {
  switch (key) {
    case 14: return {"~", "`", 12};
    case 15: return {"!", "1", 12};
    case 16: return {"@", "2", 12};
    case 17: return {"#", "3", 12};
    case 18: return {"$", "4", 12};
    case 19: return {"%", "5", 12};
    case 20: return {"^", "6", 12};
    case 21: return {"&", "7", 12};
    case 22: return {"*", "8", 12};
    case 23: return {"(", "9", 12};
    case 24: return {")", "0", 12};
    case 25: return {"_", "-", 12};
    case 26: return {"+", "=", 12};
    case 39: return {"{", "[", 12};
    case 40: return {"}", "]", 12};
    case 41: return {"|", "\\", 12};
    case 52: return {":", ";", 12};
    case 53: return {"\"", "'", 12};
    case 63: return {"<", ",", 12};
    case 64: return {">", ".", 12};
    case 65: return {"?", "/", 12};
    case 42: return {"Caps", "", 11};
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
    // Key 70 gets an empty legend; keycap draws a bar on it instead.
    case 70: return {"", "", 11};
    default: break;
  }
  std::string s = utf8(caption);
  double px = s.size() == 1 ? 15 : (s.size() <= 3 ? 12 : 11);
  return {s, "", px};
}

// The cap has two rounded layers. The skirt is inset 2 pixels from the key box. The top face is 3
// pixels in from the skirt's sides, 2 from its top and 10 shorter, which leaves an 8-pixel strip
// of skirt below the face.
void keycap(cairo_t* cr, const layout::KeySpec& k, Look look, Rgb accent, bool backlit) {
  const Box& b = k.rect;
  double x = b.left + 2, y = b.top + 2, w = b.width() - 4, h = b.height() - 4;
  // Skirt: the lower edge of the cap, where the program puts its key mark.
  roundedRect(cr, x, y, w, h, 6);
  Rgb skirt = look == Look::Pressed ? mix(hex(0x1E2127), accent, 0.10) : hex(0x1E2127);
  setColour(cr, skirt);
  cairo_fill_preserve(cr);
  Rgb edge = look == Look::Background ? hex(0x0C0D10)
                                      : (look == Look::Hover ? mix(accent, hex(0xFFFFFF), 0.2) : mix(accent, hex(0x0C0D10), 0.45));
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
      fillVertical(cr, fy, fy + fh, mix(hex(0x3A3F4A), accent, 0.16), mix(hex(0x30343D), accent, 0.10));
      break;
  }
  cairo_set_source_rgba(cr, 1, 1, 1, look == Look::Background ? 0.05 : 0.12);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The backlight hint is drawn only in the background look, along the skirt's bottom edge and
  // inside its corners.
  if (backlit && look == Look::Background) {
    // A hint of the light under the cap.
    cairo_move_to(cr, x + 6, y + h - 1.5);
    cairo_line_to(cr, x + w - 6, y + h - 1.5);
    setColour(cr, accent, 0.18);
    cairo_stroke(cr);
  }
  Legend legend = legendFor(k.key, k.caption);
  Rgb ink = look == Look::Background ? hex(0xD5D9E0) : hex(0xFFFFFF);
  // A two-line legend splits the face into halves: the top legend is 1 px smaller and dimmed in
  // the background look, and the bottom one is at full size.
  if (legend.bottom.empty()) {
    text(cr, legend.top, fx, fy, fw, fh, legend.px, ink);
  } else {
    text(cr, legend.top, fx, fy + 1, fw, fh / 2, legend.px - 1, look == Look::Background ? kTextDim : ink);
    text(cr, legend.bottom, fx, fy + fh / 2 - 1, fw, fh / 2, legend.px, ink);
  }
  if (k.key == 70) {
    // Space bar: a little bar in place of a legend.
    roundedRect(cr, fx + fw / 2 - 22, fy + fh / 2 - 1.5, 44, 3, 1.5);
    setColour(cr, ink, 0.35);
    cairo_fill(cr);
  }
}

// Draws a caption above a pill-shaped switch. The pressed look puts the knob at the right end
// labelled Fn, tints the track and lights the right position mark; the other looks put it at the
// left end labelled T.
void layerToggle(cairo_t* cr, const Box& b, Look look, Rgb accent) {
  const Rgb on = hex(0x35C46A);
  double cx = (b.left + b.right) / 2.0;
  text(cr, "LAYER", b.left - 10, b.top + 1, b.width() + 20, 11, 8.5, look == Look::Hover ? kText : kTextDim, true,
       Align::Centre, 1.2);
  // The track is 42 by 22, centred on the box and 18 pixels below its top; the knob centres sit 11
  // pixels in from each end, at tx + 11 and tx + 31.
  double tw = 42, th = 22, tx = cx - tw / 2, ty = b.top + 18;
  roundedRect(cr, tx, ty, tw, th, th / 2);
  bool fn = look == Look::Pressed;
  Rgb track = fn ? mix(hex(0x1E2A23), on, 0.45) : hex(0x1E2127);
  setColour(cr, track);
  cairo_fill_preserve(cr);
  setColour(cr, look == Look::Hover ? accent : hex(0x4A505C));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  double kr = 8.5;
  double kx = fn ? tx + tw - th / 2 : tx + th / 2, ky = ty + th / 2;
  cairo_arc(cr, kx, ky, kr, 0, 2 * M_PI);
  fillVertical(cr, ky - kr, ky + kr, fn ? hex(0xFFFFFF) : hex(0xE8EAEE), fn ? hex(0xCFE9D8) : hex(0xB9BEC7));
  // fillVertical keeps the circle path, so it is cleared here; otherwise the next arc would join
  // it and the marks' fill would include the knob.
  cairo_new_path(cr);
  text(cr, fn ? "Fn" : "T", kx - kr, ky - kr, 2 * kr, 2 * kr, 8.5, hex(0x23262D), true);
  // Position marks under the switch.
  double my = ty + th + 7;
  cairo_arc(cr, tx + th / 2, my, 2, 0, 2 * M_PI);
  setColour(cr, fn ? hex(0x4A505C) : on);
  cairo_fill(cr);
  cairo_arc(cr, tx + tw - th / 2, my, 2, 0, 2 * M_PI);
  setColour(cr, fn ? on : hex(0x4A505C));
  cairo_fill(cr);
}

// Paints everything that does not change with the look: the body, the title and model badge, the
// trays, the keyboard case, the key-mark swatches, the text panel and the device card.
// paintMainWindow draws the controls over it.
void mainWindowFrame(cairo_t* cr, int deviceType, const Theme& theme) {
  const int W = layout::kMainWidth, H = layout::kMainHeight;
  windowBody(cr, W, H, 22);

  // Title.
  text(cr, "PAVO", 24, 20, 120, 34, 30, kText, true, Align::Left, 4);
  roundedRect(cr, 142, 27, 56, 22, 11);
  setColour(cr, theme.accent, 0.16);
  cairo_fill_preserve(cr);
  setColour(cr, theme.accent);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  text(cr, theme.model, 142, 27, 56, 22, 12, theme.accent, true);
  text(cr, "Keyboard configuration", 212, 27, 300, 22, 13, kTextDim, false, Align::Left);
  // Accent stroke under the title.
  roundedRect(cr, 24, 60, 36, 3, 1.5);
  setColour(cr, theme.accent);
  cairo_fill(cr);

  // Tool bar tray and layer tray.
  const double trayLeft = layout::hasBacklight(deviceType) ? 8.5 : 113.5;
  roundedRect(cr, trayLeft, 84.5, 958.5 - trayLeft, 52, 10);
  setColour(cr, hex(0x1B1E23));
  cairo_fill_preserve(cr);
  setColour(cr, hex(0x30343D));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  roundedRect(cr, 1040.5, 76.5, 212, 64, 10);
  setColour(cr, hex(0x1B1E23));
  cairo_fill_preserve(cr);
  setColour(cr, hex(0x30343D));
  cairo_stroke(cr);

  // Keyboard case.
  double kx = 206, ky = 157, kw = 868, kh = 321;
  if (layout::hasBacklight(deviceType)) {
    // Underglow around the case.
    for (int i = 6; i >= 1; --i) {
      roundedRect(cr, kx - i, ky - i, kw + 2 * i, kh + 2 * i, 14 + i);
      cairo_pattern_t* p = cairo_pattern_create_linear(kx, 0, kx + kw, 0);
      double a = 0.05 * (7 - i) / 6.0;
      cairo_pattern_add_color_stop_rgba(p, 0.0, 1.0, 0.35, 0.25, a);
      cairo_pattern_add_color_stop_rgba(p, 0.35, 1.0, 0.75, 0.2, a);
      cairo_pattern_add_color_stop_rgba(p, 0.65, 0.25, 0.85, 0.6, a);
      cairo_pattern_add_color_stop_rgba(p, 1.0, 0.55, 0.45, 1.0, a);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }
  roundedRect(cr, kx + 0.5, ky + 0.5, kw, kh, 14);
  fillVertical(cr, ky, ky + kh, hex(0x121419), hex(0x0D0E12));
  setColour(cr, hex(0x343944));
  cairo_stroke(cr);
  // An inner well 9 pixels inside the case outline, under where the keycaps are drawn.
  roundedRect(cr, kx + 9.5, ky + 9.5, kw - 18, kh - 18, 8);
  setColour(cr, hex(0x0A0B0E));
  cairo_fill(cr);

  // Legend of the key marks: a swatch before each caption.
  text(cr, "Key marks", 222, 483, 96, 20, 11, kTextDim, false, Align::Left);
  const auto items = layout::mainWindowItems(deviceType);
  // Pairs items 111 to 117 of the layout with mode colours 2 to 8 and puts one 12-pixel swatch 17
  // pixels left of each label; the item list must have at least 118 entries.
  for (int i = 0; i < 7; ++i) {
    const Box& lb = items[111 + i].rect;
    Colour c = layout::kModeColours[2 + i];
    roundedRect(cr, lb.left - 17, lb.top + 4, 12, 12, 3);
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_stroke(cr);
  }

  // Text panel; the edit lies over its inner part.
  const Box& pb = layout::kMainPanel;
  // The rounded outline reaches 8.5 beyond the panel on each side and is 12 taller. The panel's
  // exact rectangle is then filled again in the edit's colour, so the picture matches the edit's
  // own background.
  roundedRect(cr, pb.left - 8.5, pb.top - 3.5, pb.width() + 17, pb.height() + 12, 10);
  setColour(cr, kPanel);
  cairo_fill_preserve(cr);
  setColour(cr, hex(0x30343D));
  cairo_stroke(cr);
  cairo_rectangle(cr, pb.left, pb.top, pb.width(), pb.height());
  setColour(cr, kPanel);
  cairo_fill(cr);

  // Device card beside the panel.
  roundedRect(cr, 980.5, 502.5, 265, 156, 10);
  fillVertical(cr, 502, 659, hex(0x1E2127), hex(0x191B20));
  setColour(cr, hex(0x30343D));
  cairo_stroke(cr);
  text(cr, theme.model, 996, 514, 120, 40, 34, theme.accent, true, Align::Left, 1);
  text(cr, "87 keys \u00b7 2 layers", 996, 562, 240, 18, 12, kText, false, Align::Left);
  text(cr, layout::hasBacklight(deviceType) ? "Per-key RGB backlight" : "Key functions and macros", 996, 584, 240,
       18, 12, kTextDim, false, Align::Left);
  // Mini keyboard.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 10; ++c) {
      roundedRect(cr, 996 + c * 22, 614 + r * 12, 19, 9, 2);
      bool lit = layout::hasBacklight(deviceType) && ((r + c) % 4 == 0);
      setColour(cr, lit ? theme.accent : hex(0x3A3F4A), lit ? 0.75 : 1.0);
      cairo_fill(cr);
    }
}

// ---- progress dialog ----

const Rgb kProgressAccent = hex(0xFF8A1E);

}  // namespace

// Every item with a positive id is drawn in the one given look. A key is drawn from its layout key
// entry, a label is not drawn, and a command is drawn by id as a glyph button, the layer switch or
// a plain button.
void paintMainWindow(cairo_t* cr, int deviceType, Look look) {
  Theme theme = themeFor(deviceType);
  mainWindowFrame(cr, deviceType, theme);
  const bool backlit = layout::hasBacklight(deviceType);
  for (const ItemSpec& item : layout::mainWindowItems(deviceType)) {
    if (item.id <= 0) continue;
    switch (item.kind) {
      // item.value counts keys from 1 in kKeys.
      case Kind::Key: keycap(cr, layout::kKeys[item.value - 1], look, theme.accent, backlit); break;
      case Kind::Label: break;
      case Kind::Command:
        switch (item.id) {
          case layout::ID_HELP_BUTTON: glyphButton(cr, item.rect, Glyph::Help, look, theme.accent); break;
          case layout::ID_HIDE: glyphButton(cr, item.rect, Glyph::Hide, look, theme.accent); break;
          case layout::ID_EXIT: glyphButton(cr, item.rect, Glyph::Close, look, theme.accent); break;
          case layout::ID_LAYER: layerToggle(cr, item.rect, look, theme.accent); break;
          default: button(cr, item.rect, look, theme.accent); break;
        }
        break;
    }
  }
}

// Paints the dialog body, the divider, the title mark, a warning triangle before the notice and
// the bar track. The pressed look adds a filled, striped bar. The command items are drawn in the
// same look.
void paintProgress(cairo_t* cr, Look look) {
  const int W = layout::kProgressWidth, H = layout::kProgressHeight;
  windowBody(cr, W, H, 16);
  cairo_move_to(cr, 16, 56.5);
  cairo_line_to(cr, W - 16, 56.5);
  setColour(cr, hex(0x30343D));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Activity mark before the title.
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, 24 + i * 10, 29, 3, 0, 2 * M_PI);
    setColour(cr, kProgressAccent, 1.0 - i * 0.3);
    cairo_fill(cr);
  }
  // Warning sign just before the notice, placed by its widest caption, which
  // the dialog centres in the notice's box.
  const auto progressSpecs = layout::progressItems();
  // The third progress item is taken to be the notice; its three captions are measured at the 13
  // px size.
  const ItemSpec& noticeItem = progressSpecs[2];
  const Box notice = noticeItem.rect;
  int widest = 0;
  for (const char16_t* caption : {noticeItem.korea, noticeItem.zhCn, noticeItem.enUs})
    widest = std::max(widest, textWidth(cr, utf8(caption), 13));
  // The 16-pixel triangle plus an 8-pixel gap sits just left of where the widest caption starts
  // when centred; for example notice left 20, width 300 and widest 200 give 20 + 50 − 24 = 46.
  double wx = notice.left + (notice.width() - widest) / 2 - 8 - 16, wy = notice.top + 1;
  cairo_move_to(cr, wx + 8, wy);
  cairo_line_to(cr, wx + 16, wy + 15);
  cairo_line_to(cr, wx, wy + 15);
  cairo_close_path(cr);
  setColour(cr, hex(0xF2B84B));
  cairo_fill(cr);
  text(cr, "!", wx, wy + 3, 16, 12, 10, hex(0x23262D), true);

  // Bar track: the frame lies outside the band, so a copied bar never hides it.
  const Box& bar = layout::kProgressBar;
  roundedRect(cr, bar.left - 1.5, bar.top - 1.5, bar.width() + 3, bar.height() + 3, 4);
  setColour(cr, hex(0x0D0E11));
  cairo_fill_preserve(cr);
  setColour(cr, hex(0x444A56));
  cairo_stroke(cr);
  if (look == Look::Pressed) {
    // The filled bar.
    cairo_rectangle(cr, bar.left, bar.top, bar.width(), bar.height());
    cairo_pattern_t* p = cairo_pattern_create_linear(bar.left, 0, bar.right, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.45, 0.10);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.78, 0.25);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Stripes every 14 pixels, each 7 wide and slanted by one bar height. Starting one bar height
    // left of the bar lets the first stripe's slant reach the bar's left end. save and restore
    // give each stripe a fresh clip to the bar.
    for (int x = bar.left - bar.height(); x < bar.right; x += 14) {
      cairo_save(cr);
      cairo_rectangle(cr, bar.left, bar.top, bar.width(), bar.height());
      cairo_clip(cr);
      cairo_move_to(cr, x, bar.bottom);
      cairo_line_to(cr, x + 7, bar.bottom);
      cairo_line_to(cr, x + 7 + bar.height(), bar.top);
      cairo_line_to(cr, x + bar.height(), bar.top);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.13);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    // A 16% white gloss over the upper half of the bar.
    cairo_rectangle(cr, bar.left, bar.top, bar.width(), bar.height() / 2.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_fill(cr);
  }

  // Only command items are drawn here; the close id becomes a glyph button and every other command
  // a plain button.
  for (const ItemSpec& item : layout::progressItems()) {
    if (item.kind != Kind::Command) continue;
    if (item.id == layout::ID_PROGRESS_CLOSE)
      glyphButton(cr, item.rect, Glyph::Close, look, kProgressAccent);
    else
      button(cr, item.rect, look, kProgressAccent);
  }
}

// Built once, on the first call: the background, hover and pressed ids of device types 1 to 4,
// then the three progress ids, 15 in all.
const std::vector<int>& pictureIds() {
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    for (int type : {1, 2, 3, 4}) {
      auto b = layout::mainBitmapIds(type);
      v.insert(v.end(), {b.background, b.hover, b.pressed});
    }
    auto p = layout::kProgressBitmapIds;
    v.insert(v.end(), {p.background, p.hover, p.pressed});
    return v;
  }();
  return ids;
}

// Progress ids are checked first, then device types 1 to 4 in order, so an id shared by two types
// draws as the lower type. An id that matches none returns the default-constructed Picture.
Picture renderPicture(int id) {
  Picture out;
  bool progress = false;
  int deviceType = 0;
  Look look = Look::Background;
  // Sets look only when the id is one of the three given ids and returns whether it matched.
  auto match = [&](const layout::BitmapIds& b) {
    if (id == b.background) look = Look::Background;
    else if (id == b.hover) look = Look::Hover;
    else if (id == b.pressed) look = Look::Pressed;
    else return false;
    return true;
  };
  if (match(layout::kProgressBitmapIds)) {
    progress = true;
  } else {
    for (int type : {1, 2, 3, 4})
      if (match(layout::mainBitmapIds(type))) {
        deviceType = type;
        break;
      }
    if (deviceType == 0) return out;
  }
  const int w = progress ? layout::kProgressWidth : layout::kMainWidth;
  const int h = progress ? layout::kProgressHeight : layout::kMainHeight;
  const Colour key = progress ? layout::kProgressColourKey : layout::kMainColourKey;

  // A new image surface starts fully transparent, so any pixel the painters leave untouched
  // becomes the colour key below.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  if (progress)
    paintProgress(cr, look);
  else
    paintMainWindow(cr, deviceType, look);
  cairo_destroy(cr);
  // Flushes pending drawing before the pixel data is read directly.
  cairo_surface_flush(surface);

  // Clear parts become the colour key; everything else opaque and never
  // exactly the key.
  const std::uint32_t keyPixel = 0xFF000000u | (key.r << 16) | (key.g << 8) | key.b;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<std::size_t>(w) * h);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y) {
    // Rows are read by stride, which may exceed 4 × w, while out is packed with no padding between
    // rows.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = row[x];
      std::uint32_t a = p >> 24;
      std::uint32_t result;
      // Pixels under half opacity become the key; for example alpha 100 becomes the key and alpha
      // 200 stays drawn.
      if (a < 128) {
        result = keyPixel;
      } else {
        // Cairo stores premultiplied colour, so each channel is divided by alpha with rounding and
        // capped at 255; for example channel 100 at alpha 200 gives (25500 + 100) / 200 = 128.
        // Alpha is then dropped, so the pixel is opaque.
        auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
        std::uint32_t r = un((p >> 16) & 0xFF), g = un((p >> 8) & 0xFF), b = un(p & 0xFF);
        result = 0xFF000000u | (r << 16) | (g << 8) | b;
        // A drawn pixel that equals the key has the low bit of blue flipped when the key's blue is
        // nonzero, and the low bit of red flipped when the key's red is nonzero.
        if (result == keyPixel) result ^= (key.b ? 1u : 0u) | (key.r ? 0x10000u : 0u);
      }
      out.pixels[static_cast<std::size_t>(y) * w + x] = result;
    }
  }
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace pavo::skin
