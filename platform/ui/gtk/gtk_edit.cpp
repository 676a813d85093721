// Edit controls as GTK text views in their window's fixed layout.
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/ui/gtk/gtk_backend.h"
#include "platform/ui/gtk/gtk_internal.h"

namespace pavo::ui::gtk {

// Converts to UTF-8 first, then works byte by byte: each "\r\n" becomes "\n" and a lone "\r" also
// becomes "\n", so "a\r\nb\rc" gives "a\nb\nc". Bytes of multibyte characters are never '\r' or
// '\n', so they pass through unchanged.
std::string toGtkText(const std::u16string& text) {
  std::string s = toUtf8(text);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      // The '\r' is dropped here and the '\n' after it is copied on the next turn.
      if (i + 1 < s.size() && s[i + 1] == '\n') continue;
      out += '\n';
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string cssColor(COLORREF c) {
  char buf[16];
  // RGB(255, 128, 0) gives "#ff8000"; seven characters and the terminator fit in the buffer.
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

EditFrame::EditFrame(GtkWidget* fixed) : fixed_(fixed) {
  frame_ = gtk_scrolled_window_new(nullptr, nullptr);
  // Takes the floating reference as the frame's own, so the frame outlives removal from the layout
  // until the destructor drops it.
  g_object_ref_sink(frame_);
  // External policy: the text scrolls inside the frame, but no scroll bars are drawn and the
  // child's size does not size the frame.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(frame_), GTK_POLICY_EXTERNAL, GTK_POLICY_EXTERNAL);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(frame_), GTK_SHADOW_NONE);
}

// Takes the frame out of the layout only if it is still there, destroys it, then releases the
// frame's own reference, the kept objects and the style sheet.
EditFrame::~EditFrame() {
  if (gtk_widget_get_parent(frame_) != nullptr) gtk_container_remove(GTK_CONTAINER(fixed_), frame_);
  gtk_widget_destroy(frame_);
  g_object_unref(frame_);
  for (gpointer object : kept_) g_object_unref(object);
  if (css_ != nullptr) g_object_unref(css_);
}

void EditFrame::hold(GtkWidget* child) {
  gtk_container_add(GTK_CONTAINER(frame_), child);
  // The style sheet exists only from here on, so hold() must come before any loadCss().
  css_ = gtk_css_provider_new();
  // A widget that cannot scroll itself sits in a viewport the frame adds.
  GtkWidget* viewport = gtk_bin_get_child(GTK_BIN(frame_));
  // A scrollable child such as a text view is the frame's direct child (viewport == child), so
  // only the frame and the child get the sheet. Otherwise the viewport gets it too.
  for (GtkWidget* w : {frame_, viewport == child ? nullptr : viewport, child}) {
    if (w == nullptr) continue;
    gtk_style_context_add_provider(gtk_widget_get_style_context(w), GTK_STYLE_PROVIDER(css_),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  // Placed at the layout's origin; setRect() moves and sizes it.
  gtk_fixed_put(GTK_FIXED(fixed_), frame_, 0, 0);
}

void EditFrame::setRect(const Rect& r) {
  gtk_fixed_move(GTK_FIXED(fixed_), frame_, r.left, r.top);
  // The size never goes below 1 x 1, even for an empty or inverted rectangle.
  gtk_widget_set_size_request(frame_, std::max(r.Width(), 1), std::max(r.Height(), 1));
}

void setViewText(GtkTextBuffer* buffer, const EditFrame& frame, const std::u16string& text) {
  std::string s = toGtkText(text);
  gtk_text_buffer_set_text(buffer, s.c_str(), static_cast<gint>(s.size()));
  GtkTextIter start;
  gtk_text_buffer_get_start_iter(buffer, &start);
  gtk_text_buffer_place_cursor(buffer, &start);
  GtkAdjustment* v = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(frame.widget()));
  // Scrolls back to the top, so the text shows from its first line.
  gtk_adjustment_set_value(v, gtk_adjustment_get_lower(v));
}

std::u16string viewText(GtkTextBuffer* buffer) {
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* s = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  std::string utf8;
  // The reverse of toGtkText: "a\nb" comes back as "a\r\nb".
  for (const char* p = s; *p != 0; ++p) {
    if (*p == '\n') utf8 += '\r';
    utf8 += *p;
  }
  g_free(s);
  return fromUtf8(utf8);
}

namespace {

class GtkEdit final : public FramedEdit<NativeEdit> {
 public:
  // Order matters: hold() creates the style sheet that updateCss() loads into.
  GtkEdit(GtkWidget* fixed, const EditStyle& style) : FramedEdit(fixed), style_(style) {
    view_ = gtk_text_view_new();
    GtkTextView* tv = GTK_TEXT_VIEW(view_);
    gtk_text_view_set_editable(tv, !style.readOnly);
    gtk_text_view_set_cursor_visible(tv, style.caret);
    gtk_text_view_set_wrap_mode(tv, style.wordWrap ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
    gtk_text_view_set_accepts_tab(tv, FALSE);
    // An edit that is read-only and has no caret takes no keyboard focus.
    if (style.readOnly && !style.caret) gtk_widget_set_can_focus(view_, FALSE);
    frame_.hold(view_);
    updateCss();
    frame_.show();
  }
  void setText(const std::u16string& text) override {
    // Kept so that text() can return it for read-only edits, which the user cannot change.
    text_ = text;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
    setViewText(buffer, frame_, text);
    if (style_.showEnd) {
      GtkTextIter end;
      gtk_text_buffer_get_end_iter(buffer, &end);
      gtk_text_buffer_place_cursor(buffer, &end);
      // Done once the view has laid the text out.
      gtk_text_view_scroll_to_mark(GTK_TEXT_VIEW(view_), gtk_text_buffer_get_insert(buffer), 0.0, FALSE, 0.0, 0.0);
    }
  }
  std::u16string text() const override {
    // An editable edit reads its buffer, so it returns what the user typed.
    if (style_.readOnly) return text_;
    return viewText(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_)));
  }

 private:
  void updateCss() override {
    // One sheet holds the colours, font size and zero padding for the frame and the view. A
    // transparent caret colour hides the drawn caret.
    std::string css = "scrolledwindow { border: 0; padding: 0; background-color: " + cssColor(background_) +
                      "; } textview, textview text { color: " + cssColor(textColor_) +
                      "; background-color: " + cssColor(background_) +
                      "; font-family: \"DejaVu Sans\", \"WenQuanYi Micro Hei\", sans-serif; font-size: " +
                      std::to_string(fontPixelHeight(font_)) + "px; padding: 0; caret-color: transparent; }";
    frame_.loadCss(css);
  }
  GtkWidget* view_;
  EditStyle style_;
  std::u16string text_;
};

}  // namespace

std::unique_ptr<NativeEdit> GtkBackend::createEdit(HWND parent, const EditStyle& style) {
  NativeWindow* n = find(parent);
  // Null when the parent is not one of the backend's windows.
  if (n == nullptr) return nullptr;
  return std::make_unique<GtkEdit>(n->fixed, style);
}

namespace {

// What one gives of each edit frame of a window, in the layout's order.
template <class T, class F>
std::vector<T> eachEditFrame(HWND parent, F of) {
  // Empty when there is no backend or no such window. Frames are recognised only as scrolled
  // windows among the layout's children.
  std::vector<T> out;
  auto* b = static_cast<GtkBackend*>(backend());
  NativeWindow* n = b != nullptr ? b->find(parent) : nullptr;
  if (n == nullptr) return out;
  GList* children = gtk_container_get_children(GTK_CONTAINER(n->fixed));
  for (GList* c = children; c != nullptr; c = c->next) {
    auto* w = static_cast<GtkWidget*>(c->data);
    if (GTK_IS_SCROLLED_WINDOW(w)) out.push_back(of(w));
  }
  g_list_free(children);
  return out;
}

}  // namespace

std::vector<EditScroll> editScrolls(HWND parent) {
  return eachEditFrame<EditScroll>(parent, [](GtkWidget* w) {
    GtkAdjustment* h = gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(w));
    const double lower = gtk_adjustment_get_lower(h);
    // Both are measured from the adjustment's lower bound. For lower 0, upper 500, page 200 and
    // value 120, the offset is 120 and the most is 300.
    return EditScroll{gtk_adjustment_get_value(h) - lower,
                      gtk_adjustment_get_upper(h) - gtk_adjustment_get_page_size(h) - lower};
  });
}

std::vector<Rect> editRects(HWND parent) {
  return eachEditFrame<Rect>(parent, [](GtkWidget* w) {
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    // The allocation's x, y, width and height become left, top, right and bottom: {10, 20, 100,
    // 30} gives {10, 20, 110, 50}.
    return Rect{a.x, a.y, a.x + a.width, a.y + a.height};
  });
}

}  // namespace pavo::ui::gtk
