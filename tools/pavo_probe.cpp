// pavo-probe: finds the keyboard (real or simulated) and prints its device
// type and version text.
#include <cstdio>
#include <string>
#include <string_view>

#include "device/rix_hwi.h"
#include "device/search.h"
#include "platform/text/codepage.h"
#include "simulator/provider.h"

namespace {

// Types 0 to 4 index the table; any other value prints "unknown".
const char* productName(int type) {
  static const char* const names[] = {"none", "503a", "513a", "523a", "533a"};
  return type >= 0 && type <= 4 ? names[type] : "unknown";
}

}  // namespace

int main() {
  // Registered before detection, so that a simulated keyboard chosen through the environment can
  // be found.
  pavo::device::addProviderSource(pavo::sim::environmentSource());
  CRixHWI device;
  int type = device.DetectDeviceType();
  // A detected type is not enough; the device must also be created before it can be read.
  if (type == DEVICE_TYPE_NONE || !device.__createDev()) {
    std::fprintf(stderr,
                 "pavo-probe: no keyboard found (vendor 0483, products 503a/513a/523a/533a, "
                 "interface 1).\nSet PAVO_KEYBOARD=simulated:503a to use the simulated keyboard.\n");
    return 1;
  }
  std::printf("device type: %d (product %s)\n", type, productName(type));
  char16_t version[VERSION_TEXT_UNITS];
  if (!device.ReadKeyboardVersion(version)) {
    std::fprintf(stderr, "pavo-probe: the keyboard does not answer (is another program using it?)\n");
    return 1;
  }
  std::u16string_view text(version, VERSION_TEXT_UNITS);
  // The buffer has a fixed size: the text ends at the first NUL, or fills all VERSION_TEXT_UNITS
  // units if there is none.
  text = text.substr(0, text.find(u'\0'));
  std::printf("version: %s\n", pavo::text::encodeUtf8(text).c_str());
  return 0;
}
