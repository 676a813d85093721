#pragma once
// One simulated keyboard: it answers the host's reports as the keyboard does,
// keeps its key table, light table, press counters and version text, takes
// firmware records and carries the faults it injects.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "simulator/faults.h"
#include "simulator/tables.h"

namespace pavo::sim {

class Keyboard {
 public:
  // With a state file, the tables come from it and every committed write
  // goes back to it. A file that exists but cannot be read is left alone:
  // the keyboard then starts new and keeps nothing this run (said on stderr).
  Keyboard(int productId, int number, Faults faults, std::string stateFile = {});

  int productId() const { return productId_; }
  std::string path() const;
  const Faults& faults() const { return faults_; }

  bool unplugged() const;
  // Gone for good; the device-change listeners are told once.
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
  void save() const;
  void keyTableReply(std::deque<Payload>& replies) const;
  void chunkReply(std::uint8_t tag, const std::uint8_t* data, int size, std::deque<Payload>& replies) const;

  const int productId_;
  const int number_;
  const Faults faults_;
  std::string stateFile_;  // empty: nothing is kept

  mutable std::mutex lock_;
  bool unplugged_ = false;
  KeyboardState state_;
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

}  // namespace pavo::sim
