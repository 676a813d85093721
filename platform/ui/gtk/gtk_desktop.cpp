// Installs the desktop's services on GTK, and what they share.
#include "platform/ui/gtk/gtk_desktop.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>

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

namespace {

int desktopScale() {
  // As GDK reads it: a whole number, where 0 stands for 1.
  if (const char* forced = std::getenv("GDK_SCALE")) return std::max(1, std::atoi(forced));
  GValue set = G_VALUE_INIT;
  g_value_init(&set, G_TYPE_INT);
  const bool given = gdk_screen_get_setting(gdk_screen_get_default(), "gdk-window-scaling-factor", &set) != FALSE;
  const int scale = g_value_get_int(&set);
  g_value_unset(&set);
  if (given && scale >= 1) return scale;
  return std::max(1, GetSystemMetrics(SM_CYSCREEN) / 1080);
}

struct Standard {
  GdkScreen* screen = nullptr;
  int scale = 1;
};

const Standard& standard() {
  static const Standard s = [] {
    Standard out;
    out.screen = gdk_screen_get_default();
    GdkDisplay* main = gdk_display_get_default();
    const int scale = main != nullptr && GDK_IS_X11_DISPLAY(main) ? desktopScale() : 1;
    if (scale <= 1) return out;
    GdkDisplay* scaled = gdk_display_open(gdk_display_get_name(main));
    if (scaled == nullptr) return out;
    gdk_x11_display_set_window_scale(scaled, scale);
    // GTK ends the desktop's start-up feedback through the connection of the
    // first window shown; when that is a box here (no keyboard), this
    // connection needs the start's id as well.
    if (const gchar* id = gdk_x11_display_get_startup_notification_id(main))
      gdk_x11_display_set_startup_notification_id(scaled, id);
    out.screen = gdk_display_get_default_screen(scaled);
    out.scale = scale;
    return out;
  }();
  return s;
}

}  // namespace

int standardScale() { return standard().scale; }

GdkScreen* standardScreen() { return standard().screen; }

namespace {

// Where a standard window goes: centred over area, kept on screen; both in
// screen pixels.
struct Centring {
  GdkRectangle area;
  GdkRectangle screen;
};

void moveCentred(GtkWindow* window, const Centring& c, int width, int height) {
  const int s = standardScale();
  const int w = width * s, h = height * s;
  const GdkRectangle& screen = c.screen;
  const int x = std::clamp(c.area.x + (c.area.width - w) / 2, screen.x, std::max(screen.x, screen.x + screen.width - w));
  const int y =
      std::clamp(c.area.y + (c.area.height - h) / 2, screen.y, std::max(screen.y, screen.y + screen.height - h));
  gtk_window_move(window, x / s, y / s);
}

// A window may take another size of its own as it is shown (a file chooser
// takes the one it last had, or one fitted to its font): centred again on
// that, once.
void centreOnMap(GtkWidget* widget, gpointer data) {
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
  moveCentred(GTK_WINDOW(widget), *static_cast<const Centring*>(data), width, height);
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&centreOnMap), data);
}

}  // namespace

void placeScaled(GtkWindow* window, GtkWindow* owner) {
  gtk_window_set_screen(window, standardScreen());
  GdkWindow* over = owner != nullptr && gtk_widget_get_mapped(GTK_WIDGET(owner)) ? gtk_widget_get_window(GTK_WIDGET(owner))
                                                                                 : nullptr;
  // In screen pixels: the default display's.
  GdkDisplay* main = gdk_display_get_default();
  Centring c{{0, 0, 0, 0}, {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}};
  GdkMonitor* monitor = nullptr;
  if (over != nullptr) {
    gdk_window_get_frame_extents(over, &c.area);
    monitor = gdk_display_get_monitor_at_window(main, over);
  }
  if (monitor == nullptr) monitor = gdk_display_get_primary_monitor(main);
  if (monitor == nullptr && gdk_display_get_n_monitors(main) > 0) monitor = gdk_display_get_monitor(main, 0);
  if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &c.screen);
  if (over == nullptr) c.area = c.screen;
  GtkRequisition size{0, 0};
  gtk_widget_get_preferred_size(GTK_WIDGET(window), nullptr, &size);
  moveCentred(window, c, size.width, size.height);
  g_signal_connect_data(window, "map", G_CALLBACK(centreOnMap), new Centring(c),
                        +[](gpointer data, GClosure*) { delete static_cast<Centring*>(data); }, static_cast<GConnectFlags>(0));
  if (over == nullptr) return;
  // Across the two connections GTK keeps no transient parent: the window
  // manager is told directly.
  gtk_widget_realize(GTK_WIDGET(window));
  GdkWindow* mine = gtk_widget_get_window(GTK_WIDGET(window));
  if (mine != nullptr && GDK_IS_X11_WINDOW(mine) && GDK_IS_X11_WINDOW(over)) {
    XSetTransientForHint(GDK_WINDOW_XDISPLAY(mine), GDK_WINDOW_XID(mine), GDK_WINDOW_XID(over));
  }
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
