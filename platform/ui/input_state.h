#pragma once
// The keyboard's and the pointer's state as the dialogs ask for it, and
// waiting a given time while messages go on.
#include <cstdint>
#include <functional>

#include "platform/ui/types.h"

namespace pavo::ui {

constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;

// Bit 15 (the value is negative) while the key is down; bit 0 its toggle
// state (see ControlsBackend::keyToggled). VK_SHIFT, VK_CONTROL and VK_MENU
// stand for either side. 0 without a backend.
std::int16_t GetKeyState(int vk);
// Bit 15 while the key is down.
std::int16_t GetAsyncKeyState(int vk);
// For backends and the keyboard capture: a key event the program has seen.
void NoteKeyEvent(UINT vk, bool down);

// The pointer's screen position; false (and (0, 0)) without a backend.
bool GetCursorPos(Point* screen);
// Between screen pixels and a window's client pixels; false when the window
// is gone (the point is left as it is).
bool ScreenToClient(HWND window, Point* p);
bool ClientToScreen(HWND window, Point* p);

// Dispatches every message that arrives for ms milliseconds (GetTickCount,
// so on the tests' virtual clock too), as a PeekMessage / DispatchMessage
// loop does, without busy waiting. When stop is given and returns true for a
// message just dispatched, it returns true at once. It also ends early (false)
// on a quit request.
bool DispatchMessagesFor(std::uint32_t ms, const std::function<bool(const MSG&)>& stop = {});

}  // namespace pavo::ui
