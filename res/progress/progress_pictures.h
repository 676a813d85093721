#pragma once
// The progress dialog's pictures.
#include <vector>

#include "res/paint/paint.h"

namespace pavo::skin {

void paintProgress(cairo_t* cr, Look look);

// The ids drawn here, and the picture of one of them (empty for any other).
std::vector<int> progressPictureIds();
Picture progressPicture(int id);

}  // namespace pavo::skin
