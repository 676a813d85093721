// Message boxes as GTK message dialogs, run by our own loop.
#include <gtk/gtk.h>

#include "platform/ui/gtk/gtk_internal.h"

namespace pavo::ui::gtk {

int GtkBackend::messageBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) {
  NativeWindow* o = find(owner);
  // An owner that is not on the screen gives no place to centre on (it
  // would put the box at the screen's corner): the screen does.
  if (o != nullptr && (o->window == nullptr || !gtk_widget_get_mapped(o->window))) o = nullptr;
  UINT icon = type & MB_ICONMASK;
  GtkMessageType kind = icon == MB_ICONQUESTION      ? GTK_MESSAGE_QUESTION
                        : icon == MB_ICONEXCLAMATION ? GTK_MESSAGE_WARNING
                        : icon == MB_ICONERROR       ? GTK_MESSAGE_ERROR
                                                     : GTK_MESSAGE_OTHER;
  bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
  std::string body = toGtkText(text);
  GtkWidget* box = gtk_message_dialog_new(o != nullptr ? GTK_WINDOW(o->window) : nullptr, GTK_DIALOG_MODAL, kind,
                                          yesNo ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s", body.c_str());
  gtk_window_set_title(GTK_WINDOW(box), toUtf8(caption).c_str());
  gtk_window_set_position(GTK_WINDOW(box), o != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  struct Answer {
    bool yesNo;
    int response = 0;
  } answer{yesNo};
  g_signal_connect(box, "response", G_CALLBACK(+[](GtkDialog*, gint id, gpointer out) {
                     auto* a = static_cast<Answer*>(out);
                     bool button = id == GTK_RESPONSE_YES || id == GTK_RESPONSE_NO || id == GTK_RESPONSE_OK;
                     // A question needs its answer: Escape and the window
                     // manager's close give none.
                     if (a->yesNo && !button) return;
                     a->response = id == GTK_RESPONSE_NONE ? GTK_RESPONSE_DELETE_EVENT : id;
                   }),
                   &answer);
  if (yesNo) {
    gtk_window_set_deletable(GTK_WINDOW(box), FALSE);
    g_signal_connect(box, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean { return TRUE; }),
                     nullptr);
  }
  gtk_widget_show_all(box);
  boxes_.push_back(box);
  // Our own loop, so posts and timers go on while the box is open.
  while (answer.response == 0 && !QuitRequested()) PumpMessage(true);
  boxes_.pop_back();
  gtk_widget_destroy(box);
  if (!yesNo) return IDOK;
  return answer.response == GTK_RESPONSE_YES ? IDYES : IDNO;
}

Rect messageBoxRect() {
  auto* b = static_cast<GtkBackend*>(backend());
  if (b == nullptr || b->boxes().empty()) return {};
  GdkWindow* gw = gtk_widget_get_window(b->boxes().back());
  if (gw == nullptr || !gdk_window_is_visible(gw)) return {};
  gdk_display_sync(gdk_window_get_display(gw));
  int x = 0, y = 0;
  gdk_window_get_origin(gw, &x, &y);
  return {x, y, x + gdk_window_get_width(gw), y + gdk_window_get_height(gw)};
}

bool answerMessageBox(int answer) {
  auto* b = static_cast<GtkBackend*>(backend());
  if (b == nullptr || b->boxes().empty()) return false;
  gtk_dialog_response(GTK_DIALOG(b->boxes().back()), answer == IDYES  ? GTK_RESPONSE_YES
                                                      : answer == IDNO ? GTK_RESPONSE_NO
                                                                       : GTK_RESPONSE_OK);
  return true;
}

}  // namespace pavo::ui::gtk
