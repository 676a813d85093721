// The notification-area icon: a GtkStatusIcon, shown by every notification
// area that takes XEmbed icons (and by those that bridge them). Where none
// takes it, a window with an icon is iconified instead of hidden, and
// bringing it back counts as a double click on the icon.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/gtk/gtk_desktop.h"
#include "platform/ui/gtk/gtk_desktop_internal.h"
#include "platform/ui/tray_icon.h"
#include "platform/ui/window.h"

// GtkStatusIcon is deprecated in GTK 3 but is its only way to the XEmbed
// notification areas.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace pavo::ui::gtk {
namespace {

// One entry per added icon. Its address is the user data of the status icon's signal handlers, so
// it sits behind a unique_ptr that keeps it in place while icons_ grows, and removeIcon
// disconnects those handlers before freeing it.
struct Icon {
  HWND window = 0;
  UINT id = 0;
  GtkStatusIcon* status = nullptr;
};

// A notification area runs on this screen.
bool trayHostRunning() {
  // Asks the X server whether any client owns the system-tray selection of the default screen,
  // such as _NET_SYSTEM_TRAY_S0 on screen 0; a display that is not X11 counts as having no
  // notification area.
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  int screen = gdk_x11_screen_get_screen_number(gdk_display_get_default_screen(display));
  std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  Atom selection = XInternAtom(x, name.c_str(), False);
  return XGetSelectionOwner(x, selection) != None;
}

class GtkTray final : public TrayService {
 public:
  // Nothing checks for an icon with the same window and id; a second one is appended, and find and
  // removeIcon reach only the first.
  void addIcon(const NotifyIconData& d) override {
    auto icon = std::make_unique<Icon>();
    icon->window = d.window;
    icon->id = d.id;
    GdkPixbuf* picture = programPixbuf(64);
    icon->status = gtk_status_icon_new_from_pixbuf(picture);
    if (picture != nullptr) g_object_unref(picture);
    gtk_status_icon_set_title(icon->status, g_get_prgname() != nullptr ? g_get_prgname() : toUtf8(AppName()).c_str());
    gtk_status_icon_set_tooltip_text(icon->status, toUtf8(d.tip).c_str());
    // Press and release both go to onButton, which tells them apart by the event type.
    g_signal_connect(icon->status, "button-press-event", G_CALLBACK(onButton), icon.get());
    g_signal_connect(icon->status, "button-release-event", G_CALLBACK(onButton), icon.get());
    g_signal_connect(icon->status, "notify::embedded", G_CALLBACK(onEmbedded), icon.get());
    gtk_status_icon_set_visible(icon->status, TRUE);
    icons_.push_back(std::move(icon));
  }

  void changeTip(const NotifyIconData& d) override {
    if (Icon* icon = find(d.window, d.id)) gtk_status_icon_set_tooltip_text(icon->status, toUtf8(d.tip).c_str());
  }

  void removeIcon(HWND window, UINT id) override {
    for (auto it = icons_.begin(); it != icons_.end(); ++it) {
      if ((*it)->window != window || (*it)->id != id) continue;
      GtkStatusIcon* status = (*it)->status;
      // Disconnecting before the unref means no handler can run later with this Icon, which erase
      // is about to free.
      g_signal_handlers_disconnect_by_data(status, it->get());
      gtk_status_icon_set_visible(status, FALSE);
      g_object_unref(status);
      icons_.erase(it);
      break;
    }
    // Once the window has no icon ids left, its window-state handler and iconified mark are
    // dropped.
    if (NotifyIconIds(window).empty()) forgetIconified(window);
  }

  bool iconifyInsteadOfHide(HWND window) override {
    // False lets the caller hide the window because one of its icons sits in a notification area;
    // otherwise the window is iconified so the task bar still reaches it.
    if (embeddedSoon(window)) return false;
    iconify(window);
    return true;
  }

  Icon* find(HWND window, UINT id) {
    for (auto& i : icons_)
      if (i->window == window && i->id == id) return i.get();
    return nullptr;
  }

  bool iconified(HWND window) const { return iconified_.count(window) != 0; }

 private:
  bool anyEmbedded(HWND window) {
    for (auto& i : icons_)
      if (i->window == window && gtk_status_icon_is_embedded(i->status)) return true;
    return false;
  }

