/*
 * Keeps one process-wide registry of providers and open devices behind a single mutex.
 * listInterfaces and openDevice work on a copy of the provider list, so provider calls run without
 * the lock. An opened device gets the next integer handle, counting up from 0. Reads and writes
 * look the handle up and keep a shared pointer to the device, so their I/O also runs unlocked and
 * a concurrent close cannot destroy a device in use.
 */
#include "platform/hid/hid.h"

#include <map>
#include <mutex>

namespace pavo::hid {
namespace {

struct Registry {
  std::mutex lock;
  std::vector<std::shared_ptr<Provider>> providers;
  std::map<int, std::shared_ptr<Device>> devices;
  int nextHandle = 0;
};

// Never destroyed: objects with static lifetime elsewhere (the model's
// device among them) close their devices through it while the process
// exits, in no order relative to this one.
Registry& registry() {
  static Registry& r = *new Registry;
  return r;
}

std::shared_ptr<Device> find(int handle) {
  if (handle < 0) return nullptr;
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.devices.find(handle);
  return it == r.devices.end() ? nullptr : it->second;
}

}  // namespace

void setProviders(std::vector<std::shared_ptr<Provider>> list) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.providers = std::move(list);
}

std::vector<std::shared_ptr<Provider>> providers() {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.providers;
}

std::vector<Interface> listInterfaces() {
  std::vector<Interface> out;
  for (auto& p : providers()) p->list(out);
  return out;
}

int openDevice(const std::string& path) {
  // The first provider that owns the path decides: if its open fails, -1 comes back without asking
  // the others.
  for (auto& p : providers()) {
    if (!p->owns(path)) continue;
    std::unique_ptr<Device> device = p->open(path);
    if (!device) return -1;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    int handle = r.nextHandle++;
    r.devices.emplace(handle, std::move(device));
    return handle;
  }
  return -1;
}

bool writeDevice(int handle, const std::uint8_t* report, std::size_t size) {
  std::shared_ptr<Device> device = find(handle);
  return device && report && device->write(report, size);
}

int readDevice(int handle, std::uint8_t* buffer, std::size_t size, int timeoutMs) {
  std::shared_ptr<Device> device = find(handle);
  if (!device || !buffer) return -1;
  return device->read(buffer, size, timeoutMs);
}

void closeDevice(int handle) {
  std::shared_ptr<Device> device;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.devices.find(handle);
    if (it == r.devices.end()) return;
    // The device moves into a local, so its destructor runs only after the guard is released; a
    // read or write still holding its own pointer keeps it alive until that call returns.
    device = std::move(it->second);
    r.devices.erase(it);
  }
}

int matchKeyboardPath(const std::string& path) {
  // Example: "hid#vid_0483&pid_513a&mi_01#/dev/hidraw3" passes every check and matches the second
  // product text, so it returns 2; the comparison is case-sensitive.
  if (path.find("mi_01") == std::string::npos) return 0;
  std::size_t v = path.find("vid_");
  if (v == std::string::npos || path.compare(v + 4, 4, "0483") != 0 || path.size() < v + 8) return 0;
  std::size_t p = path.find("pid_");
  if (p == std::string::npos || path.size() < p + 8) return 0;
  static const char* const kProducts[] = {"503a", "513a", "523a", "533a"};
  for (int i = 0; i < 4; ++i)
    if (path.compare(p + 4, 4, kProducts[i]) == 0) return i + 1;
  return 0;
}

int searchKeyboard(const std::vector<Interface>& list, std::string* path) {
  for (const Interface& entry : list) {
    // An unreadable entry ends the search with 0, even when a later entry would match.
    if (entry.detailFailed) return 0;
    int type = matchKeyboardPath(entry.path);
    if (type != 0) {
      if (path) *path = entry.path;
      return type;
    }
  }
  return 0;
}

}  // namespace pavo::hid
