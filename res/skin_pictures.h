#pragma once
// Every dialog's pictures by bitmap id, drawn with cairo from the dialogs'
// own geometry tables in layout/.
#include <vector>

#include "res/paint/paint.h"

namespace pavo::skin {

// The ids of all pictures drawn.
const std::vector<int>& pictureIds();

// Renders the picture of a bitmap id, its words (if it has any) in a
// language ("KOREA", "zh-CN"; English for any other); the transparent part
// holds the dialog's colour key and no other pixel does. Empty for an
// unknown id.
Picture renderPicture(int id, const char* language = nullptr);

}  // namespace pavo::skin
