/*
 * Checks the free functions that turn a key's mode, hardware code and CKeyList into a flat int
 * array and back, copy per-key area colours into the light table and out again, name the mode of a
 * hardware code and find the most and least pressed keys. The fixture gives each test a config
 * whose tables InitTables has filled, which the build and decode calls use to translate between
 * key names and codes, so LCTRL and A become 67 and 43.
 */
#include "model/key_arrays.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "platform/strings/u16.h"

namespace {

// Builds a list with SizeOfView 3 and one item per given text, added in order through SetItem.
CKeyList makeList(std::initializer_list<const char16_t*> items) {
  CKeyList list;
  list.SizeOfView = 3;
  for (const char16_t* t : items) list.SetItem(20000, t);
  return list;
}

class KeyArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg = std::make_unique<CKeyboardConfig>();
    cfg->InitTables();
  }
  std::unique_ptr<CKeyboardConfig> cfg;
};

}  // namespace

// Probes both edges of each range: 75 to 77 power, 108 to 125 multimedia, 126 to 134 and 157 to
// 173 mouse, 135 to 156 and 198 function; every other code tried, negative ones included, is
// single.
TEST_F(KeyArrays, ModeOfHwCode) {
  struct Case {
    int code, mode;
  } cases[] = {
      {0, KEY_MODE_SINGLE},       {1, KEY_MODE_SINGLE},     {74, KEY_MODE_SINGLE},
      {75, KEY_MODE_POWER},       {77, KEY_MODE_POWER},     {78, KEY_MODE_SINGLE},
      {107, KEY_MODE_SINGLE},     {108, KEY_MODE_MULTIMEDIA}, {125, KEY_MODE_MULTIMEDIA},
      {126, KEY_MODE_MOUSE},      {134, KEY_MODE_MOUSE},    {135, KEY_MODE_FUNCTION},
      {156, KEY_MODE_FUNCTION},   {157, KEY_MODE_MOUSE},    {158, KEY_MODE_MOUSE},
      {173, KEY_MODE_MOUSE},      {198, KEY_MODE_FUNCTION}, {199, KEY_MODE_SINGLE},
      {204, KEY_MODE_SINGLE},     {-5, KEY_MODE_SINGLE},
  };
  for (const auto& c : cases) EXPECT_EQ(ModeOfHwCode(c.code), c.mode) << c.code;
}

TEST_F(KeyArrays, BuildsTheArrayOfEveryMode) {
  CKeyList combo = makeList({u"LCTRL", u"A", u"no such key"});
  CKeyList perEventOdd = makeList({u"A Down", u"<10 ms>", u"B UP"});
  perEventOdd.Cycles = 4;
  CKeyList perEventEven = makeList({u"A Down", u"<10 ms>", u"B UP", u"<7 ms>"});
  CKeyList common = makeList({u"A Down", u"A UP"});
  common.IsAutoInterval = true;
  common.Delay = 25;
  common.Cycles = 3;
  CKeyList toggle = makeList({u"A Down", u"<5 ms>", u"A UP"});
  toggle.PlayMode = PLAY_TOGGLE;
  toggle.Cycles = 5;
  CKeyList emu = makeList({u"A", u"B"});
  emu.Delay = 300;
  CKeyList none;

  // Each array starts with a kind: 0 for a count and codes (combo, single, mouse, power, unknown
  // modes), 1 for emulation as delay, count, codes, and 2 for a macro as play mode, cycles, a flag
  // that is 1 when IsAutoInterval is false, delay, count, then codes with a delay after each when
  // the flag is 1. A name with no code gives 0, as "no such key" in {0, 3, 67, 43, 0}; none and -1
  // give an empty array.
  struct Case {
    int mode, code;
    const CKeyList* list;
    std::vector<int> want;
  } cases[] = {
      {KEY_MODE_NONE, 5, &combo, {}},
      {-1, 5, &combo, {}},
      {KEY_MODE_COMBO, 0, &combo, {0, 3, 67, 43, 0}},
      {KEY_MODE_COMBO, 0, &none, {0, 0}},
      {KEY_MODE_MACRO, 0, &perEventOdd, {2, 0, 4, 1, 0, 2, 43, 10, 60, 0}},
      {KEY_MODE_MACRO, 0, &perEventEven, {2, 0, 1, 1, 0, 2, 43, 10, 60, 7}},
      {KEY_MODE_MACRO, 0, &common, {2, 0, 3, 0, 25, 2, 43, 43}},
      {KEY_MODE_MACRO, 0, &toggle, {2, 2, 0, 1, 0, 2, 43, 5, 43, 0}},
      {KEY_MODE_MACRO, 0, &none, {2, 0, 1, 1, 0, 0}},
      {KEY_MODE_EMULATION, 0, &emu, {1, 300, 2, 43, 60}},
      {KEY_MODE_SINGLE, 0, &combo, {0, 1, 0}},
      {KEY_MODE_SINGLE, 43, &none, {0, 1, 43}},
      {KEY_MODE_MOUSE, HW_LEFT_DOUBLE_CLICK, &none, {0, 2, 130, 130}},
      {KEY_MODE_POWER, 76, &none, {0, 1, 76}},
      {9, 150, &none, {0, 1, 150}},
  };
  // The stray 99 shows the old contents are replaced, not appended to.
  std::vector<int> out = {99};
  for (const auto& c : cases) {
    BuildKeyArray(*cfg, c.mode, c.code, *c.list, out);
    EXPECT_EQ(out, c.want) << "mode " << c.mode;
  }
}

