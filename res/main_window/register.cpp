// The main window's pictures in the skin module.
#include "layout/bitmap_ids.h"
#include "layout/main_window_layout.h"
#include "res/main_window/main_window_pictures.h"
#include "res/paint/picture_bitmap.h"

namespace {

using namespace pavo::layout;
using pavo::skin::mainWindowPicture;
constexpr int W = kMainWidth, H = kMainHeight;

PAVO_RES_LANGUAGE_PICTURE(mainWindowPicture, IDB_MAIN_BACKGROUND, W, H);
PAVO_RES_LANGUAGE_PICTURE(mainWindowPicture, IDB_MAIN_HOVER, W, H);
PAVO_RES_LANGUAGE_PICTURE(mainWindowPicture, IDB_MAIN_PRESSED, W, H);
PAVO_RES_LANGUAGE_PICTURE(mainWindowPicture, IDB_MAIN_513A_BACKGROUND, W, H);
PAVO_RES_LANGUAGE_PICTURE(mainWindowPicture, IDB_MAIN_513A_HOVER, W, H);
PAVO_RES_LANGUAGE_PICTURE(mainWindowPicture, IDB_MAIN_513A_PRESSED, W, H);
PAVO_RES_LANGUAGE_PICTURE(mainWindowPicture, IDB_MAIN_523A_BACKGROUND, W, H);
PAVO_RES_LANGUAGE_PICTURE(mainWindowPicture, IDB_MAIN_523A_HOVER, W, H);
PAVO_RES_LANGUAGE_PICTURE(mainWindowPicture, IDB_MAIN_523A_PRESSED, W, H);
PAVO_RES_LANGUAGE_PICTURE(mainWindowPicture, IDB_MAIN_533A_BACKGROUND, W, H);
PAVO_RES_LANGUAGE_PICTURE(mainWindowPicture, IDB_MAIN_533A_HOVER, W, H);
PAVO_RES_LANGUAGE_PICTURE(mainWindowPicture, IDB_MAIN_533A_PRESSED, W, H);

}  // namespace
