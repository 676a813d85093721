#pragma once
// A key cap as the keyboard pictures draw it: a skirt, a top face with a
// soft gradient and the legend on the face, in the three looks of a picture.
#include <optional>
#include <string>

#include "res/paint/paint.h"

namespace pavo::skin {

struct Legend {
  std::string top;
  std::string bottom;  // empty: one line
  double px;
  bool bar = false;  // a little bar in place of a legend (the space bar)
};

struct KeycapStyle {
  Rgb accent;
  // A hint of the light under a cap of a backlit keyboard.
  bool backlit = false;
  // The pressed look lights the whole face (a picked key) instead of a tint
  // (a key that carries a function).
  bool pressedLit = false;
};

// The legends the keyboard pictures give alike, by the key's number:
// - the digit and punctuation keys (14..65), the shifted sign above, at the
//   size given;
// - the keys over the arrows and the arrows (73..87) of the 87-key pictures.
// nullopt for every other key.
std::optional<Legend> signLegend(int key, double px);
std::optional<Legend> navigationLegend(int key);

// Draws the cap filling the box given.
void keycap(cairo_t* cr, const layout::Box& cap, const Legend& legend, Look look, const KeycapStyle& style);

}  // namespace pavo::skin
