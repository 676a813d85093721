#pragma once
// The skinned scroll bar's sheet of cells (layout/scroll_bar_layout.h).
#include <vector>

#include "res/paint/paint.h"

namespace pavo::skin {

std::vector<int> scrollBarPictureIds();
Picture scrollBarPicture(int id);

}  // namespace pavo::skin