// Decoding starts from mode 5, code 7 and a list {"old"} with SizeOfView 2: one-code arrays set
// only mode and code, combo arrays replace the items with SizeOfView 6, emulation and macro arrays
// with SizeOfView 9, while an empty emulation or macro, kind 3 or kind -1 give mode none with code
// and list left as they were.
TEST_F(KeyArrays, DecodesEveryKind) {
  struct Case {
    std::vector<int> array;
    int mode, code;
    std::vector<std::u16string> items;
    int sizeOfView, cycles, delay, playMode;
    bool autoInterval;
  };
  // In the per-event macro each delay becomes an item such as "<10 ms>", the 99 after the last key
  // is not read as one, and the list's Delay stays 0.
  const Case cases[] = {
      {{0, 0}, KEY_MODE_NONE, 7, {u"old"}, 2, 1, 30, 0, false},
      {{0, 1, 0}, KEY_MODE_SINGLE, 0, {u"old"}, 2, 1, 30, 0, false},
      {{0, 1, 43}, KEY_MODE_SINGLE, 43, {u"old"}, 2, 1, 30, 0, false},
      {{0, 1, 120}, KEY_MODE_MULTIMEDIA, 120, {u"old"}, 2, 1, 30, 0, false},
      {{0, 1, 173}, KEY_MODE_MOUSE, 173, {u"old"}, 2, 1, 30, 0, false},
      {{0, 1, 76}, KEY_MODE_POWER, 76, {u"old"}, 2, 1, 30, 0, false},
      {{0, 2, 130, 130}, KEY_MODE_MOUSE, 199, {u"old"}, 2, 1, 30, 0, false},
      {{0, 2, 67, 43}, KEY_MODE_COMBO, 7, {u"LCTRL", u"A"}, 6, 1, 30, 0, false},
      {{0, 3, 0, 77, 204}, KEY_MODE_COMBO, 7, {u"-- --", u"Power", u"<>|"}, 6, 1, 30, 0, false},
      {{1, 300, 0}, KEY_MODE_NONE, 7, {u"old"}, 2, 1, 30, 0, false},
      {{1, 300, 2, 43, 60}, KEY_MODE_EMULATION, 7, {u"A", u"B"}, 9, 1, 300, 0, false},
      {{2, 0, 3, 0, 25, 0}, KEY_MODE_NONE, 7, {u"old"}, 2, 1, 30, 0, false},
      {{2, 1, 3, 0, 25, 2, 43, 60}, KEY_MODE_MACRO, 7, {u"A", u"B"}, 9, 3, 25, 1, true},
      {{2, 0, 4, 1, 0, 3, 43, 10, 60, 20, 58, 99},
       KEY_MODE_MACRO, 7, {u"A", u"<10 ms>", u"B", u"<20 ms>", u"C"}, 9, 4, 0, 0, false},
      {{3, 1, 2}, KEY_MODE_NONE, 7, {u"old"}, 2, 1, 30, 0, false},
      {{-1, 1, 2}, KEY_MODE_NONE, 7, {u"old"}, 2, 1, 30, 0, false},
  };
  for (const auto& c : cases) {
    int mode = 5, code = 7;
    CKeyList list = makeList({u"old"});
    list.SizeOfView = 2;
    DecodeKeyArray(*cfg, c.array.data(), c.array.size(), mode, code, list);
    SCOPED_TRACE(::testing::PrintToString(c.array));
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(list.items, c.items);
    EXPECT_EQ(list.subLists.size(), list.items.size());
    EXPECT_EQ(list.SizeOfView, c.sizeOfView);
    EXPECT_EQ(list.Cycles, c.cycles);
    EXPECT_EQ(list.Delay, c.delay);
    EXPECT_EQ(list.PlayMode, c.playMode);
    EXPECT_EQ(list.IsAutoInterval, c.autoInterval);
    // The view and cursor are checked only for lists the decode replaced.
    if (list.items != std::vector<std::u16string>{u"old"}) {
      EXPECT_EQ(list.ViewStartAt, 0);
      EXPECT_EQ(list.CursorPos, 0);
    }
  }
}

