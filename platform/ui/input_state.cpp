/*
 * Answers key, pointer and coordinate queries from the installed backend when it also implements
 * ControlsBackend, and gives 0 or false without one. DispatchMessagesFor runs a message loop for a
 * time span on GetTickCount, sleeping in the backend between messages.
 */
#include "platform/ui/input_state.h"

#include <algorithm>

#include "platform/ui/clock.h"
#include "platform/ui/controls_backend.h"
#include "platform/ui/window.h"

namespace pavo::ui {

// nullptr when no backend is installed or it has no controls side.
ControlsBackend* controls() { return dynamic_cast<ControlsBackend*>(backend()); }

namespace {

// A side-neutral modifier is down when either side's key, or the neutral key itself, is held.
bool eitherDown(ControlsBackend& c, UINT vk) {
  switch (vk) {
    case VK_SHIFT:
      return c.keyDown(VK_LSHIFT) || c.keyDown(VK_RSHIFT) || c.keyDown(VK_SHIFT);
    case VK_CONTROL:
      return c.keyDown(VK_LCONTROL) || c.keyDown(VK_RCONTROL) || c.keyDown(VK_CONTROL);
    case VK_MENU:
      return c.keyDown(VK_LMENU) || c.keyDown(VK_RMENU) || c.keyDown(VK_MENU);
    default:
      return c.keyDown(vk);
  }
}

}  // namespace

std::int16_t GetKeyState(int vk) {
  ControlsBackend* c = controls();
  if (c == nullptr || vk <= 0 || vk > 0xFF) return 0;
  UINT key = static_cast<UINT>(vk);
  // With Shift held, 0x8000 cast to int16 is -32768, so callers test < 0. With Caps Lock toggled,
  // GetKeyState(VK_CAPITAL) is 1.
  int v = (eitherDown(*c, key) ? 0x8000 : 0) | (c->keyToggled(key) ? 1 : 0);
  return static_cast<std::int16_t>(v);
}

std::int16_t GetAsyncKeyState(int vk) {
  ControlsBackend* c = controls();
  if (c == nullptr || vk <= 0 || vk > 0xFF) return 0;
  return static_cast<std::int16_t>(eitherDown(*c, static_cast<UINT>(vk)) ? 0x8000 : 0);
}

void NoteKeyEvent(UINT vk, bool down) {
  if (ControlsBackend* c = controls()) c->noteKeyEvent(vk, down);
}

bool GetCursorPos(Point* screen) {
  ControlsBackend* c = controls();
  *screen = c != nullptr ? c->cursorPos() : Point{};
  return c != nullptr;
}

bool ScreenToClient(HWND window, Point* p) {
  Window* w = FromHandle(window);
  if (w == nullptr) return false;
  *p = w->ScreenToClient(*p);
  return true;
}

bool ClientToScreen(HWND window, Point* p) {
  Window* w = FromHandle(window);
  if (w == nullptr) return false;
  *p = w->ClientToScreen(*p);
  return true;
}

bool DispatchMessagesFor(std::uint32_t ms, const std::function<bool(const MSG&)>& stop) {
  std::uint32_t start = GetTickCount();
  for (;;) {
    if (QuitRequested()) return false;
    // Unsigned subtraction keeps the span right when the tick count wraps.
    std::uint32_t passed = GetTickCount() - start;
    if (passed > ms) return false;
    MSG msg;
    if (PeekMessage(msg, true)) {
      DispatchMessage(msg);
      if (stop && stop(msg)) return true;
      continue;
    }
    Backend* b = backend();
    if (b == nullptr) return false;
    // Sleep in the toolkit until something comes or the time is up (one
    // millisecond past the end, so the loop sees it is over).
    int left = static_cast<int>(ms - passed) + 1;
    int timer = MsUntilNextTimer();
    // The wait ends at the next timer but lasts at least 1 ms. For ms 100, passed 30 and a timer
    // in 20, left is 71 and the wait is 20.
    b->wait(timer >= 0 ? std::min(left, std::max(timer, 1)) : left);
  }
}

}  // namespace pavo::ui
