// The message queue: posts from any thread, paints, the loop's turns and the
// handle table.
#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/ui/clock.h"
#include "platform/ui/graphics.h"
#include "platform/ui/window_core.h"
#include "platform/ui/window_gone.h"

namespace pavo::ui {
namespace detail {

Core& core() {
  static Core c;
  return c;
}

std::atomic<std::uint64_t> g_nextHandle{0x10000};

HWND newHandle() { return g_nextHandle.fetch_add(1); }

void enqueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Point pt) {
  Core& c = core();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    c.queue.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), pt});
  }
}

void forgetWindow(HWND hwnd) {
  Core& c = core();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    c.windows.erase(hwnd);
    c.queue.erase(std::remove_if(c.queue.begin(), c.queue.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                  c.queue.end());
  }
  std::erase_if(c.timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
  std::erase(c.dirty, hwnd);
  if (c.capture == hwnd) c.capture = 0;
  if (c.lastPress.hwnd == hwnd) c.lastPress = {};
  std::erase(c.pendingLeaves, hwnd);
  NotifyWindowGone(hwnd);
}

}  // namespace detail

namespace {

using detail::Core;
using detail::core;

// A posted message, else a window's paint.
bool peekPosted(MSG& msg, bool remove) {
  Core& c = core();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    if (!c.queue.empty()) {
      msg = c.queue.front();
      if (remove) c.queue.pop_front();
      return true;
    }
  }
  if (!c.dirty.empty()) {
    msg = MSG{c.dirty.front(), WM_PAINT, 0, 0, GetTickCount(), {}};
    return true;  // a paint stays due until the window is painted
  }
  return false;
}

// The next message. A due timer and what the backend has waiting (input,
// its own redraws of the screen) take turns: a timer whose handler takes
// longer than its period is due again at once, and input that comes faster
// than it is handled is always there; neither may keep the other out.
bool peekQueued(MSG& msg, bool remove) {
  if (peekPosted(msg, remove)) return true;
  if (!detail::takeDueTimer(msg, false)) return false;
  Core& c = core();
  Backend* b = backend();
  if (b != nullptr && !c.timerGaveWay) {
    b->wait(0);
    if (peekPosted(msg, remove)) {
      if (remove) c.timerGaveWay = true;
      return true;
    }
  }
  if (!detail::takeDueTimer(msg, remove)) return false;
  if (remove) c.timerGaveWay = false;
  return true;
}

}  // namespace

// ---- backend and messages ----

void installBackend(Backend* b) {
  Core& c = core();
  std::vector<Window*> old;
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    for (auto& [h, w] : c.windows) old.push_back(w);
    c.windows.clear();
    c.queue.clear();
    c.backend.store(b);
  }
  for (Window* w : old) WindowAccess::forget(*w);
  c.timers.clear();
  c.timerGaveWay = false;
  c.dirty.clear();
  c.modal.clear();
  c.quit = false;
  c.quitCode = 0;
  c.capture = 0;
  c.lastPress = {};
  c.buttonsHeld = 0;
  c.pointer = {};
  c.pendingLeaves.clear();
}

void resetWindowCore() {
  installBackend(nullptr);
  Core& c = core();
  c.timerOrder = 0;
  c.appName = detail::kDefaultAppName;
  setClock(nullptr);
  DropTextLayouts();
}

Backend* backend() { return core().backend.load(); }

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Core& c = core();
  if (window == 0) return false;
  std::uint32_t now = GetTickCount();
  // Under the lock, so the backend cannot go away between the check and the wake.
  std::lock_guard<std::mutex> lock(c.mutex);
  Backend* b = c.backend.load();
  if (b == nullptr || c.windows.find(window) == c.windows.end()) return false;
  c.queue.push_back(MSG{window, message, wParam, lParam, now, {}});
  b->wake();
  return true;
}

void PostQuitMessage(int exitCode) {
  Core& c = core();
  if (!c.quit) c.quitCode = exitCode;
  c.quit = true;
  if (Backend* b = c.backend.load()) b->wake();
}

bool QuitRequested() { return core().quit; }
int QuitExitCode() { return core().quitCode; }

bool PeekMessage(MSG& msg, bool remove) {
  if (peekQueued(msg, remove)) return true;
  Backend* b = backend();
  if (b == nullptr) return false;
  b->wait(0);
  if (peekQueued(msg, remove)) return true;
  b->pollIdle();
  return false;
}

LRESULT DispatchMessage(const MSG& msg) {
  Window* w = FromHandle(msg.hwnd);
  if (w == nullptr) return 0;
  if (msg.message == WM_PAINT) {
    WindowAccess::paint(*w);
    return 0;
  }
  return w->WindowProc(msg.message, msg.wParam, msg.lParam);
}

bool PumpMessage(bool block) {
  MSG msg;
  if (peekQueued(msg, true)) {
    Window* w = FromHandle(msg.hwnd);
    if (w != nullptr && msg.message != WM_PAINT && w->PreTranslateMessage(msg)) return true;
    DispatchMessage(msg);
    return true;
  }
  Backend* b = backend();
  if (b == nullptr) return false;
  b->wait(block ? MsUntilNextTimer() : 0);
  return false;
}

Window* FromHandle(HWND window) {
  Core& c = core();
  std::lock_guard<std::mutex> lock(c.mutex);
  auto it = c.windows.find(window);
  return it == c.windows.end() ? nullptr : it->second;
}

Dialog* ActiveModal() {
  Core& c = core();
  return c.modal.empty() ? nullptr : c.modal.back();
}

}  // namespace pavo::ui
