/*
 * Thin cairo helpers that turn the dialogs' integer Rects and COLORREF colours into fills, frames,
 * gradients, rounded key caps and Pango text. Each helper that changes the source, antialiasing,
 * clip or transform wraps its work in cairo_save and cairo_restore, so the caller's state is the
 * same afterwards. roundedPath only adds to the current path and leaves filling or stroking to its
 * caller. Empty rectangles, and empty text in legend, draw nothing.
 */
#include "res/draw.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace pavo::res {
namespace {

// Scales each 0-255 channel to cairo's 0-1 range, so 255 becomes 1.0.
void setColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, ui::GetRValue(c) / 255.0, ui::GetGValue(c) / 255.0, ui::GetBValue(c) / 255.0);
}

}  // namespace

void fill(cairo_t* cr, const Rect& r, COLORREF color) {
  if (r.IsEmpty()) return;
  cairo_save(cr);
  // With antialiasing off, the integer rectangle covers exactly the pixels of r and blends none at
  // its edges.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  setColor(cr, color);
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

void frame(cairo_t* cr, const Rect& r, COLORREF color, int width) {
  // Each pass draws a one-pixel ring one pixel further in. For example, width 2 on {0,0,10,10}
  // draws the rings of {0,0,10,10} and {1,1,9,9}. A width beyond half the shorter side ends once
  // the inset is empty, and by then the whole rect is filled.
  for (int i = 0; i < width; ++i) {
    Rect f{r.left + i, r.top + i, r.right - i, r.bottom - i};
    if (f.IsEmpty()) return;
    fill(cr, {f.left, f.top, f.right, f.top + 1}, color);
    fill(cr, {f.left, f.bottom - 1, f.right, f.bottom}, color);
    fill(cr, {f.left, f.top, f.left + 1, f.bottom}, color);
    fill(cr, {f.right - 1, f.top, f.right, f.bottom}, color);
  }
}

void verticalGradient(cairo_t* cr, const Rect& r, COLORREF top, COLORREF bottom) {
  if (r.IsEmpty()) return;
  cairo_save(cr);
  // The blend depends on y only, from r.top to r.bottom.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, r.top, 0, r.bottom);
  cairo_pattern_add_color_stop_rgb(p, 0, ui::GetRValue(top) / 255.0, ui::GetGValue(top) / 255.0,
                                   ui::GetBValue(top) / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, ui::GetRValue(bottom) / 255.0, ui::GetGValue(bottom) / 255.0,
                                   ui::GetBValue(bottom) / 255.0);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void roundedPath(cairo_t* cr, const Rect& r, double radius) {
  // A negative radius is taken as 0 here. The other overload clamps only from above.
  roundedPath(cr, r.left, r.top, r.Width(), r.Height(), std::max(radius, 0.0));
}

void roundedPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // For example, w 20, h 10 and radius 8 give r 5. With r 0, each cairo arc just adds its centre
  // point, giving square corners.
  const double r = std::min(radius, std::min(w, h) / 2);
  // A new sub-path keeps the first arc from joining a point already on the path.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void roundedKey(cairo_t* cr, const Rect& r, const KeyStyle& style) {
  if (r.IsEmpty()) return;
  cairo_save(cr);
  roundedPath(cr, {r.left, r.top, r.right, r.bottom}, style.radius);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, r.top, 0, r.bottom);
  cairo_pattern_add_color_stop_rgb(p, 0, ui::GetRValue(style.faceTop) / 255.0, ui::GetGValue(style.faceTop) / 255.0,
                                   ui::GetBValue(style.faceTop) / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, ui::GetRValue(style.faceBottom) / 255.0,
                                   ui::GetGValue(style.faceBottom) / 255.0, ui::GetBValue(style.faceBottom) / 255.0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The border runs along the pixel centres just inside r.
  Rect inner{r.left, r.top, r.right, r.bottom};
  // The half-pixel shift and the path one pixel smaller put the stroke on pixel centres. For r
  // from 0 to 10, the path runs from 0.5 to 9.5, and the 1-pixel line covers pixels 0 to 9, all
  // inside r.
  cairo_translate(cr, 0.5, 0.5);
  roundedPath(cr, {inner.left, inner.top, inner.right - 1, inner.bottom - 1}, style.radius);
  setColor(cr, style.border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void legend(cairo_t* cr, const std::string& text, const Rect& r, int pixelHeight, COLORREF color, Align align,
            bool bold) {
  if (r.IsEmpty() || text.empty()) return;
  cairo_save(cr);
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  // The clip keeps text wider or taller than r inside it.
  cairo_clip(cr);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font =
      pango_font_description_from_string("DejaVu Sans,WenQuanYi Micro Hei,Noto Sans CJK KR,sans-serif");
  // The size is in pixels, at least 1.
  pango_font_description_set_absolute_size(font, std::max(pixelHeight, 1) * PANGO_SCALE);
  if (bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  // Centring uses integer division. For example, r 50 wide and text 21 wide put x at r.left + 14.
  int x = align == Align::Left ? r.left : align == Align::Right ? r.right - w : r.left + (r.Width() - w) / 2;
  // Text taller than r starts above r.top and is clipped.
  int y = r.top + (r.Height() - h) / 2;
  setColor(cr, color);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_restore(cr);
}

}  // namespace pavo::res
