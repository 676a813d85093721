/*
 * Tests CRixHWI against simulated keyboards from pavo::sim. HwiTest installs a sim Provider as the
 * device provider override on the first plug() and shortens the read timeout to 100 ms, and
 * TearDown restores both. The cases cover a closed object, detection by product id, round trips of
 * the two-level 87-key table, lights, press counters, version text, firmware, and faults parsed
 * from text. Fault cases check that failures come within the timeout and leave the keyboard's
 * committed records as they were. A stop flag is shown to end transfers at the next report.
 */
#include "device/rix_hwi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "device/keyboard_util.h"
#include "device/search.h"
#include "fakes.h"
#include "simulator/simulator.h"
#include "tests/simulator/keyboard_choice.h"

namespace {

using pavo::sim::Faults;

// Keyboards fixed for the test, and a short read timeout.
class HwiTest : public ::testing::Test {
 protected:
  void SetUp() override { CKeyboardUtil::setTimeoutMs(100); }
  void TearDown() override {
    pavo::device::clearProviderOverride();
    CKeyboardUtil::setTimeoutMs(2000);
  }
  std::shared_ptr<pavo::sim::Keyboard> plug(int pid = 0x503a, Faults f = {}) {
    // The provider is created lazily, so provider_.reset() followed by plug() starts a fresh
    // provider with no keyboards.
    if (!provider_) {
      provider_ = std::make_shared<pavo::sim::Provider>();
      pavo::device::overrideProviders({provider_});
    }
    return provider_->addKeyboard(pid, f);
  }
  std::shared_ptr<pavo::sim::Provider> provider_;
};

Faults parse(const char* text) {
  Faults f;
  EXPECT_TRUE(pavo::sim::parseFaults(text, f)) << text;
  return f;
}

// A varied assignment for every entry, long macros included.
std::vector<int> assignment(int level, int key) {
  // i numbers the 174 entries, with level 1 starting at 87, and i % 6 picks one of six assignment
  // shapes, so neighbouring keys differ.
  int i = level * 87 + key - 1;
  switch (i % 6) {
    case 0: return {KEY_DEF_NORMAL, 1, 4 + key % 50};
    case 1: return {KEY_DEF_NORMAL, 6, 224, 225, 4, 5, 6, 7};
    case 2: return {KEY_DEF_CONTINUOUS, 100 + i, 3, 4, 5, 6};
    case 3: {
      // 120 one-byte events, more than the 53 that fit one report, with play mode i % 3 and no
      // per-event delays.
      std::vector<int> a = {KEY_DEF_MACRO, i % 3, 5, 0, 20, 120};
      for (int j = 0; j < 120; ++j) a.push_back(4 + (j + i) % 90);
      return a;
    }
    case 4: {
      std::vector<int> a = {KEY_DEF_MACRO, 1, 0, 1, 0, 40};
      // 40 per-event pairs. The last delay is -7 because the last delay is not carried, and -7 is
      // also the filler readBack uses.
      for (int j = 0; j < 40; ++j) a.insert(a.end(), {4 + j, j + 1 < 40 ? 10 * j + i : -7});
      return a;
    }
    default: return {KEY_DEF_NORMAL, 0};
  }
}

std::vector<int> readBack(CRixHWI& hwi, int level, int key, std::size_t n) {
  // Pre-filling with -7 marks the elements getKeyConfiguration leaves untouched.
  std::vector<int> a(n, -7);
  EXPECT_TRUE(hwi.getKeyConfiguration(level, key, a.data(), int(n)));
  return a;
}

TEST_F(HwiTest, ClosedObjectFailsSafely) {
  // An empty provider list means there is no keyboard to find or open.
  pavo::device::overrideProviders({});
  CRixHWI hwi;
  std::vector<int> a = {0, 1, 4};
  std::vector<int> out(261, -1);
  char16_t text[62] = {u'x'};
  EXPECT_FALSE(hwi.DetectDevice());
  EXPECT_EQ(hwi.DetectDeviceType(), DEVICE_TYPE_NONE);
  EXPECT_FALSE(hwi.__createDev());
  EXPECT_FALSE(hwi.ReadKeyboardVersion(text));
  EXPECT_EQ(text[0], u'\0');
  EXPECT_EQ(hwi.getHardwareVersion()[0], u'\0');
  EXPECT_FALSE(hwi.setKeyConfiguration(0, 1, a.data(), 3));
  // Even closed, reading an entry succeeds and gives an empty normal record.
  EXPECT_TRUE(hwi.getKeyConfiguration(0, 1, out.data(), 5));
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_TRUE(hwi.prepare());
  EXPECT_FALSE(hwi.writeKeyConfigurationToDev(1));
  EXPECT_FALSE(hwi.readKeyDefinationFromDev(1));
  EXPECT_TRUE(hwi.setKeyboardLightArea(out.data()));
  EXPECT_FALSE(hwi.readKeyLightFromDev());
  EXPECT_TRUE(hwi.getKeyboardLightArea(out.data()));
  EXPECT_EQ(out[260], 0);
  EXPECT_TRUE(hwi.getPressCounterFromDev(out.data()));
  EXPECT_FALSE(hwi.WriteFirmwareToKeyboard(":00000001FF\n", 13, 0));
  // Closing twice is expected to succeed both times.
  EXPECT_TRUE(hwi.__closeDev());
  EXPECT_TRUE(hwi.__closeDev());
}

TEST_F(HwiTest, DeviceTypeByProductAndFirstKeyboardWins) {
  const struct {
    int pid;
    int type;
  } cases[] = {{0x503a, 1}, {0x513a, 2}, {0x523a, 3}, {0x533a, 4}, {0x543a, 0}};
  for (auto c : cases) {
    provider_.reset();
    plug(c.pid);
    CRixHWI hwi;
    EXPECT_EQ(hwi.DetectDeviceType(), c.type) << std::hex << c.pid;
    EXPECT_EQ(hwi.DetectDevice(), c.type != 0);
    EXPECT_EQ(hwi.__createDev(), c.type != 0);
  }
  provider_.reset();
  plug(0x543a);
  plug(0x523a);
  plug(0x503a);
  CRixHWI hwi;
  // Plugged in the order 543a, 523a, 503a, the unknown 543a is passed over and 523a, the first
  // known keyboard, is chosen.
  EXPECT_EQ(hwi.DetectDeviceType(), DEVICE_TYPE_523A);
}

TEST_F(HwiTest, WholeTableRoundTrip) {
  auto kb = plug();
  PostRecorder posts;
  {
    CRixHWI hwi;
    ASSERT_TRUE(hwi.__createDev());
    EXPECT_TRUE(hwi.__createDev());
    EXPECT_TRUE(hwi.prepare());
    for (int level = 0; level < 2; ++level)
      for (int key = 1; key <= 87; ++key) {
        auto a = assignment(level, key);
        // Each call is expected to return false, yet all 174 entries come back after the round
        // trip below.
        EXPECT_FALSE(hwi.setKeyConfiguration(level, key, a.data(), int(a.size())));
      }
    ASSERT_TRUE(hwi.writeKeyConfigurationToDev(4));
    // One progress post per entry: 2 levels times 87 keys.
    EXPECT_EQ(PostRecorder::posts().size(), 174u);
  }
  // After the object is destroyed, the keyboard has no write left open.
  EXPECT_FALSE(kb->writeOpen());
  CRixHWI hwi;
  ASSERT_TRUE(hwi.__createDev());
  PostRecorder::clear();
  ASSERT_TRUE(hwi.readKeyDefinationFromDev(4));
  EXPECT_EQ(PostRecorder::posts().size(), 174u);
  for (int level = 0; level < 2; ++level)
    for (int key = 1; key <= 87; ++key) {
      auto expect = assignment(level, key);
      // The extra element checks that nothing is written past the assignment.
      auto got = readBack(hwi, level, key, expect.size() + 1);
      expect.push_back(-7);
      EXPECT_EQ(got, expect) << level << " " << key;
    }
  EXPECT_TRUE(hwi.prepare());
  // prepare empties the local table, so key 87 of level 1 reads back as kind 0, count 0.
  EXPECT_EQ(readBack(hwi, 1, 87, 3), (std::vector<int>{0, 0, -7}));
}

TEST_F(HwiTest, LightsCountersAndVersion) {
  auto kb = plug();
  std::string version = "V2.10 \x80 ok";
  kb->setVersion(version);
  std::array<std::uint32_t, 87> counters{};
  // Values up to 70000*86+3 exceed 16 bits, so each counter must arrive in full.
  for (int k = 0; k < 87; ++k) counters[k] = 70000u * k + 3;
  kb->setCounters(counters);

  CRixHWI hwi;
  ASSERT_TRUE(hwi.__createDev());
  std::vector<int> colors(261);
  for (int i = 0; i < 261; ++i) colors[i] = (i * 7) % 256;
  EXPECT_TRUE(hwi.setKeyboardLightArea(colors.data()));
  EXPECT_EQ(kb->light()[260], colors[260]);
  std::vector<int> out(261, -1);
  EXPECT_TRUE(hwi.readKeyLightFromDev());
  EXPECT_TRUE(hwi.getKeyboardLightArea(out.data()));
  EXPECT_EQ(out, colors);

  std::vector<int> c(87, -1);
  EXPECT_TRUE(hwi.getPressCounterFromDev(c.data()));
  for (int k = 0; k < 87; ++k) EXPECT_EQ(c[k], int(counters[k]));

  char16_t text[62];
  std::fill(std::begin(text), std::end(text), u'#');
  ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
  EXPECT_EQ(std::u16string(text), u"V2.10 \u20ac ok");
  // The last element of the 62-element buffer is kept for the terminator.
  EXPECT_EQ(text[61], u'\0');
  EXPECT_EQ(std::u16string(hwi.getHardwareVersion()), u"V2.10 \u20ac ok");

  // A text that fills the whole reply is still terminated.
  kb->setVersion(std::string(62, 'A'));
  ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
  // A 62-character text is cut to 61 in the caller's buffer, while getHardwareVersion keeps all
  // 62.
  EXPECT_EQ(std::u16string(text), std::u16string(61, u'A'));
  EXPECT_EQ(std::u16string(hwi.getHardwareVersion()), std::u16string(62, u'A'));
}

TEST_F(HwiTest, FirmwareThroughTheKeyboard) {
  auto kb = plug();
  CRixHWI hwi;
  ASSERT_TRUE(hwi.__createDev());
  std::string text;
  for (int i = 0; i < 20; ++i) text += ":0100000000FF\r\n";
  text += ":00000001FF\r\n";
  EXPECT_TRUE(hwi.WriteFirmwareToKeyboard(text.c_str(), int(text.size()) + 1, 0));
  // 20 data records plus the end record reach the keyboard as 21 records.
  EXPECT_EQ(kb->firmwareRecords().size(), 21u);

  // A write failing halfway ends the download.
  provider_.reset();
  auto failing = plug(0x503a, parse("fail_write:11"));
  CRixHWI other;
  ASSERT_TRUE(other.__createDev());
  EXPECT_FALSE(other.WriteFirmwareToKeyboard(text.c_str(), int(text.size()) + 1, 0));
  // With the 11th write failing, 10 records arrive.
  EXPECT_EQ(failing->firmwareRecords().size(), 10u);
}

// Every fault ends in a false result, within the timeout, and a write cut
// short leaves the keyboard's tables as they were.
TEST_F(HwiTest, FaultsFailWithinTheTimeout) {
  const char* faults[] = {"fail_write:1", "fail_write:60", "fail_write:176", "fail_read:1",
                          "fail_read:30", "silent", "unplug_after:1", "unplug_after:90",
                          "no_end"};
  for (const char* f : faults) {
    SCOPED_TRACE(f);
    provider_.reset();
    auto kb = plug(0x503a);
    // A table is on the keyboard before the fault.
    {
      CRixHWI hwi;
      ASSERT_TRUE(hwi.__createDev());
      auto a = assignment(0, 4);
      hwi.setKeyConfiguration(0, 4, a.data(), int(a.size()));
      ASSERT_TRUE(hwi.writeKeyConfigurationToDev(0));
    }
    // Record 3 is level 0, key 4, because the index is level*87 + key - 1.
    auto before = kb->record(3);
    ASSERT_FALSE(before.empty());
    // A new keyboard carrying the fault is seeded with the saved record, so a cut-short write can
    // be compared against it.
    provider_ = std::make_shared<pavo::sim::Provider>();
    pavo::device::overrideProviders({provider_});
    kb = provider_->addKeyboard(0x503a, parse(f));
    kb->setRecord(3, before);

    auto start = std::chrono::steady_clock::now();
    CRixHWI hwi;
    ASSERT_TRUE(hwi.__createDev());
    std::vector<int> a = {0, 1, 9};
    for (int key = 1; key <= 87; ++key) hwi.setKeyConfiguration(0, key, a.data(), 3);
    bool wrote = hwi.writeKeyConfigurationToDev(0);
    bool read = hwi.readKeyDefinationFromDev(0);
    bool light = hwi.readKeyLightFromDev();
    char16_t text[62];
    bool version = hwi.ReadKeyboardVersion(text);
    // The fault must make at least one of the four operations fail.
    EXPECT_FALSE(wrote && read && light && version);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(3));
    // A record is committed only by a whole write, so after a failed write it must be unchanged.
    if (!wrote) {
      EXPECT_EQ(kb->record(3), before);
    }
  }
}

