#pragma once
// The stand-in keyboard. It answers the host's reports as the keyboard does,
// keeps its key table, light table, press counters and version text, takes
// firmware records, and injects faults for tests.
//
// Selected by the environment, read when the keyboards are made (they are
// made again whenever one of these variables changes):
//   PAVO_KEYBOARD=simulated:<pid>[,<pid>...]   e.g. simulated:503a,513a
//   PAVO_KEYBOARD_STATE=<file>   keeps the tables in <file> (the second
//                                keyboard in <file>.1, and so on)
//   PAVO_SIM_FAULTS=<fault>[,<fault>...]  faults, counted per opened handle:
//     fail_write:N     the N-th write (1-based) fails
//     fail_read:N      the N-th read fails
//     silent           no reply ever comes (reads time out)
//     unplug_after:N   after N reports the keyboard is gone: every later
//                      exchange fails at once and it leaves the list
//     held             held by another program: opening is refused
//     bad_count        count bytes over what a report holds (records: 255,
//                      light and counter chunks: 255)
//     bad_index        extra records with layer or key out of range
//     bad_type         extra records of unknown types and unknown reports
//     no_end           replies without their end marker
//     decoys           look-alike interfaces listed before the keyboard
//                      (mi_00, upper-case markers, pid 543a, vendor 0484)
//     detail_fail      an unreadable entry listed before the keyboard
//     delay_ms:N       every report takes N ms (a full-speed interrupt
//                      endpoint: 1)
// Changing any of the three variables gives fresh keyboards (an extra comma
// in PAVO_SIM_FAULTS will do). PAVO_HID_TIMEOUT_MS sets how long the host
// waits for a reply (2000 ms by default).
//
// A new keyboard holds no key records, a zero light table, press counter
// 10 x key for keys 1..87 and the version "PAVO 87 V1.00 SIM <pid>". The
// state file is text, one item a line, rewritten at every committed write:
//   version <hex bytes>
//   light <261 hex bytes>
//   counters <87 decimal numbers>
//   record <index 0..173> <hex bytes of its reports, 64 each>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hid/hid.h"

namespace pavo::sim {

using Payload = std::array<std::uint8_t, 64>;

struct Faults {
  int failWrite = 0;
  int failRead = 0;
  bool silent = false;
  int unplugAfter = 0;
  bool held = false;
  bool badCount = false;
  bool badIndex = false;
  bool badType = false;
  bool noEnd = false;
  bool decoys = false;
  bool detailFail = false;
  int delayMs = 0;
};

// Parses the PAVO_SIM_FAULTS syntax. False (with a message) on an unknown
// fault or a bad number; faults then stays as it was.
bool parseFaults(std::string_view text, Faults& faults, std::string* error = nullptr);

constexpr int kKeyEntries = 174;
constexpr int kLightBytes = 261;
constexpr int kCounters = 87;

class Keyboard {
 public:
  Keyboard(int productId, int number, Faults faults, std::string stateFile = {});

  int productId() const { return productId_; }
  std::string path() const;
  const Faults& faults() const { return faults_; }

  bool unplugged() const;
  void unplug();

  // The device side: one host report in (payload, without the report id),
  // its replies appended.
  void receive(const Payload& report, std::deque<Payload>& replies);

  // Waits out one report's time on the bus.
  void reportTime();

  // What the keyboard holds (committed tables).
  std::vector<Payload> record(int index) const;  // empty: none stored
  void setRecord(int index, std::vector<Payload> reports);
  std::array<std::uint8_t, kLightBytes> light() const;
  void setLight(const std::array<std::uint8_t, kLightBytes>& light);
  std::array<std::uint32_t, kCounters> counters() const;
  void setCounters(const std::array<std::uint32_t, kCounters>& counters);
  std::string version() const;  // up to 62 bytes
  void setVersion(std::string bytes);
  std::vector<Payload> firmwareRecords() const;
  // Whether a key-table or light write is under way (begun, not ended).
  bool writeOpen() const;

 private:
  void load();
  void save() const;
  void keyTableReply(std::deque<Payload>& replies) const;
  void chunkReply(std::uint8_t tag, const std::uint8_t* data, int size,
                  std::deque<Payload>& replies) const;

  const int productId_;
  const int number_;
  const Faults faults_;
  const std::string stateFile_;

  mutable std::mutex lock_;
  bool unplugged_ = false;
  std::array<std::vector<Payload>, kKeyEntries> table_;
  std::array<std::uint8_t, kLightBytes> light_{};
  std::array<std::uint32_t, kCounters> counters_{};
  std::string version_;
  std::vector<Payload> firmware_;

  // A key-table write under way.
  bool tableOpen_ = false;
  std::array<std::vector<Payload>, kKeyEntries> pending_;
  int gatherIndex_ = -1;
  int gatherLeft_ = 0;
  // A light write under way.
  bool lightOpen_ = false;
  std::array<std::uint8_t, kLightBytes> pendingLight_{};
  int lightPos_ = 0;

  std::int64_t nextSlotNs_ = 0;
};

// The simulated keyboards as HID interfaces.
class Provider : public hid::Provider {
 public:
  std::shared_ptr<Keyboard> addKeyboard(int productId, Faults faults = {}, std::string stateFile = {});
  std::vector<std::shared_ptr<Keyboard>> keyboards() const;

  void list(std::vector<hid::Interface>& out) override;
  bool owns(const std::string& path) const override;
  std::unique_ptr<hid::Device> open(const std::string& path) override;

 private:
  mutable std::mutex lock_;
  std::vector<std::shared_ptr<Keyboard>> keyboards_;
};

// From PAVO_KEYBOARD, PAVO_KEYBOARD_STATE and PAVO_SIM_FAULTS; null when
// PAVO_KEYBOARD does not ask for simulated keyboards.
std::shared_ptr<Provider> providerFromEnvironment();

}  // namespace pavo::sim
