// Single-line edits as GTK entries in their window's fixed layout.
#include <gtk/gtk.h>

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

// What the entry and the text box share: the frame, the owner, and the
// widget that takes the focus and reports the keys and the focus to it.
class FramedLineEdit : public FramedEdit<NativeLineEdit> {
 protected:
  FramedLineEdit(GtkWidget* fixed, HWND edit) : FramedEdit(fixed), edit_(edit) {}

  LineEdit* owner() const { return LineEdit::FromHandle(edit_); }
  // The data every handler is connected with.
  FramedLineEdit* self() { return this; }
  // The widget's keys and focus changes go to the owner.
  void connectInput(GtkWidget* w) {
    input_ = w;
    g_signal_connect(w, "key-press-event", G_CALLBACK(onKey), this);
    g_signal_connect(w, "key-release-event", G_CALLBACK(onKey), this);
    g_signal_connect(w, "focus-in-event", G_CALLBACK(onFocus), this);
    g_signal_connect(w, "focus-out-event", G_CALLBACK(onFocus), this);
  }
  void focusInput(bool focus) {
    if (focus) {
      gtk_widget_grab_focus(input_);
      return;
    }
    GtkWidget* top = gtk_widget_get_toplevel(input_);
    if (GTK_IS_WINDOW(top) && gtk_window_get_focus(GTK_WINDOW(top)) == input_) {
      gtk_window_set_focus(GTK_WINDOW(top), nullptr);
    }
  }
  // The "changed" signal of the entry or the text buffer.
  static void onChanged(gpointer, gpointer self) {
    auto* me = static_cast<FramedLineEdit*>(self);
    if (me->setting_) return;
    if (LineEdit* e = me->owner()) e->userChanged();
  }

  HWND edit_;
  bool setting_ = false;  // true while setText changes the text

 private:
  static gboolean onKey(GtkWidget*, GdkEventKey* ev, gpointer self) {
    auto* me = static_cast<FramedLineEdit*>(self);
    UINT vk = keyToVk(ev->keyval);
    LineEdit* e = me->owner();
    if (vk == 0 || e == nullptr) return FALSE;
    return e->userKey(vk, ev->type == GDK_KEY_PRESS) ? TRUE : FALSE;
  }
  static gboolean onFocus(GtkWidget*, GdkEventFocus* ev, gpointer self) {
    auto* me = static_cast<FramedLineEdit*>(self);
    if (LineEdit* e = me->owner()) e->userFocus(ev->in != 0);
    return FALSE;
  }

  GtkWidget* input_ = nullptr;
};

class GtkLineEdit final : public FramedLineEdit {
 public:
  GtkLineEdit(GtkWidget* fixed, HWND edit, const LineEditStyle& style) : FramedLineEdit(fixed, edit) {
    entry_ = gtk_entry_new();
    GtkEntry* e = GTK_ENTRY(entry_);
    gtk_entry_set_has_frame(e, FALSE);
    gtk_entry_set_width_chars(e, 1);
    gtk_entry_set_alignment(e, style.centered ? 0.5f : 0.0f);
    if (style.digitsOnly) gtk_entry_set_input_purpose(e, GTK_INPUT_PURPOSE_DIGITS);
    gtk_editable_set_editable(GTK_EDITABLE(entry_), !style.readOnly);
    g_object_set_data(G_OBJECT(entry_), "pavo-line-edit", reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(edit)));
    g_signal_connect(entry_, "changed", G_CALLBACK(onChanged), self());
    g_signal_connect(entry_, "insert-text", G_CALLBACK(onInsert), self());
    connectInput(entry_);
    frame_.hold(entry_);
    // Kept until this object goes: the window's end destroys the frame's
    // child before the owner of the edit lets it go.
    frame_.keep(entry_);
    updateCss();
    frame_.show();
  }
  ~GtkLineEdit() override { g_signal_handlers_disconnect_by_data(entry_, self()); }

  void setText(const std::u16string& text) override {
    std::string s = toUtf8(text);
    setting_ = true;
    gtk_entry_set_text(GTK_ENTRY(entry_), s.c_str());
    setting_ = false;
  }
  std::u16string text() const override { return fromUtf8(gtk_entry_get_text(GTK_ENTRY(entry_))); }
  void setFocus(bool focus) override { focusInput(focus); }
  void setCaretVisible(bool visible) override {
    caret_ = visible;
    updateCss();
  }

 private:
  // A digits-only edit refuses typed or pasted text with anything else.
  static void onInsert(GtkEditable* editable, gchar* text, gint length, gint*, gpointer self) {
    auto* me = static_cast<GtkLineEdit*>(static_cast<FramedLineEdit*>(self));
    if (me->setting_) return;
    LineEdit* e = me->owner();
    std::string typed = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
    if (e != nullptr && !e->accepts(fromUtf8(typed))) {
      g_signal_stop_emission_by_name(editable, "insert-text");
      gtk_widget_error_bell(me->entry_);
    }
  }

  void updateCss() override {
    std::string back = cssColor(background_);
    std::string css = "scrolledwindow, viewport { border: 0; padding: 0; background-color: " + back +
                      "; } entry { min-height: 0; min-width: 0; border: 0; border-radius: 0; box-shadow: none; "
                      "padding: 0 1px; outline: none; background: " + back + "; color: " + cssColor(textColor_) +
                      "; caret-color: " + (caret_ ? cssColor(textColor_) : std::string("transparent")) +
                      "; font-family: " + cssFamilies() + "; font-size: " + std::to_string(fontPixelHeight(font_)) +
                      "px; }";
    frame_.loadCss(css);
  }

  GtkWidget* entry_;
  bool caret_ = true;
};

