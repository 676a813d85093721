#pragma once
// Shared by the desktop's GTK files.
#include <gtk/gtk.h>

#include "platform/ui/types.h"

namespace pavo::ui::gtk {

// The GtkWindow of one of our top-level windows, or nullptr.
GtkWindow* toplevelOf(HWND window);
// The innermost running modal dialog's GtkWindow, or nullptr.
GtkWindow* activeToplevel();

// The program's icon at that size (new reference).
GdkPixbuf* programPixbuf(int size);

void installFileDialogs();
void installColorDialogs();
void installTray();
void installShell();
void installKeyboardCapture();
void installDeviceMonitor();

}  // namespace pavo::ui::gtk
