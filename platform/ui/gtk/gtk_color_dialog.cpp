// The colour dialog: GTK's colour chooser without transparency.
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui/color_dialog.h"
#include "platform/ui/gtk/gtk_desktop_internal.h"
#include "platform/ui/window.h"

namespace pavo::ui::gtk {
namespace {

int channel(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

class GtkColorDialogs final : public ColorDialogService {
 public:
  std::optional<COLORREF> chooseColor(HWND owner, COLORREF initial, UINT flags) override {
    GtkWindow* parent = toplevelOf(owner);
    const bool scaled = standardScale() > 1;
    GtkWidget* dialog = gtk_color_chooser_dialog_new("Color", scaled ? nullptr : parent);
    GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_color_chooser_set_use_alpha(chooser, FALSE);
    g_object_set(dialog, "show-editor", (flags & CC_FULLOPEN) != 0 ? TRUE : FALSE, nullptr);
    // Placed at the size of what it shows: the editor is another size than
    // the palette.
    if (scaled) placeScaled(GTK_WINDOW(dialog), parent);
    GdkRGBA start{GetRValue(initial) / 255.0, GetGValue(initial) / 255.0, GetBValue(initial) / 255.0, 1.0};
    gtk_color_chooser_set_rgba(chooser, &start);

    gint response = 0;
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, gint id, gpointer out) {
                       *static_cast<gint*>(out) = id == 0 ? GTK_RESPONSE_CANCEL : id;
                     }),
                     &response);
    gtk_widget_show(dialog);
    while (response == 0 && !QuitRequested()) PumpMessage(true);
    std::optional<COLORREF> chosen;
    if (response == GTK_RESPONSE_OK && !QuitRequested()) {
      GdkRGBA c;
      gtk_color_chooser_get_rgba(chooser, &c);
      // Each channel back on its 8-bit step, so an unchanged colour is the
      // colour the dialog opened with.
      chosen = RGB(channel(c.red), channel(c.green), channel(c.blue));
    }
    g_signal_handlers_disconnect_by_data(dialog, &response);
    gtk_widget_destroy(dialog);
    return chosen;
  }
};

}  // namespace

void installColorDialogs() {
  static auto* service = new GtkColorDialogs;
  setColorDialogService(service);
}

}  // namespace pavo::ui::gtk
