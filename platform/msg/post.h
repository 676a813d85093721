#pragma once
// Window messages as the program and the device library exchange them.
// A window is an integer handle that is never reused; 0 is no window.
// Posting is thread-safe; the user-interface layer installs the sink that
// queues the message for its window, and a post without a sink, or to a
// window that is gone, is dropped.
#include <cstdint>

#define PAVO_EXPORT __attribute__((visibility("default")))

using HWND = std::uint64_t;
using WPARAM = std::uint64_t;
using LPARAM = std::int64_t;
using UINT = std::uint32_t;

constexpr UINT WM_USER = 0x0400;

namespace pavo::msg {

using Sink = bool (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Installs the sink (nullptr removes it). Returns the previous one.
PAVO_EXPORT Sink setSink(Sink sink);

// Hands the message to the sink; false when there is none or it refused.
PAVO_EXPORT bool post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace pavo::msg
