// The backlight dialogs' pictures in the skin module.
#include <cairo.h>

#include "layout/backlight_layout.h"
#include "res/backlight/backlight_pictures.h"
#include "res/skin.h"

namespace {

template <int Id>
void draw(cairo_t* cr, int, int) {
  pavo::skin::backlight::Picture p = pavo::skin::backlight::renderPicture(Id);
  if (p.pixels.empty()) return;
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(p.pixels.data()),
                                                           CAIRO_FORMAT_ARGB32, p.width, p.height, p.width * 4);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(s);
}

using namespace pavo::layout;

PAVO_RES_BITMAP(kLightSettingsBackgroundId, kLightSettingsWidth, kLightSettingsHeight, draw<kLightSettingsBackgroundId>);
PAVO_RES_BITMAP(kLightSettingsActiveId, kLightSettingsWidth, kLightSettingsHeight, draw<kLightSettingsActiveId>);
PAVO_RES_BITMAP(kMultiSelectBackgroundId, kMultiSelectWidth, kMultiSelectHeight, draw<kMultiSelectBackgroundId>);
PAVO_RES_BITMAP(kMultiSelectActiveId, kMultiSelectWidth, kMultiSelectHeight, draw<kMultiSelectActiveId>);

}  // namespace
