// The on-screen keyboard's pictures in the skin module.
#include "layout/bitmap_ids.h"
#include "layout/virtual_keyboard_layout.h"
#include "res/paint/picture_bitmap.h"
#include "res/virtual_keyboard/virtual_keyboard_pictures.h"

namespace {

using namespace pavo::layout;
using pavo::skin::virtualKeyboardPicture;

// All three ids share one painter and the keyboard window's size; virtualKeyboardPicture picks the
// look from the id and returns an empty picture for any id it has no case for.
PAVO_RES_PICTURE(virtualKeyboardPicture, IDB_VIRTUAL_KEYBOARD_BACKGROUND, kVirtualKeyboardWidth, kVirtualKeyboardHeight);
PAVO_RES_PICTURE(virtualKeyboardPicture, IDB_VIRTUAL_KEYBOARD_HOVER, kVirtualKeyboardWidth, kVirtualKeyboardHeight);
PAVO_RES_PICTURE(virtualKeyboardPicture, IDB_VIRTUAL_KEYBOARD_PRESSED, kVirtualKeyboardWidth, kVirtualKeyboardHeight);

}  // namespace
