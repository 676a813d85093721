/*
 * Keeps one process-wide handler in an atomic pointer: installing swaps it in, and notifying calls
 * whichever handler is current.
 */
#include "platform/hid/device_change.h"

#include <atomic>

namespace pavo::hid {
namespace {
std::atomic<DeviceChangeHandler> g_handler{nullptr};
}

DeviceChangeHandler onDeviceChange(DeviceChangeHandler handler) { return g_handler.exchange(handler); }

void notifyDeviceChange(bool arrival) {
  if (DeviceChangeHandler h = g_handler.load()) h(arrival);
}

}  // namespace pavo::hid
