#pragma once
// Watchers of windows that go away: the standard windows keep per-window
// state (icons, notices, captures) that must end with the window.
#include "platform/ui/types.h"

namespace pavo::ui {

using WindowGoneHandler = void (*)(HWND window);

// Adds a handler (once per function). User-interface thread.
void AddWindowGoneHandler(WindowGoneHandler handler);

// Called by the window core for every window destroyed.
void NotifyWindowGone(HWND window);

}  // namespace pavo::ui
