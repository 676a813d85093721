#pragma once
// The on-screen keyboard's pictures: a full-size keyboard of 104 keys drawn
// from its table in layout/, each key filling its rectangle, with the title,
// the close box, the line of the pick and OK and Cancel. The hover picture
// holds every key and button in its hover look, the pressed picture every
// key lit as picked.
#include <vector>

#include "res/paint/keycap.h"

namespace pavo::skin {

// The legend a key shows, by HW code.
Legend virtualKeyLegend(int hwCode);

// The ids drawn here, and the picture of one of them (empty for any other).
std::vector<int> virtualKeyboardPictureIds();
Picture virtualKeyboardPicture(int id);

}  // namespace pavo::skin
