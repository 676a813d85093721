// The key capture's keyboard grab: a GDK seat grab of the keyboard on the
// capturing window. While it is held, GDK reports every key on that window;
// they are taken before GTK sees them, so no widget of ours (nor any other
// program, through the grab) gets a key. A grab broken by a menu or a box of
// ours is taken again when nothing else of ours grabs.
#include <gtk/gtk.h>

#include "platform/ui/gtk/gtk_desktop.h"
#include "platform/ui/gtk/gtk_desktop_internal.h"
#include "platform/ui/keyboard_capture.h"
#include "platform/ui/keyboard_grab.h"

namespace pavo::ui::gtk {
namespace {

constexpr guint kRegrabMs = 100;

class GtkKeyboardGrab final : public KeyboardGrab {
 public:
  GtkKeyboardGrab() { gdk_event_handler_set(&GtkKeyboardGrab::onEvent, this, nullptr); }

  void setListener(Listener* listener) override { listener_ = listener; }

  bool grab(HWND window) override {
    if (window_ != 0) ungrab(window_);
    GtkWindow* top = toplevelOf(window);
    if (top == nullptr || !take(top)) return false;
    window_ = window;
    top_ = top;
    unmapHandler_ = g_signal_connect(top, "unmap-event", G_CALLBACK(onUnmap), this);
    destroyHandler_ = g_signal_connect(top, "destroy", G_CALLBACK(onDestroy), this);
    retry_ = g_timeout_add(kRegrabMs, &GtkKeyboardGrab::onRetry, this);
    return true;
  }

  void ungrab(HWND window) override {
    if (window == 0 || window != window_) return;
    if (held_) gdk_seat_ungrab(seat());
    held_ = false;
    if (retry_ != 0) g_source_remove(retry_);
    retry_ = 0;
    if (top_ != nullptr) {
      g_signal_handler_disconnect(top_, unmapHandler_);
      g_signal_handler_disconnect(top_, destroyHandler_);
    }
    top_ = nullptr;
    window_ = 0;
  }

  bool held() const { return held_; }

 private:
  static GdkSeat* seat() { return gdk_display_get_default_seat(gdk_display_get_default()); }

  bool take(GtkWindow* top) {
    GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(top));
    if (gw == nullptr || !gdk_window_is_viewable(gw)) return false;
    GdkGrabStatus status =
        gdk_seat_grab(seat(), gw, GDK_SEAT_CAPABILITY_KEYBOARD, FALSE, nullptr, nullptr, nullptr, nullptr);
    held_ = status == GDK_GRAB_SUCCESS;
    grabWindow_ = held_ ? gw : nullptr;
    return held_;
  }

  // The window went off the screen or away: the capture ends.
  static gboolean onUnmap(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<GtkKeyboardGrab*>(data)->lost();
    return FALSE;
  }
  static void onDestroy(GtkWidget*, gpointer data) { static_cast<GtkKeyboardGrab*>(data)->lost(); }

  void lost() {
    HWND w = window_;
    if (w == 0) return;
    held_ = false;  // the window system has ended the grab with the window
    if (listener_ != nullptr) listener_->grabLost(w);
    ungrab(w);
  }

  // Whether GDK still reports our window as holding the keyboard (another
  // grab of ours, a menu's, replaces it without a word to us).
  bool stillHeld() const {
    GdkDisplay* display = gdk_display_get_default();
    GdkDevice* keyboard = gdk_seat_get_keyboard(seat());
    if (keyboard == nullptr) return false;
    GdkWindow* current = nullptr;
    gboolean ownerEvents = FALSE;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    bool grabbed = gdk_device_grab_info_libgtk_only(display, keyboard, &current, &ownerEvents);
    G_GNUC_END_IGNORE_DEPRECATIONS
    return grabbed && current == grabWindow_;
  }

  static gboolean onRetry(gpointer data) {
    auto* self = static_cast<GtkKeyboardGrab*>(data);
    if (self->held_ && !self->stillHeld()) self->held_ = false;
    // Not over a menu or a box of ours that holds its own grab.
    GtkWidget* other = gtk_grab_get_current();
    if (!self->held_ && self->top_ != nullptr && (other == nullptr || other == GTK_WIDGET(self->top_))) {
      self->take(self->top_);
    }
    return G_SOURCE_CONTINUE;
  }

  static void onEvent(GdkEvent* e, gpointer data) {
    auto* self = static_cast<GtkKeyboardGrab*>(data);
    if (self->window_ != 0 && (e->type == GDK_KEY_PRESS || e->type == GDK_KEY_RELEASE)) {
      if (self->held_ && e->key.window == self->grabWindow_) {
        guint16 code = e->key.hardware_keycode;
        if (self->listener_ != nullptr && code >= 8) {
          self->listener_->grabbedKey(self->window_, code - 8u, e->type == GDK_KEY_RELEASE, e->key.time);
        }
        return;  // taken: no widget sees it
      }
    }
    if (e->type == GDK_GRAB_BROKEN && self->held_ && e->grab_broken.keyboard &&
        e->grab_broken.window == self->grabWindow_) {
      self->held_ = false;  // taken again by the retry timer
    }
    gtk_main_do_event(e);
  }

  Listener* listener_ = nullptr;
  HWND window_ = 0;
  GtkWindow* top_ = nullptr;
  GdkWindow* grabWindow_ = nullptr;
  bool held_ = false;
  guint retry_ = 0;
  gulong unmapHandler_ = 0;
  gulong destroyHandler_ = 0;
};

GtkKeyboardGrab* g_grab = nullptr;

}  // namespace

void installKeyboardCapture() {
  if (g_grab != nullptr) return;
  g_grab = new GtkKeyboardGrab;
  static auto* capture = new KeyboardCapture(*g_grab);
  (void)capture;
}

bool keyboardGrabbed() { return g_grab != nullptr && g_grab->held(); }

}  // namespace pavo::ui::gtk
