// pavo-probe: finds the keyboard (real or simulated) and prints its device
// type and version text.
#include <cstdio>
#include <string>

#include "device/rix_hwi.h"

namespace {

std::string toUtf8(const char16_t* text) {
  std::string out;
  for (; *text; ++text) {
    char32_t c = *text;
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[1] - 0xDC00);
        ++text;
      } else {
        c = 0xFFFD;
      }
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

const char* productName(int type) {
  static const char* const names[] = {"none", "503a", "513a", "523a", "533a"};
  return type >= 0 && type <= 4 ? names[type] : "unknown";
}

}  // namespace

int main() {
  CRixHWI device;
  int type = device.DetectDeviceType();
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
  std::printf("version: %s\n", toUtf8(version).c_str());
  return 0;
}
