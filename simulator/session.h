#pragma once
// One opened handle on a simulated keyboard. The write, read and unplug
// faults count per handle.
#include <deque>
#include <memory>

#include "platform/hid/hid.h"
#include "simulator/keyboard.h"

namespace pavo::sim {

class Session : public hid::Device {
 public:
  explicit Session(std::shared_ptr<Keyboard> keyboard) : kb_(std::move(keyboard)) {}

  bool write(const std::uint8_t* report, std::size_t size) override;
  int read(std::uint8_t* buffer, std::size_t size, int timeoutMs) override;

 private:
  // Counts one report on the bus; false once the keyboard is gone.
  bool takeReport();

  std::shared_ptr<Keyboard> kb_;
  std::deque<Payload> replies_;
  int writes_ = 0;
  int reads_ = 0;
  int reports_ = 0;
};

}  // namespace pavo::sim
