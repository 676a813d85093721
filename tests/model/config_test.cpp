/*
 * Checks CKeyboardConfig from construction through its two resets: the raw state of a new object,
 * the default hardware codes of each device type against a reference Fn layer, zero for lookups
 * out of range, what ResetToDefaults rewrites and what it keeps, that theConfig is the object
 * Instance returns, and that Reset brings a used object back to a new one's state. Each object is
 * built fresh on the heap through newConfig or make_unique, so no test sees another's changes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "model/keyboard_config.h"

namespace {

// Sets deviceType before InitTables runs, the order every test here keeps, and hands the object
// back on the heap.
std::unique_ptr<CKeyboardConfig> newConfig(int deviceType) {
  auto cfg = std::make_unique<CKeyboardConfig>();
  cfg->deviceType = deviceType;
  cfg->InitTables();
  return cfg;
}

// Fn-layer functions of each device type 1..4.
std::map<int, int> fnLayer(int type) {
  // Reference Fn layer of type 1, mapping a key index to its function code; the other types keep a
  // subset of it.
  const std::map<int, int> type1 = {
      {1, 150},  {11, 135}, {14, 136}, {15, 148}, {16, 138}, {17, 137}, {18, 139}, {25, 142},
      {26, 143}, {67, 152}, {68, 153}, {69, 155}, {72, 156}, {77, 159}, {78, 167}, {81, 168},
      {82, 169}, {83, 170}, {84, 145}, {85, 146}, {86, 144}, {87, 147}};
  std::map<int, int> m;
  for (auto [key, code] : type1) {
    // Six keys keep their Fn function on every type; type 2 adds the four wireless keys, type 4
    // takes all but those four, and type 3 keeps only the common six. For example key 84 stays for
    // types 1 and 4 and is dropped for 2 and 3.
    bool common = key == 1 || key == 67 || key == 68 || key == 69 || key == 72 || key == 77;
    bool wireless = key == 78 || key == 81 || key == 82 || key == 83;
    if (type == 1 || common || (type == 2 && wireless) || (type == 4 && !wireless))
      m[key] = code;
  }
  return m;
}

}  // namespace

// A new object before InitTables: each press counter is expected to hold the pattern 0xC8C8C8C8,
// which reads as negative, the extreme keys sit at -1, and every table, mode and list is empty or
// zero.
TEST(KeyboardConfig, ConstructionState) {
  auto cfg = std::make_unique<CKeyboardConfig>();
  for (int k = 0; k < KEY_INDEX_COUNT; ++k) {
    EXPECT_LT(cfg->pressCount[k], 0);
    EXPECT_EQ(static_cast<unsigned>(cfg->pressCount[k]), 0xC8C8C8C8u);
  }
  EXPECT_EQ(cfg->highestKey, -1);
  EXPECT_EQ(cfg->lowestKey, -1);
  EXPECT_TRUE(cfg->language.empty());
  EXPECT_TRUE(cfg->codeNames.empty());
  EXPECT_EQ(cfg->deviceType, 0);
  EXPECT_EQ(cfg->uiScale, 0.0f);
  EXPECT_EQ(cfg->progressWnd, 0u);
  for (int i = 0; i < KEY_CODE_TABLE_SIZE; ++i) {
    ASSERT_EQ(cfg->vkToHw[i], 0);
    ASSERT_EQ(cfg->hwToVk[i], 0);
  }
  for (int i = 0; i < KEY_ENTRY_COUNT; ++i) {
    EXPECT_EQ(cfg->keyMode[i], 0);
    EXPECT_EQ(cfg->keyList[i].Count(), 0);
    EXPECT_EQ(cfg->keyList[i].SizeOfView, 0);
  }
  EXPECT_EQ(cfg->predefinedMacros.SizeOfView, 0);
}

TEST(KeyboardConfig, DefaultMapsOfEveryDeviceType) {
  // 0 (no keyboard) and unknown values take the maps of type 1.
  for (int type : {0, 1, 2, 3, 4, 5, -1}) {
    // Types 0, 5 and -1 fall back to table 1, so type 5 reads table 1 while type 3 reads table 3.
    int table = (type >= 2 && type <= 4) ? type : 1;
    auto cfg = newConfig(type);
    auto fn = fnLayer(table);
    for (int key = 0; key < KEY_INDEX_COUNT; ++key) {
      // Top layer: key 72 gives HW_FN, keys from 75 up shift by three (75 gives 78, 87 gives 90)
      // and the rest keep their own index. The array checks show DEFAULT_KEY_MAPS holds one row
      // per table with two entries per key, top at 2·key and Fn at 2·key+1.
      int top = key == 72 ? HW_FN : key >= 75 ? key + 3 : key;
      EXPECT_EQ(cfg->GetDefaultHwCode(key, LAYER_TOP), top) << type << " key " << key;
      EXPECT_EQ(DEFAULT_KEY_MAPS[table - 1][key * 2], top);
      int want = fn.count(key) ? fn[key] : 0;
      EXPECT_EQ(cfg->GetDefaultHwCode(key, LAYER_FN), want) << type << " key " << key;
      EXPECT_EQ(DEFAULT_KEY_MAPS[table - 1][key * 2 + 1], want);
    }
  }
  // Type 1 has 22 entries and type 3 six, and type 4 lacks exactly the four wireless keys.
  EXPECT_EQ(fnLayer(3).size(), 6u);
  EXPECT_EQ(fnLayer(1).size() - fnLayer(4).size(), 4u);
}

TEST(KeyboardConfig, DefaultHwCodeOutOfRangeIsZero) {
  // Keys -1, 88 and 1000000 and layers -1 and 2 all fall outside the tables and read as 0.
  auto cfg = newConfig(1);
  for (auto [key, layer] : {std::pair{-1, 0}, {88, 0}, {1, 2}, {1, -1}, {1000000, 1}})
    EXPECT_EQ(cfg->GetDefaultHwCode(key, layer), 0) << key << " " << layer;
}

TEST(KeyboardConfig, ResetGivesTheDefaultAssignments) {
  for (int type : {0, 1, 2, 3, 4}) {
    auto cfg = newConfig(type);
    // Every entry is first filled with values no default has, so each check after the reset proves
    // a rewrite.
    for (int i = 0; i < KEY_ENTRY_COUNT; ++i) {
      cfg->keyMode[i] = KEY_MODE_MACRO;
      cfg->keyHwCode[i] = 9;
      cfg->keyList[i].SizeOfView = 9;
      cfg->keyList[i].SetItem(20000, u"A Down");
      cfg->keyList[i].Delay = 5;
    }
    cfg->areaColor[5][1] = 200;
    cfg->predefinedCombos.SetItem(20000, u"default");
    cfg->pressCount[3] = 17;
    cfg->highestKey = 3;
    cfg->currentLayer = 1;

    cfg->ResetToDefaults();

    for (int key = 0; key < KEY_INDEX_COUNT; ++key) {
      for (int layer = 0; layer < 2; ++layer) {
        int i = key * 2 + layer;
        int code = cfg->GetDefaultHwCode(key, layer);
        EXPECT_EQ(cfg->keyHwCode[i], code);
        // The mode follows the default code: 0 gives none, HW_FN or any nonzero Fn-layer code
        // gives function, the rest single. For example key 1 Fn (150) is function, key 30 top (30)
        // is single, key 30 Fn (0) is none.
        int want = code == 0 ? KEY_MODE_NONE
                   : code == HW_FN || (layer == LAYER_FN) ? KEY_MODE_FUNCTION
                                                          : KEY_MODE_SINGLE;
        EXPECT_EQ(cfg->keyMode[i], want) << type << " key " << key << " layer " << layer;
        EXPECT_EQ(cfg->keyList[i].Count(), 0);
        EXPECT_EQ(cfg->keyList[i].Delay, 30);
        // The list is emptied and its Delay set to 30, while SizeOfView reads 9 afterwards.
        EXPECT_EQ(cfg->keyList[i].SizeOfView, 9);
      }
    }
    EXPECT_EQ(cfg->keyMode[72 * 2], KEY_MODE_FUNCTION);
    EXPECT_EQ(cfg->keyMode[72 * 2 + 1], KEY_MODE_FUNCTION);
    EXPECT_EQ(cfg->keyHwCode[1 * 2 + 1], 150);
    EXPECT_EQ(cfg->areaColor[5][1], 0);
    EXPECT_EQ(cfg->predefinedMacros.SizeOfView, 9);
    EXPECT_EQ(cfg->predefinedCombos.SizeOfView, 6);
    EXPECT_EQ(cfg->predefinedEmus.SizeOfView, 9);
    EXPECT_EQ(cfg->predefinedCombos.Count(), 0);
    // Counters and the rest stay.
    EXPECT_EQ(cfg->pressCount[3], 17);
    EXPECT_EQ(cfg->highestKey, 3);
    EXPECT_EQ(cfg->currentLayer, 1);
    // ResetToDefaults also leaves the language at "en-US".
    EXPECT_EQ(cfg->language, "en-US");
  }
}

// theConfig and Instance() name one object; since nothing here changes it, it still shows the
// construction values.
TEST(KeyboardConfig, TheConfigIsOneObject) {
  CKeyboardConfig* first = &theConfig;
  EXPECT_EQ(first, &CKeyboardConfig::Instance());
  EXPECT_EQ(theConfig.highestKey, -1);
  EXPECT_LT(theConfig.pressCount[1], 0);
}

// A reset object is a new one again: tables, names, assignments, lists,
// counters, selection and paths, whatever was done to it.
TEST(KeyboardConfig, ResetGivesTheStateOfANewObject) {
  // ResetToDefaults and the assignments below dirty nearly every group of fields, so Reset has to
  // undo more than ResetToDefaults does, counters and language included.
  auto used = newConfig(3);
  used->ResetToDefaults();
  used->language = "KOREA";
  used->uiScale = 1.5f;
  used->configDirty = used->inputLocked = 1;
  used->currentKey = 30;
  used->currentLayer = 1;
  used->keyList[60].SizeOfView = 3;
  used->predefinedMacros.SizeOfView = 9;
  used->pressCount[5] = 12;
  used->highestKey = used->lowestKey = 5;
  used->areaSelected[4] = true;
  used->areaColor[4][1] = used->multiSelectColors[4][2] = used->pickedColor[0] = 255;
  used->virtualKeySingle = used->virtualKeyCombo[0] = used->virtualKeyComboCount = 1;
  used->progressWnd = 7;
  used->firmwarePath = u"/tmp/fw.bin";
  used->Reset();

  const auto fresh = std::make_unique<CKeyboardConfig>();
  EXPECT_EQ(used->language, fresh->language);
  EXPECT_EQ(used->deviceType, fresh->deviceType);
  EXPECT_EQ(used->uiScale, fresh->uiScale);
  EXPECT_EQ(used->configDirty + used->inputLocked + used->currentKey + used->currentLayer, 0);
  EXPECT_TRUE(used->codeNames.empty());
  EXPECT_EQ(used->modeNames[2][1], u"");
  EXPECT_EQ(used->GetEventName(0x41, false), fresh->GetEventName(0x41, false));
  EXPECT_EQ(used->GetAssignmentText(30, 0), fresh->GetAssignmentText(30, 0));
  EXPECT_EQ(used->keyList[60].SizeOfView, fresh->keyList[60].SizeOfView);
  EXPECT_EQ(used->predefinedMacros.SizeOfView, fresh->predefinedMacros.SizeOfView);
  // Compares the arrays byte for byte over their full size, which also catches a difference in
  // elements no named check looks at.
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  EXPECT_TRUE(same(used->vkToHw, fresh->vkToHw));
  EXPECT_TRUE(same(used->hwToVk, fresh->hwToVk));
  EXPECT_TRUE(same(used->keyMode, fresh->keyMode));
  EXPECT_TRUE(same(used->keyHwCode, fresh->keyHwCode));
  EXPECT_TRUE(same(used->pressCount, fresh->pressCount));
  EXPECT_TRUE(same(used->areaSelected, fresh->areaSelected));
  EXPECT_TRUE(same(used->areaColor, fresh->areaColor));
  EXPECT_TRUE(same(used->multiSelectColors, fresh->multiSelectColors));
  EXPECT_TRUE(same(used->pickedColor, fresh->pickedColor));
  EXPECT_EQ(used->highestKey, -1);
  EXPECT_EQ(used->lowestKey, -1);
  EXPECT_EQ(used->virtualKeySingle + used->virtualKeyCombo[0] + used->virtualKeyComboCount, 0);
  EXPECT_EQ(used->progressWnd, 0);
  EXPECT_EQ(used->firmwarePath, u"");
}
