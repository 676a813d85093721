#pragma once
// The simulated keyboards as HID interfaces, and the plug-in that makes them
// from the environment (see simulator.h for the variables).
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hid/hid.h"
#include "simulator/keyboard.h"

namespace pavo::sim {

class Provider : public hid::Provider {
 public:
  std::shared_ptr<Keyboard> addKeyboard(int productId, Faults faults = {}, std::string stateFile = {});
  std::vector<std::shared_ptr<Keyboard>> keyboards() const;

  void list(std::vector<hid::Interface>& out) override;
  bool owns(const std::string& path) const override;
  std::unique_ptr<hid::Device> open(const std::string& path) override;

 private:
  mutable std::mutex lock_;
  std::vector<std::shared_ptr<Keyboard>> keyboards_;
};

// From PAVO_KEYBOARD, PAVO_KEYBOARD_STATE and PAVO_SIM_FAULTS; null when
// PAVO_KEYBOARD does not name simulated keyboards, or names none of the
// product ids 503a, 513a, 523a, 533a (a bad id is reported on stderr).
std::shared_ptr<Provider> providerFromEnvironment();

// The plug-in for the device library's provider registry: it claims the
// PAVO_KEYBOARD values that start with "simulated".
std::shared_ptr<hid::ProviderSource> environmentSource();

}  // namespace pavo::sim
