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
    gtk_editable_set_editable(GTK_EDITABLE(entry_), !style.readOnly);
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

// A read-only or editable box whose text wraps over several lines: a text
// view in a scrolled frame, taking the focus and the keys as an entry does.
class GtkTextBox final : public NativeLineEdit {
 public:
  GtkTextBox(GtkWidget* fixed, HWND edit, const LineEditStyle& style) : fixed_(fixed), edit_(edit) {
    frame_ = gtk_scrolled_window_new(nullptr, nullptr);
    g_object_ref_sink(frame_);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(frame_), GTK_POLICY_EXTERNAL, GTK_POLICY_EXTERNAL);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(frame_), GTK_SHADOW_NONE);
    view_ = gtk_text_view_new();
    GtkTextView* tv = GTK_TEXT_VIEW(view_);
    gtk_text_view_set_editable(tv, !style.readOnly);
    gtk_text_view_set_wrap_mode(tv, GTK_WRAP_WORD_CHAR);
    gtk_text_view_set_accepts_tab(tv, FALSE);
    gtk_text_view_set_justification(tv, style.centered ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_LEFT);
    gtk_widget_set_can_focus(view_, TRUE);
    // The view and its buffer are kept until this object goes, as the entry is.
    buffer_ = gtk_text_view_get_buffer(tv);
    g_object_ref(buffer_);
    g_signal_connect(buffer_, "changed", G_CALLBACK(onChanged), this);
    g_signal_connect(view_, "key-press-event", G_CALLBACK(onKey), this);
    g_signal_connect(view_, "key-release-event", G_CALLBACK(onKey), this);
    g_signal_connect(view_, "focus-in-event", G_CALLBACK(onFocus), this);
    g_signal_connect(view_, "focus-out-event", G_CALLBACK(onFocus), this);
    gtk_container_add(GTK_CONTAINER(frame_), view_);
    g_object_ref(view_);
    css_ = gtk_css_provider_new();
    for (GtkWidget* w : {frame_, view_}) {
      gtk_style_context_add_provider(gtk_widget_get_style_context(w), GTK_STYLE_PROVIDER(css_),
                                     GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    gtk_fixed_put(GTK_FIXED(fixed_), frame_, 0, 0);
    updateCss();
    gtk_widget_show_all(frame_);
  }
  ~GtkTextBox() override {
    g_signal_handlers_disconnect_by_data(buffer_, this);
    g_signal_handlers_disconnect_by_data(view_, this);
    if (gtk_widget_get_parent(frame_) != nullptr) gtk_container_remove(GTK_CONTAINER(fixed_), frame_);
    gtk_widget_destroy(frame_);
    g_object_unref(frame_);
    g_object_unref(view_);
    g_object_unref(buffer_);
    g_object_unref(css_);
  }

  void setText(const std::u16string& text) override {
    std::string s = toGtkText(text);
    GtkTextBuffer* b = buffer_;
    setting_ = true;
    gtk_text_buffer_set_text(b, s.c_str(), static_cast<gint>(s.size()));
    setting_ = false;
    // New text shows from its first line.
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(b, &start);
    gtk_text_buffer_place_cursor(b, &start);
    GtkAdjustment* v = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(frame_));
    gtk_adjustment_set_value(v, gtk_adjustment_get_lower(v));
  }
  std::u16string text() const override {
    GtkTextBuffer* b = buffer_;
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(b, &start, &end);
    gchar* s = gtk_text_buffer_get_text(b, &start, &end, FALSE);
    std::string utf8;
    for (const char* p = s; *p != 0; ++p) {
      if (*p == '\n') utf8 += '\r';
      utf8 += *p;
    }
    g_free(s);
    return fromUtf8(utf8);
  }
  void setRect(const Rect& r) override {
    gtk_fixed_move(GTK_FIXED(fixed_), frame_, r.left, r.top);
    gtk_widget_set_size_request(frame_, std::max(r.Width(), 1), std::max(r.Height(), 1));
  }
  void setFont(int index) override {
    font_ = index;
    updateCss();
  }
  void setColors(COLORREF text, COLORREF background) override {
    textColor_ = text;
    background_ = background;
    updateCss();
  }
  void setVisible(bool visible) override { gtk_widget_set_visible(frame_, visible); }
  void setEnabled(bool enabled) override { gtk_widget_set_sensitive(frame_, enabled); }
  void setFocus(bool focus) override {
    if (focus) {
      gtk_widget_grab_focus(view_);
      return;
    }
    GtkWidget* top = gtk_widget_get_toplevel(view_);
    if (GTK_IS_WINDOW(top) && gtk_window_get_focus(GTK_WINDOW(top)) == view_) {
      gtk_window_set_focus(GTK_WINDOW(top), nullptr);
    }
  }
  void setCaretVisible(bool visible) override { gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view_), visible); }

 private:
  LineEdit* owner() const { return LineEdit::FromHandle(edit_); }

  static void onChanged(GtkTextBuffer*, gpointer self) {
    auto* me = static_cast<GtkTextBox*>(self);
    if (me->setting_) return;
    if (LineEdit* e = me->owner()) e->userChanged();
  }
  static gboolean onKey(GtkWidget*, GdkEventKey* ev, gpointer self) {
    auto* me = static_cast<GtkTextBox*>(self);
    UINT vk = keyToVk(ev->keyval);
    LineEdit* e = me->owner();
    if (vk == 0 || e == nullptr) return FALSE;
    return e->userKey(vk, ev->type == GDK_KEY_PRESS) ? TRUE : FALSE;
  }
  static gboolean onFocus(GtkWidget*, GdkEventFocus* ev, gpointer self) {
    auto* me = static_cast<GtkTextBox*>(self);
    if (LineEdit* e = me->owner()) e->userFocus(ev->in != 0);
    return FALSE;
  }

  void updateCss() {
    std::string back = cssColor(background_);
    std::string css = "scrolledwindow { border: 0; padding: 0; background-color: " + back +
                      "; } textview, textview text { color: " + cssColor(textColor_) + "; background-color: " +
                      back + "; font-family: " + cssFamilies() + "; font-size: " +
                      std::to_string(fontPixelHeight(font_)) + "px; padding: 0; }";
    gtk_css_provider_load_from_data(css_, css.c_str(), -1, nullptr);
  }

  GtkWidget* fixed_;
  HWND edit_;
  GtkWidget* frame_;
  GtkWidget* view_;
  GtkTextBuffer* buffer_;
  GtkCssProvider* css_;
  bool setting_ = false;
  int font_ = 0;
  COLORREF textColor_ = RGB(0, 0, 0);
  COLORREF background_ = RGB(255, 255, 255);
};

}  // namespace

std::unique_ptr<NativeLineEdit> GtkBackend::createLineEdit(HWND parent, LineEdit& edit, const LineEditStyle& style) {
  NativeWindow* n = find(parent);
  if (n == nullptr || n->window == nullptr) return nullptr;
  if (style.multiLine) return std::make_unique<GtkTextBox>(n->fixed, edit.GetSafeHwnd(), style);
  return std::make_unique<GtkLineEdit>(n->fixed, edit.GetSafeHwnd(), style);
}

}  // namespace pavo::ui::gtk
