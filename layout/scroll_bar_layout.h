#pragma once
// The skinned scroll bar's sheet of cells: 9 columns (top arrow, bottom
// arrow, thumb and track of a vertical bar, the same four of a horizontal
// bar, one unused) by 3 rows (normal, hover, pressed) of square cells. The
// bar reads the cell size from the sheet's width.
#include "layout/items.h"

namespace pavo::layout {

constexpr int kScrollBarCell = 15;
constexpr int kScrollBarColumns = 9;
constexpr int kScrollBarRows = 3;
constexpr int kScrollBarSheetWidth = kScrollBarCell * kScrollBarColumns;
constexpr int kScrollBarSheetHeight = kScrollBarCell * kScrollBarRows;
// The sheet is opaque; the key only names a colour no cell uses.
constexpr Colour kScrollBarColourKey{255, 0, 0};

// Each thumb cell keeps its ends in this many pixels; what lies between is
// the same all along, so the bar tiles it over a long thumb.
constexpr int kScrollBarThumbCap = 3;

}  // namespace pavo::layout
