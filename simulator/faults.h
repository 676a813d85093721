#pragma once
// The faults a simulated keyboard injects (see simulator.h for their syntax).
#include <string>
#include <string_view>

namespace pavo::sim {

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
  bool shortTable = false;
  bool decoys = false;
  bool detailFail = false;
  int delayMs = 0;
};

// Parses the PAVO_SIM_FAULTS syntax. False (with a message) on an unknown
// fault or a bad number; faults then stays as it was.
bool parseFaults(std::string_view text, Faults& faults, std::string* error = nullptr);

}  // namespace pavo::sim
