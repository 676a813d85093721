#pragma once
// Notice of a keyboard that came or went, for those that raise it without
// the system's device monitor (the simulated keyboard) and the window layer
// that passes it on to its windows.
namespace pavo::hid {

using DeviceChangeHandler = void (*)(bool arrival);

// Installs the handler (nullptr removes it) and returns the previous one.
DeviceChangeHandler onDeviceChange(DeviceChangeHandler handler);

// Calls the handler, if any. Any thread.
void notifyDeviceChange(bool arrival);

}  // namespace pavo::hid
