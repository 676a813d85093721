#pragma once
// HID interfaces and device file I/O. Interfaces come from providers (the
// hidraw backend, simulated keyboards); each gives an ordered list of path
// texts and opens its own paths. A device is reached by an integer handle;
// -1 is the invalid handle.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pavo::hid {

struct Interface {
  std::string path;           // hid#vid_%04x&pid_%04x&mi_%02x#<node>
  bool detailFailed = false;  // the entry's detail could not be read
};

// One opened device.
class Device {
 public:
  virtual ~Device() = default;
  // Sends one report (report id first). False on failure.
  virtual bool write(const std::uint8_t* report, std::size_t size) = 0;
  // Waits at most timeoutMs for the next report and copies it, report id
  // first, into buffer. Returns the byte count, 0 on timeout, -1 on failure.
  virtual int read(std::uint8_t* buffer, std::size_t size, int timeoutMs) = 0;
};

class Provider {
 public:
  virtual ~Provider() = default;
  virtual void list(std::vector<Interface>& out) = 0;
  virtual bool owns(const std::string& path) const = 0;
  // Null when the device cannot be opened or is held by another program.
  virtual std::unique_ptr<Device> open(const std::string& path) = 0;
};

// A plug-in that supplies the providers when PAVO_KEYBOARD names it (the
// simulated keyboards are one). The device library itself knows only hidraw;
// programs and tests register their sources with it.
class ProviderSource {
 public:
  virtual ~ProviderSource() = default;
  // Whether a PAVO_KEYBOARD value is meant for this source.
  virtual bool claims(std::string_view choice) const = 0;
  // The values it takes, for the message on a value nothing takes.
  virtual std::string accepted() const = 0;
  // The rest of the environment it reads: its providers are made again
  // whenever this text changes.
  virtual std::string environmentKey() const = 0;
  // The providers for a claimed value; empty when the value names nothing
  // usable (the source says why on stderr).
  virtual std::vector<std::shared_ptr<Provider>> make(std::string_view choice) = 0;
};

// Replaces the providers (in list order). Thread-safe.
void setProviders(std::vector<std::shared_ptr<Provider>> providers);
std::vector<std::shared_ptr<Provider>> providers();

std::vector<Interface> listInterfaces();

int openDevice(const std::string& path);
bool writeDevice(int handle, const std::uint8_t* report, std::size_t size);
int readDevice(int handle, std::uint8_t* buffer, std::size_t size, int timeoutMs);
void closeDevice(int handle);

// The keyboard this program drives: vendor 0483, interface 1.
// Returns the device type 1..4 a path text names, 0 for any other path.
int matchKeyboardPath(const std::string& path);

// The ordered search over the interface list: the first matching entry.
// A detail failure ends the search. Returns the device type (0: none) and,
// when found, the path.
int searchKeyboard(const std::vector<Interface>& list, std::string* path = nullptr);

}  // namespace pavo::hid
