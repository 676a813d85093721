#pragma once
// The main window's pictures, one set of three per device type.
#include <vector>

#include "res/paint/paint.h"

namespace pavo::skin {

// The words the pictures add are in the language given ("KOREA", "zh-CN";
// English for any other).
void paintMainWindow(cairo_t* cr, int deviceType, Look look, const char* language);

// The ids drawn here, and the picture of one of them (empty for any other).
std::vector<int> mainWindowPictureIds();
Picture mainWindowPicture(int id, const char* language);
// Whether the frame shared by the three looks of a set is kept now.
bool mainWindowFrameKept();

}  // namespace pavo::skin
