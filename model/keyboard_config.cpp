/*
 * Builds the default key tables at compile time and implements CKeyboardConfig's construction,
 * reset and defaults. buildMaps fills one 176-entry table per device type. A key's even slot
 * (layer 0) holds its top-layer HW code, and its odd slot (layer 1) holds its Fn-layer function
 * from kFnLayer, or 0. GetDefaultHwCode picks a table from deviceType. ResetToDefaults copies
 * those codes into keyHwCode and derives each entry's mode with ModeOfHwCode.
 */
#include "model/keyboard_config.h"

#include <cstring>

#include "model/key_arrays.h"

namespace {

// code[t] fills table t, which GetDefaultHwCode picks as deviceType - 1 for types 2..4 and as 0
// otherwise; a 0 there leaves that Fn entry empty.
struct FnEntry {
  int key;
  unsigned char code[4];  // device types 1..4
};

// Fn-layer functions; every other Fn entry is 0.
constexpr FnEntry kFnLayer[] = {
    {1, {150, 150, 150, 150}},  {11, {135, 0, 0, 135}},     {14, {136, 0, 0, 136}},
    {15, {148, 0, 0, 148}},     {16, {138, 0, 0, 138}},     {17, {137, 0, 0, 137}},
    {18, {139, 0, 0, 139}},     {25, {142, 0, 0, 142}},     {26, {143, 0, 0, 143}},
    {67, {152, 152, 152, 152}}, {68, {153, 153, 153, 153}}, {69, {155, 155, 155, 155}},
    {72, {156, 156, 156, 156}}, {77, {159, 159, 159, 159}}, {78, {167, 167, 0, 0}},
    {81, {168, 168, 0, 0}},     {82, {169, 169, 0, 0}},     {83, {170, 170, 0, 0}},
    {84, {145, 0, 0, 145}},     {85, {146, 0, 0, 146}},     {86, {144, 0, 0, 144}},
    {87, {147, 0, 0, 147}},
};

// Layer-0 code of a key index: the index itself below 75, HW_FN for key 72, and from 75 up the
// index plus 3, so key 87 gives 90.
constexpr unsigned char topLayerCode(int key) {
  if (key == 72) return HW_FN;
  if (key >= 75) return static_cast<unsigned char>(key + 3);
  return static_cast<unsigned char>(key);
}

// constexpr so that DEFAULT_KEY_MAPS can be constinit, fully built before any dynamic
// initialisation runs.
constexpr DefaultKeyMaps buildMaps() {
  DefaultKeyMaps maps{};
  for (int t = 0; t < 4; ++t) {
    for (int key = 0; key < KEY_INDEX_COUNT; ++key) maps[t][key * 2] = topLayerCode(key);
    for (const FnEntry& e : kFnLayer) maps[t][e.key * 2 + 1] = e.code[t];
  }
  return maps;
}

void resetList(CKeyList& list, int sizeOfView) {
  list.Clear();
  list.SizeOfView = sizeOfView;
}

}  // namespace

constinit const DefaultKeyMaps DEFAULT_KEY_MAPS = buildMaps();

CKeyboardConfig::CKeyboardConfig() {
  // Every byte 0xC8: every counter negative, that is unknown.
  std::memset(pressCount, 0xC8, sizeof pressCount);
}

CKeyboardConfig::~CKeyboardConfig() { codeNames.clear(); }

// Locks deviceMutex before modelMutex; other code that holds both at once must take them in this
// order, or the two can deadlock.
void CKeyboardConfig::Reset() {
  std::lock_guard<std::mutex> deviceLock(deviceMutex);
  std::lock_guard<std::mutex> modelLock(modelMutex);
  device.__closeDev();
  language.clear();
  deviceType = 0;
  configDirty = 0;
  inputLocked = 0;
  uiScale = 0.0f;
  codeNames.clear();
  std::memset(vkToHw, 0, sizeof vkToHw);
  std::memset(hwToVk, 0, sizeof hwToVk);
  for (auto& names : modeNames)
    for (auto& name : names) name.clear();
  for (auto& names : colorNames)
    for (auto& name : names) name.clear();
  currentKey = 0;
  currentLayer = 0;
  predefinedMacros = CKeyList();
  predefinedCombos = CKeyList();
  predefinedEmus = CKeyList();
  std::memset(areaColor, 0, sizeof areaColor);
  std::memset(keyMode, 0, sizeof keyMode);
  std::memset(keyHwCode, 0, sizeof keyHwCode);
  for (CKeyList& list : keyList) list = CKeyList();
  // Same 0xC8 fill as the constructor, so every counter reads as unknown again.
  std::memset(pressCount, 0xC8, sizeof pressCount);
  highestKey = -1;
  lowestKey = -1;
  std::memset(areaSelected, 0, sizeof areaSelected);
  std::memset(multiSelectColors, 0, sizeof multiSelectColors);
  std::memset(pickedColor, 0, sizeof pickedColor);
  virtualKeySingle = 0;
  std::memset(virtualKeyCombo, 0, sizeof virtualKeyCombo);
  virtualKeyComboCount = 0;
  progressWnd = 0;
  firmwarePath.clear();
}

CKeyboardConfig& CKeyboardConfig::Instance() {
  static CKeyboardConfig instance;
  return instance;
}

int CKeyboardConfig::GetDefaultHwCode(int key, int layer) const {
  if (key < 0 || key >= KEY_INDEX_COUNT || layer < 0 || layer > 1) return 0;
  // deviceType 2..4 picks tables 1..3; 1, 0 and any other value use table 0. Example: key 11,
  // layer 1, type 4 reads maps[3][23], which is 135.
  int table = (deviceType >= 2 && deviceType <= 4) ? deviceType - 1 : 0;
  return DEFAULT_KEY_MAPS[table][key * 2 + layer];
}

// Holds only modelMutex, not deviceMutex. The predefined lists get view sizes 9, 6 and 9, while
// keyList entries are cleared but keep their SizeOfView.
void CKeyboardConfig::ResetToDefaults() {
  std::lock_guard<std::mutex> lock(modelMutex);
  resetList(predefinedMacros, 9);
  resetList(predefinedCombos, 6);
  resetList(predefinedEmus, 9);
  std::memset(areaColor, 0, sizeof areaColor);
  for (int key = 0; key < KEY_INDEX_COUNT; ++key) {
    for (int layer = 0; layer < 2; ++layer) {
      int i = key * 2 + layer;
      int c = GetDefaultHwCode(key, layer);
      keyHwCode[i] = c;
      keyList[i].Clear();
      // An entry with no default code gets no mode. Otherwise the code decides, e.g. the Fn-layer
      // 135 on key 11 gives KEY_MODE_FUNCTION.
      keyMode[i] = c == 0 ? KEY_MODE_NONE : ModeOfHwCode(c);
    }
  }
}
