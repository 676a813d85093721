#pragma once
// The GTK side of the desktop's standard windows: file and colour choosers,
// the notification-area icon and window icons, opening files, the keyboard
// grab of the key capture and the device monitor. init() installs them.
#include <string>

#include "platform/ui/types.h"

namespace pavo::ui::gtk {

// Installs every service; called once by init().
void installDesktop();

// Whether a notification area has taken the window's icon.
bool trayIconEmbedded(HWND window, UINT id);
// The X window of the icon (0 when it has none yet), for tests.
unsigned long trayIconXid(HWND window, UINT id);
// Whether the window was iconified in place of hiding it.
bool iconifiedForTray(HWND window);

// Whether the window's native window is shown (iconified or not).
bool nativeWindowShown(HWND window);

// Whether our key capture holds the keyboard now.
bool keyboardGrabbed();

}  // namespace pavo::ui::gtk
