#include "platform/hid/device_change.h"

#include <map>
#include <mutex>
#include <vector>

namespace pavo::hid {
namespace {

struct Listeners {
  std::mutex lock;
  std::map<int, DeviceChangeListener> byId;
  int next = 1;
};

// Never destroyed: a simulated keyboard may be unplugged while the process
// exits.
Listeners& listeners() {
  static Listeners& l = *new Listeners;
  return l;
}

}  // namespace

int onDeviceChange(DeviceChangeListener listener) {
  Listeners& l = listeners();
  std::lock_guard<std::mutex> guard(l.lock);
  int id = l.next++;
  l.byId.emplace(id, std::move(listener));
  return id;
}

void removeDeviceChangeListener(int id) {
  Listeners& l = listeners();
  std::lock_guard<std::mutex> guard(l.lock);
  l.byId.erase(id);
}

void notifyDeviceChange() {
  std::vector<DeviceChangeListener> now;
  {
    Listeners& l = listeners();
    std::lock_guard<std::mutex> guard(l.lock);
    for (auto& [id, listener] : l.byId) now.push_back(listener);
  }
  for (auto& listener : now)
    if (listener) listener();
}

}  // namespace pavo::hid
