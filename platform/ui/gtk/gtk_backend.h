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
// The innermost open message box on the screen (empty when none is shown),
// and its answer as a click on one of its buttons would give it.
Rect messageBoxRect();
bool answerMessageBox(int answer);
// Where the edits of a window are laid out now, in its client pixels.
std::vector<Rect> editRects(HWND parent);

}  // namespace pavo::ui::gtk
