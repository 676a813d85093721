// Popup menus as GTK menus, run in our own loop so that posts, paints and
// timers go on while one is open.
#include <gtk/gtk.h>

#include "platform/ui/gtk/gtk_desktop_internal.h"
#include "platform/ui/gtk/gtk_internal.h"

namespace pavo::ui::gtk {
namespace {

struct MenuRun {
  bool closed = false;
  UINT chosen = 0;
};

void onActivate(GtkMenuItem* item, gpointer run) {
  auto id = static_cast<UINT>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "pavo-command")));
  static_cast<MenuRun*>(run)->chosen = id;
}

GtkWidget* buildMenu(const std::vector<MenuItem>& items, MenuRun& run) {
  GtkWidget* menu = gtk_menu_new();
  for (const MenuItem& item : items) {
    GtkWidget* w;
    if ((item.flags & MF_SEPARATOR) != 0) {
      w = gtk_separator_menu_item_new();
    } else {
      std::string label = toGtkText(item.text);
      if ((item.flags & MF_CHECKED) != 0) {
        w = gtk_check_menu_item_new_with_label(label.c_str());
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(w), TRUE);
      } else {
        w = gtk_menu_item_new_with_label(label.c_str());
      }
      if ((item.flags & MF_POPUP) != 0) {
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(w), buildMenu(item.popup, run));
      } else {
        g_object_set_data(G_OBJECT(w), "pavo-command", GUINT_TO_POINTER(item.id));
        g_signal_connect(w, "activate", G_CALLBACK(onActivate), &run);
      }
      if ((item.flags & (MF_GRAYED | MF_DISABLED)) != 0) gtk_widget_set_sensitive(w, FALSE);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), w);
  }
  gtk_widget_show_all(menu);
  return menu;
}

}  // namespace

UINT GtkBackend::trackPopupMenu(const std::vector<MenuItem>& items, Point screen, HWND owner) {
  MenuRun run;
  GtkWidget* menu = buildMenu(items, run);
  g_object_ref_sink(menu);
  g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer r) {
                     static_cast<MenuRun*>(r)->closed = true;
                   }),
                   &run);
  // Placed on the screen point: relative to the owner when it is shown (a
  // hidden owner, such as the main window in the notification area, places
  // it on the root window).
  Window* w = FromHandle(owner);
  while (w != nullptr && w->GetParent() != nullptr) w = w->GetParent();
  NativeWindow* n = w != nullptr ? find(w->GetSafeHwnd()) : nullptr;
  GdkWindow* at = nullptr;
  const int scale = standardScale();
  GdkRectangle rect{0, 0, 1, 1};
  GdkEvent* trigger = nullptr;
  if (scale > 1) {
    // On the standard windows' screen, in its units; an event of ours
    // never grabs there.
    gtk_menu_set_screen(GTK_MENU(menu), standardScreen());
    at = gdk_screen_get_root_window(standardScreen());
    rect.x = screen.x / scale;
    rect.y = screen.y / scale;
  } else {
    if (n != nullptr && n->window != nullptr && gtk_widget_get_mapped(n->window)) {
      at = gtk_widget_get_window(n->window);
      gtk_menu_set_screen(GTK_MENU(menu), gtk_widget_get_screen(n->window));
    }
    if (at == nullptr) at = gdk_get_default_root_window();
    int ox = 0, oy = 0;
    gdk_window_get_origin(at, &ox, &oy);
    rect.x = screen.x - ox;
    rect.y = screen.y - oy;
    trigger = gtk_get_current_event();
  }
  // The menu takes its grab with a press of ours when no event is running.
  if (trigger == nullptr) {
    trigger = gdk_event_new(GDK_BUTTON_PRESS);
    trigger->button.window = GDK_WINDOW(g_object_ref(at));
    trigger->button.send_event = TRUE;
    trigger->button.time = lastEventTime();
    trigger->button.button = 3;
    trigger->button.x = rect.x;
    trigger->button.y = rect.y;
    trigger->button.x_root = screen.x / scale;
    trigger->button.y_root = screen.y / scale;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(at));
    if (seat != nullptr) gdk_event_set_device(trigger, gdk_seat_get_pointer(seat));
  }
  gtk_menu_popup_at_rect(GTK_MENU(menu), at, &rect, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
  gdk_event_free(trigger);
  if (!gtk_widget_get_visible(menu)) run.closed = true;  // no grab could be had
  while (!run.closed && !QuitRequested()) PumpMessage(true);
  if (!run.closed) gtk_menu_popdown(GTK_MENU(menu));
  g_signal_handlers_disconnect_by_data(menu, &run);
  gtk_widget_destroy(menu);
  g_object_unref(menu);
  return run.chosen;
}

}  // namespace pavo::ui::gtk
