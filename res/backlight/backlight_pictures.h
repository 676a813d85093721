#pragma once
// The pictures of the backlight settings dialog and of the multi-key
// selection panel, drawn from their table in layout/: keys fill their
// rectangles and leave the two pixels around each free for the colour frame
// the dialogs draw there.
#include <vector>

#include "res/paint/paint.h"

namespace pavo::skin {

// The ids drawn here, and the picture of one of them (empty for any other).
std::vector<int> backlightPictureIds();
Picture backlightPicture(int id);

}  // namespace pavo::skin
