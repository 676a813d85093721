// Message boxes as GTK message dialogs, run by our own loop.
#include <gtk/gtk.h>

#include "platform/ui/gtk/gtk_desktop_internal.h"
#include "platform/ui/gtk/gtk_internal.h"

namespace pavo::ui::gtk {

namespace {

// Beside a box's title: a window manager's icon, buttons and margins.
constexpr int kTitleRoom = 120;

// GTK 3.24 draws no image by type: the themed icon of each kind, as GTK
// drew it before.
const char* iconOf(UINT icon) {
  switch (icon) {
    case MB_ICONQUESTION: return "dialog-question";
    case MB_ICONEXCLAMATION: return "dialog-warning";
    case MB_ICONERROR: return "dialog-error";
    case MB_ICONINFORMATION: return "dialog-information";
    default: return nullptr;
  }
}

}  // namespace

int GtkBackend::messageBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) {
  NativeWindow* o = find(owner);
  // An owner that is not on the screen gives no place to centre on (it
  // would put the box at the screen's corner): the screen does.
  if (o != nullptr && (o->window == nullptr || !gtk_widget_get_mapped(o->window))) o = nullptr;
  GtkWindow* parent = o != nullptr ? GTK_WINDOW(o->window) : nullptr;
  const bool scaled = standardScale() > 1;
  UINT icon = type & MB_ICONMASK;
  GtkMessageType kind = icon == MB_ICONQUESTION      ? GTK_MESSAGE_QUESTION
                        : icon == MB_ICONEXCLAMATION ? GTK_MESSAGE_WARNING
                        : icon == MB_ICONERROR       ? GTK_MESSAGE_ERROR
                        : icon == MB_ICONINFORMATION ? GTK_MESSAGE_INFO
                                                     : GTK_MESSAGE_OTHER;
  bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
  std::string body = toGtkText(text);
  GtkWidget* box = gtk_message_dialog_new(scaled ? nullptr : parent, GTK_DIALOG_MODAL, kind,
                                          yesNo ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s", body.c_str());
  std::string title = toUtf8(caption);
  gtk_window_set_title(GTK_WINDOW(box), title.c_str());
  if (const char* name = iconOf(icon)) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget* image = gtk_image_new_from_icon_name(name, GTK_ICON_SIZE_DIALOG);
    gtk_widget_show(image);
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(box), image);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  // A box keeps the size of its text: nothing to resize or maximize.
  gtk_window_set_resizable(GTK_WINDOW(box), FALSE);
  // Wide enough for its title beside a window manager's buttons.
  PangoLayout* measure = gtk_widget_create_pango_layout(box, title.c_str());
  int titleWidth = 0;
  pango_layout_get_pixel_size(measure, &titleWidth, nullptr);
  g_object_unref(measure);
  gtk_widget_set_size_request(box, titleWidth + kTitleRoom, -1);
  if (scaled) {
    placeScaled(GTK_WINDOW(box), parent);
  } else {
    gtk_window_set_position(GTK_WINDOW(box), parent != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  }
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
  // Moved and closed only (a question not even closed), as the window
  // manager is told: no buttons to minimize or maximize.
  gtk_widget_realize(box);
  GdkWindow* frame = gtk_widget_get_window(box);
  gdk_window_set_functions(frame, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | (yesNo ? 0 : GDK_FUNC_CLOSE)));
  gdk_window_set_decorations(frame, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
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
  // In screen pixels, whatever the box's scale.
  const int s = gdk_window_get_scale_factor(gw);
  return {x * s, y * s, (x + gdk_window_get_width(gw)) * s, (y + gdk_window_get_height(gw)) * s};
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
