#pragma once
// The window core's own state, shared by its source files. Not for users of
// the layer.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/window.h"

namespace pavo::ui {

struct WindowAccess {
  static void forget(Window& w) {
    w.hwnd_ = 0;
    w.visible_ = false;
    w.edits_.clear();
    w.children_.clear();
    w.parent_ = 0;
  }
  static int& disabledBy(Window& w) { return w.disabledBy_; }
  static void paint(Window& w) { w.paintNow(); }
  // The toolkit has moved or sized the window already.
  static void moved(Window& w, const Rect& r) {
    if (w.rect_ == r) return;
    bool resized = w.rect_.Width() != r.Width() || w.rect_.Height() != r.Height();
    w.rect_ = r;
    if (resized) {
      w.picture_ = Bitmap();
      w.OnSize(0, r.Width(), r.Height());
      w.Invalidate(false);
    }
  }
};

namespace detail {

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT interval;
  std::uint32_t due;
  std::uint64_t order;
};

struct LastPress {
  bool valid = false;
  HWND hwnd = 0;
  std::uint32_t time = 0;
  Point pt;
};

inline constexpr char16_t kDefaultAppName[] = u"Pavo";

struct Core {
  std::mutex mutex;
  std::deque<MSG> queue;                        // guarded by mutex
  std::unordered_map<HWND, Window*> windows;    // guarded by mutex
  std::atomic<Backend*> backend{nullptr};
  // User-interface thread only.
  std::vector<Timer> timers;
  std::uint64_t timerOrder = 0;
  bool timerGaveWay = false;  // the due timer let the backend's news go first last time
  std::vector<HWND> dirty;
  std::vector<Dialog*> modal;
  std::atomic<bool> quit{false};
  std::atomic<int> quitCode{0};
  HWND capture = 0;
  LastPress lastPress;
  // Mouse buttons the windows hold pressed (MK_LBUTTON, MK_RBUTTON), the
  // pointer's last screen point, and the windows whose pointer-leave waits
  // for the buttons and the capture to be let go.
  UINT buttonsHeld = 0;
  Point pointer;
  std::vector<HWND> pendingLeaves;
  std::u16string appName = kDefaultAppName;
};

Core& core();
HWND newHandle();
// Queues an input or internal message (no wake: the caller is the loop).
void enqueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Point pt = {});
// Drops a window's queued messages, timers, paint and capture.
void forgetWindow(HWND hwnd);
// The due timer that comes first (and restarts it when remove is true).
bool takeDueTimer(MSG& msg, bool remove);

}  // namespace detail
}  // namespace pavo::ui
