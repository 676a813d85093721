/*
 * Tests the tables CKeyboardConfig builds in InitTables and the lookups on them. These cover key
 * code names, the two-way map between key codes and HW codes, mode and colour names per language,
 * and the texts made for events, item strings and key assignments. The fixture gives each test a
 * fresh config, and assign stores a mode and an item list in one entry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "model/keyboard_config.h"
#include "platform/text/codepage.h"

using pavo::text::encodeUtf8;

class CodeNames : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg = std::make_unique<CKeyboardConfig>();
    EXPECT_TRUE(cfg->InitTables());
  }

  // Two entries per key, one per layer, so key 5 layer 1 is entry 11; each item is appended by
  // SetItem at a row past the end.
  void assign(int key, int layer, int mode, std::initializer_list<const char16_t*> items) {
    int i = key * 2 + layer;
    cfg->keyMode[i] = mode;
    cfg->keyList[i].Clear();
    for (const char16_t* t : items) cfg->keyList[i].SetItem(20000, t);
  }

  std::unique_ptr<CKeyboardConfig> cfg;
};

TEST_F(CodeNames, TablesHaveTheirSize) {
  EXPECT_EQ(cfg->language, "en-US");
  EXPECT_EQ(cfg->codeNames.size(), 252u);
  int mapped = 0;
  for (int j = 0; j < KEY_CODE_TABLE_SIZE; ++j) {
    if (cfg->vkToHw[j] == 0) continue;
    ++mapped;
    // Every HW code that is set has exactly one key code, and it has a name.
    EXPECT_EQ(cfg->hwToVk[cfg->vkToHw[j]], j);
    EXPECT_TRUE(cfg->codeNames.count(j)) << j;
  }
  EXPECT_EQ(mapped, 179);
  EXPECT_EQ(cfg->hwToVk[0], 1023);
  for (int hw : {176, 179, 182, 198, 200, 203, 205, 1023}) EXPECT_EQ(cfg->hwToVk[hw], 0) << hw;
  EXPECT_EQ(cfg->modeNames[0][1], u"단일 매크로");
  EXPECT_EQ(cfg->modeNames[1][4], u"模拟击键");
  EXPECT_EQ(cfg->modeNames[2][8], u"Power");
  EXPECT_EQ(cfg->colorNames[2][3], u"Red + Green");
  EXPECT_EQ(cfg->colorNames[0][3], u"Red+Green");
  EXPECT_EQ(cfg->colorNames[1][3], u"红绿色");
}

TEST_F(CodeNames, NamesAreKeptAsStored) {
  struct Case {
    int code;
    std::u16string name;
  } cases[] = {
      {48, u"0"},          {57, u"9"},
      {65, u"A"},          {90, u"Z"},
      {96, u"(0)"},        {105, u"(9)"},
      {112, u"F1"},        {135, u"F24"},
      {192, u"`"},         {220, u"\\"},
      {381, u"WWW Favorities"},
      {398, u"Frequence-"},
      {390, u"Mouse Wheel Dn"},
      {408, u"Ctrl&Caps Exchange"},
      {223, u"Used for miscellaneous characters; it can vary by keyboard."},
  };
  for (const auto& c : cases) EXPECT_EQ(cfg->codeNames.at(c.code), c.name) << c.code;
  // Code 231's name is a 244-character description kept whole.
  const std::u16string& packet = cfg->codeNames.at(231);
  EXPECT_EQ(packet.size(), 244u);
  EXPECT_EQ(packet.substr(packet.size() - 24), u"WM_KEYDOWN, and WM_KEYUP");
  std::set<int> none = {0, 7, 14, 15, 22, 26, 58, 64, 136, 143, 146, 159, 184, 185, 193, 218,
                        227, 228, 233, 245, 255, 268, 270, 330, 334, 363, 432, 435, 438, 454, 456};
  for (int c : none) EXPECT_FALSE(cfg->codeNames.count(c)) << c;
}

TEST_F(CodeNames, EventNames) {
  // With the suffix flag, 65 reads A Down and 65 + 512 reads A UP, and without it both read A;
  // -447 and 1089, each a multiple of 512 away from 65, also give A UP, while 0 and 999 give --
  // --.
  struct Case {
    int code;
    bool suffix;
    std::u16string name;
  } cases[] = {
      {65, true, u"A Down"},        {65 + 512, true, u"A UP"},     {65, false, u"A"},
      {65 + 512, false, u"A"},      {999, true, u"-- --"},         {0, true, u"-- --"},
      {269, true, u"(Enter) Down"}, {-512 + 65, true, u"A UP"},    {1024 + 65, true, u"A UP"},
      {333, false, u"Power"},
  };
  for (const auto& c : cases) EXPECT_EQ(cfg->GetEventName(c.code, c.suffix), c.name) << c.code;
}

TEST_F(CodeNames, HwCodeNames) {
  // A HW code is named through its key code; 0, unmapped codes such as 176 and 200, negative codes
  // and codes from 1023 up all give -- --.
  struct Case {
    int hw;
    std::u16string name;
  } cases[] = {
      {1, u"ESC"},   {107, u"(Enter)"}, {75, u"Wake Up"}, {199, u"Left Double Click"},
      {204, u"<>|"}, {180, u"BTD4"},    {77, u"Power"},   {43, u"A"},
      {0, u"-- --"}, {176, u"-- --"},   {200, u"-- --"},  {255, u"-- --"},
      {-1, u"-- --"}, {1023, u"-- --"}, {1024, u"-- --"}, {100000, u"-- --"},
  };
  for (const auto& c : cases) EXPECT_EQ(cfg->GetHwCodeName(c.hw), c.name) << c.hw;
}

TEST_F(CodeNames, ItemsToHwCodes) {
  // An item must match a name exactly, case included, optionally followed by a space and Down or
  // UP; a delay <N ms> gives N, with a space allowed before N and needed before ms, and an
  // overlarge N gives 2147483647; names without a HW code, unmatched texts and <0 ms> give 0.
  struct Case {
    std::u16string item;
    int hw;
  } cases[] = {
      {u"A", 43},          {u"A Down", 43},        {u"A UP", 43},    {u"<30 ms>", 30},
      {u"<0 ms>", 0},      {u"(Enter) Down", 107}, {u"Sleep", 0},    {u"Reserved", 0},
      {u"OEM specific", 0}, {u"nothing", 0},       {u"a", 0},        {u"A down", 0},
      {u"ms>", 0},         {u"<1ms>", 0},          {u"< 12 ms>", 12}, {u"<99999999999 ms>", 2147483647},
      {u"Power", 77},      {u"Wake Up UP", 75},    {u"Left Double Click", 199},
      {u"Volume Down", 0}, {u"VolumeDown Down", 114},
  };
  for (const auto& c : cases) EXPECT_EQ(cfg->ItemToHwCode(c.item), c.hw) << encodeUtf8(c.item);
}

TEST_F(CodeNames, AssignmentSummaries) {
  // Macro items join with commas; the <30 ms> delay shows as 30, and a trailing Down or UP is
  // dropped.
  assign(5, 0, KEY_MODE_MACRO, {u"A Down", u"<30 ms>", u"A UP"});
  EXPECT_EQ(cfg->GetAssignmentText(5, 0), u"A,30,A");
  // Combo and emulation lists join with a bar between spaces, and an empty list gives an empty
  // text.
  assign(5, 1, KEY_MODE_COMBO, {u"LCTRL", u"A"});
  EXPECT_EQ(cfg->GetAssignmentText(5, 1), u"LCTRL | A");
  assign(6, 0, KEY_MODE_EMULATION, {});
  EXPECT_EQ(cfg->GetAssignmentText(6, 0), u"");
  assign(6, 1, KEY_MODE_EMULATION, {u"B", u"C", u"D"});
  EXPECT_EQ(cfg->GetAssignmentText(6, 1), u"B | C | D");
  // Only a suffix at the very end is dropped; a first " Down" elsewhere keeps it.
  assign(7, 0, KEY_MODE_MACRO, {u"Volume Down Down", u"Volume Down UP", u"<>", u"<x>", u"UP"});
  // <> and <x> are not delays and stay, and a bare UP has no space before it to drop.
  EXPECT_EQ(cfg->GetAssignmentText(7, 0), u"Volume Down Down,Volume Down,<>,<x>,UP");

  // Power mode shows the name of the entry's HW code, here 76, and single mode with HW code 0
  // shows -- --.
  cfg->keyMode[8 * 2] = KEY_MODE_POWER;
  cfg->keyHwCode[8 * 2] = 76;
  EXPECT_EQ(cfg->GetAssignmentText(8, 0), u"Sleep");
  cfg->keyMode[8 * 2] = KEY_MODE_SINGLE;
  cfg->keyHwCode[8 * 2] = 0;
  EXPECT_EQ(cfg->GetAssignmentText(8, 0), u"-- --");
  // No mode, and values outside the known ones such as 9, -1 and 1000, give an empty text.
  for (int mode : {KEY_MODE_NONE, 9, -1, 1000}) {
    cfg->keyMode[8 * 2] = mode;
    EXPECT_EQ(cfg->GetAssignmentText(8, 0), u"") << mode;
  }
  // Keys -1 and 88 and layers 2 and -1 are out of range here and give an empty text.
  for (auto [key, layer] : {std::pair{-1, 0}, {88, 0}, {5, 2}, {5, -1}})
    EXPECT_EQ(cfg->GetAssignmentText(key, layer), u"");
}

TEST_F(CodeNames, LongMacroSummaryIsCut) {
  // Ten-character items: 10 for the first, 11 with the comma for each further one.
  auto item = [](int i) { return u"abcdefghi" + std::u16string(1, char16_t(u'a' + i)); };
  CKeyList& list = cfg->keyList[10 * 2];
  cfg->keyMode[10 * 2] = KEY_MODE_MACRO;
  // Eleven items take 10 + 10 * 11 = 120 characters.
  for (int i = 0; i < 11; ++i) list.SetItem(20000, item(i));
  EXPECT_EQ(cfg->GetAssignmentText(10, 0).size(), 120u);  // exactly 120: no ellipsis

  list.SetItem(20000, u"Z Down");  // the last item passes 120
  // Z Down shows as Z and brings the text to 122, past 120, so the ellipsis is added for 122 + 8 =
  // 130 characters, after the last two letters of item k.
  EXPECT_EQ(cfg->GetAssignmentText(10, 0).substr(118), u"ik,Z ... ...");

  list.SetItem(20000, u"Q UP");  // stops after the item that passed
  EXPECT_EQ(cfg->GetAssignmentText(10, 0).substr(118), u"ik,Z ... ...");
  // Q UP is not shown, so the length stays 130.
  EXPECT_EQ(cfg->GetAssignmentText(10, 0).size(), 130u);
}
