/*
 * Simulates one keyboard at the level of fixed-size reports. receive takes each host report and
 * queues its replies, while the other members let tests read or set the same state directly. The
 * mutable state sits behind lock_, and every change to the table, light, counters or version after
 * construction goes through save to the state file when one is set. Table and light writes are
 * transactions: a start command opens a pending copy, data reports fill it, and an end command
 * commits it. Faults alter or hold back replies, and reportTime spaces reports into frames when
 * delay_ms is set.
 */
#include "simulator/keyboard.h"

#include <errno.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/hid/device_change.h"
#include "simulator/state_file.h"

namespace pavo::sim {
namespace {

constexpr std::uint8_t kVersionRead = 0xF9;
constexpr std::uint8_t kTableWrite = 0xF1;
constexpr std::uint8_t kTableRead = 0xF2;
constexpr std::uint8_t kRecord = 0xF0;
constexpr std::uint8_t kTableEnd = 0xF6;
constexpr std::uint8_t kLightWrite = 0xE1;
constexpr std::uint8_t kLightData = 0xE0;
constexpr std::uint8_t kLightRead = 0xE2;
constexpr std::uint8_t kCounterRead = 0xE3;
constexpr std::uint8_t kTransferEnd = 0xE6;
constexpr std::uint8_t kHexRecord = 0x3A;

// The number of data bytes in one chunk reply, which follow the three bytes 0x00, tag and count.
constexpr int kChunk = 61;

// The report starts zero-filled, with the given bytes copied to its front.
Payload makeReport(std::initializer_list<std::uint8_t> head) {
  Payload p{};
  std::copy(head.begin(), head.end(), p.begin());
  return p;
}

// This is the same clock reportTime sleeps on, so its instants can be compared directly.
std::int64_t monotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

Keyboard::Keyboard(int productId, int number, Faults faults, std::string stateFile)
    : productId_(productId), number_(number), faults_(faults), stateFile_(std::move(stateFile)) {
  char text[64];
  std::snprintf(text, sizeof text, "PAVO 87 V1.00 SIM %04x", productId_ & 0xFFFF);
  state_.version = text;
  // The counters start at 10, 20, 30 and so on, unless the state file overrides them.
  for (int k = 0; k < kCounters; ++k) state_.counters[k] = 10u * (k + 1);
  if (stateFile_.empty()) return;
  std::string error;
  // Only an unreadable file drops the state file; any other load result keeps it, and saves go to
  // it.
  if (loadState(stateFile_, state_, &error) == LoadResult::unreadable) {
    std::fprintf(stderr, "pavo: simulated keyboard %04x: %s; it keeps nothing this run\n", productId_ & 0xFFFF,
                 error.c_str());
    stateFile_.clear();
  }
}

std::string Keyboard::path() const {
  char text[96];
  std::snprintf(text, sizeof text, "hid#vid_0483&pid_%04x&mi_01#simulated/%d", productId_ & 0xFFFF,
                number_);
  return text;
}

bool Keyboard::unplugged() const {
  std::lock_guard<std::mutex> guard(lock_);
  return unplugged_;
}

void Keyboard::unplug() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Only the first unplug sends a device-change notice; that notice is sent after the lock is
    // released.
    if (unplugged_) return;
    unplugged_ = true;
  }
  hid::notifyDeviceChange(false);
}

