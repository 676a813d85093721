/*
 * Keeps the set of windows registered for device-change notices and posts WM_DEVICECHANGE to each.
 * A window-gone handler removes destroyed windows, and the hid layer's callback can be routed
 * here. A mutex guards the set so broadcasts may come from any thread.
 */
#include "platform/ui/device_notice.h"

#include <mutex>
#include <set>
#include <vector>

#include "platform/hid/device_change.h"
#include "platform/ui/window.h"
#include "platform/ui/window_gone.h"

namespace pavo::ui {
namespace {

std::mutex g_mutex;
std::set<HWND> g_windows;  // guarded by g_mutex

void windowGone(HWND window) {
  std::lock_guard lock(g_mutex);
  g_windows.erase(window);
}

void fromHid(bool arrival) { BroadcastDeviceChange(arrival); }

}  // namespace

void RegisterDeviceNotification(HWND window) {
  // Handles that name no window known to the layer are not registered.
  if (FromHandle(window) == nullptr) return;
  AddWindowGoneHandler(&windowGone);
  std::lock_guard lock(g_mutex);
  g_windows.insert(window);
}

void UnregisterDeviceNotification(HWND window) {
  std::lock_guard lock(g_mutex);
  g_windows.erase(window);
}

bool IsDeviceNotificationRegistered(HWND window) {
  std::lock_guard lock(g_mutex);
  return g_windows.count(window) != 0;
}

void BroadcastDeviceChange(bool arrival) {
  std::vector<HWND> targets;
  {
    std::lock_guard lock(g_mutex);
    // Copies the set under the lock so the posts run without holding it.
    targets.assign(g_windows.begin(), g_windows.end());
  }
  WPARAM event = arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE;
  // Posted, never sent: this may run on any thread. A post to a window that
  // is gone is dropped.
  for (HWND w : targets) PostMessage(w, WM_DEVICECHANGE, event, 0);
}

void ForwardHidDeviceChanges(bool forward) {
  if (forward) {
    hid::onDeviceChange(&fromHid);
    return;
  }
  hid::DeviceChangeHandler previous = hid::onDeviceChange(nullptr);
  // Clearing the hid handler returns whatever was installed; if that was not fromHid it is put
  // back, so stopping never drops another handler.
  if (previous != &fromHid) hid::onDeviceChange(previous);  // not ours: put it back
}

void ResetDeviceNotifications() {
  std::lock_guard lock(g_mutex);
  g_windows.clear();
}

}  // namespace pavo::ui
