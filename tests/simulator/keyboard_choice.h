#pragma once
// Which keyboards a test sees. Each call resets the device library's provider
// choice, so a test starts from the same place whatever ran before it.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "device/search.h"
#include "simulator/provider.h"

namespace pavo::testing {

// The simulated keyboards PAVO_KEYBOARD and its companions name, chosen as
// the program chooses them.
inline void useSimulatedKeyboards() {
  pavo::device::setProviderSources({pavo::sim::environmentSource()});
  pavo::device::clearProviderOverride();
}

// One simulated keyboard of a product ("503a"), its tables kept in the
// state file.
inline void useSimulatedKeyboard(const std::string& product, const std::filesystem::path& state) {
  setenv("PAVO_KEYBOARD", ("simulated:" + product).c_str(), 1);
  setenv("PAVO_KEYBOARD_STATE", state.c_str(), 1);
  useSimulatedKeyboards();
}

// No keyboard at all, whatever the environment and the machine hold.
inline void useNoKeyboard() { pavo::device::overrideProviders({}); }

// Back to the library's own state: no sources, no override.
inline void resetKeyboards() {
  pavo::device::setProviderSources({});
  pavo::device::clearProviderOverride();
}

// Back to no simulated keyboard: its variables gone from the environment and
// the library's own state.
inline void forgetSimulatedKeyboards() {
  unsetenv("PAVO_SIM_FAULTS");
  unsetenv("PAVO_KEYBOARD");
  unsetenv("PAVO_KEYBOARD_STATE");
  resetKeyboards();
}

}  // namespace pavo::testing