void Keyboard::reportTime() {
  if (faults_.delayMs <= 0) return;
  // Reports go in fixed frames, as on an interrupt endpoint: each one at the
  // next frame boundary, so the host's own time between reports is hidden as
  // long as it is shorter than a frame.
  const std::int64_t frame = std::int64_t(faults_.delayMs) * 1000000;
  std::int64_t due;
  {
    std::lock_guard<std::mutex> guard(lock_);
    std::int64_t now = monotonicNs();
    if (nextSlotNs_ == 0) nextSlotNs_ = now;
    // With a 10 ms frame, a slot at 100 ms and now at 125 ms, the due time is 100 + (2 + 1) × 10 =
    // 130 ms.
    due = nextSlotNs_ + ((now - nextSlotNs_) / frame + 1) * frame;
    // When now lies before the last slot, the division can go negative: with a slot at 130 and now
    // at 100, it gives 110, and this raises it to 140.
    due = std::max(due, nextSlotNs_ + frame);
    nextSlotNs_ = due;
  }
  timespec ts{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
  // Woken early by a signal: sleep on to the same instant. Any other failure
  // ends the wait rather than spinning on it.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

void Keyboard::receive(const Payload& r, std::deque<Payload>& replies) {
  std::lock_guard<std::mutex> guard(lock_);
  // Closing a light write commits the pending bytes and saves them; a stray end report without an
  // open write does nothing.
  if (r[0] == kTransferEnd) {  // end of a light write
    if (lightOpen_) {
      state_.light = pendingLight_;
      lightOpen_ = false;
      save();
    }
    return;
  }
  // Any other report must begin with 0, or it is ignored.
  if (r[0] != 0) return;
  switch (r[1]) {
    case kVersionRead: {
      Payload p = makeReport({0x00, kVersionRead});
      std::memcpy(p.data() + 2, state_.version.data(), std::min<std::size_t>(state_.version.size(), 62));
      replies.push_back(p);
      break;
    }
    case kTableWrite:
      // Starting a table write discards earlier pending records and any unfinished gather.
      tableOpen_ = true;
      for (auto& e : pending_) e.clear();
      gatherIndex_ = -1;
      gatherLeft_ = 0;
      break;
    case kRecord: {
      if (!tableOpen_) break;
      int layer = r[2], key = r[3];
      // Only layers 1 and 2 and keys 1 to 87 are taken; layer 2, key 5 gives index 87 + 4 = 91.
      if (layer < 1 || layer > 2 || key < 1 || key > 87) break;
      int index = (layer - 1) * 87 + key - 1;
      // Continuation reports for the same key are appended until the expected count runs out.
      if (gatherLeft_ > 0 && gatherIndex_ == index) {
        pending_[index].push_back(r);
        --gatherLeft_;
        break;
      }
      pending_[index] = {r};
      gatherIndex_ = index;
      gatherLeft_ = 0;
      if (r[4] >= 2 && r[4] <= 4) {
        int length = r[9] * 256 + r[10];
        // A record of type 2 to 4 announces its length in bytes 9 and 10, at 53 bytes per report;
        // a length of 120 gives (120 + 52) / 53 = 3 reports, so 2 more are gathered.
        gatherLeft_ = std::max(1, (length + 52) / 53) - 1;
      }
      break;
    }
    case kTableEnd:
      if (tableOpen_) {
        // Only keys that received records are replaced, so keys left out of the write keep their
        // stored records.
        for (int i = 0; i < kKeyEntries; ++i)
          if (!pending_[i].empty()) state_.table[i] = pending_[i];
        tableOpen_ = false;
        save();
      }
      break;
    case kTableRead:
      keyTableReply(replies);
      break;
    case kLightWrite:
      lightOpen_ = true;
      // The pending copy starts from the stored light, so a short write changes only the bytes it
      // covers.
      pendingLight_ = state_.light;
      lightPos_ = 0;
      break;
    case kLightData:
      if (lightOpen_) {
        int n = std::min<int>(r[2], kChunk);
        // The count is capped at 61 and at the space left, so extra data is dropped.
        n = std::min(n, kLightBytes - lightPos_);
        if (n > 0) {
          std::memcpy(pendingLight_.data() + lightPos_, r.data() + 3, n);
          lightPos_ += n;
        }
      }
      break;
    case kLightRead:
      chunkReply(kLightData, state_.light.data(), kLightBytes, replies);
      break;
    case kCounterRead: {
      std::uint8_t bytes[kCounters * 4];
      for (int k = 0; k < kCounters; ++k)
        for (int b = 0; b < 4; ++b) bytes[4 * k + b] = std::uint8_t(state_.counters[k] >> (8 * b));
      chunkReply(kCounterRead, bytes, sizeof bytes, replies);
      break;
    }
    case kHexRecord:
      // Hex records are kept in arrival order for firmwareRecords and get no reply.
      firmware_.push_back(r);
      break;
    default:
      break;  // unknown commands get no reply
  }
}

void Keyboard::keyTableReply(std::deque<Payload>& replies) const {
  if (faults_.badIndex) {
    // These records put the layer or key just outside its range, or far outside it.
    const int bad[][2] = {{0, 1}, {3, 1}, {1, 0}, {1, 88}, {2, 255}};
    for (auto& [layer, key] : bad)
      replies.push_back(makeReport({0x00, kRecord, std::uint8_t(layer), std::uint8_t(key), 0, 1, 0x04}));
  }
  // These records give an unknown type, an unknown command byte and a report that does not start
  // with 0.
  if (faults_.badType) {
    replies.push_back(makeReport({0x00, kRecord, 1, 1, 5, 1, 0x04}));
    replies.push_back(makeReport({0x00, kRecord, 1, 2, 200, 1, 0x04}));
    replies.push_back(makeReport({0x00, 0x77, 1, 2, 3}));
    replies.push_back(makeReport({0x12, 0x34}));
  }
  for (const auto& record : state_.table) {
    // Each report is a copy, so badCount corrupts only the reply and never the stored table.
    for (Payload p : record) {
      if (faults_.badCount) {
        if (p[4] == 0) p[5] = 255;
        if (p[4] == 1) p[7] = 255;
      }
      replies.push_back(p);
    }
  }
  // With noEnd set, the host gets records but never the end marker.
  if (!faults_.noEnd) replies.push_back(makeReport({kTableEnd}));
}

void Keyboard::chunkReply(std::uint8_t tag, const std::uint8_t* data, int size,
                          std::deque<Payload>& replies) const {
  for (int at = 0; at < size; at += kChunk) {
    int n = std::min(kChunk, size - at);
    // For 130 bytes, the replies carry 61, 61 and 8 bytes; with badCount every count reads 255.
    Payload p = makeReport({0x00, tag, std::uint8_t(faults_.badCount ? 255 : n)});
    std::memcpy(p.data() + 3, data + at, n);
    replies.push_back(p);
    // With shortTable set, only the first chunk is sent.
    if (faults_.shortTable) break;
  }
  if (!faults_.noEnd) replies.push_back(makeReport({0x00, kTransferEnd}));
}

std::vector<Payload> Keyboard::record(int index) const {
  std::lock_guard<std::mutex> guard(lock_);
  // An index outside the table gives an empty list.
  if (index < 0 || index >= kKeyEntries) return {};
  return state_.table[index];
}

void Keyboard::setRecord(int index, std::vector<Payload> reports) {
  std::lock_guard<std::mutex> guard(lock_);
  if (index >= 0 && index < kKeyEntries) state_.table[index] = std::move(reports);
  save();
}

std::array<std::uint8_t, kLightBytes> Keyboard::light() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_.light;
}

void Keyboard::setLight(const std::array<std::uint8_t, kLightBytes>& light) {
  std::lock_guard<std::mutex> guard(lock_);
  state_.light = light;
  save();
}

std::array<std::uint32_t, kCounters> Keyboard::counters() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_.counters;
}

