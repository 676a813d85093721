#pragma once
// The message queue, modal loops and the input the backends deliver.
#include <cstdint>

#include "platform/ui/backend.h"
#include "platform/ui/types.h"

namespace pavo::ui {

class Window;
class Dialog;


// Any thread. FIFO; false when the window is gone or there is no backend.
// Its signature matches pavo::msg::Sink.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Ends every modal loop: each DoModal running returns -1, and later ones
// return -1 at once. Any thread.
void PostQuitMessage(int exitCode);
bool QuitRequested();
int QuitExitCode();

// Takes the next message: posted and input messages in order, then paints,
// then due timers. False when there is none. Loops that poll with it (and
// GetTickCount) also work on the virtual clock of the tests.
bool PeekMessage(MSG& msg, bool remove = true);
inline bool TranslateMessage(const MSG&) { return false; }
LRESULT DispatchMessage(const MSG& msg);
// One turn of the loop: a message if there is one (passed to the target's
// PreTranslateMessage, then dispatched), otherwise a wait for the backend
// (bounded by the next timer; without blocking when block is false).
// Returns true when a message was handled.
bool PumpMessage(bool block);
// Milliseconds until the next timer is due (0: one is due), -1 without timers.
int MsUntilNextTimer();

// The window behind a handle, or nullptr.
Window* FromHandle(HWND window);
// The innermost running modal dialog, or nullptr.
Dialog* ActiveModal();

// Input from the backend, in client pixels of the window (screen gives the
// same point on the screen). The hit test decides what a press does.
// Returns false when the input was not taken (disabled window, a
// colour-keyed pixel, no window).
bool DeliverMouse(HWND window, MouseInput input, Point client, Point screen, UINT flags = 0);
bool DeliverKey(HWND window, UINT vk, bool down, LPARAM flags = 0);
// The window was moved or sized by the user or the window manager.
void NotifyWindowRect(HWND window, const Rect& screenRect);

constexpr std::uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 2;  // pixels each way
}  // namespace pavo::ui
