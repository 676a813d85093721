// The main window's and progress dialog's pictures in the skin module.
#include <cairo.h>

#include "app/main_window_layout.h"
#include "res/app/skin_pictures.h"
#include "res/skin.h"

namespace {

// Renders skin picture Id and copies it onto the target at the origin, ignoring the size
// arguments; the source operator replaces the target's pixels instead of blending, and an empty
// picture draws nothing.
template <int Id>
void draw(cairo_t* cr, int, int) {
  pavo::skin::Picture p = pavo::skin::renderPicture(Id);
  if (p.pixels.empty()) return;
  // The surface wraps p's pixels without copying them, four bytes per pixel per row, and is
  // destroyed while p still lives.
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(p.pixels.data()),
                                                           CAIRO_FORMAT_ARGB32, p.width, p.height, p.width * 4);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(s);
}

using namespace pavo::layout;
constexpr int W = kMainWidth, H = kMainHeight, PW = kProgressWidth, PH = kProgressHeight;

// Twelve registrations use the main window's size; the last three use the progress dialog's size.
PAVO_RES_BITMAP(101, W, H, draw<101>);
PAVO_RES_BITMAP(102, W, H, draw<102>);
PAVO_RES_BITMAP(103, W, H, draw<103>);
PAVO_RES_BITMAP(145, W, H, draw<145>);
PAVO_RES_BITMAP(146, W, H, draw<146>);
PAVO_RES_BITMAP(147, W, H, draw<147>);
PAVO_RES_BITMAP(148, W, H, draw<148>);
PAVO_RES_BITMAP(149, W, H, draw<149>);
PAVO_RES_BITMAP(150, W, H, draw<150>);
PAVO_RES_BITMAP(154, W, H, draw<154>);
PAVO_RES_BITMAP(155, W, H, draw<155>);
PAVO_RES_BITMAP(156, W, H, draw<156>);
PAVO_RES_BITMAP(139, PW, PH, draw<139>);
PAVO_RES_BITMAP(140, PW, PH, draw<140>);
PAVO_RES_BITMAP(141, PW, PH, draw<141>);

}  // namespace
