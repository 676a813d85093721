#pragma once
// What the window layer needs of a toolkit: the GTK backend for the program,
// the headless one for the tests.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/graphics.h"
#include "platform/ui/types.h"

namespace pavo::ui {

class Window;
class Dialog;

struct EditStyle {
  bool multiLine = true;
  bool readOnly = true;
  bool wordWrap = true;
  bool caret = false;
  bool showEnd = false;  // a line longer than the box shows its end, not its start
};

// The toolkit side of an edit control.
class NativeEdit {
 public:
  virtual ~NativeEdit() = default;
  virtual void setText(const std::u16string& text) = 0;
  virtual std::u16string text() const = 0;
  virtual void setRect(const Rect& clientRect) = 0;
  virtual void setFont(int fontIndex) = 0;
  virtual void setColors(COLORREF text, COLORREF background) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setEnabled(bool enabled) = 0;
};

enum class MouseInput { Move, LeftDown, LeftUp, RightDown, RightUp, Leave };

// What the window layer needs of a toolkit. Called on the user-interface
// thread, except wake().
class Backend {
 public:
  virtual ~Backend() = default;
  // A top-level window, or a child (window.IsChild()) inside its parent.
  virtual void createWindow(Window& window) = 0;
  virtual void destroyWindow(HWND window) = 0;
  // Screen pixels; for a child, client pixels of its parent.
  virtual void setWindowRect(HWND window, const Rect& rect) = 0;
  virtual void showWindow(HWND window, bool visible) = 0;
  // A picture of the window's size, filled with one colour, for the window
  // to paint into and present (the toolkit may keep it where the display
  // reads it without a copy).
  virtual Bitmap createPicture(HWND window, int width, int height, COLORREF fill) {
    (void)window;
    return Bitmap::create(width, height, fill);
  }
  // The window's new picture (window pixels), of which only `changed` differs
  // from the one before; shape holds the visible rectangles of a
  // colour-keyed window, nullptr for a plain one.
  virtual void present(HWND window, const Bitmap& picture, const std::vector<Rect>* shape, const Rect& changed) = 0;
  // A press on the caption or a sizing edge (hit-test code) starts a move or a resize.
  virtual void beginMoveDrag(HWND window, Point screen) = 0;
  virtual void beginResizeDrag(HWND window, int hitCode, Point screen) = 0;
  virtual Size screenSize() = 0;
  // Waits for native events, a wake() or timeoutMs (-1: no limit; 0: only
  // what is there) and delivers native events.
  virtual void wait(int timeoutMs) = 0;
  // Any thread: ends a wait().
  virtual void wake() = 0;
  // PeekMessage found nothing: a polling loop is running (the headless
  // backend lets virtual time pass here).
  virtual void pollIdle() {}
  // A modal message box; returns IDOK, IDYES or IDNO.
  virtual int messageBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) = 0;
  virtual std::unique_ptr<NativeEdit> createEdit(HWND parent, const EditStyle& style) = 0;
  // A modal dialog has opened and is shown.
  virtual void modalStarted(Dialog& dialog) { (void)dialog; }
};

// Installs the backend (nullptr removes it) and forgets every window, queued
// message and timer of the previous one. The calling thread becomes the
// user-interface thread.
void installBackend(Backend* backend);
Backend* backend();

// Puts the window core back as it is at process start: no backend, no
// window, queued message, timer, modal loop, capture, pending double click or
// quit request, the default application name and the system clock. Handles
// go on counting, so one never names a window of an earlier test. For test
// fixtures (the headless backend calls it when it starts and ends).
void resetWindowCore();

}  // namespace pavo::ui
