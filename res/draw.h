#pragma once
// Drawing helpers shared by the skin pictures. Rectangles are pixels of the
// picture, right and bottom exclusive, as the dialogs' item tables give them.
#include <string>

#include "platform/ui/types.h"

typedef struct _cairo cairo_t;

namespace pavo::res {

using pavo::ui::COLORREF;
using pavo::ui::Rect;

void fill(cairo_t* cr, const Rect& r, COLORREF color);
// A frame of the given width just inside r.
void frame(cairo_t* cr, const Rect& r, COLORREF color, int width = 1);
// Top-to-bottom blend from top to bottom colour.
void verticalGradient(cairo_t* cr, const Rect& r, COLORREF top, COLORREF bottom);
// Path of r with rounded corners (radius clamped to half the shorter side).
void roundedPath(cairo_t* cr, const Rect& r, double radius);
// The same for a box at fractional pixels (a radius above half the shorter
// side is taken as half of it).
void roundedPath(cairo_t* cr, double x, double y, double w, double h, double radius);

struct KeyStyle {
  COLORREF faceTop = ui::RGB(70, 70, 74);
  COLORREF faceBottom = ui::RGB(40, 40, 44);
  COLORREF border = ui::RGB(110, 110, 116);
  double radius = 5;
};
// A rounded key cap (or button) filling r: gradient face, one-pixel border.
void roundedKey(cairo_t* cr, const Rect& r, const KeyStyle& style = {});

enum class Align { Left, Centre, Right };
// A line of text (UTF-8) in r, vertically centred, clipped to r.
void legend(cairo_t* cr, const std::string& text, const Rect& r, int pixelHeight, COLORREF color,
            Align align = Align::Centre, bool bold = false);

}  // namespace pavo::res
