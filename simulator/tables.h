#pragma once
// What a simulated keyboard holds: its reports and tables.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pavo::sim {

using Payload = std::array<std::uint8_t, 64>;

constexpr int kKeyEntries = 174;
constexpr int kLightBytes = 261;
constexpr int kCounters = 87;

struct KeyboardState {
  std::string version;  // up to 62 bytes
  std::array<std::vector<Payload>, kKeyEntries> table;  // reports of each key record
  std::array<std::uint8_t, kLightBytes> light{};
  std::array<std::uint32_t, kCounters> counters{};
};

}  // namespace pavo::sim
