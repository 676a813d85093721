/*
 * Holds the single running capture in globals under one recursive mutex. installKeyHook starts the
 * service's grab and records handle, window and procedure. deliverKey turns grabbed events into
 * messages while tracking Alt. Every way a capture ends goes through releaseLocked.
 */
#include "platform/keys/capture.h"

#include <mutex>

#include "platform/keys/evdev.h"

namespace pavo::keys {
namespace {

// Recursive: a service may call back (deliverKey, windowDestroyed) from
// inside startCapture or stopCapture.
std::recursive_mutex g_mutex;
CaptureService* g_service = nullptr;
HookHandle g_lastHandle = 0;
HookHandle g_hook = 0;
HWND g_window = 0;
HookProc g_proc = nullptr;
bool g_leftAlt = false;
bool g_rightAlt = false;

// Ends the running capture, if any. Caller holds the lock.
void releaseLocked() {
  if (g_hook == 0) return;
  HWND window = g_window;
  // The state is cleared before stopCapture runs, so a windowDestroyed or removeKeyHook called
  // back from inside it finds no hook and returns at once.
  g_hook = 0;
  g_window = 0;
  g_proc = nullptr;
  if (g_service != nullptr) g_service->stopCapture(window);
}

}  // namespace

CaptureService* setCaptureService(CaptureService* service) {
  std::lock_guard lock(g_mutex);
  releaseLocked();
  CaptureService* previous = g_service;
  g_service = service;
  return previous;
}

HookHandle installKeyHook(HWND window, HookProc proc) {
  std::lock_guard lock(g_mutex);
  releaseLocked();
  // Any running capture is already released here, even when this install then fails.
  if (window == 0 || proc == nullptr || g_service == nullptr) return 0;
  if (!g_service->startCapture(window)) return 0;
  g_hook = ++g_lastHandle;
  g_window = window;
  g_proc = proc;
  g_leftAlt = g_rightAlt = false;
  return g_hook;
}

bool removeKeyHook(HookHandle handle) {
  std::lock_guard lock(g_mutex);
  if (handle == 0 || handle != g_hook) return false;
  releaseLocked();
  return true;
}

void windowDestroyed(HWND window) {
  std::lock_guard lock(g_mutex);
  if (window != 0 && window == g_window) releaseLocked();
}

HWND captureWindow() {
  std::lock_guard lock(g_mutex);
  return g_window;
}

bool deliverKey(HWND window, unsigned evdevCode, bool release, std::uint32_t time) {
  HookProc proc;
  KeyMessage event;
  {
    std::lock_guard lock(g_mutex);
    if (g_hook == 0 || window != g_window) return false;
    std::optional<KeyMessage> m = keyMessage(evdevCode, release, g_leftAlt || g_rightAlt, time);
    if (!m) return true;
    // The Alt flags change only after the message is built. Example: pressing Alt gives
    // WM_SYSKEYDOWN, and 'A' while it is held gives WM_SYSKEYDOWN. Releasing Alt gives
    // WM_SYSKEYUP, and only then is its flag cleared, so the next 'A' is WM_KEYDOWN.
    if (m->record.vkCode == 164) g_leftAlt = !release;
    if (m->record.vkCode == 165) g_rightAlt = !release;
    proc = g_proc;
    event = *m;
  }
  // Outside the lock, so the procedure may end the capture itself.
  proc(HC_ACTION, event.message, reinterpret_cast<long>(&event.record));
  return true;
}

}  // namespace pavo::keys
