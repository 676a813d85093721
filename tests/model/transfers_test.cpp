// Transfers end to end through the simulated keyboard.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/keyboard_config.h"
#include "platform/msg/post.h"
#include "platform/strings/u16.h"
#include "tests/simulator/keyboard_choice.h"
#include "tests/support/test_paths.h"

namespace {

// Product ids indexed by device type minus 1, so type 1 uses "503a" and type 4 "533a".
const char* const kProducts[] = {"503a", "513a", "523a", "533a"};

class DeviceTransfers : public ::testing::Test {
 protected:
  // The environment is set before simulation is switched on, and every test starts on device type
  // 1.
  void SetUp() override {
    dir_ = pavo::testing::perTestPath("pavo-model");
    std::filesystem::create_directories(dir_);
    setenv("PAVO_HID_TIMEOUT_MS", "300", 1);
    pavo::testing::useSimulatedKeyboards();
    useKeyboard(1);
  }

  void TearDown() override {
    pavo::testing::forgetSimulatedKeyboards();
    std::error_code ec;
    // The error_code overload keeps TearDown from throwing if removal fails.
    std::filesystem::remove_all(dir_, ec);
  }

  // The simulated keyboard of a device type; its tables live in a state file
  // of this test, so they survive a change of faults.
  void useKeyboard(int type) {
    // Type 2 sets "simulated:513a" and the state file dir_/state-513a, so each device type keeps
    // its own tables within one test.
    setenv("PAVO_KEYBOARD", (std::string("simulated:") + kProducts[type - 1]).c_str(), 1);
    setenv("PAVO_KEYBOARD_STATE", (dir_ / (std::string("state-") + kProducts[type - 1])).c_str(), 1);
  }

  // A null argument removes PAVO_SIM_FAULTS so the next opened keyboard runs without faults; a
  // string like "fail_write:1" is passed through as is.
  void setFaults(const char* faults) {
    if (faults)
      setenv("PAVO_SIM_FAULTS", faults, 1);
    else
      unsetenv("PAVO_SIM_FAULTS");
  }

  // Returns the state path useKeyboard set, so a test can write the simulated keyboard's tables
  // itself.
  std::string stateFile() const { return getenv("PAVO_KEYBOARD_STATE"); }

  // A model with its tables filled and the keyboard open.
  std::unique_ptr<CKeyboardConfig> openModel(int deviceType = 1) {
    // InitTables runs before the device opens; EXPECT rather than ASSERT lets a failed open
    // continue, leaving the transfers to report false.
    auto cfg = std::make_unique<CKeyboardConfig>();
    cfg->deviceType = deviceType;
    cfg->InitTables();
    EXPECT_TRUE(cfg->device.__createDev());
    return cfg;
  }

  std::filesystem::path dir_;
};

void setList(CKeyboardConfig& cfg, int key, int layer, int mode,
             std::initializer_list<const char16_t*> items) {
  // Entry index is key * 2 + layer: key 40 layer 1 is entry 81.
  int i = key * 2 + layer;
  cfg.keyMode[i] = mode;
  // The code is zeroed and the list cleared before the items are appended, with view size 4.
  cfg.keyHwCode[i] = 0;
  cfg.keyList[i].Clear();
  cfg.keyList[i].SizeOfView = 4;
  for (const char16_t* t : items) cfg.keyList[i].SetItem(20000, t);
}

void setCode(CKeyboardConfig& cfg, int key, int layer, int mode, int code) {
  // Only mode and code change; the entry's list stays as it was.
  cfg.keyMode[key * 2 + layer] = mode;
  cfg.keyHwCode[key * 2 + layer] = code;
}

// Every assignment and list of keys 1..87, for comparing whole models.
struct Snapshot {
  // Entries start at 2 and key indexes at 1, so key 0 is left out of every comparison; colours are
  // flattened three per key.
  std::vector<int> modes, codes;
  std::vector<CKeyList> lists;
  std::vector<int> colors, counters;
  int highest, lowest;

