#pragma once
// Registers a dialog's picture in the skin module: the bitmap of an id is
// the picture its dialog renders for it, kept in the pixels it was painted in.
#include <utility>

#include "res/paint/paint.h"
#include "res/skin.h"

namespace pavo::skin {

inline res::Pixels keptPixels(Picture p, int width, int height) {
  if (p.width != width || p.height != height) return {};
  return std::move(p.pixels);
}

template <Picture (*Render)(int), int Id>
res::Pixels pictureOf(int width, int height) {
  return keptPixels(Render(Id), width, height);
}

// A picture with words of its own, in a language.
template <Picture (*Render)(int, const char*), int Id>
res::Pixels pictureIn(int width, int height, const char* language) {
  return keptPixels(Render(Id, language), width, height);
}

}  // namespace pavo::skin

#define PAVO_RES_PICTURE(render, id, width, height) \
  PAVO_RES_RENDERED_BITMAP(id, width, height, (::pavo::skin::pictureOf<render, id>))
#define PAVO_RES_LANGUAGE_PICTURE(render, id, width, height) \
  PAVO_RES_RENDERED_LANGUAGE_BITMAP(id, width, height, (::pavo::skin::pictureIn<render, id>))
