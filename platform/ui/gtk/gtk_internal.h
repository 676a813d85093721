#pragma once
// The GTK backend's own declarations, shared by its source files.
#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/controls_backend.h"
#include "platform/ui/window.h"

namespace pavo::ui::gtk {

struct NativeWindow {
  HWND hwnd = 0;
  GtkWidget* window = nullptr;
  GtkWidget* fixed = nullptr;
  GtkWidget* area = nullptr;
  Bitmap picture;
  std::vector<Rect> shape;
  bool shaped = false;
};

// UTF-8 with "\n" line breaks, as GTK shows text.
std::string toGtkText(const std::u16string& text);
// The virtual-key code of a GDK key, 0 for one the layer does not name.
UINT keyToVk(guint keyval);
// Keeps the toggle states of the keys the program sees.
void noteGdkKey(const GdkEventKey* e);
// "#rrggbb" for CSS.
std::string cssColor(COLORREF c);

// Shows or hides a widget of a fixed layout. A place and size given while
// it was hidden do not reach its allocation on their own (it kept its old
// size, and what it then covered beyond its picture showed black): once
// shown, it asks for them again.
inline void setChildVisible(GtkWidget* widget, bool visible) {
  gtk_widget_set_visible(widget, visible);
  if (visible) gtk_widget_queue_resize(widget);
}

// The scrolled frame an edit's widget sits in, in its window's fixed layout.
// A fixed layout gives a child at least its natural size, so a bare text view
// or entry would grow with its text; the frame keeps the edit's rectangle and
// scrolls the text inside, with no bars over the picture. One style sheet
// styles the frame and all inside it.
class EditFrame {
 public:
  explicit EditFrame(GtkWidget* fixed);
  ~EditFrame();
  EditFrame(const EditFrame&) = delete;
  EditFrame& operator=(const EditFrame&) = delete;

  // Puts the configured widget in the frame and the frame in the layout.
  void hold(GtkWidget* child);
  // Holds a reference to the object (a widget, a text buffer) until the
  // frame goes.
  void keep(gpointer object) { kept_.push_back(g_object_ref(object)); }
  void show() { gtk_widget_show_all(frame_); }
  void loadCss(const std::string& css) { gtk_css_provider_load_from_data(css_, css.c_str(), -1, nullptr); }
  void setRect(const Rect& r);
  void setVisible(bool visible) { setChildVisible(frame_, visible); }
  void setEnabled(bool enabled) { gtk_widget_set_sensitive(frame_, enabled); }
  GtkWidget* widget() const { return frame_; }

 private:
  GtkWidget* fixed_;
  GtkWidget* frame_;
  GtkCssProvider* css_ = nullptr;
  std::vector<gpointer> kept_;
};

// Puts text into a text view's buffer and shows it from its first line.
void setViewText(GtkTextBuffer* buffer, const EditFrame& frame, const std::u16string& text);
// A text view buffer's text, with "\r\n" line breaks.
std::u16string viewText(GtkTextBuffer* buffer);

// An edit of either kind in its frame: its rectangle, visibility and state
// go to the frame, its font and colours to the style sheet its kind makes.
template <class Native>
class FramedEdit : public Native {
 public:
  explicit FramedEdit(GtkWidget* fixed) : frame_(fixed) {}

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

 protected:
  virtual void updateCss() = 0;

  EditFrame frame_;
  int font_ = 0;
  COLORREF textColor_ = RGB(0, 0, 0);
  COLORREF background_ = RGB(255, 255, 255);
};

class GtkBackend final : public Backend, public ControlsBackend {
 public:
  void createWindow(Window& w) override;
  // A child is a drawing area in its parent's layout, with its own events.
  void createChild(Window& w);
  void destroyWindow(HWND hwnd) override;
  void setWindowRect(HWND hwnd, const Rect& r) override;
  void showWindow(HWND hwnd, bool visible) override;
  // In memory the X server shares, so a frame reaches it without a copy.
  Bitmap createPicture(HWND hwnd, int width, int height, COLORREF fill) override;
  void present(HWND hwnd, const Bitmap& picture, const std::vector<Rect>* shape, const Rect& changed) override;
  void beginMoveDrag(HWND hwnd, Point screen) override;
  void beginResizeDrag(HWND hwnd, int hitCode, Point screen) override;
  Size screenSize() override;
  void wait(int timeoutMs) override;
  void wake() override;
  int messageBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) override;
  std::unique_ptr<NativeEdit> createEdit(HWND parent, const EditStyle& style) override;

  // ControlsBackend (gtk_line_edit.cpp, gtk_tooltip.cpp, gtk_menu.cpp, gtk_input_state.cpp)
  std::unique_ptr<NativeLineEdit> createLineEdit(HWND parent, LineEdit& edit, const LineEditStyle& style) override;
  std::unique_ptr<NativeToolTip> createToolTip(HWND owner) override;
  UINT trackPopupMenu(const std::vector<MenuItem>& items, Point screen, HWND owner) override;
  bool keyDown(UINT vk) override;
  bool keyToggled(UINT vk) override;
  void noteKeyEvent(UINT vk, bool down) override;
  Point cursorPos() override;
  guint32 lastEventTime() const { return lastTime_; }

  NativeWindow* find(HWND hwnd) {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
  }
  static GtkBackend& self() { return *static_cast<GtkBackend*>(backend()); }
  // The message boxes open now, innermost last.
  const std::vector<GtkWidget*>& boxes() const { return boxes_; }

 private:
  static HWND handleOf(gpointer key) { return static_cast<HWND>(reinterpret_cast<std::uintptr_t>(key)); }
  static UINT flagsOf(guint state);
  // Buttons, motion and leaving of a window or child, for the window of key.
  static void connectPointer(GtkWidget* widget, gpointer key);
  static gboolean onButton(GtkWidget*, GdkEventButton* e, gpointer key);
  static gboolean onMotion(GtkWidget*, GdkEventMotion* e, gpointer key);
  static gboolean onLeave(GtkWidget*, GdkEventCrossing* e, gpointer key);
  static gboolean onKey(GtkWidget*, GdkEventKey* e, gpointer key);
  static gboolean onConfigure(GtkWidget*, GdkEventConfigure* e, gpointer key);
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer key);
  static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer key);

  std::unordered_map<HWND, std::unique_ptr<NativeWindow>> windows_;
  guint32 lastTime_ = GDK_CURRENT_TIME;
  guint lastButton_ = 1;
  std::vector<GtkWidget*> boxes_;
};

}  // namespace pavo::ui::gtk