  // lists[i] holds entry i + 2, which is why expectSame reports "entry i + 2".
  explicit Snapshot(const CKeyboardConfig& cfg) {
    for (int i = 2; i < KEY_ENTRY_COUNT; ++i) {
      modes.push_back(cfg.keyMode[i]);
      codes.push_back(cfg.keyHwCode[i]);
      lists.push_back(cfg.keyList[i]);
    }
    for (int k = 1; k < KEY_INDEX_COUNT; ++k) {
      counters.push_back(cfg.pressCount[k]);
      for (int c = 0; c < 3; ++c) colors.push_back(cfg.areaColor[k][c]);
    }
    highest = cfg.highestKey;
    lowest = cfg.lowestKey;
  }
};

void expectSame(const Snapshot& a, const Snapshot& b) {
  EXPECT_EQ(a.modes, b.modes);
  EXPECT_EQ(a.codes, b.codes);
  // ASSERT stops before the loop if the sizes differ, so indexing b.lists stays in range.
  ASSERT_EQ(a.lists.size(), b.lists.size());
  for (std::size_t i = 0; i < a.lists.size(); ++i) {
    const CKeyList& x = a.lists[i];
    const CKeyList& y = b.lists[i];
    // The sequence goes through IsSameSequence; the view fields are checked one by one after it.
    EXPECT_TRUE(x.IsSameSequence(y)) << "entry " << i + 2;
    EXPECT_EQ(x.SizeOfView, y.SizeOfView) << "entry " << i + 2;
    EXPECT_EQ(x.ViewStartAt, y.ViewStartAt) << "entry " << i + 2;
    EXPECT_EQ(x.CursorPos, y.CursorPos) << "entry " << i + 2;
  }
  EXPECT_EQ(a.colors, b.colors);
  EXPECT_EQ(a.counters, b.counters);
  EXPECT_EQ(a.highest, b.highest);
  EXPECT_EQ(a.lowest, b.lowest);
}

// Compares only mode, code and items of entries 2 and up; list settings, colours and counters are
// left out.
void expectSameAssignments(const CKeyboardConfig& a, const CKeyboardConfig& b) {
  for (int i = 2; i < KEY_ENTRY_COUNT; ++i) {
    EXPECT_EQ(a.keyMode[i], b.keyMode[i]) << "entry " << i;
    EXPECT_EQ(a.keyHwCode[i], b.keyHwCode[i]) << "entry " << i;
    EXPECT_EQ(a.keyList[i].items, b.keyList[i].items) << "entry " << i;
  }
}

}  // namespace

TEST_F(DeviceTransfers, ResetModelRoundTripsOnEveryDeviceType) {
  for (int type = 1; type <= 4; ++type) {
    SCOPED_TRACE(kProducts[type - 1]);
    useKeyboard(type);
    auto written = openModel(type);
    // The simulated product must be recognised as the type the loop selected.
    EXPECT_EQ(written->device.DetectDeviceType(), type);
    written->ResetToDefaults();
    EXPECT_TRUE(written->WriteKeysToDevice(0));
    // Closing before the second model opens makes the read go through a fresh open of the same
    // state file.
    written->device.__closeDev();

    auto read = openModel(type);
    EXPECT_TRUE(read->ReadKeysFromDevice(0));
    expectSameAssignments(*written, *read);
    // Entry 145 is key 72's Fn layer, which the reset model is expected to bring back as a
    // function key.
    EXPECT_EQ(read->keyMode[72 * 2 + 1], KEY_MODE_FUNCTION);
  }
}

