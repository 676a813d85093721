#include "res/virtual_keyboard/virtual_keyboard_pictures.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "layout/bitmap_ids.h"
#include "layout/virtual_keyboard_layout.h"
#include "res/skin_pictures.h"

namespace layout = pavo::layout;
using pavo::skin::Picture;
using pavo::skin::renderPicture;

namespace {

constexpr std::uint32_t kKeyPixel = 0xFF0000FFu;
constexpr int kIds[] = {layout::IDB_VIRTUAL_KEYBOARD_BACKGROUND, layout::IDB_VIRTUAL_KEYBOARD_HOVER,
                        layout::IDB_VIRTUAL_KEYBOARD_PRESSED};

std::uint32_t at(const Picture& p, int x, int y) { return p.pixels[static_cast<std::size_t>(y) * p.width + x]; }

// Every box the dialog copies from its pictures or lays a control over.
std::vector<layout::Box> activeBoxes() {
  std::vector<layout::Box> boxes{layout::kVkResultEdit};
  for (const auto& item : layout::virtualKeyboardItems())
    if (item.id > 0 && item.kind != layout::Kind::Label) boxes.push_back(item.rect);
  return boxes;
}

TEST(VirtualKeyboardPictures, SizeAndColourKeyOnlyOutsideTheOutline) {
  const Picture bg = renderPicture(layout::IDB_VIRTUAL_KEYBOARD_BACKGROUND);
  for (int id : kIds) {
    const Picture p = renderPicture(id);
    ASSERT_EQ(p.width, layout::kVirtualKeyboardWidth) << id;
    ASSERT_EQ(p.height, layout::kVirtualKeyboardHeight) << id;
    EXPECT_EQ(at(p, 0, 0), kKeyPixel) << id;
    EXPECT_EQ(at(p, p.width - 1, p.height - 1), kKeyPixel) << id;
    for (const layout::Box& b : activeBoxes())
      for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) ASSERT_NE(at(p, x, y), kKeyPixel) << id << " at " << x << "," << y;
    // The three share one outline, so the window's shape fits each copy.
    for (std::size_t i = 0; i < p.pixels.size(); ++i) ASSERT_EQ(p.pixels[i] == kKeyPixel, bg.pixels[i] == kKeyPixel);
    for (int y = 20; y < p.height - 20; ++y) ASSERT_NE(at(p, p.width / 2, y), kKeyPixel) << id;
  }
  EXPECT_TRUE(pavo::skin::virtualKeyboardPicture(156).pixels.empty());
}

// Hovered and picked keys and the hovered buttons look different from the
// background where the dialog copies them.
TEST(VirtualKeyboardPictures, LooksDifferWhereTheItemsAre) {
  const Picture bg = renderPicture(layout::IDB_VIRTUAL_KEYBOARD_BACKGROUND);
  const Picture hover = renderPicture(layout::IDB_VIRTUAL_KEYBOARD_HOVER);
  const Picture pressed = renderPicture(layout::IDB_VIRTUAL_KEYBOARD_PRESSED);
  for (const auto& item : layout::virtualKeyboardItems()) {
    if (item.kind == layout::Kind::Label) continue;
    const layout::Box& r = item.rect;
    int hoverDiff = 0, pressedDiff = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        hoverDiff += at(bg, x, y) != at(hover, x, y);
        pressedDiff += at(bg, x, y) != at(pressed, x, y);
      }
    EXPECT_GT(hoverDiff, r.width() * r.height() / 4) << item.id;
    if (item.kind == layout::Kind::Key) {
      EXPECT_GT(pressedDiff, r.width() * r.height() / 2) << item.id;
    }
  }
  // The edit lies in a field of its own dark colour.
  const layout::Box& e = layout::kVkResultEdit;
  for (int y = e.top; y < e.bottom; ++y)
    for (int x = e.left; x < e.right; ++x) ASSERT_EQ(at(bg, x, y), 0xFF141414u) << x << "," << y;
}

TEST(VirtualKeyboardPictures, EveryLegendFitsOnItsCap) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_t* cr = cairo_create(s);
  for (const layout::VirtualKey& k : layout::kVirtualKeys) {
    const pavo::skin::Legend legend = pavo::skin::virtualKeyLegend(k.hwCode);
    // The cap's face is six pixels narrower than the key; a pixel either side stays clear.
    const int face = k.rect.width() - 6 - 2;
    EXPECT_FALSE(legend.top.empty() && !legend.bar) << k.hwCode;
    EXPECT_LE(pavo::skin::textWidth(cr, legend.top, legend.px), face) << k.hwCode << " " << legend.top;
    EXPECT_LE(pavo::skin::textWidth(cr, legend.bottom, legend.px), face) << k.hwCode << " " << legend.bottom;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

}  // namespace
