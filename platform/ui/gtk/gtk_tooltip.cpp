// The layer's tooltips as GTK popup windows: above everything, no focus, no
// input, so showing one never disturbs the edit or the grab of its owner.
#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/ui/gtk/gtk_desktop_internal.h"
#include "platform/ui/gtk/gtk_internal.h"

namespace pavo::ui::gtk {
namespace {

class GtkToolTipWindow final : public NativeToolTip {
 public:
  // The popup gets the tooltip type hint and refuses focus; when an owner window is given it is
  // made transient for it. One CSS provider is attached to both the window and the label, so each
  // show() restyles both just by reloading that provider.
  explicit GtkToolTipWindow(GtkWidget* owner) {
    window_ = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_TOOLTIP);
    gtk_window_set_accept_focus(GTK_WINDOW(window_), FALSE);
    if (owner != nullptr) gtk_window_set_transient_for(GTK_WINDOW(window_), GTK_WINDOW(owner));
    label_ = gtk_label_new("");
    gtk_container_add(GTK_CONTAINER(window_), label_);
    css_ = gtk_css_provider_new();
    for (GtkWidget* w : {window_, label_}) {
      gtk_style_context_add_provider(gtk_widget_get_style_context(w), GTK_STYLE_PROVIDER(css_),
                                     GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    gtk_widget_show(label_);
  }
  ~GtkToolTipWindow() override {
    gtk_widget_destroy(window_);
    g_object_unref(css_);
  }
  void show(const std::u16string& text, Point screen, COLORREF textColor, COLORREF background) override {
    // In screen pixels, at the standard windows' scale, as a box's words are.
    const int k = standardScale();
    // Every size is multiplied by the standard scale: at scale 2 the border becomes 2px, the
    // padding 4px 8px and the font 24px.
    auto px = [k](int n) { return std::to_string(n * k) + "px"; };
    std::string css = "window { background-color: " + cssColor(background) + "; border: " + px(1) + " solid " +
                      cssColor(textColor) + "; } label { color: " + cssColor(textColor) + "; padding: " + px(2) +
                      " " + px(4) + "; font-size: " + px(12) + "; }";
    gtk_css_provider_load_from_data(css_, css.c_str(), -1, nullptr);
    gtk_label_set_text(GTK_LABEL(label_), toGtkText(text).c_str());
    // Kept on the screen.
    GtkRequisition size;
    // Measured after the new text and CSS are set, so the clamp below uses this tooltip's own
    // size.
    gtk_widget_get_preferred_size(window_, nullptr, &size);
    Size s = GtkBackend::self().screenSize();
    // Pulls the tooltip back inside the screen: on a 1920-pixel-wide screen, a 200-pixel tooltip
    // asked for at x 1800 goes to 1720; one wider than the screen goes to 0.
    int x = std::max(0, std::min(screen.x, s.cx - size.width));
    int y = std::max(0, std::min(screen.y, s.cy - size.height));
    // gtk_window_resize takes only positive sizes, so an empty measurement still gives 1 by 1.
    gtk_window_resize(GTK_WINDOW(window_), std::max(size.width, 1), std::max(size.height, 1));
    gtk_window_move(GTK_WINDOW(window_), x, y);
    gtk_widget_show(window_);
  }
  void hide() override { gtk_widget_hide(window_); }

 private:
  GtkWidget* window_;
  GtkWidget* label_;
  GtkCssProvider* css_;
};

}  // namespace

std::unique_ptr<NativeToolTip> GtkBackend::createToolTip(HWND owner) {
  // The walk goes up to the topmost parent, and that window's GTK window becomes the transient
  // parent; an unknown owner gives none.
  Window* w = FromHandle(owner);
  while (w != nullptr && w->GetParent() != nullptr) w = w->GetParent();
  NativeWindow* n = w != nullptr ? find(w->GetSafeHwnd()) : nullptr;
  return std::make_unique<GtkToolTipWindow>(n != nullptr ? n->window : nullptr);
}

}  // namespace pavo::ui::gtk