void Keyboard::setCounters(const std::array<std::uint32_t, kCounters>& counters) {
  std::lock_guard<std::mutex> guard(lock_);
  state_.counters = counters;
  save();
}

std::string Keyboard::version() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_.version;
}

void Keyboard::setVersion(std::string bytes) {
  std::lock_guard<std::mutex> guard(lock_);
  // Cut to 62 bytes, the room the version reply has after its two header bytes.
  if (bytes.size() > 62) bytes.resize(62);
  state_.version = std::move(bytes);
  save();
}

std::vector<Payload> Keyboard::firmwareRecords() const {
  std::lock_guard<std::mutex> guard(lock_);
  return firmware_;
}

bool Keyboard::writeOpen() const {
  std::lock_guard<std::mutex> guard(lock_);
  // This is true between a table or light start command and its end command.
  return tableOpen_ || lightOpen_;
}

void Keyboard::save() const {
  // Every caller holds lock_, so the state written here is consistent.
  if (stateFile_.empty()) return;
  std::string error;
  // A failed save is reported but leaves the change in memory; the file keeps its earlier
  // contents.
  if (!saveState(stateFile_, state_, &error))
    std::fprintf(stderr, "pavo: simulated keyboard %04x: %s; its state file stays as it was\n",
                 productId_ & 0xFFFF, error.c_str());
}

}  // namespace pavo::sim
