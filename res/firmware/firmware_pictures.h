#pragma once
// The firmware update dialog's pictures.
#include <vector>

#include "res/paint/paint.h"

namespace pavo::skin {

void paintFirmware(cairo_t* cr, Look look);

// The ids drawn here, and the picture of one of them (empty for any other).
std::vector<int> firmwarePictureIds();
Picture firmwarePicture(int id);

}  // namespace pavo::skin