TEST_F(DeviceTransfers, AssignmentsComeBackAsTheKeyboardKeepsThem) {
  auto cfg = openModel();
  setList(*cfg, 2, 0, KEY_MODE_COMBO, {u"LCTRL", u"A"});
  setList(*cfg, 3, 0, KEY_MODE_COMBO, {u"A"});
  setList(*cfg, 4, 0, KEY_MODE_COMBO, {u"Mouse Key Left", u"Mouse Key Left"});
  setCode(*cfg, 5, 0, KEY_MODE_MOUSE, HW_LEFT_DOUBLE_CLICK);
  setList(*cfg, 6, 0, KEY_MODE_MACRO, {u"A Down", u"<10 ms>", u"B UP"});
  cfg->keyList[6 * 2].Cycles = 3;
  cfg->keyList[6 * 2].Delay = 40;
  setList(*cfg, 7, 0, KEY_MODE_MACRO, {u"A Down", u"A UP"});
  cfg->keyList[7 * 2].IsAutoInterval = true;
  cfg->keyList[7 * 2].Delay = 25;
  cfg->keyList[7 * 2].PlayMode = PLAY_TOGGLE;
  cfg->keyList[7 * 2].Cycles = 5;
  setList(*cfg, 8, 1, KEY_MODE_EMULATION, {u"B", u"no such key"});
  cfg->keyList[8 * 2 + 1].Delay = 300;
  setCode(*cfg, 9, 0, KEY_MODE_SINGLE, 120);
  setCode(*cfg, 10, 0, KEY_MODE_SINGLE, 0);
  setCode(*cfg, 11, 1, KEY_MODE_POWER, 77);
  setList(*cfg, 14, 0, KEY_MODE_COMBO, {u"LCTRL", u"Power"});
  // A long macro with per-event delays: several reports on the wire.
  setList(*cfg, 12, 1, KEY_MODE_MACRO, {});
  // Builds 40 alternating C Down and C UP events with delays 1 to 39 ms between them, 79 items in
  // all.
  for (int j = 0; j < 40; ++j) {
    if (j) cfg->keyList[12 * 2 + 1].SetItem(20000, pavo::str::formatDelay(j));
    cfg->keyList[12 * 2 + 1].SetItem(20000, j % 2 ? u"C UP" : u"C Down");
  }
  ASSERT_TRUE(cfg->WriteKeysToDevice(0));

  auto back = openModel();
  // Codes preset on the reading model show that a read leaves the code of a key that comes back as
  // a list untouched.
  back->keyHwCode[2 * 2] = 43;
  back->keyHwCode[6 * 2] = 44;
  ASSERT_TRUE(back->ReadKeysFromDevice(0));
  auto items = [&](int key, int layer) { return back->keyList[key * 2 + layer].items; };
  using Items = std::vector<std::u16string>;

  EXPECT_EQ(back->keyMode[2 * 2], KEY_MODE_COMBO);
  EXPECT_EQ(items(2, 0), (Items{u"LCTRL", u"A"}));
  // Written with view size 4, the combo comes back with 6, so the read sets its own view size.
  EXPECT_EQ(back->keyList[2 * 2].SizeOfView, 6);
  // A key read back as a list keeps the code it had (the key dialog stores
  // 0 there); no mode reads it.
  EXPECT_EQ(back->keyHwCode[2 * 2], 43);
  EXPECT_EQ(back->keyHwCode[6 * 2], 44);
  EXPECT_EQ(back->keyMode[3 * 2], KEY_MODE_SINGLE);
  EXPECT_EQ(back->keyHwCode[3 * 2], 43);
  // Two Mouse Key Left items in a combo come back as a mouse double click.
  EXPECT_EQ(back->keyMode[4 * 2], KEY_MODE_MOUSE);
  EXPECT_EQ(back->keyHwCode[4 * 2], HW_LEFT_DOUBLE_CLICK);
  EXPECT_EQ(back->keyMode[5 * 2], KEY_MODE_MOUSE);
  EXPECT_EQ(back->keyHwCode[5 * 2], HW_LEFT_DOUBLE_CLICK);

  const CKeyList& perEvent = back->keyList[6 * 2];
  EXPECT_EQ(back->keyMode[6 * 2], KEY_MODE_MACRO);
  // Down and UP suffixes are dropped on the way back: "A Down" reads as "A"; with a per-event
  // delay in the list, the written common delay of 40 comes back 0.
  EXPECT_EQ(perEvent.items, (Items{u"A", u"<10 ms>", u"B"}));
  EXPECT_EQ(perEvent.Cycles, 3);
  EXPECT_EQ(perEvent.Delay, 0);
  EXPECT_FALSE(perEvent.IsAutoInterval);
  EXPECT_EQ(perEvent.SizeOfView, 9);

  const CKeyList& common = back->keyList[7 * 2];
  EXPECT_EQ(common.items, (Items{u"A", u"A"}));
  // The written Cycles of 5 comes back 0 under PLAY_TOGGLE, while the common delay survives.
  EXPECT_EQ(common.Cycles, 0);
  EXPECT_EQ(common.Delay, 25);
  EXPECT_EQ(common.PlayMode, PLAY_TOGGLE);
  EXPECT_TRUE(common.IsAutoInterval);

  EXPECT_EQ(back->keyMode[8 * 2 + 1], KEY_MODE_EMULATION);
  // An item the keyboard has no code for comes back as "-- --".
  EXPECT_EQ(items(8, 1), (Items{u"B", u"-- --"}));
  EXPECT_EQ(back->keyList[8 * 2 + 1].Delay, 300);

  // A single key written with code 120 reads back in multimedia mode.
  EXPECT_EQ(back->keyMode[9 * 2], KEY_MODE_MULTIMEDIA);
  EXPECT_EQ(back->keyHwCode[9 * 2], 120);
  EXPECT_EQ(back->keyMode[10 * 2], KEY_MODE_SINGLE);
  EXPECT_EQ(back->keyHwCode[10 * 2], 0);
  // Power keeps its name through the keyboard.
  EXPECT_EQ(back->keyMode[11 * 2 + 1], KEY_MODE_POWER);
  EXPECT_EQ(back->GetAssignmentText(11, 1), u"Power");
  EXPECT_EQ(items(14, 0), (Items{u"LCTRL", u"Power"}));

  Items longMacro;
  for (int j = 0; j < 40; ++j) {
    if (j) longMacro.push_back(pavo::str::formatDelay(j));
    // The expected list uses plain "C" where "C Down" and "C UP" were written.
    longMacro.push_back(u"C");
  }
  EXPECT_EQ(items(12, 1), longMacro);
  // Keys without an assignment stay empty.
  EXPECT_EQ(back->keyMode[13 * 2], KEY_MODE_NONE);
}

