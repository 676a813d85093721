#pragma once
// The main window's pictures, one set of three per device type.
#include <vector>

#include "res/paint/paint.h"

namespace pavo::skin {

void paintMainWindow(cairo_t* cr, int deviceType, Look look);

// The ids drawn here, and the picture of one of them (empty for any other).
std::vector<int> mainWindowPictureIds();
Picture mainWindowPicture(int id);

}  // namespace pavo::skin