  // A notification area takes a new icon a moment after it was added.
  bool embeddedSoon(HWND window) {
    // Returns at once if an icon is already embedded, or if no notification area exists to take
    // one. Otherwise it runs pending main-loop work, checks again and sleeps 10 ms, for up to a
    // second, so other callbacks run during the wait.
    if (anyEmbedded(window)) return true;
    if (!trayHostRunning()) return false;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    while (std::chrono::steady_clock::now() < until) {
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      if (anyEmbedded(window)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  void iconify(HWND window) {
    GtkWindow* top = toplevelOf(window);
    if (top == nullptr) return;
    // The handler is connected only when the window first enters the set, so repeated calls do not
    // stack handlers; the handle travels as a pointer-sized integer.
    if (iconified_.insert(window).second) {
      g_signal_connect(top, "window-state-event", G_CALLBACK(onWindowState),
                       reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(window)));
    }
    gtk_window_iconify(top);
    // A window hidden already (its notification area went away) comes back
    // iconified, in the task bar.
    if (!gtk_widget_get_visible(GTK_WIDGET(top))) gtk_widget_show(GTK_WIDGET(top));
  }

  void forgetIconified(HWND window) {
    if (iconified_.erase(window) == 0) return;
    if (GtkWindow* top = toplevelOf(window)) {
      g_signal_handlers_disconnect_by_func(top, reinterpret_cast<gpointer>(onWindowState),
                                           reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(window)));
    }
  }

  static GtkTray& self();

  static gboolean onButton(GtkStatusIcon*, GdkEventButton* e, gpointer data) {
    auto* icon = static_cast<Icon*>(data);
    UINT message = 0;
    // Buttons other than 1 and 3, and triple presses, leave message at 0 and send nothing. GDK
    // also reports the plain presses of a double click, so a double click sends down, up, down,
    // double click, up.
    if (e->type == GDK_2BUTTON_PRESS && e->button == 1) message = WM_LBUTTONDBLCLK;
    else if (e->type == GDK_2BUTTON_PRESS && e->button == 3) message = WM_RBUTTONDBLCLK;
    else if (e->type == GDK_BUTTON_PRESS && e->button == 1) message = WM_LBUTTONDOWN;
    else if (e->type == GDK_BUTTON_PRESS && e->button == 3) message = WM_RBUTTONDOWN;
    else if (e->type == GDK_BUTTON_RELEASE && e->button == 1) message = WM_LBUTTONUP;
    else if (e->type == GDK_BUTTON_RELEASE && e->button == 3) message = WM_RBUTTONUP;
    if (message != 0) NotifyTrayMouse(icon->window, icon->id, message);
    // TRUE in every case, so GTK does no handling of its own for the click.
    return TRUE;
  }

  static void onEmbedded(GtkStatusIcon* status, GParamSpec*, gpointer data) {
    auto* icon = static_cast<Icon*>(data);
    // Runs on every change of the embedded property; only the loss of embedding is acted on.
    if (gtk_status_icon_is_embedded(status)) return;
    // The notification area went away: a window hidden to it must not be lost.
    Window* w = FromHandle(icon->window);
    // Only a hidden window with no other embedded icon is iconified.
    if (w != nullptr && !w->IsWindowVisible() && !self().anyEmbedded(icon->window)) self().iconify(icon->window);
  }

  static gboolean onWindowState(GtkWidget*, GdkEventWindowState* e, gpointer data) {
    HWND window = static_cast<HWND>(reinterpret_cast<std::uintptr_t>(data));
    // Restored means the iconified bit changed and is now clear: changed_mask holds ICONIFIED and
    // new_window_state does not.
    bool restored = (e->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0 &&
                    (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) == 0;
    if (!restored || !self().iconified(window)) return FALSE;
    // Forgetting first disconnects this handler, so a later restore of the same window is not
    // taken for a return from the tray.
    self().forgetIconified(window);
    // Back from the task bar: as a double click on the icon.
    std::vector<UINT> ids = NotifyIconIds(window);
    if (!ids.empty()) NotifyTrayMouse(window, ids.front(), WM_LBUTTONDBLCLK);
    return FALSE;
  }

  std::vector<std::unique_ptr<Icon>> icons_;
  std::set<HWND> iconified_;
};

GtkTray* g_tray = nullptr;

// Dereferences g_tray unchecked; the callbacks that use it are reached only through icons of the
// tray that installTray creates.
GtkTray& GtkTray::self() { return *g_tray; }

}  // namespace

void installTray() {
  // Created once; later calls install the same tray again.
  if (g_tray == nullptr) g_tray = new GtkTray;
  setTrayService(g_tray);
}

bool trayIconEmbedded(HWND window, UINT id) {
  Icon* icon = g_tray != nullptr ? g_tray->find(window, id) : nullptr;
  // False when no tray is installed or no such icon exists.
  return icon != nullptr && gtk_status_icon_is_embedded(icon->status);
}

unsigned long trayIconXid(HWND window, UINT id) {
  Icon* icon = g_tray != nullptr ? g_tray->find(window, id) : nullptr;
  return icon != nullptr ? gtk_status_icon_get_x11_window_id(icon->status) : 0;
}

bool iconifiedForTray(HWND window) { return g_tray != nullptr && g_tray->iconified(window); }

}  // namespace pavo::ui::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