TEST_F(DeviceTransfers, NothingAssignedSendsEmptyRecords) {
  auto cfg = openModel();
  // The reset model is written first, then a fresh model with nothing assigned overwrites it.
  cfg->ResetToDefaults();
  ASSERT_TRUE(cfg->WriteKeysToDevice(0));
  auto empty = openModel();
  ASSERT_TRUE(empty->WriteKeysToDevice(0));

  // Resetting again before the read means every mode checked below must come from the keyboard.
  cfg->ResetToDefaults();
  ASSERT_TRUE(cfg->ReadKeysFromDevice(0));
  for (int i = 2; i < KEY_ENTRY_COUNT; ++i) EXPECT_EQ(cfg->keyMode[i], KEY_MODE_NONE) << i;
  // Codes stay as they were when a key reads back empty.
  EXPECT_EQ(cfg->keyHwCode[5 * 2], 5);
}

TEST_F(DeviceTransfers, ProgressGoesToTheProgressWindow) {
  // Static so the capture-free sink lambda can reach them; the mutex is held both in the sink and
  // when the posts are read.
  static std::vector<std::pair<HWND, WPARAM>> posts;
  static std::mutex postsLock;
  posts.clear();
  auto previous = pavo::msg::setSink([](HWND w, UINT m, WPARAM wp, LPARAM) {
    std::lock_guard<std::mutex> lock(postsLock);
    if (m == WM_DEVICE_PROGRESS) posts.push_back({w, wp});
    return true;
  });
  auto cfg = openModel();
  cfg->ResetToDefaults();
  // 77 stands in as the progress window handle; every progress post must go to it.
  EXPECT_TRUE(cfg->WriteKeysToDevice(77));
  // The previous sink is restored before any assertion can end the test.
  pavo::msg::setSink(previous);
  std::lock_guard<std::mutex> lock(postsLock);
  ASSERT_FALSE(posts.empty());
  for (auto [w, wp] : posts) EXPECT_EQ(w, 77u);
  // The final progress post carries 173.
  EXPECT_EQ(posts.back().second, 173u);
}

TEST_F(DeviceTransfers, FailedKeyWriteReportsFalse) {
  auto cfg = openModel();
  cfg->ResetToDefaults();
  ASSERT_TRUE(cfg->WriteKeysToDevice(0));
  cfg->device.__closeDev();

  // Faults at the first write, a later write and an unplug partway through must all make the write
  // report false.
  for (const char* fault : {"fail_write:1", "fail_write:60", "unplug_after:30"}) {
    SCOPED_TRACE(fault);
    setFaults(fault);
    auto changed = openModel();
    setList(*changed, 2, 0, KEY_MODE_COMBO, {u"LCTRL", u"A"});
    EXPECT_FALSE(changed->WriteKeysToDevice(0));
    changed->device.__closeDev();

    // The keyboard keeps the table written before.
    setFaults(nullptr);
    auto back = openModel();
    ASSERT_TRUE(back->ReadKeysFromDevice(0));
    expectSameAssignments(*cfg, *back);
  }
}

