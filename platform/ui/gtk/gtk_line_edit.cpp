// Single-line edits as GTK entries in their window's fixed layout.
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/ui/gtk/gtk_internal.h"
#include "platform/ui/line_edit.h"

namespace pavo::ui::gtk {
namespace {

// The font list in CSS form: every family quoted but the generic one.
std::string cssFamilies() {
  std::string list = fontFamilies(), out;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!out.empty()) out += ", ";
    out += name == "sans-serif" ? name : "\"" + name + "\"";
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

class GtkLineEdit final : public NativeLineEdit {
 public:
  GtkLineEdit(GtkWidget* fixed, HWND edit, const LineEditStyle& style) : frame_(fixed), edit_(edit) {
    entry_ = gtk_entry_new();
    GtkEntry* e = GTK_ENTRY(entry_);
    gtk_entry_set_has_frame(e, FALSE);
    gtk_entry_set_width_chars(e, 1);
    gtk_entry_set_alignment(e, style.centered ? 0.5f : 0.0f);
    if (style.digitsOnly) gtk_entry_set_input_purpose(e, GTK_INPUT_PURPOSE_DIGITS);
    g_object_set_data(G_OBJECT(entry_), "pavo-line-edit", reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(edit)));
    g_signal_connect(entry_, "changed", G_CALLBACK(onChanged), this);
    g_signal_connect(entry_, "insert-text", G_CALLBACK(onInsert), this);
    g_signal_connect(entry_, "key-press-event", G_CALLBACK(onKey), this);
    g_signal_connect(entry_, "key-release-event", G_CALLBACK(onKey), this);
    g_signal_connect(entry_, "focus-in-event", G_CALLBACK(onFocus), this);
    g_signal_connect(entry_, "focus-out-event", G_CALLBACK(onFocus), this);
    frame_.hold(entry_);
    // Kept until this object goes: the window's end destroys the frame's
    // child before the owner of the edit lets it go.
    frame_.keep(entry_);
    updateCss();
    frame_.show();
  }
  ~GtkLineEdit() override { g_signal_handlers_disconnect_by_data(entry_, this); }

  void setText(const std::u16string& text) override {
    std::string s = toUtf8(text);
    setting_ = true;
    gtk_entry_set_text(GTK_ENTRY(entry_), s.c_str());
    setting_ = false;
  }
  std::u16string text() const override { return fromUtf8(gtk_entry_get_text(GTK_ENTRY(entry_))); }
  void setRect(const Rect& r) override { frame_.setRect(r); }
  void setFont(int index) override {
    font_ = index;
    updateCss();
  }
  void setColors(COLORREF text, COLORREF background) override {
    textColor_ = text;
    background_ = background;
    updateCss();
  }
  void setVisible(bool visible) override { frame_.setVisible(visible); }
  void setEnabled(bool enabled) override { frame_.setEnabled(enabled); }
  void setFocus(bool focus) override {
    if (focus) {
      gtk_widget_grab_focus(entry_);
      return;
    }
    GtkWidget* top = gtk_widget_get_toplevel(entry_);
    if (GTK_IS_WINDOW(top) && gtk_window_get_focus(GTK_WINDOW(top)) == entry_) {
      gtk_window_set_focus(GTK_WINDOW(top), nullptr);
    }
  }
  void setCaretVisible(bool visible) override {
    caret_ = visible;
    updateCss();
  }

 private:
  LineEdit* owner() const { return LineEdit::FromHandle(edit_); }

  static void onChanged(GtkEditable*, gpointer self) {
    auto* me = static_cast<GtkLineEdit*>(self);
    if (me->setting_) return;
    if (LineEdit* e = me->owner()) e->userChanged();
  }
  // A digits-only edit refuses typed or pasted text with anything else.
  static void onInsert(GtkEditable* editable, gchar* text, gint length, gint*, gpointer self) {
    auto* me = static_cast<GtkLineEdit*>(self);
    if (me->setting_) return;
    LineEdit* e = me->owner();
    std::string typed = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
    if (e != nullptr && !e->accepts(fromUtf8(typed))) {
      g_signal_stop_emission_by_name(editable, "insert-text");
      gtk_widget_error_bell(me->entry_);
    }
  }
  static gboolean onKey(GtkWidget*, GdkEventKey* ev, gpointer self) {
    auto* me = static_cast<GtkLineEdit*>(self);
    UINT vk = keyToVk(ev->keyval);
    LineEdit* e = me->owner();
    if (vk == 0 || e == nullptr) return FALSE;
    return e->userKey(vk, ev->type == GDK_KEY_PRESS) ? TRUE : FALSE;
  }
  static gboolean onFocus(GtkWidget*, GdkEventFocus* ev, gpointer self) {
    auto* me = static_cast<GtkLineEdit*>(self);
    if (LineEdit* e = me->owner()) e->userFocus(ev->in != 0);
    return FALSE;
  }

  void updateCss() {
    std::string back = cssColor(background_);
    std::string css = "scrolledwindow, viewport { border: 0; padding: 0; background-color: " + back +
                      "; } entry { min-height: 0; min-width: 0; border: 0; border-radius: 0; box-shadow: none; "
                      "padding: 0 1px; outline: none; background: " + back + "; color: " + cssColor(textColor_) +
                      "; caret-color: " + (caret_ ? cssColor(textColor_) : std::string("transparent")) +
                      "; font-family: " + cssFamilies() + "; font-size: " + std::to_string(fontPixelHeight(font_)) +
                      "px; }";
    frame_.loadCss(css);
  }

  EditFrame frame_;
  HWND edit_;
  GtkWidget* entry_;
  bool setting_ = false;
  bool caret_ = true;
  int font_ = 0;
  COLORREF textColor_ = RGB(0, 0, 0);
  COLORREF background_ = RGB(255, 255, 255);
};

}  // namespace

std::unique_ptr<NativeLineEdit> GtkBackend::createLineEdit(HWND parent, LineEdit& edit, const LineEditStyle& style) {
  NativeWindow* n = find(parent);
  if (n == nullptr || n->window == nullptr) return nullptr;
  return std::make_unique<GtkLineEdit>(n->fixed, edit.GetSafeHwnd(), style);
}

}  // namespace pavo::ui::gtk
