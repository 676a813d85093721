#pragma once
// Registers a dialog's picture in the skin module: the bitmap of an id is
// the picture its dialog renders for it.
#include <utility>

#include "res/paint/paint.h"
#include "res/skin.h"

namespace pavo::skin {

template <Picture (*Render)(int), int Id>
res::Pixels pictureOf(int width, int height) {
  Picture p = Render(Id);
  if (p.width != width || p.height != height) return {};
  return std::move(p.pixels);
}

}  // namespace pavo::skin

#define PAVO_RES_PICTURE(render, id, width, height) \
  PAVO_RES_RENDERED_BITMAP(id, width, height, (::pavo::skin::pictureOf<render, id>))