// A key that the library cannot build a record for, or whose record would
// carry its numbers cut, fails the write before anything is sent; the
// largest numbers a record carries go through.
TEST_F(DeviceTransfers, KeysTheKeyboardCannotHoldFailTheWrite) {
  // The reset table written here is the baseline every failed case must leave in place.
  auto cfg = openModel();
  cfg->ResetToDefaults();
  ASSERT_TRUE(cfg->WriteKeysToDevice(0));
  cfg->device.__closeDev();

  // Each case changes the macro A Down, <10 ms>, B UP on key 40's Fn layer.
  struct Case {
    const char* name;
    std::function<void(CKeyList&, int& mode)> change;
    bool written;
  };
  auto commonDelay = [](int ms) {
    // Drops the delay item at index 1, leaving A Down and B UP, and moves the timing to the common
    // delay.
    return [ms](CKeyList& l, int&) {
      l.DeleteItem(1);
      l.IsAutoInterval = true;
      l.Delay = ms;
    };
  };
  auto combo = [](int keys) {
    // Replaces the macro with a combo of the given number of A keys.
    return [keys](CKeyList& l, int& mode) {
      mode = KEY_MODE_COMBO;
      l.Clear();
      for (int i = 0; i < keys; ++i) l.SetItem(20000, u"A");
    };
  };
  // Each limit is tested from both sides: cycles 255 passes and 300 fails, delays 65535 pass and
  // 70000 fail, 58 combo keys pass and 59 fail.
  const Case cases[] = {
      {"play mode 5", [](CKeyList& l, int&) { l.PlayMode = 5; }, false},
      {"play mode -1", [](CKeyList& l, int&) { l.PlayMode = -1; }, false},
      {"cycles 300", [](CKeyList& l, int&) { l.Cycles = 300; }, false},
      {"cycles -1", [](CKeyList& l, int&) { l.Cycles = -1; }, false},
      {"common delay 70000", commonDelay(70000), false},
      {"delay item 70000", [](CKeyList& l, int&) { l.items[1] = pavo::str::formatDelay(70000); }, false},
      {"delay item as an event", [](CKeyList& l, int&) { l.items[0] = pavo::str::formatDelay(300); }, false},
      {"combo of 59 keys", combo(59), false},
      {"cycles 255", [](CKeyList& l, int&) { l.Cycles = 255; }, true},
      {"common delay 65535", commonDelay(65535), true},
      {"delay item 65535", [](CKeyList& l, int&) { l.items[1] = pavo::str::formatDelay(65535); }, true},
      {"combo of 58 keys", combo(58), true},
  };
  // Key 40's Fn layer: 40 * 2 + 1 = 81.
  constexpr int kEntry = 40 * 2 + 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto changed = openModel();
    changed->ResetToDefaults();
    // A marker on key 2 that must read back in multimedia mode, proving a passing write reached
    // the keyboard.
    setCode(*changed, 2, 0, KEY_MODE_SINGLE, 120);
    setList(*changed, 40, 1, KEY_MODE_MACRO, {u"A Down", u"<10 ms>", u"B UP"});
    // The case changes the list and, for combos, the mode through the references.
    c.change(changed->keyList[kEntry], changed->keyMode[kEntry]);
    EXPECT_EQ(changed->WriteKeysToDevice(0), c.written);
    changed->device.__closeDev();

    auto back = openModel();
    ASSERT_TRUE(back->ReadKeysFromDevice(0));
    back->device.__closeDev();
    if (!c.written) {
      // Nothing of it reached the keyboard.
      expectSameAssignments(*cfg, *back);
      continue;
    }
    const CKeyList& sent = changed->keyList[kEntry];
    const CKeyList& got = back->keyList[kEntry];
    EXPECT_EQ(back->keyMode[2 * 2], KEY_MODE_MULTIMEDIA);
    EXPECT_EQ(back->keyMode[kEntry], changed->keyMode[kEntry]);
    EXPECT_EQ(got.Count(), sent.Count());
    // For combo cases only the mode and item count are checked.
    if (changed->keyMode[kEntry] == KEY_MODE_MACRO) {
      EXPECT_EQ(got.Cycles, sent.Cycles);
      if (sent.IsAutoInterval) {
        EXPECT_EQ(got.Delay, sent.Delay);
      } else {
        // With per-event timing the delay item at index 1 must come back as written.
        EXPECT_EQ(got.items[1], sent.items[1]);
      }
    }
    // The table before, for the next case.
    ASSERT_TRUE(cfg->device.__createDev());
    ASSERT_TRUE(cfg->WriteKeysToDevice(0));
    cfg->device.__closeDev();
  }
}