// A read-only or editable box whose text wraps over several lines: a text
// view in a scrolled frame, taking the focus and the keys as an entry does.
class GtkTextBox final : public FramedLineEdit {
 public:
  GtkTextBox(GtkWidget* fixed, HWND edit, const LineEditStyle& style) : FramedLineEdit(fixed, edit) {
    view_ = gtk_text_view_new();
    GtkTextView* tv = GTK_TEXT_VIEW(view_);
    gtk_text_view_set_editable(tv, !style.readOnly);
    gtk_text_view_set_wrap_mode(tv, GTK_WRAP_WORD_CHAR);
    gtk_text_view_set_accepts_tab(tv, FALSE);
    gtk_text_view_set_justification(tv, style.centered ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_LEFT);
    gtk_widget_set_can_focus(view_, TRUE);
    buffer_ = gtk_text_view_get_buffer(tv);
    g_signal_connect(buffer_, "changed", G_CALLBACK(onChanged), self());
    connectInput(view_);
    frame_.hold(view_);
    // The view and its buffer are kept until this object goes, as the entry is.
    frame_.keep(view_);
    frame_.keep(buffer_);
    updateCss();
    frame_.show();
  }
  ~GtkTextBox() override {
    g_signal_handlers_disconnect_by_data(buffer_, self());
    g_signal_handlers_disconnect_by_data(view_, self());
  }

  void setText(const std::u16string& text) override {
    setting_ = true;
    setViewText(buffer_, frame_, text);
    setting_ = false;
  }
  std::u16string text() const override { return viewText(buffer_); }
  void setFocus(bool focus) override { focusInput(focus); }
  void setCaretVisible(bool visible) override { gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view_), visible); }

 private:
  void updateCss() override {
    std::string back = cssColor(background_);
    std::string css = "scrolledwindow { border: 0; padding: 0; background-color: " + back +
                      "; } textview, textview text { color: " + cssColor(textColor_) + "; background-color: " +
                      back + "; font-family: " + cssFamilies() + "; font-size: " +
                      std::to_string(fontPixelHeight(font_)) + "px; padding: 0; }";
    frame_.loadCss(css);
  }

  GtkWidget* view_;
  GtkTextBuffer* buffer_;
};

}  // namespace

std::unique_ptr<NativeLineEdit> GtkBackend::createLineEdit(HWND parent, LineEdit& edit, const LineEditStyle& style) {
  NativeWindow* n = find(parent);
  if (n == nullptr || n->window == nullptr) return nullptr;
  if (style.multiLine) return std::make_unique<GtkTextBox>(n->fixed, edit.GetSafeHwnd(), style);
  return std::make_unique<GtkLineEdit>(n->fixed, edit.GetSafeHwnd(), style);
}

}  // namespace pavo::ui::gtk
