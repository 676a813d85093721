#pragma once
// A key event as the capture hands it to a hook procedure, and the keyboard
// message values that come with it.
#include <cstdint>

#include "platform/msg/post.h"

namespace pavo::keys {

constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;

// Hook code of a real key event.
constexpr int HC_ACTION = 0;

// Bits of KeyEventRecord::flags.
constexpr std::uint32_t KEY_EVENT_EXTENDED = 0x01;
constexpr std::uint32_t KEY_EVENT_ALT_DOWN = 0x20;
constexpr std::uint32_t KEY_EVENT_UP = 0x80;

struct KeyEventRecord {
  std::uint32_t vkCode = 0;    // the program's key code, 1..254
  std::uint32_t scanCode = 0;  // the evdev code of the key
  std::uint32_t flags = 0;     // KEY_EVENT_*
  std::uint32_t time = 0;      // milliseconds, as the grab stamps the event
};

// A hook procedure: hook code, keyboard message, address of a KeyEventRecord.
using HookProc = long (*)(int code, unsigned int message, long eventRecord);

}  // namespace pavo::keys
