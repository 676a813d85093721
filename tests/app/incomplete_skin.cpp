// A skin module with a plain grey picture of 4 x 4 pixels for every id but
// the on-screen keyboard's background, for the start-up's refusal of a skin
// that lacks a picture.
#include <cstdint>

#include "layout/bitmap_ids.h"

namespace {

constexpr int kSide = 4;
const std::uint32_t kGrey[kSide * kSide] = {
    0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u,
    0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int pavo_res_bitmap(int id, const char*, int* width,
                                                                      int* height, const std::uint32_t** pixels) {
  if (id == pavo::layout::IDB_VIRTUAL_KEYBOARD_BACKGROUND) return 0;
  *width = kSide;
  *height = kSide;
  if (pixels != nullptr) *pixels = kGrey;
  return 1;
}
