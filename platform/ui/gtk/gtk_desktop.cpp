// Installs the desktop's services on GTK, and what they share.
#include "platform/ui/gtk/gtk_desktop.h"

#include <gtk/gtk.h>

#include "platform/ui/device_notice.h"
#include "platform/ui/gtk/gtk_desktop_internal.h"
#include "platform/ui/gtk/gtk_internal.h"
#include "platform/ui/program_icon.h"

namespace pavo::ui::gtk {

GtkWindow* toplevelOf(HWND window) {
  auto* b = dynamic_cast<GtkBackend*>(backend());
  if (b == nullptr || window == 0) return nullptr;
  NativeWindow* n = b->find(window);
  return n != nullptr && n->window != nullptr ? GTK_WINDOW(n->window) : nullptr;
}

GtkWindow* activeToplevel() {
  Dialog* d = ActiveModal();
  return d != nullptr ? toplevelOf(d->GetSafeHwnd()) : nullptr;
}

GdkPixbuf* programPixbuf(int size) {
  Bitmap icon = ProgramIcon(size);
  if (!icon.valid()) return nullptr;
  return gdk_pixbuf_get_from_surface(icon.surface(), 0, 0, icon.width(), icon.height());
}

bool nativeWindowShown(HWND window) {
  GtkWindow* top = toplevelOf(window);
  return top != nullptr && gtk_widget_get_visible(GTK_WIDGET(top));
}

void installDesktop() {
  static bool done = false;
  if (done) return;
  done = true;
  // Every top-level window of ours shows the program's icon.
  GList* icons = nullptr;
  for (int size : {16, 24, 32, 48, 64, 128}) {
    if (GdkPixbuf* p = programPixbuf(size)) icons = g_list_append(icons, p);
  }
  gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);

  installFileDialogs();
  installColorDialogs();
  installTray();
  installShell();
  installKeyboardCapture();
  installDeviceMonitor();
  ForwardHidDeviceChanges(true);
}

}  // namespace pavo::ui::gtk
