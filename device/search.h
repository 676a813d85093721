#pragma once
// Finding the keyboard among the HID interfaces.
#include <memory>
#include <vector>

#include "device/keyboard_util.h"
#include "platform/hid/hid.h"

// The transport on the first matching interface (its handle invalid when the
// interface could not be opened); null when none matches.
CRixUtil* openKeyboardDevice();
bool findKeyboardDevice();
// 1..4 by the first matching interface's product id; 0 when none matches.
int detectKeyboardType();

namespace pavo::device {
// The interfaces come from simulated keyboards when PAVO_KEYBOARD asks for
// them, else from hidraw. Tests may fix the providers instead (an empty
// optional list returns to the environment's choice).
void overrideProviders(std::vector<std::shared_ptr<hid::Provider>> providers);
void clearProviderOverride();
// Applies the environment's choice unless overridden; cheap when unchanged.
void refreshProviders();
}  // namespace pavo::device