// Records with no place in the table are skipped; a record that claims more
// codes than its report holds fails the whole read and keeps the table, also
// the records that came before it.
TEST_F(HwiTest, MalformedRepliesAreSkippedOrRefused) {
  for (const char* f : {"bad_index", "bad_type", "bad_count"}) {
    SCOPED_TRACE(f);
    const bool refused = std::string(f) == "bad_count";
    provider_.reset();
    plug(0x503a, parse(f));
    CRixHWI hwi;
    ASSERT_TRUE(hwi.__createDev());
    std::vector<int> big = {KEY_DEF_NORMAL, 58};
    for (int i = 0; i < 58; ++i) big.push_back(4 + i);
    std::vector<int> small = {KEY_DEF_CONTINUOUS, 20, 2, 4, 5};
    const std::vector<int> macro = {KEY_DEF_MACRO, 0, 3, 0, 10, 2, 4, 5};
    hwi.setKeyConfiguration(0, 1, macro.data(), int(macro.size()));
    hwi.setKeyConfiguration(0, 2, big.data(), int(big.size()));
    hwi.setKeyConfiguration(0, 3, small.data(), int(small.size()));
    ASSERT_TRUE(hwi.writeKeyConfigurationToDev(0));
    // prepare empties the local table, and then key 1 is set to a known value. A refused read must
    // leave that value in place.
    ASSERT_TRUE(hwi.prepare());
    const std::vector<int> held = {KEY_DEF_NORMAL, 1, 9};
    hwi.setKeyConfiguration(0, 1, held.data(), int(held.size()));
    EXPECT_EQ(hwi.readKeyDefinationFromDev(0), !refused);
    if (refused) {
      EXPECT_EQ(readBack(hwi, 0, 1, 3), held);
      // Key 2 stays as prepare left it, since a refused read replaces nothing.
      EXPECT_EQ(readBack(hwi, 0, 2, 2), (std::vector<int>{0, 0}));
    } else {
      EXPECT_EQ(readBack(hwi, 0, 1, 8), macro);
      auto got = readBack(hwi, 0, 2, 61);
      EXPECT_EQ(got[1], 58);
      // got[59] is the 58th code, 4 + 57 = 61.
      EXPECT_EQ(got[59], 61);
      EXPECT_EQ(readBack(hwi, 0, 3, 5), small);
    }
    std::vector<int> colors(261, 0x42);
    hwi.setKeyboardLightArea(colors.data());
    // The light area still reads back after the fault.
    EXPECT_TRUE(hwi.readKeyLightFromDev());
    std::vector<int> out(261);
    hwi.getKeyboardLightArea(out.data());
    EXPECT_EQ(out, colors);
  }
}

