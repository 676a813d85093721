#pragma once
// Registers a dialog's picture in the skin module: the bitmap of an id is
// the picture its dialog renders for it.
#include <cairo.h>

#include "res/paint/paint.h"
#include "res/skin.h"

namespace pavo::skin {

template <Picture (*Render)(int), int Id>
void drawPicture(cairo_t* cr, int, int) {
  Picture p = Render(Id);
  if (p.pixels.empty()) return;
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(p.pixels.data()),
                                                           CAIRO_FORMAT_ARGB32, p.width, p.height, p.width * 4);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(s);
}

}  // namespace pavo::skin

#define PAVO_RES_PICTURE(render, id, width, height) \
  PAVO_RES_BITMAP(id, width, height, (::pavo::skin::drawPicture<render, id>))
