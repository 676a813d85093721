#pragma once
// Registers a dialog's picture in the skin module: the bitmap of an id is
// the picture its dialog renders for it.
#include <cairo.h>

#include "res/paint/paint.h"
#include "res/skin.h"

namespace pavo::skin {

inline void copyPicture(cairo_t* cr, Picture p) {
  if (p.pixels.empty()) return;
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(p.pixels.data()),
                                                           CAIRO_FORMAT_ARGB32, p.width, p.height, p.width * 4);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(s);
}

template <Picture (*Render)(int), int Id>
void drawPicture(cairo_t* cr, int, int) {
  copyPicture(cr, Render(Id));
}

// A picture with words of its own, in a language.
template <Picture (*Render)(int, const char*), int Id>
void drawPictureIn(cairo_t* cr, int, int, const char* language) {
  copyPicture(cr, Render(Id, language));
}

}  // namespace pavo::skin

#define PAVO_RES_PICTURE(render, id, width, height) \
  PAVO_RES_BITMAP(id, width, height, (::pavo::skin::drawPicture<render, id>))
#define PAVO_RES_LANGUAGE_PICTURE(render, id, width, height) \
  PAVO_RES_LANGUAGE_BITMAP(id, width, height, (::pavo::skin::drawPictureIn<render, id>))
