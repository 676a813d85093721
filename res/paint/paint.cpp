/*
 * Implements the shared drawing helpers on cairo and pango, and turns a painted surface into an
 * opaque picture with a colour key. paintPicture hands the caller's paint function a context on
 * the picture's own pixels, then rewrites each pixel. The helpers below all draw on that shared
 * context. Some of them leave the current path or line settings changed for the next call, so
 * callers set what they need before they stroke.
 */
#include "res/paint/paint.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/text/codepage.h"
#include "res/draw.h"

namespace pavo::skin {

using layout::Box;

Picture paintPicture(int w, int h, layout::Colour key, const std::function<void(cairo_t*)>& paint) {
  // Painted straight into the picture's own pixels, which start clear.
  Picture out;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<std::size_t>(w) * h);
  // A stride of w * 4 is what ARGB32 needs, so cairo writes straight into out.pixels. The resize
  // left those pixels zero, that is, fully clear.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.pixels.data()),
                                                                 CAIRO_FORMAT_ARGB32, w, h, w * 4);
  cairo_t* cr = cairo_create(surface);
  paint(cr);
  cairo_destroy(cr);
  // The context is destroyed and the surface flushed before the loop reads the pixels, so every
  // drawing step is in the buffer.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);

  // Clear parts become the colour key; everything else opaque and never
  // exactly the key.
  const std::uint32_t keyPixel = 0xFF000000u | (key.r << 16) | (key.g << 8) | key.b;
  for (std::uint32_t& p : out.pixels) {
    const std::uint32_t a = p >> 24;
    if (a == 255) {
      // An opaque pixel equal to the key has the low bit of its blue flipped if the key has blue,
      // and the low bit of its red flipped if the key has red. With a key of 255,0,255, such a
      // pixel becomes 254,0,254.
      if (p == keyPixel) p ^= (key.b ? 1u : 0u) | (key.r ? 0x10000u : 0u);
      continue;
    }
    // Pixels less than half covered become the key, so soft edges below half coverage turn
    // transparent.
    if (a < 128) {
      p = keyPixel;
      continue;
    }
    // cairo stores colour premultiplied by alpha; this divides alpha back out with rounding and
    // caps the result at 255. With a = 200 and a stored channel of 100, (25500 + 100) / 200 gives
    // 128.
    auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    const std::uint32_t r = un((p >> 16) & 0xFF), g = un((p >> 8) & 0xFF), b = un(p & 0xFF);
    p = 0xFF000000u | (r << 16) | (g << 8) | b;
    if (p == keyPixel) p ^= (key.b ? 1u : 0u) | (key.r ? 0x10000u : 0u);
  }
  return out;
}

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb hue(double h) {
  // Keeps only the fraction, so h = -0.25 acts as 0.75, and scales it to six sectors; x ramps up
  // and down within each sector. For example, h = 0.25 gives 1.5, x = 0.5 and sector 1, so the
  // result is {0.5, 1, 0}.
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

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  res::roundedPath(cr, x, y, w, h, r);
}

void fillVertical(cairo_t* cr, double top, double bottom, Rgb a, Rgb b) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  // The source holds its own reference to the pattern, so ours can be released after the fill.
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

std::string utf8(const char16_t* text) { return pavo::text::encodeUtf8(text); }

void text(cairo_t* cr, const std::string& s, double x, double y, double w, double h, double px, Rgb colour,
          bool bold, Align align, double letterSpacing) {
  PangoLayout* lay = pango_cairo_create_layout(cr);
  // The family list lets pango fall back to the second face for characters the first one lacks.
  // The size is absolute, in pixels.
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
  double tx = x;
  // Centring and right alignment place the logical box. For centring, w = 100 and a logical width
  // of 40 give tx = x + 30.
  if (align == Align::Centre) tx = x + (w - logical.width) / 2.0;
  if (align == Align::Right) tx = x + w - logical.width;
  // Centre the ink vertically: looks right for capitals and symbols alike.
  double ty = y + (h - ink.height) / 2.0 - ink.y;
  setColour(cr, colour);
  // ink.y is the ink's offset from the layout's top, so ty puts the ink itself in the middle of
  // the box. For example, h = 20, an ink height of 10 and ink.y = 4 give ty = y + 1, so the ink
  // runs from y + 5 to y + 15. Both coordinates are rounded to whole pixels.
  cairo_move_to(cr, std::round(tx), std::round(ty));
  pango_cairo_show_layout(cr, lay);
  pango_font_description_free(font);
  g_object_unref(lay);
}

// Measures with the same font families as text, but at normal weight and without letter spacing,
// and returns the logical width in whole pixels.
int textWidth(cairo_t* cr, const std::string& s, double px) {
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

void windowBody(cairo_t* cr, int w, int h, double radius) {
  // The half-pixel offsets put the 1 px edge on pixel centres.
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, radius);
  fillVertical(cr, 0, h, kBodyTop, kBodyBottom);
  setColour(cr, kBodyEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A faint top highlight.
  roundedRect(cr, 1.5, 1.5, w - 3, h - 3, radius - 1);
  // The highlight is stroked on an inner outline with a gradient that fades out over the top 40
  // px, so only the top of that outline shows.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 40);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.10);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
  cairo_set_source(cr, p);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
}

void button(cairo_t* cr, const Box& b, Look look, Rgb accent, double radius) {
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

void progressBar(cairo_t* cr, const Box& bar, Look look) {
  // The frame lies outside the band, so a copied bar never hides it.
  roundedRect(cr, bar.left - 1.5, bar.top - 1.5, bar.width() + 3, bar.height() + 3, 4);
  setColour(cr, hex(0x0D0E11));
  cairo_fill_preserve(cr);
  setColour(cr, hex(0x444A56));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (look != Look::Pressed) return;
  cairo_rectangle(cr, bar.left, bar.top, bar.width(), bar.height());
  cairo_pattern_t* p = cairo_pattern_create_linear(bar.left, 0, bar.right, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.45, 0.10);
  cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.78, 0.25);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Draws diagonal stripes every 14 px, each 7 px wide and slanted by the bar's height. Starting
  // one height to the left of the bar lets the first stripe's slant cover the left edge. Each
  // stripe is clipped to the band inside save and restore, so the clips do not build up.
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
  cairo_rectangle(cr, bar.left, bar.top, bar.width(), bar.height() / 2.0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
  cairo_fill(cr);
}

void editField(cairo_t* cr, const Box& edit) {
  roundedRect(cr, edit.left - 2.5, edit.top - 3.5, edit.width() + 5, edit.height() + 7, 4);
  setColour(cr, kPanel);
  cairo_fill_preserve(cr);
  setColour(cr, hex(0x444A56));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // An inner shadow along the top edge.
  cairo_move_to(cr, edit.left - 1, edit.top - 2.5);
  cairo_line_to(cr, edit.right + 1, edit.top - 2.5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_stroke(cr);
}

void glyphButton(cairo_t* cr, const Box& b, Glyph glyph, Look look, Rgb accent) {
  double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
  // The button is a square 3 px smaller than the box's shorter side, centred in the box. The
  // glyph's strokes reach a fifth of that side from the centre.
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
      text(cr, "?", cx - side / 2, cy - side / 2, side, side, side * 0.58, ink, true);
      break;
  }
  // Restores butt caps so that the round caps set above do not carry into later strokes on the
  // shared context.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

}  // namespace pavo::skin
