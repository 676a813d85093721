#pragma once
// Listeners told when a keyboard may have come or gone: the device-change
// monitor notifies for the system's devices, a simulated keyboard when it is
// unplugged. Thread-safe; listeners run on the notifying thread, outside any
// lock of this module, so they may add or remove listeners.
#include <functional>

namespace pavo::hid {

using DeviceChangeListener = std::function<void()>;

// Returns an id for removeDeviceChangeListener (never 0).
int onDeviceChange(DeviceChangeListener listener);
void removeDeviceChangeListener(int id);
void notifyDeviceChange();

}  // namespace pavo::hid