TEST_F(HwiTest, HeldKeyboardOpensButDoesNotAnswer) {
  plug(0x513a, parse("held"));
  CRixHWI hwi;
  EXPECT_TRUE(hwi.DetectDevice());
  ASSERT_TRUE(hwi.__createDev());
  char16_t text[62];
  EXPECT_FALSE(hwi.ReadKeyboardVersion(text));
  EXPECT_FALSE(hwi.writeKeyConfigurationToDev(0));
}

TEST_F(HwiTest, UnpluggedKeyboardLeavesTheList) {
  plug(0x503a, parse("unplug_after:3"));
  // With the long timeout, the under-one-second check shows the failure came from the unplug and
  // not from a timeout.
  CKeyboardUtil::setTimeoutMs(2000);  // failing at once is well under it
  CRixHWI hwi;
  ASSERT_TRUE(hwi.__createDev());
  char16_t text[62];
  EXPECT_TRUE(hwi.ReadKeyboardVersion(text));
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(hwi.readKeyDefinationFromDev(0));
  EXPECT_FALSE(hwi.ReadKeyboardVersion(text));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_FALSE(hwi.DetectDevice());
  EXPECT_TRUE(hwi.__createDev());  // still open; nothing closed by itself
  EXPECT_TRUE(hwi.__closeDev());
  // Once closed, the unplugged keyboard can no longer be opened.
  EXPECT_FALSE(hwi.__createDev());
}

