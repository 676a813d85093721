// The progress dialog's pictures in the skin module.
#include "layout/bitmap_ids.h"
#include "layout/progress_layout.h"
#include "res/paint/picture_bitmap.h"
#include "res/progress/progress_pictures.h"

namespace {

using namespace pavo::layout;
using pavo::skin::progressPicture;
constexpr int W = kProgressWidth, H = kProgressHeight;

// Registers each look by its id at the dialog's size. A picture rendered at any other size yields
// empty pixels.
PAVO_RES_PICTURE(progressPicture, IDB_PROGRESS_BACKGROUND, W, H);
PAVO_RES_PICTURE(progressPicture, IDB_PROGRESS_HOVER, W, H);
PAVO_RES_PICTURE(progressPicture, IDB_PROGRESS_PRESSED, W, H);

}  // namespace
