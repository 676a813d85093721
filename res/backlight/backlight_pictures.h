#pragma once
// The pictures of the backlight settings dialog (131, 132) and of the
// multi-key selection panel (142, 143), drawn with cairo from the dialogs'
// geometry tables: keys fill their rectangles and leave the two pixels
// around each free for the colour frame the dialogs draw there.
#include <cstdint>
#include <vector>

namespace pavo::skin::backlight {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // cairo ARGB32, opaque, row after row
};

// 131, 132, 142 and 143.
const std::vector<int>& pictureIds();

// The picture of a bitmap id; its transparent part holds the colour key
// RGB(1, 3, 255) and no other pixel does. Empty for an unknown id.
Picture renderPicture(int id);

}  // namespace pavo::skin::backlight