TEST_F(HwiTest, DecoysAndUnreadableEntries) {
  plug(0x533a, parse("decoys"));
  CRixHWI hwi;
  EXPECT_EQ(hwi.DetectDeviceType(), DEVICE_TYPE_533A);
  ASSERT_TRUE(hwi.__createDev());
  char16_t text[62];
  EXPECT_TRUE(hwi.ReadKeyboardVersion(text));
  provider_.reset();
  plug(0x503a, parse("detail_fail"));
  // A keyboard whose details cannot be read is not reported.
  EXPECT_EQ(hwi.DetectDeviceType(), DEVICE_TYPE_NONE);
}

// The searches may run while a transfer is under way on another thread.
TEST_F(HwiTest, SearchDuringTransfer) {
  plug(0x503a, parse("delay_ms:1"));
  CRixHWI hwi;
  ASSERT_TRUE(hwi.__createDev());
  std::thread worker([&] { EXPECT_TRUE(hwi.writeKeyConfigurationToDev(0)); });
  CRixHWI other;
  // Detection on a second object runs repeatedly while the first object writes.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(other.DetectDeviceType(), DEVICE_TYPE_503A);
  worker.join();
}

// The environment chooses the keyboards; the state file outlives them.
TEST(HwiEnvironment, SimulatedKeyboardKeepsItsState) {
  namespace fs = std::filesystem;
  // The process id keeps the state file path apart from other runs.
  fs::path state = fs::temp_directory_path() / ("pavo-hwi-state-" + std::to_string(::getpid()));
  fs::remove(state);
  // useSimulatedKeyboards takes the keyboard choice, the state file and the faults from these
  // variables.
  setenv("PAVO_KEYBOARD", "simulated:513a", 1);
  setenv("PAVO_KEYBOARD_STATE", state.c_str(), 1);
  unsetenv("PAVO_SIM_FAULTS");
  pavo::testing::useSimulatedKeyboards();
  std::vector<int> a = {KEY_DEF_CONTINUOUS, 250, 2, 30, 31};
  {
    CRixHWI hwi;
    EXPECT_EQ(hwi.DetectDeviceType(), DEVICE_TYPE_513A);
    ASSERT_TRUE(hwi.__createDev());
    hwi.setKeyConfiguration(1, 17, a.data(), int(a.size()));
    ASSERT_TRUE(hwi.writeKeyConfigurationToDev(0));
  }
  ASSERT_TRUE(fs::exists(state));
  pavo::device::clearProviderOverride();  // the keyboards are made again
  {
    CRixHWI hwi;
    ASSERT_TRUE(hwi.__createDev());
    ASSERT_TRUE(hwi.readKeyDefinationFromDev(0));
    EXPECT_EQ(readBack(hwi, 1, 17, 5), a);
  }
  // Changing the faults makes the keyboards again, with the faults.
  setenv("PAVO_SIM_FAULTS", "held", 1);
  {
    CRixHWI hwi;
    ASSERT_TRUE(hwi.__createDev());
    char16_t text[62];
    EXPECT_FALSE(hwi.ReadKeyboardVersion(text));
  }
  pavo::testing::forgetSimulatedKeyboards();
  fs::remove(state);
}


