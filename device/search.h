#pragma once
// Finding the keyboard among the HID interfaces.
#include <memory>
#include <vector>

#include "device/keyboard_util.h"
#include "platform/hid/hid.h"
#include "platform/msg/post.h"  // PAVO_EXPORT

// The transport on the first matching interface (its handle invalid when the
// interface could not be opened); null when none matches.
CRixUtil* openKeyboardDevice();
bool findKeyboardDevice();
// 1..4 by the first matching interface's product id; 0 when none matches.
int detectKeyboardType();

namespace pavo::device {
// The interfaces come from the registered source that claims PAVO_KEYBOARD,
// else from hidraw ("hidraw" or no value). A value nothing can use is
// reported on stderr once, and hidraw is used. Tests may fix the providers
// instead (an empty list: no keyboard at all) and lift that again.
PAVO_EXPORT void addProviderSource(std::shared_ptr<hid::ProviderSource> source);
PAVO_EXPORT void setProviderSources(std::vector<std::shared_ptr<hid::ProviderSource>> sources);
PAVO_EXPORT void overrideProviders(std::vector<std::shared_ptr<hid::Provider>> providers);
PAVO_EXPORT void clearProviderOverride();
// Applies the environment's choice unless overridden; cheap when unchanged.
void refreshProviders();
}  // namespace pavo::device
