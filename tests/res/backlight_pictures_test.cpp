/*
 * Checks the backlight dialog pictures drawn by renderPicture for IDs 131, 132, 142 and 143. Each
 * must match its layout size and use the colour key only in the corners, keeping the keys and a
 * middle column solid. Each active picture must also differ from its background across the button,
 * close-box and key rectangles the dialogs copy from it; ID 130 yields no pixels.
 */
#include "res/backlight/backlight_pictures.h"

#include <gtest/gtest.h>

#include "layout/backlight_layout.h"
#include "layout/bitmap_ids.h"
#include "res/skin_pictures.h"

namespace layout = pavo::layout;
using pavo::skin::renderPicture;

namespace {

// The colour-key value that marks transparent pixels in these pictures.
constexpr std::uint32_t kKeyPixel = 0xFF0103FFu;

// The pixels are stored row by row, so the index is y * width + x, widened to size_t before the
// multiply.
std::uint32_t at(const pavo::skin::Picture& p, int x, int y) {
  return p.pixels[static_cast<std::size_t>(y) * p.width + x];
}

TEST(BacklightPictures, SizesAndTransparency) {
  struct Case {
    int id;
    int width;
    int height;
  };
  for (Case c : {Case{131, layout::kLightSettingsWidth, layout::kLightSettingsHeight},
                 Case{132, layout::kLightSettingsWidth, layout::kLightSettingsHeight},
                 Case{142, layout::kMultiSelectWidth, layout::kMultiSelectHeight},
                 Case{143, layout::kMultiSelectWidth, layout::kMultiSelectHeight}}) {
    const auto p = renderPicture(c.id);
    ASSERT_EQ(p.width, c.width) << c.id;
    ASSERT_EQ(p.height, c.height) << c.id;
    // Only the rounded corners are the colour key; every key and button is solid.
    EXPECT_EQ(at(p, 0, 0), kKeyPixel) << c.id;
    EXPECT_EQ(at(p, p.width - 1, p.height - 1), kKeyPixel) << c.id;
    // Every key rectangle, grown by a 2-pixel margin on each side, must contain no colour-key
    // pixel.
    for (const auto& k : layout::kLightKeys)
      for (int y = k.rect.top - 2; y < k.rect.bottom + 2; ++y)
        for (int x = k.rect.left - 2; x < k.rect.right + 2; ++x)
          ASSERT_NE(at(p, x, y), kKeyPixel) << c.id << " key " << k.index;
    // A column down the middle, 40 pixels in from the top and bottom, must be solid.
    for (int y = 40; y < p.height - 40; ++y) ASSERT_NE(at(p, p.width / 2, y), kKeyPixel) << c.id;
  }
  EXPECT_TRUE(pavo::skin::backlightPicture(130).pixels.empty());
}

// What the dialogs copy from the active pictures differs from the background
// there: the buttons, and in the panel the ticked keys.
TEST(BacklightPictures, ActivePicturesDifferWhereCopied) {
  // Counts as different when more than a quarter of the box differs; for example, a 40 by 20 box
  // needs over 200 changed pixels.
  auto differs = [](int a, int b, const layout::Box& r) {
    const auto p = renderPicture(a), q = renderPicture(b);
    int diff = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) diff += at(p, x, y) != at(q, x, y);
    return diff > r.width() * r.height() / 4;
  };
  for (const auto& c : layout::kLightButtons) EXPECT_TRUE(differs(131, 132, c.rect)) << c.id;
  EXPECT_TRUE(differs(131, 132, layout::kLightCloseBox));
  EXPECT_TRUE(differs(142, 143, layout::kMultiSetColorBox));
  EXPECT_TRUE(differs(142, 143, layout::kMultiCloseBox));
  // Key numbers start at 1, hence the k - 1 index into kLightKeys.
  for (int k : {1, 30, 70, 87}) EXPECT_TRUE(differs(142, 143, layout::kLightKeys[k - 1].rect)) << k;
}

}  // namespace