// A stop request handed to the library ends a key-table transfer at its next
// report; the flag here is raised from the progress post of the fifth key.
std::atomic<bool> g_stop{false};
// Counts progress posts and raises the stop flag when the count reaches g_stopAfter. With
// g_stopAfter at 0 the incremented count never equals it, so the flag is not raised.
std::atomic<int> g_progress{0};
int g_stopAfter = 0;
bool stopAtProgress(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_DEVICE_PROGRESS && ++g_progress == g_stopAfter) g_stop = true;
  return true;
}

TEST_F(HwiTest, StopFlagEndsATransferAtTheNextReport) {
  auto kb = plug(0x503a, parse("delay_ms:1"));
  CRixHWI hwi;
  hwi.setStopFlag(&g_stop);  // handed in while closed, kept on opening
  ASSERT_TRUE(hwi.__createDev());
  auto fill = [&](int shift) {
    hwi.prepare();
    for (int level = 0; level < 2; ++level)
      for (int key = 1; key <= 87; ++key) {
        std::vector<int> a = {KEY_DEF_NORMAL, 1, 4 + (key + shift) % 50};
        hwi.setKeyConfiguration(level, key, a.data(), int(a.size()));
      }
  };
  auto committed = [&] {
    std::vector<std::vector<pavo::sim::Payload>> t;
    // A snapshot of all 174 committed records, used to show that a stopped transfer commits
    // nothing.
    for (int i = 0; i < 174; ++i) t.push_back(kb->record(i));
    return t;
  };
  pavo::msg::setSink(stopAtProgress);
  g_stop = false;
  g_stopAfter = 0;
  fill(0);
  ASSERT_TRUE(hwi.writeKeyConfigurationToDev(4));  // no stop: the whole table
  const auto before = committed();

  struct Case {
    const char* name;
    bool write;
    int stopAfter;  // progress posts before the stop; 0: set before the call
    int posts;
  };
  const Case cases[] = {
      {"write", true, 5, 5},
      {"read", false, 5, 5},
      {"write, stopped before", true, 0, 0},
      {"read, stopped before", false, 0, 0},
  };
  for (const Case& c : cases) {
    fill(7);
    g_progress = 0;
    g_stopAfter = c.stopAfter;
    // A stopAfter of 0 means the flag is already raised before the call.
    g_stop = c.stopAfter == 0;
    EXPECT_FALSE(c.write ? hwi.writeKeyConfigurationToDev(4) : hwi.readKeyDefinationFromDev(4)) << c.name;
    // The post count equals stopAfter, so no further post comes after the stop.
    EXPECT_EQ(g_progress.load(), c.posts) << c.name;
    EXPECT_EQ(committed(), before) << c.name;
  }
  char16_t text[62];
  // While the flag stays raised, even a version read fails.
  EXPECT_FALSE(hwi.ReadKeyboardVersion(text));

  // Cleared, the keyboard answers again (not with what a stopped read left
  // behind) and takes a new table.
  g_stop = false;
  g_stopAfter = 0;
  ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
  EXPECT_EQ(std::u16string(text), u"PAVO 87 V1.00 SIM 503a");
  ASSERT_TRUE(hwi.readKeyDefinationFromDev(0));
  // The read returns the fill(0) table, 4 + 87 % 50 = 41 for key 87, because none of the stopped
  // fill(7) writes were committed.
  EXPECT_EQ(readBack(hwi, 1, 87, 3), (std::vector<int>{KEY_DEF_NORMAL, 1, 4 + 87 % 50}));
  fill(7);
  ASSERT_TRUE(hwi.writeKeyConfigurationToDev(0));
  // A write without a stop commits the new table and leaves no write open.
  EXPECT_NE(committed(), before);
  EXPECT_FALSE(kb->writeOpen());
  hwi.setStopFlag(nullptr);
  pavo::msg::setSink(nullptr);
}
}  // namespace
