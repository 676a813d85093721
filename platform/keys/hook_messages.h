#pragma once
// The message a key capture posts to its window, with its bits.
#include "platform/msg/post.h"

#ifndef PAVO_HOOK_MESSAGES
#define PAVO_HOOK_MESSAGES
// wParam: key code in bits 0..29, HOOK_SYS_KEY, HOOK_KEY_UP;
// lParam: HOOK_EXTENDED for an extended key, nothing else.
constexpr UINT WM_HOOKED_KEY = WM_USER + 102;
constexpr WPARAM HOOK_SYS_KEY = 0x40000000;
constexpr WPARAM HOOK_KEY_UP = 0x80000000;
constexpr LPARAM HOOK_EXTENDED = 0x01000000;
#endif
