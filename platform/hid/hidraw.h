#pragma once
// The kernel's hidraw interface: /sys/class/hidraw/* under a sysfs root, nodes
// under a device root. Nodes open read-write with an exclusive lock.
#include <string>

#include "platform/hid/hid.h"

namespace pavo::hid {

class HidrawProvider : public Provider {
 public:
  explicit HidrawProvider(std::string sysfsRoot = "/sys", std::string devRoot = "/dev");
  void list(std::vector<Interface>& out) override;
  bool owns(const std::string& path) const override;
  std::unique_ptr<Device> open(const std::string& path) override;

 private:
  std::string sysfs_;
  std::string dev_;
};

}  // namespace pavo::hid
