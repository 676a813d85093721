// Endurance through the simulated keyboard: random key tables and colours
// written with a random fault injected, then read back from a fresh keyboard
// on the same state file. The committed table must be the old one or the new
// one whole, and a write reported as done must have committed the new one.
// Then the committed tables are read under a random malformed or cut-short
// reply: a read reported as done gave them whole, a malformed reply refused
// left the library's table as it was, and one cut short changed entries only
// to what the keyboard holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "device/rix_hwi.h"
#include "tests/simulator/keyboard_choice.h"

namespace {

using Keys = std::vector<std::vector<int>>;  // 174 entries, top layer first
constexpr int kEntryInts = 2 * 400 + 8;

std::vector<int> randomEntry(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<int> e;
  switch (pick(0, 2)) {
    case KEY_DEF_NORMAL: {
      int n = pick(1, 8);
      e = {KEY_DEF_NORMAL, n};
      for (int i = 0; i < n; ++i) e.push_back(pick(4, 231));
      break;
    }
    case KEY_DEF_CONTINUOUS: {
      int n = pick(1, 8);
      e = {KEY_DEF_CONTINUOUS, pick(1, 1000), n};
      for (int i = 0; i < n; ++i) e.push_back(pick(4, 231));
      break;
    }
    default: {
      // Now and then a long macro, spanning many reports.
      int n = pick(0, 9) == 0 ? pick(100, 400) : pick(1, 12);
      int perEvent = pick(0, 1);
      e = {KEY_DEF_MACRO, pick(0, 2), pick(1, 255), perEvent, pick(0, 1000), n};
      for (int i = 0; i < n; ++i) {
        e.push_back(pick(4, 231));
        if (perEvent) e.push_back(pick(0, 1000));
      }
    }
  }
  return e;
}

void setKeys(CRixHWI& hwi, const Keys& keys) {
  hwi.prepare();
  for (int i = 0; i < KEY_TABLE_SIZE; ++i)
    hwi.setKeyConfiguration(i / KEY_COUNT, i % KEY_COUNT + 1, keys[i].data(), int(keys[i].size()));
}

Keys getKeys(CRixHWI& hwi) {
  Keys keys(KEY_TABLE_SIZE, std::vector<int>(kEntryInts));
  for (int i = 0; i < KEY_TABLE_SIZE; ++i) hwi.getKeyConfiguration(i / KEY_COUNT, i % KEY_COUNT + 1, keys[i].data(), kEntryInts);
  return keys;
}

// Opens a fresh keyboard with the faults given (the state file carries the
// committed tables over).
bool reopen(CRixHWI& hwi, const std::string& faults, int round) {
  // The round's number makes the variable change, so the keyboard is made anew.
  std::string value = faults + std::string(round % 2 + 1, ',');
  setenv("PAVO_SIM_FAULTS", value.c_str(), 1);
  hwi.__closeDev();
  return hwi.__createDev();
}

TEST(Endurance, CommittedTablesAreOldOrNewWhole) {
  unsigned seed = 19;
  if (const char* s = std::getenv("PAVO_ENDURANCE_SEED")) seed = unsigned(std::strtoul(s, nullptr, 10));
  std::printf("endurance seed %u\n", seed);
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  std::string state = ::testing::TempDir() + "pavo-endurance-" + std::to_string(getpid()) + ".state";
  std::remove(state.c_str());
  setenv("PAVO_HID_TIMEOUT_MS", "30", 1);
  setenv("PAVO_KEYBOARD", "simulated:503a", 1);
  setenv("PAVO_KEYBOARD_STATE", state.c_str(), 1);
  pavo::testing::useSimulatedKeyboards();

  CRixHWI hwi;
  ASSERT_TRUE(reopen(hwi, "", 0));
  hwi.prepare();
  ASSERT_TRUE(hwi.readKeyDefinationFromDev(0));
  Keys committed = getKeys(hwi);
  std::vector<int> lights(LIGHT_TABLE_SIZE, 0);

  const int rounds = 300;
  int faults = 0, failures = 0, unreported = 0;
  for (int round = 1; round <= rounds; ++round) {
    Keys fresh(KEY_TABLE_SIZE);
    for (auto& e : fresh) e = randomEntry(rng);
    // What the library keeps of the new table is what must come back.
    setKeys(hwi, fresh);
    Keys expected = getKeys(hwi);
    std::vector<int> newLights(LIGHT_TABLE_SIZE);
    for (int& c : newLights) c = pick(0, 255);

    std::string fault;
    bool mustFail = false;
    switch (pick(0, 6)) {
      case 0: break;
      case 1: {
        int n = pick(1, 300);
        fault = "fail_write:" + std::to_string(n);
        mustFail = n <= KEY_TABLE_SIZE;
        break;
      }
      case 2: fault = "fail_read:" + std::to_string(pick(1, 300)); break;
      case 3: {
        int n = pick(1, 300);
        fault = "unplug_after:" + std::to_string(n);
        mustFail = n <= KEY_TABLE_SIZE;
        break;
      }
      case 4: fault = "silent"; break;
      case 5: fault = "no_end"; break;
      default: fault = "bad_count"; break;
    }
    if (!fault.empty()) ++faults;

    bool ok = reopen(hwi, fault, round);
    if (ok) {
      setKeys(hwi, fresh);
      ok = hwi.writeKeyConfigurationToDev(0);
    }
    hwi.setKeyboardLightArea(newLights.data());
    if (!ok) ++failures;
    if (mustFail && ok) {
      ++unreported;
      ADD_FAILURE() << "round " << round << ": write under " << fault << " reported success";
    }

    ASSERT_TRUE(reopen(hwi, "", round + 1));
    hwi.prepare();
    ASSERT_TRUE(hwi.readKeyDefinationFromDev(0)) << "round " << round;
    Keys now = getKeys(hwi);
    if (ok) {
      EXPECT_EQ(now, expected) << "round " << round << ": write under '" << fault << "' reported done";
    } else {
      EXPECT_TRUE(now == expected || now == committed) << "round " << round << ": a mixed table after '" << fault << "'";
    }
    committed = now;

    ASSERT_TRUE(hwi.readKeyLightFromDev()) << "round " << round;
    std::vector<int> nowLights(LIGHT_TABLE_SIZE);
    hwi.getKeyboardLightArea(nowLights.data());
    EXPECT_TRUE(nowLights == newLights || nowLights == lights) << "round " << round << ": mixed colours after '" << fault << "'";
    lights = nowLights;

    std::string readFault;
    bool malformed = false;
    switch (pick(0, 7)) {
      case 0: readFault = "bad_count", malformed = true; break;
      case 1: readFault = "bad_index", malformed = true; break;
      case 2: readFault = "bad_type", malformed = true; break;
      case 3: readFault = "short_table"; break;
      case 4: readFault = "no_end"; break;
      case 5: readFault = "fail_read:" + std::to_string(pick(1, 300)); break;
      case 6: readFault = "unplug_after:" + std::to_string(pick(1, 300)); break;
      default: readFault = "silent"; break;
    }
    ASSERT_TRUE(reopen(hwi, readFault, round + 2)) << "round " << round;
    hwi.prepare();
    const Keys before = getKeys(hwi);
    const bool keysRead = hwi.readKeyDefinationFromDev(0);
    const Keys got = getKeys(hwi);
    if (keysRead) {
      EXPECT_EQ(got, committed) << "round " << round << ": read under '" << readFault << "' reported done";
    } else if (malformed) {
      EXPECT_EQ(got, before) << "round " << round << ": table changed by a refused '" << readFault << "' reply";
    } else {
      for (int i = 0; i < KEY_TABLE_SIZE; ++i)
        EXPECT_TRUE(got[i] == before[i] || got[i] == committed[i]) << "round " << round << ", entry " << i << ": '"
                                                                   << readFault << "'";
    }
    // Only a whole light table counts as read, and it fills the cache whole.
    if (hwi.readKeyLightFromDev()) {
      std::vector<int> gotLights(LIGHT_TABLE_SIZE);
      hwi.getKeyboardLightArea(gotLights.data());
      EXPECT_EQ(gotLights, lights) << "round " << round << ": colours read under '" << readFault << "'";
    }
    if (::testing::Test::HasFailure()) break;
  }
  std::printf("endurance: %d rounds, %d faults injected, %d failures reported, %d unreported\n", rounds, faults,
              failures, unreported);

  hwi.__closeDev();
  pavo::testing::resetKeyboards();
  unsetenv("PAVO_KEYBOARD_STATE");
  unsetenv("PAVO_SIM_FAULTS");
  std::remove(state.c_str());
}

}  // namespace
