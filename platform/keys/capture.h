#pragma once
// Key capture: while a hook is installed for a window, every key event that
// the window's keyboard grab delivers goes to the hook procedure, and to no
// one else. One hook at a time; installing another releases the first.
//
// The GUI backend implements CaptureService (a keyboard grab on the window),
// installs it with setCaptureService, feeds the grab's key events to
// deliverKey and calls windowDestroyed for every window that goes away (or
// whose grab is broken), so a capture is always released.
#include <cstdint>

#include "platform/keys/key_event.h"

namespace pavo::keys {

class CaptureService {
 public:
  virtual ~CaptureService() = default;
  // Grabs the keyboard for the window; false when the grab cannot be had.
  virtual bool startCapture(HWND window) = 0;
  // Releases the window's grab. Also called when the window is already gone.
  virtual void stopCapture(HWND window) = 0;
};

// Installs the service (nullptr removes it) and returns the previous one.
// A capture running on the previous service is released first.
PAVO_EXPORT CaptureService* setCaptureService(CaptureService* service);

// A key event of the window's grab: evdev code (X11 keycode - 8), press or
// release, time in milliseconds. True when a capture of that window took the
// event (the window must not handle it further); a key without a code is
// taken but reaches no hook.
PAVO_EXPORT bool deliverKey(HWND window, unsigned evdevCode, bool release, std::uint32_t time);

// The window is gone (or lost its grab): a capture for it ends.
PAVO_EXPORT void windowDestroyed(HWND window);

// The window being captured, 0 when none.
PAVO_EXPORT HWND captureWindow();

// Hooks: a handle is never 0 and never reused. installKeyHook returns 0 when
// there is no service, no window or procedure, or the grab is refused.
using HookHandle = std::uint64_t;
HookHandle installKeyHook(HWND window, HookProc proc);
// False when the handle is not the installed hook (it may have ended already).
bool removeKeyHook(HookHandle handle);

}  // namespace pavo::keys
