#pragma once
// Device-change notices: when a keyboard (or any USB or hidraw device) is
// plugged in or removed, every window that asked for notices gets
// WM_DEVICECHANGE with wParam DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE
// and lParam 0. The notice is posted, so it reaches hidden windows and
// windows under a modal dialog alike, and one posted to a window that is
// gone is dropped.
#include "platform/ui/types.h"

namespace pavo::ui {

constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;

// The window gets notices until it is gone or unregisters. User-interface thread.
void RegisterDeviceNotification(HWND window);
void UnregisterDeviceNotification(HWND window);
bool IsDeviceNotificationRegistered(HWND window);

// Posts the notice to every registered window. Any thread.
void BroadcastDeviceChange(bool arrival);

// Routes the device layer's notices (pavo::hid::notifyDeviceChange, raised
// by the simulated keyboard) to BroadcastDeviceChange; false stops it.
void ForwardHidDeviceChanges(bool forward);

// Forgets every registered window (test isolation).
void ResetDeviceNotifications();

}  // namespace pavo::ui
