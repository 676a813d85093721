/*
 * Carries reports between one opened handle and its Keyboard. write strips the report id and
 * passes the payload in, queuing any replies, and read hands those replies back one at a time
 * behind a zero report id. Both go through takeReport, which counts reports and unplugs the
 * keyboard once unplug_after is reached. This handle's own write and read counters decide which
 * call fails.
 */
#include "simulator/session.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace pavo::sim {

bool Session::write(const std::uint8_t* report, std::size_t size) {
  if (!takeReport()) return false;
  const Faults& f = kb_->faults();
  // Counting starts at 1, so a fail_write of 0 never matches.
  if (++writes_ == f.failWrite) return false;
  if (size < 1 || report[0] != 0) return false;
  kb_->reportTime();
  Payload p{};
  std::memcpy(p.data(), report + 1, std::min<std::size_t>(size - 1, p.size()));
  std::deque<Payload> replies;
  kb_->receive(p, replies);
  if (!f.silent) replies_.insert(replies_.end(), replies.begin(), replies.end());
  return true;
}

int Session::read(std::uint8_t* buffer, std::size_t size, int timeoutMs) {
  if (kb_->unplugged()) return -1;
  if (++reads_ == kb_->faults().failRead) return -1;
  if (replies_.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(timeoutMs, 0)));
    return kb_->unplugged() ? -1 : 0;
  }
  if (!takeReport() || size < 1) return -1;
  kb_->reportTime();
  Payload p = replies_.front();
  replies_.pop_front();
  buffer[0] = 0;
  std::size_t n = std::min(size - 1, p.size());
  std::memcpy(buffer + 1, p.data(), n);
  return static_cast<int>(n + 1);
}

bool Session::takeReport() {
  if (kb_->unplugged()) return false;
  int limit = kb_->faults().unplugAfter;
  if (limit > 0 && reports_ >= limit) {
    kb_->unplug();
    return false;
  }
  ++reports_;
  return true;
}

}  // namespace pavo::sim
