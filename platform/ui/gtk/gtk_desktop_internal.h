#pragma once
// Shared by the desktop's GTK files.
#include <gtk/gtk.h>

#include "platform/ui/types.h"

namespace pavo::ui::gtk {

// The GtkWindow of one of our top-level windows, or nullptr.
GtkWindow* toplevelOf(HWND window);

// The standard windows (boxes, choosers, menus) follow the desktop's scale:
// GDK_SCALE, else the desktop's settings, else the screen's height over
// 1080 pixels, as the skinned windows scale. Our own windows keep screen
// pixels on the default display, whose scale is 1; at a scale above 1 the
// standard windows go on a second connection to the same X server, which
// has that scale.
int standardScale();
GdkScreen* standardScreen();
// Puts a standard window, not yet shown, on the standard screen, centred
// over owner (over the screen when owner is null or hidden) and kept above
// it. Only at a standard scale above 1: at scale 1 GTK places each window.
void placeScaled(GtkWindow* window, GtkWindow* owner);

// The program's icon at that size (new reference).
GdkPixbuf* programPixbuf(int size);

void installFileDialogs();
void installColorDialogs();
void installTray();
void installShell();
void installKeyboardCapture();
void installDeviceMonitor();

}  // namespace pavo::ui::gtk
