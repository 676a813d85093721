#pragma once
// The program's own icon (window icon and notification-area icon), drawn
// at any size.
#include "platform/ui/graphics.h"

namespace pavo::ui {

// A square picture of size x size pixels; transparent outside the key cap
// (cairo ARGB32, premultiplied).
Bitmap ProgramIcon(int size);

}  // namespace pavo::ui
