#include "device/search.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/hid/hidraw.h"
#include "simulator/simulator.h"

namespace pavo::device {
namespace {

struct Selection {
  std::mutex lock;
  bool overridden = false;
  bool applied = false;
  std::string key;
};

// Never destroyed, like the HID registry: devices closed at exit may still
// reach it.
Selection& selection() {
  static Selection& s = *new Selection;
  return s;
}

std::string environmentKey() {
  std::string key;
  for (const char* name : {"PAVO_KEYBOARD", "PAVO_KEYBOARD_STATE", "PAVO_SIM_FAULTS"}) {
    const char* v = std::getenv(name);
    key += v ? std::string("=") + v : std::string("-");
    key += '\n';
  }
  return key;
}

}  // namespace

void overrideProviders(std::vector<std::shared_ptr<hid::Provider>> providers) {
  Selection& s = selection();
  std::lock_guard<std::mutex> guard(s.lock);
  s.overridden = true;
  hid::setProviders(std::move(providers));
}

void clearProviderOverride() {
  Selection& s = selection();
  std::lock_guard<std::mutex> guard(s.lock);
  s.overridden = false;
  s.applied = false;
}

void refreshProviders() {
  Selection& s = selection();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.overridden) return;
  std::string key = environmentKey();
  if (s.applied && key == s.key) return;
  s.applied = true;
  s.key = key;
  std::vector<std::shared_ptr<hid::Provider>> list;
  if (auto simulated = sim::providerFromEnvironment()) list.push_back(simulated);
  else list.push_back(std::make_shared<hid::HidrawProvider>());
  hid::setProviders(std::move(list));
}

}  // namespace pavo::device

namespace {
int search(std::string* path) {
  pavo::device::refreshProviders();
  return pavo::hid::searchKeyboard(pavo::hid::listInterfaces(), path);
}
}  // namespace

CRixUtil* openKeyboardDevice() {
  std::string path;
  if (search(&path) == 0) return nullptr;
  return new CRixUtil(path);
}

bool findKeyboardDevice() { return search(nullptr) != 0; }

int detectKeyboardType() { return search(nullptr); }
