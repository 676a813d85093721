// The scroll bar's sheet in the skin module.
#include "layout/bitmap_ids.h"
#include "layout/scroll_bar_layout.h"
#include "res/paint/picture_bitmap.h"
#include "res/scroll_bar/scroll_bar_pictures.h"

namespace {

using namespace pavo::layout;
using pavo::skin::scrollBarPicture;

PAVO_RES_PICTURE(scrollBarPicture, IDB_SCROLL_BAR, kScrollBarSheetWidth, kScrollBarSheetHeight);

}  // namespace
