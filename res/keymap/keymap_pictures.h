#pragma once
// The key assignment dialog's pictures: background, hover and selected look
// of each of its seven pages, page 6's background once per device type (its
// hover and selected looks hold every type's icons), drawn from the dialog's
// item table in layout/.
#include <vector>

#include "res/paint/paint.h"

namespace pavo::skin {

// One page's look; deviceType matters only for page 6's background.
void paintKeyMapPage(cairo_t* cr, int page, int deviceType, Look look);

// The ids drawn here, and the picture of one of them (empty for any other).
std::vector<int> keyMapPictureIds();
Picture keyMapPicture(int id);

}  // namespace pavo::skin
