/*
 * Draws the program icon with cairo on a 64-unit grid scaled to the requested size. The picture is
 * a rounded key cap with a vertical grey gradient and an orange rim, three rows of light keys, and
 * an orange space bar. The rest of the square stays transparent.
 */
#include "platform/ui/program_icon.h"

#include <cairo.h>

#include <algorithm>

namespace pavo::ui {
namespace {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is capped at half the shorter side so the corner arcs never overlap; the four arcs
  // run clockwise from the top-right corner, angles in radians.
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -1.5707963, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, 1.5707963);
  cairo_arc(cr, x + r, y + h - r, r, 1.5707963, 3.1415927);
  cairo_arc(cr, x + r, y + r, r, 3.1415927, 4.712389);
  cairo_close_path(cr);
}

}  // namespace

// A dark key cap with an orange rim and a small keyboard on it.
Bitmap ProgramIcon(int size) {
  // Sizes outside 1 to 1024 give an empty Bitmap.
  if (size <= 0 || size > 1024) return {};
  Bitmap out = Bitmap::create(size, size);
  if (!out.valid()) return {};
  cairo_t* cr = cairo_create(out.surface());
  // Clearing first makes every pixel outside the cap fully transparent.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_scale(cr, size / 64.0, size / 64.0);

  roundedRect(cr, 2, 2, 60, 60, 12);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, 62);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.24, 0.24, 0.27);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.07, 0.07, 0.08);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_source_rgb(cr, 1.0, 111 / 255.0, 0);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);

  // Three rows of keys and a space bar.
  cairo_set_source_rgb(cr, 0.86, 0.86, 0.86);
  for (int row = 0; row < 3; ++row) {
    // Rows 0 and 1 have five keys and row 2 has four. Each row starts 2.5 units further right and
    // keys are 8.5 apart: row 0 spans x 12 to 52.5, since its last key starts at 46 and is 6.5
    // wide.
    int keys = 5 - (row == 2 ? 1 : 0);
    double x0 = 12 + row * 2.5;
    for (int k = 0; k < keys; ++k) {
      roundedRect(cr, x0 + k * 8.5, 15 + row * 9, 6.5, 6.5, 1.5);
      cairo_fill(cr);
    }
  }
  cairo_set_source_rgb(cr, 1.0, 111 / 255.0, 0);
  roundedRect(cr, 20, 43, 24, 6.5, 1.5);
  cairo_fill(cr);
  cairo_destroy(cr);
  // Pending drawing is flushed to the pixel memory and the surface marked dirty, so later users of
  // the surface see the finished picture.
  cairo_surface_flush(out.surface());
  cairo_surface_mark_dirty(out.surface());
  return out;
}

}  // namespace pavo::ui
