#pragma once
// The real backend: GTK 3 on X11 (Wayland desktops run it through XWayland).
#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace pavo::ui::gtk {

// Opens the display (the X11 backend unless GDK_BACKEND chooses) and installs
// the backend. False when there is no display to open.
bool init(int* argc, char*** argv);

// The shape the X server holds for a window (bounding or input), in window
// pixels; empty when the window has none or is not mapped.
std::vector<Rect> serverShape(HWND window, bool input);
// Saves the whole screen as a PNG file.
bool saveScreenshot(const std::string& path);

}  // namespace pavo::ui::gtk
