// Mouse and key input from the backends: capture, hit tests, double clicks
// and the moves and resizes a press on the frame starts.
#include <algorithm>
#include <cstdlib>

#include "platform/ui/clock.h"
#include "platform/ui/window_core.h"

namespace pavo::ui {

using detail::Core;
using detail::core;
using detail::enqueue;
using detail::LastPress;

namespace {

bool deliverButtonInput(HWND window, MouseInput input, Point client, Point screen, UINT flags);

// Once no button is held and no window holds the capture, the windows whose
// pointer-leave was held back hear of it, if the pointer is still outside.
void flushPendingLeaves() {
  Core& c = core();
  if (c.buttonsHeld != 0 || c.capture != 0) return;
  std::vector<HWND> pending;
  pending.swap(c.pendingLeaves);
  for (HWND h : pending) {
    Window* w = FromHandle(h);
    if (w == nullptr) continue;
    if (!w->IsWindowVisible() || !w->GetClientRect().PtInRect(w->ScreenToClient(c.pointer))) {
      enqueue(h, WM_MOUSELEAVE, 0, 0, c.pointer);
    }
  }
}

}  // namespace

bool DeliverMouse(HWND window, MouseInput input, Point client, Point screen, UINT flags) {
  Core& c = core();
  c.pointer = screen;
  if (input == MouseInput::Leave) {
    // While a button is held (toolkits report a leave during the grab that a
    // press starts) or the window holds the capture, the leave waits for the
    // release: a dragging control must not hear that the pointer has gone.
    Window* left = FromHandle(window);
    if (left == nullptr || !left->IsWindowEnabled()) return false;
    bool held = c.buttonsHeld != 0 || (flags & (MK_LBUTTON | MK_RBUTTON)) != 0 || c.capture != 0;
    if (held) {
      if (std::find(c.pendingLeaves.begin(), c.pendingLeaves.end(), window) == c.pendingLeaves.end()) {
        c.pendingLeaves.push_back(window);
      }
    } else {
      enqueue(window, WM_MOUSELEAVE, 0, 0, screen);
    }
    return true;
  }
  if (input == MouseInput::LeftDown) c.buttonsHeld |= MK_LBUTTON;
  if (input == MouseInput::RightDown) c.buttonsHeld |= MK_RBUTTON;
  if (input == MouseInput::LeftUp || input == MouseInput::RightUp) {
    c.buttonsHeld &= input == MouseInput::LeftUp ? ~MK_LBUTTON : ~MK_RBUTTON;
    bool taken = deliverButtonInput(window, input, client, screen, flags);
    flushPendingLeaves();
    return taken;
  }
  return deliverButtonInput(window, input, client, screen, flags);
}

namespace {

// Moves and buttons: capture, hit test, double clicks, frame drags.
bool deliverButtonInput(HWND window, MouseInput input, Point client, Point screen, UINT flags) {
  Core& c = core();
  Window* w = FromHandle(window);
  if (c.capture != 0 && c.capture != window) {
    if (Window* captured = FromHandle(c.capture)) {
      w = captured;
      client = captured->ScreenToClient(screen);
    }
  }
  if (w == nullptr || !w->IsWindowEnabled()) return false;
  HWND target = w->GetSafeHwnd();
  bool captured = c.capture == target;
  if (!captured && w->IsKeyedOut(client)) return false;
  int hit = captured ? HTCLIENT : static_cast<int>(w->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(client.x, client.y)));
  if (FromHandle(target) == nullptr) return false;
  LPARAM pos = MAKELPARAM(client.x, client.y);
  switch (input) {
    case MouseInput::Move:
      if (hit != HTCLIENT) return true;
      enqueue(target, WM_MOUSEMOVE, flags, pos, screen);
      return true;
    case MouseInput::LeftDown: {
      if (hit == HTCLIENT) {
        std::uint32_t now = GetTickCount();
        const LastPress& last = c.lastPress;
        bool dbl = last.valid && last.hwnd == target && now - last.time <= kDoubleClickMs &&
                   std::abs(client.x - last.pt.x) <= kDoubleClickSlop && std::abs(client.y - last.pt.y) <= kDoubleClickSlop;
        if (dbl) {
          c.lastPress = {};
          enqueue(target, WM_LBUTTONDBLCLK, flags | MK_LBUTTON, pos, screen);
        } else {
          c.lastPress = {true, target, now, client};
          enqueue(target, WM_LBUTTONDOWN, flags | MK_LBUTTON, pos, screen);
        }
        return true;
      }
      c.lastPress = {};
      Backend* b = backend();
      if (b == nullptr) return false;
      // A child's caption and edges move and size its top-level window.
      Window* top = w;
      while (top->GetParent() != nullptr) top = top->GetParent();
      target = top->GetSafeHwnd();
      if (hit == HTCAPTION) {
        b->beginMoveDrag(target, screen);
        return true;
      }
      if (hit == HTRIGHT || hit == HTBOTTOM || hit == HTBOTTOMRIGHT) {
        b->beginResizeDrag(target, hit, screen);
        return true;
      }
      return false;
    }
    case MouseInput::LeftUp:
      if (hit != HTCLIENT) return false;
      enqueue(target, WM_LBUTTONUP, flags, pos, screen);
      return true;
    case MouseInput::RightDown:
      if (hit != HTCLIENT) return false;
      enqueue(target, WM_RBUTTONDOWN, flags | MK_RBUTTON, pos, screen);
      return true;
    case MouseInput::RightUp:
      if (hit != HTCLIENT) return false;
      enqueue(target, WM_RBUTTONUP, flags, pos, screen);
      return true;
    case MouseInput::Leave:
      break;
  }
  return false;
}

}  // namespace

bool DeliverKey(HWND window, UINT vk, bool down, LPARAM flags) {
  Window* w = FromHandle(window);
  if (w != nullptr && !w->IsWindowEnabled()) w = ActiveModal();
  if (w == nullptr || !w->IsWindowEnabled()) return false;
  enqueue(w->GetSafeHwnd(), down ? WM_KEYDOWN : WM_KEYUP, vk, flags == 0 ? 1 : flags);
  return true;
}

void NotifyWindowRect(HWND window, const Rect& screenRect) {
  if (Window* w = FromHandle(window)) WindowAccess::moved(*w, screenRect);
}

void Window::SetCapture() {
  if (hwnd_ != 0) core().capture = hwnd_;
}

void Window::ReleaseCapture() {
  core().capture = 0;
  flushPendingLeaves();
}

}  // namespace pavo::ui