// Each count claims more items than follow, or is negative; decoding stops at the array's end, so
// {2,0,1,1,0,INT_MAX,43,5,44} yields 43, the 5 ms delay and 44, three items. A null array of size
// 0 gives mode none.
TEST_F(KeyArrays, DecodeReadsNothingPastTheArray) {
  // Counts claim more than the array holds; only what is there is taken.
  struct Case {
    std::vector<int> array;
    std::size_t items;
  } cases[] = {
      {{0, 1000, 43, 44, 45}, 3},
      {{0, INT_MAX, 43}, 1},
      {{0, -5}, 0},
      {{1, 10, INT_MAX, 43}, 1},
      {{2, 0, 1, 0, 0, INT_MAX, 43, 44}, 2},
      {{2, 0, 1, 1, 0, INT_MAX, 43, 5, 44}, 3},
      {{2, 0, 1, 1, 0, 1000, 43}, 1},
      {{2, 0, 1, 1, 0, -3, 43}, 0},
  };
  for (const auto& c : cases) {
    std::vector<int> exact = c.array;  // a fresh allocation of exactly this size for ASan
    int mode = 0, code = 0;
    CKeyList list;
    DecodeKeyArray(*cfg, exact.data(), exact.size(), mode, code, list);
    EXPECT_EQ(list.items.size(), c.items) << ::testing::PrintToString(c.array);
  }
  int mode = 3, code = 3;
  CKeyList list;
  DecodeKeyArray(*cfg, nullptr, 0, mode, code, list);
  EXPECT_EQ(mode, KEY_MODE_NONE);
}

// Keys 1 to 87 fill the table three channels each at (key−1)·3 + channel, so key 87 channel 2
// lands at 260; key 0 has no place, and decoding leaves back[0] as it found it.
TEST_F(KeyArrays, LightArrayMapsKeysOneTo87) {
  int area[KEY_INDEX_COUNT][3] = {};
  for (int k = 0; k < KEY_INDEX_COUNT; ++k)
    for (int c = 0; c < 3; ++c) area[k][c] = (k * 3 + c) % 256;
  int colors[LIGHT_TABLE_SIZE];
  BuildLightArray(area, colors);
  EXPECT_EQ(colors[0], area[1][0]);
  EXPECT_EQ(colors[2], area[1][2]);
  EXPECT_EQ(colors[260], area[87][2]);

  int back[KEY_INDEX_COUNT][3] = {};
  back[0][0] = 42;
  DecodeLightArray(colors, back);
  EXPECT_EQ(back[0][0], 42);  // key 0 is not part of the table
  for (int k = 1; k < KEY_INDEX_COUNT; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(back[k][c], area[k][c]);
}

// Only keys from 1 up with a positive count take part, and ties go to the lower key. Counts
// 0,5,5,3,0 on keys 1 to 5 give highest 2 and lowest 4, the zeros skipped; with no positive count
// both are -1.
TEST_F(KeyArrays, HighestAndLowestCounters) {
  struct Case {
    std::vector<int> counts;  // keys 1.., the rest 0
    int highest, lowest;
  } cases[] = {
      {{0, 5, 5, 3, 0}, 2, 4},
      {{}, -1, -1},
      {{7}, 1, 1},
      {{-4, -1, 0}, -1, -1},
      {{0, 0, 9, 2, 9, 2}, 3, 4},
      {{3, 1, 1}, 1, 2},
  };
  for (const auto& c : cases) {
    int counts[KEY_INDEX_COUNT] = {};
    counts[0] = 1000;  // key 0 never counts
    for (std::size_t i = 0; i < c.counts.size(); ++i) counts[i + 1] = c.counts[i];
    int hi = 0, lo = 0;
    FindHighestLowest(counts, hi, lo);
    EXPECT_EQ(hi, c.highest) << ::testing::PrintToString(c.counts);
    EXPECT_EQ(lo, c.lowest) << ::testing::PrintToString(c.counts);
  }
  // The last two keys, 86 and 87, take part as well.
  int counts[KEY_INDEX_COUNT] = {};
  counts[87] = 2;
  counts[86] = 1;
  int hi = 0, lo = 0;
  FindHighestLowest(counts, hi, lo);
  EXPECT_EQ(hi, 87);
  EXPECT_EQ(lo, 86);
}
