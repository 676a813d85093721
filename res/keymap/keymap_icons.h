#pragma once
// Glyphs of the functions a key can be given on the key assignment dialog's
// icon pages (multimedia, mouse, keyboard and power functions), drawn by the
// HW code they assign, so a glyph always matches what its icon does.
#include "res/paint/paint.h"

namespace pavo::skin {

struct GlyphInk {
  Rgb ink;     // strokes and fills
  Rgb ground;  // what the glyph lies on; badges are cut out of it
  Rgb accent;  // the one coloured detail some glyphs carry
};

// Draws the glyph of a HW code centred on (cx, cy), inside a square of side
// size. False, drawing nothing, for a code without a glyph.
bool drawFunctionGlyph(cairo_t* cr, int hwCode, double cx, double cy, double size, const GlyphInk& ink);

}  // namespace pavo::skin