TEST_F(DeviceTransfers, FailedKeyReadChangesNothing) {
  auto source = openModel();
  setList(*source, 2, 0, KEY_MODE_MACRO, {u"A Down", u"<10 ms>", u"B UP"});
  for (int key = 10; key < 60; ++key) setCode(*source, key, 1, KEY_MODE_SINGLE, key);
  ASSERT_TRUE(source->WriteKeysToDevice(0));
  source->device.__closeDev();

  for (const char* fault :
       {"fail_write:1", "fail_read:1", "fail_read:20", "silent", "no_end", "unplug_after:10"}) {
    SCOPED_TRACE(fault);
    setFaults(fault);
    auto cfg = openModel();
    cfg->ResetToDefaults();
    setList(*cfg, 3, 1, KEY_MODE_EMULATION, {u"A"});
    // SetCursor gives the list view fields of its own, so the snapshot also shows that a failed
    // read leaves them alone.
    cfg->keyList[3 * 2 + 1].SetCursor(0);
    Snapshot before(*cfg);
    EXPECT_FALSE(cfg->ReadKeysFromDevice(0));
    expectSame(before, Snapshot(*cfg));
  }
}

TEST_F(DeviceTransfers, LightsRoundTrip) {
  auto cfg = openModel();
  for (int k = 1; k < KEY_INDEX_COUNT; ++k)
    for (int c = 0; c < 3; ++c) cfg->areaColor[k][c] = (k * 7 + c * 50) % 256;
  ASSERT_TRUE(cfg->WriteLightToDevice());

  auto back = openModel();
  ASSERT_TRUE(back->ReadLightFromDevice());
  for (int k = 1; k < KEY_INDEX_COUNT; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(back->areaColor[k][c], cfg->areaColor[k][c]);
}

TEST_F(DeviceTransfers, FailedLightWriteReportsFalse) {
  auto cfg = openModel();
  // Component 2 at 100 is the baseline; the failed writes below try to set component 0 to 255.
  for (int k = 1; k < KEY_INDEX_COUNT; ++k) cfg->areaColor[k][2] = 100;
  ASSERT_TRUE(cfg->WriteLightToDevice());
  cfg->device.__closeDev();

  for (const char* fault : {"fail_write:1", "fail_write:4", "fail_write:7", "unplug_after:3"}) {
    SCOPED_TRACE(fault);
    setFaults(fault);
    auto changed = openModel();
    for (int k = 1; k < KEY_INDEX_COUNT; ++k) changed->areaColor[k][0] = 255;
    EXPECT_FALSE(changed->WriteLightToDevice());
    changed->device.__closeDev();

    setFaults(nullptr);
    auto back = openModel();
    ASSERT_TRUE(back->ReadLightFromDevice());
    for (int k = 1; k < KEY_INDEX_COUNT; ++k) {
      // Component 0 still at 0 shows that none of the 255 values reached the keyboard.
      EXPECT_EQ(back->areaColor[k][0], 0);
      EXPECT_EQ(back->areaColor[k][2], 100);
    }
  }
}

TEST_F(DeviceTransfers, FailedLightReadChangesNothing) {
  auto source = openModel();
  for (int k = 1; k < KEY_INDEX_COUNT; ++k) source->areaColor[k][0] = 200;
  ASSERT_TRUE(source->WriteLightToDevice());
  source->device.__closeDev();

  for (const char* fault : {"fail_write:1", "fail_read:3", "silent", "no_end", "short_table", "unplug_after:3"}) {
    SCOPED_TRACE(fault);
    setFaults(fault);
    auto cfg = openModel();
    cfg->areaColor[4][2] = 9;
    Snapshot before(*cfg);
    EXPECT_FALSE(cfg->ReadLightFromDevice());
    expectSame(before, Snapshot(*cfg));
  }
}

TEST_F(DeviceTransfers, CountersGiveHighestAndLowest) {
  {
    // The stream is closed at the end of the block, before the model opens, so the simulator reads
    // the full line: 0 5 5 3 and 83 zeros, 87 values for keys 1 to 87.
    std::ofstream state(stateFile());
    state << "counters 0 5 5 3";
    for (int k = 4; k < 87; ++k) state << " 0";
    state << "\n";
  }
  auto cfg = openModel();
  ASSERT_TRUE(cfg->ReadCountersFromDevice());
  EXPECT_EQ(cfg->pressCount[1], 0);
  EXPECT_EQ(cfg->pressCount[2], 5);
  EXPECT_EQ(cfg->pressCount[4], 3);
  EXPECT_EQ(cfg->pressCount[87], 0);
  // Key 0 has no value in the table and is expected to be left negative.
  EXPECT_LT(cfg->pressCount[0], 0);
  // Keys 2 and 3 tie at 5 and the lower index is expected; the lowest is key 4 with 3, not one of
  // the zero counts.
  EXPECT_EQ(cfg->highestKey, 2);
  EXPECT_EQ(cfg->lowestKey, 4);
}

TEST_F(DeviceTransfers, FailedCounterReadChangesNothing) {
  for (const char* fault : {"fail_write:1", "fail_read:2", "silent", "no_end", "short_table", "unplug_after:3"}) {
    SCOPED_TRACE(fault);
    setFaults(fault);
    auto cfg = openModel();
    cfg->pressCount[7] = 42;
    Snapshot before(*cfg);
    EXPECT_FALSE(cfg->ReadCountersFromDevice());
    expectSame(before, Snapshot(*cfg));
    EXPECT_EQ(cfg->pressCount[7], 42);
  }
}

TEST_F(DeviceTransfers, ClosedKeyboardFailsEveryTransfer) {
  // No __createDev here, so every transfer runs against a keyboard that was never opened.
  auto cfg = std::make_unique<CKeyboardConfig>();
  cfg->InitTables();
  cfg->ResetToDefaults();
  Snapshot before(*cfg);
  EXPECT_FALSE(cfg->WriteKeysToDevice(0));
  EXPECT_FALSE(cfg->ReadKeysFromDevice(0));
  EXPECT_FALSE(cfg->ReadLightFromDevice());
  EXPECT_FALSE(cfg->WriteLightToDevice());
  EXPECT_FALSE(cfg->ReadCountersFromDevice());
  expectSame(before, Snapshot(*cfg));
}

// The worker reads while the user-interface thread keeps painting.
TEST_F(DeviceTransfers, ReadsAreSafeWhilePainting) {
  auto source = openModel();
  source->ResetToDefaults();
  setList(*source, 2, 0, KEY_MODE_MACRO, {u"A Down", u"<10 ms>", u"B UP"});
  for (int k = 1; k < KEY_INDEX_COUNT; ++k) source->areaColor[k][1] = k;
  ASSERT_TRUE(source->WriteKeysToDevice(0));
  ASSERT_TRUE(source->WriteLightToDevice());
  source->device.__closeDev();

  // A 1 ms fault delay keeps the worker's reads running long enough for the painting loop to
  // overlap them.
  setFaults("delay_ms:1");
  auto cfg = openModel();
  std::atomic<bool> done{false};
  bool results[3] = {};
  std::thread worker([&] {
    results[0] = cfg->ReadKeysFromDevice(0);
    results[1] = cfg->ReadLightFromDevice();
    results[2] = cfg->ReadCountersFromDevice();
    done = true;
  });
  long long painted = 0;
  // Each painting pass holds modelMutex while it reads keys, colours, counters and assignment
  // text, as the user-interface thread would.
  while (!done) {
    std::lock_guard<std::mutex> lock(cfg->modelMutex);
    for (int key = 1; key < KEY_INDEX_COUNT; ++key) {
      // The sum is checked at the end, so the painting reads count for the test.
      painted += cfg->keyMode[key * 2] + cfg->areaColor[key][1] + cfg->pressCount[key];
      painted += static_cast<long long>(cfg->GetAssignmentText(key, 0).size());
    }
    painted += cfg->highestKey + cfg->lowestKey;
  }
  worker.join();
  EXPECT_TRUE(results[0]);
  EXPECT_TRUE(results[1]);
  EXPECT_TRUE(results[2]);
  // The macro written as A Down, <10 ms>, B UP shows as "A,10,B" once read.
  EXPECT_EQ(cfg->GetAssignmentText(2, 0), u"A,10,B");
  EXPECT_EQ(cfg->areaColor[87][1], 87);
  EXPECT_NE(painted, 0);
}
