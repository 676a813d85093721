#pragma once
// A fake sysfs tree with hidraw entries, and pseudo-terminals standing in for
// the device nodes: the test keeps the other side of each node and plays the
// keyboard on it; closing that side hangs the node up.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/hid/hidraw.h"
#include "tests/support/test_paths.h"

namespace pavo::testing {

class FakeSysfs {
 public:
  FakeSysfs() {
    namespace fs = std::filesystem;
    root = perTestPath("pavo-sysfs");
    fs::remove_all(root);
    fs::create_directories(root / "sys/class/hidraw");
    fs::create_directories(root / "dev");
  }
  ~FakeSysfs() {
    for (int fd : others_)
      if (fd >= 0) ::close(fd);
    for (int fd : nodeSides_) ::close(fd);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  FakeSysfs(const FakeSysfs&) = delete;
  FakeSysfs& operator=(const FakeSysfs&) = delete;

  // hidrawN of a USB HID device (HID_ID text) on interface iface (nullptr:
  // none given); with a node, returns the other side of its pseudo-terminal.
  int add(int n, const char* hidId, const char* iface, bool withNode = true) {
    namespace fs = std::filesystem;
    fs::path usbIface = root / "sys/devices/usb1" / ("1-1:1." + std::to_string(n));
    fs::path hid = usbIface / ("0003:0483:503A." + std::to_string(n));
    fs::create_directories(hid / "hidraw" / ("hidraw" + std::to_string(n)));
    if (iface) std::ofstream(usbIface / "bInterfaceNumber") << iface << "\n";
    std::ofstream(hid / "uevent") << "DRIVER=hid-generic\nHID_ID=" << hidId << "\nHID_NAME=kbd\n";
    fs::path entry = root / "sys/class/hidraw" / ("hidraw" + std::to_string(n));
    fs::create_directories(entry);
    fs::create_directory_symlink(hid, entry / "device");
    if (!withNode) return -1;
    int other = -1, nodeSide = -1;
    EXPECT_EQ(::openpty(&other, &nodeSide, nullptr, nullptr, nullptr), 0);
    termios raw;
    ::tcgetattr(nodeSide, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(nodeSide, TCSANOW, &raw);
    fs::create_symlink(::ttyname(nodeSide), node(n));
    // Kept open until the device is, so the other side reads what is written.
    nodeSides_.push_back(nodeSide);
    others_.push_back(other);
    return other;
  }

  // Closes the test's side of a node: the node hangs up.
  void hangUp(int other) {
    for (int& fd : others_)
      if (fd == other) {
        ::close(fd);
        fd = -1;
      }
  }

  pavo::hid::HidrawProvider provider() const {
    return pavo::hid::HidrawProvider((root / "sys").string(), (root / "dev").string());
  }
  std::string node(int n) const { return (root / "dev" / ("hidraw" + std::to_string(n))).string(); }
  // The path text the provider lists for node n of a 503a keyboard.
  std::string path(int n, const char* pid = "503a") const {
    return std::string("hid#vid_0483&pid_") + pid + "&mi_01#" + node(n);
  }

  std::filesystem::path root;

 private:
  std::vector<int> others_;
  std::vector<int> nodeSides_;
};

}  // namespace pavo::testing
