/*
 * Lists hidraw nodes from sysfs and opens them as devices. list walks the class directory in
 * node-number order. For each node it reads HID_ID from the uevent and the interface number from
 * the parent of the resolved device link. It then builds the vid/pid/mi path text, with the node
 * path after the last '#'. owns and open parse that node path back out, and HidrawDevice owns the
 * opened descriptor, closing it when destroyed.
 */
#include "platform/hid/hidraw.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pavo::hid {
namespace {

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

// "hidraw12" -> 12; -1 for any other name.
int hidrawNumber(const char* name) {
  // At least one digit must follow the prefix; checking the bound before each multiply keeps the
  // value well inside int, so an overlong digit run gives -1.
  if (std::string_view(name).substr(0, 6) != "hidraw" || name[6] == '\0') return -1;
  long n = 0;
  for (const char* c = name + 6; *c; ++c) {
    if (*c < '0' || *c > '9' || n > 100000) return -1;
    n = n * 10 + (*c - '0');
  }
  return static_cast<int>(n);
}

// HID_ID=bbbb:vvvvvvvv:pppppppp from a uevent text.
bool parseHidId(const std::string& uevent, unsigned& bus, unsigned& vendor, unsigned& product) {
  std::size_t at = uevent.find("HID_ID=");
  if (at == std::string::npos) return false;
  // The three fields are read as hex, starting at the HID_ID= match, and all three must convert.
  return std::sscanf(uevent.c_str() + at, "HID_ID=%x:%x:%x", &bus, &vendor, &product) == 3;
}

class HidrawDevice : public Device {
 public:
  explicit HidrawDevice(int fd) : fd_(fd) {}
  ~HidrawDevice() override { ::close(fd_); }

  bool write(const std::uint8_t* report, std::size_t size) override {
    ssize_t n;
    do n = ::write(fd_, report, size);
    while (n < 0 && errno == EINTR);
    // Only EINTR is retried; a write that sends fewer bytes than the report counts as failure.
    return n == static_cast<ssize_t>(size);
  }

  int read(std::uint8_t* buffer, std::size_t size, int timeoutMs) override {
    if (size < 1) return -1;
    // A fixed deadline keeps retries after EINTR or EAGAIN from stretching the total wait; once it
    // has passed, poll gets 0 and checks without waiting.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now()).count();
      pollfd p{fd_, POLLIN, 0};
      int r = ::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0)));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return -1;
      if (r == 0) return 0;
      if (p.revents & POLLIN) {
        // Reports without a numbered id arrive bare; put the id 0 in front.
        ssize_t n = ::read(fd_, buffer + 1, size - 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return -1;
        // Example: a 64-byte report lands at buffer[1..64] and the call returns 65.
        buffer[0] = 0;
        return static_cast<int>(n) + 1;
      }
      return -1;  // hang-up or error: the device is gone
    }
  }

 private:
  int fd_;
};

}  // namespace

HidrawProvider::HidrawProvider(std::string sysfsRoot, std::string devRoot)
    : sysfs_(std::move(sysfsRoot)), dev_(std::move(devRoot)) {}

void HidrawProvider::list(std::vector<Interface>& out) {
  std::string classDir = sysfs_ + "/class/hidraw";
  std::vector<std::pair<int, std::string>> nodes;
  if (DIR* dir = ::opendir(classDir.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      int n = hidrawNumber(e->d_name);
      if (n >= 0) nodes.emplace_back(n, e->d_name);
    }
    ::closedir(dir);
  }
  // Sorting on the number rather than the name puts hidraw2 before hidraw10, and this order is the
  // one searchKeyboard walks.
  std::sort(nodes.begin(), nodes.end());
  for (auto& [number, name] : nodes) {
    std::string device = classDir + "/" + name + "/device";
    std::string uevent;
    if (!readFile(device + "/uevent", uevent)) {
      // A node whose uevent cannot be read still goes in, empty and marked failed, so a search
      // stops there.
      out.push_back({"", true});
      continue;
    }
    unsigned bus = 0, vendor = 0, product = 0;
    // Nodes without a parsable HID_ID, or with a bus other than 0x0003, are left out silently, as
    // are nodes below whose interface number cannot be read.
    if (!parseHidId(uevent, bus, vendor, product) || bus != 0x0003) continue;
    // The USB interface is the HID device's parent.
    char real[PATH_MAX];
    if (!::realpath(device.c_str(), real)) {
      out.push_back({"", true});
      continue;
    }
    std::string parent(real);
    parent.erase(parent.rfind('/'));
    std::string number_text;
    if (!readFile(parent + "/bInterfaceNumber", number_text)) continue;
    unsigned iface = 0;
    if (std::sscanf(number_text.c_str(), "%x", &iface) != 1) continue;
    char text[96];
    // Example: vendor 0x0483, product 0x513a, interface 1 and node hidraw3 give
    // "hid#vid_0483&pid_513a&mi_01#/dev/hidraw3" with the default roots.
    std::snprintf(text, sizeof text, "hid#vid_%04x&pid_%04x&mi_%02x#", vendor & 0xFFFF,
                  product & 0xFFFF, iface & 0xFF);
    out.push_back({text + dev_ + "/" + name, false});
  }
}

bool HidrawProvider::owns(const std::string& path) const {
  // Only the text after the last '#' counts: with the default root, "...#/dev/hidraw3" is owned
  // and "...#/dev/hidrawx" is not.
  std::size_t hash = path.rfind('#');
  if (hash == std::string::npos) return false;
  std::string node = path.substr(hash + 1);
  std::string prefix = dev_ + "/";
  return node.compare(0, prefix.size(), prefix) == 0 &&
         hidrawNumber(node.c_str() + prefix.size()) >= 0;
}

std::unique_ptr<Device> HidrawProvider::open(const std::string& path) {
  if (!owns(path)) return nullptr;
  std::string node = path.substr(path.rfind('#') + 1);
  int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  // A second holder is refused, as the keyboard allows one writer.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<HidrawDevice>(fd);
}

}  // namespace pavo::hid
