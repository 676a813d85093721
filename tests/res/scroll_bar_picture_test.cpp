// The scroll bar's sheet: its size, and the properties the bar relies on
// when it tiles a cell over a long track or thumb.
#include <gtest/gtest.h>

#include "layout/bitmap_ids.h"
#include "layout/scroll_bar_layout.h"
#include "res/skin_pictures.h"

namespace {

using namespace pavo::layout;
using pavo::skin::Picture;

std::uint32_t at(const Picture& p, int x, int y) { return p.pixels[static_cast<std::size_t>(y) * p.width + x]; }

class ScrollBarSheet : public ::testing::Test {
 protected:
  Picture sheet = pavo::skin::renderPicture(IDB_SCROLL_BAR);
  static constexpr int c = kScrollBarCell;
  // Pixel (x, y) of the cell in column k and row r.
  std::uint32_t cell(int k, int r, int x, int y) const { return at(sheet, k * c + x, r * c + y); }
};

TEST_F(ScrollBarSheet, NineByThreeCells) {
  ASSERT_EQ(sheet.width, kScrollBarSheetWidth);
  ASSERT_EQ(sheet.height, kScrollBarSheetHeight);
  EXPECT_EQ(sheet.width / 9, c);
}

TEST_F(ScrollBarSheet, TrackAndThumbMiddleTileWithoutSeams) {
  for (int r = 0; r < kScrollBarRows; ++r) {
    for (int i = 0; i < c; ++i) {
      // The vertical track is the same in every pixel row, the horizontal in every column.
      for (int y = 1; y < c; ++y) EXPECT_EQ(cell(3, r, i, y), cell(3, r, i, 0)) << r << " " << i << " " << y;
      for (int x = 1; x < c; ++x) EXPECT_EQ(cell(7, r, x, i), cell(7, r, 0, i)) << r << " " << i << " " << x;
      // Between the caps the thumb is alike all along.
      for (int y = kScrollBarThumbCap + 1; y < c - kScrollBarThumbCap; ++y)
        EXPECT_EQ(cell(2, r, i, y), cell(2, r, i, kScrollBarThumbCap)) << r << " " << i << " " << y;
    }
  }
}

TEST_F(ScrollBarSheet, HorizontalCellsAreTheVerticalOnesTransposed) {
  for (int r = 0; r < kScrollBarRows; ++r)
    for (int k = 0; k < 4; ++k)
      for (int y = 0; y < c; ++y)
        for (int x = 0; x < c; ++x) ASSERT_EQ(cell(k + 4, r, x, y), cell(k, r, y, x)) << k << " " << r;
}

TEST_F(ScrollBarSheet, ArrowsAndThumbHaveThreeLooks) {
  auto differ = [&](int k, int r1, int r2) {
    for (int y = 0; y < c; ++y)
      for (int x = 0; x < c; ++x)
        if (cell(k, r1, x, y) != cell(k, r2, x, y)) return true;
    return false;
  };
  for (int k : {0, 1, 2}) {
    EXPECT_TRUE(differ(k, 0, 1)) << k;
    EXPECT_TRUE(differ(k, 1, 2)) << k;
    EXPECT_TRUE(differ(k, 0, 2)) << k;
  }
}

}  // namespace
