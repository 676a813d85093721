// What the benchmarks need of the toolkit: the display's size, a window's
// queued drawing carried to the X server now, and a plain GTK window that
// repaints one picture, to measure a frame beside.
#include <X11/Xlib.h>
#include <cairo.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "platform/ui/gtk/gtk_backend.h"
#include "platform/ui/gtk/gtk_internal.h"

namespace pavo::ui::gtk {

Size displaySize() {
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) return {0, 0};
  const int screen = DefaultScreen(dpy);
  const Size size{DisplayWidth(dpy, screen), DisplayHeight(dpy, screen)};
  XCloseDisplay(dpy);
  return size;
}

namespace {

// Draws what is queued for a top-level window and waits until the X server
// has done it.
void drawToServer(GtkWidget* window) {
  GdkWindow* gw = gtk_widget_get_window(window);
  if (gw == nullptr) return;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_process_updates(gw, TRUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gdk_display_sync(gdk_window_get_display(gw));
}

void raise(GtkWidget* window) {
  if (GdkWindow* gw = gtk_widget_get_window(window)) gdk_window_raise(gw);
}

}  // namespace

void flushToServer(HWND hwnd) {
  auto* b = static_cast<GtkBackend*>(backend());
  if (b == nullptr) return;
  NativeWindow* n = b->find(hwnd);
  if (n != nullptr && n->window != nullptr) drawToServer(n->window);
}

void raiseWindow(HWND hwnd) {
  auto* b = static_cast<GtkBackend*>(backend());
  if (b == nullptr) return;
  NativeWindow* n = b->find(hwnd);
  if (n != nullptr && n->window != nullptr) raise(n->window);
}

struct PlainImageWindow::Native {
  GtkWidget* window = nullptr;
  GtkWidget* area = nullptr;
  Bitmap picture;
};

PlainImageWindow::PlainImageWindow(const Bitmap& picture) : native_(std::make_unique<Native>()) {
  Native& n = *native_;
  n.picture = picture;
  n.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(n.window), FALSE);
  gtk_widget_set_app_paintable(n.window, TRUE);
  n.area = gtk_drawing_area_new();
  gtk_widget_set_size_request(n.area, picture.width(), picture.height());
  gtk_container_add(GTK_CONTAINER(n.window), n.area);
  // One picture painted whole, as a window shows its frame.
  g_signal_connect(n.area, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer data) -> gboolean {
                     auto* self = static_cast<Native*>(data);
                     cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                     cairo_set_source_surface(cr, self->picture.surface(), 0, 0);
                     cairo_paint(cr);
                     return TRUE;
                   }),
                   &n);
  gtk_window_move(GTK_WINDOW(n.window), 0, 0);
  gtk_widget_show_all(n.window);
}

PlainImageWindow::~PlainImageWindow() {
  if (native_->window != nullptr) gtk_widget_destroy(native_->window);
}

void PlainImageWindow::repaint() {
  gtk_widget_queue_draw(native_->area);
  drawToServer(native_->window);
}

void PlainImageWindow::raise() { gtk::raise(native_->window); }

}  // namespace pavo::ui::gtk
