#pragma once
// CKeyboardConfig: everything the user edits and everything more than one
// dialog needs, in one object, theConfig.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "device/rix_hwi.h"
#include "model/key_list.h"

constexpr int KEY_MODE_NONE = 0;
constexpr int KEY_MODE_SINGLE = 1;
constexpr int KEY_MODE_COMBO = 2;
constexpr int KEY_MODE_MACRO = 3;
constexpr int KEY_MODE_EMULATION = 4;
constexpr int KEY_MODE_MULTIMEDIA = 5;
constexpr int KEY_MODE_MOUSE = 6;
constexpr int KEY_MODE_FUNCTION = 7;
constexpr int KEY_MODE_POWER = 8;

// Key codes: 9 bits, plus KEY_CODE_UP for a release.
constexpr int KEY_CODE_UP = 512;
constexpr int KEY_CODE_MASK = 0x1FF;
constexpr int KEY_CODE_TABLE_SIZE = 1024;

constexpr int HW_LEFT_CLICK = 130;
constexpr int HW_FN = 156;
constexpr int HW_LEFT_DOUBLE_CLICK = 199;

// Key indexes 0..87 (0 exists but is never used), two layers each.
constexpr int KEY_INDEX_COUNT = 88;
constexpr int KEY_ENTRY_COUNT = KEY_INDEX_COUNT * 2;

// Default HW code of key*2+layer, one table per device type 1..4.
using DefaultKeyMaps = std::array<std::array<unsigned char, KEY_ENTRY_COUNT>, 4>;
extern const DefaultKeyMaps DEFAULT_KEY_MAPS;

class CKeyboardConfig {
 public:
  CKeyboardConfig();
  ~CKeyboardConfig();
  CKeyboardConfig(const CKeyboardConfig&) = delete;
  CKeyboardConfig& operator=(const CKeyboardConfig&) = delete;

  // The one instance, built on first use (after the application object,
  // which is built during static initialisation) and destroyed before it.
  static CKeyboardConfig& Instance();

  // Every member back to how a new object starts, the keyboard closed: a
  // fresh start within one process, as the tests need. A new member gets
  // its line there.
  void Reset();

  // Default HW code 0..255 of a key 0..87 on a layer 0..1 for deviceType;
  // 0 outside that range.
  int GetDefaultHwCode(int key, int layer) const;
  // Predefined lists, colours and every key assignment to their defaults
  // (takes modelMutex).
  void ResetToDefaults();

  // Code tables and names.
  bool InitTables();
  std::u16string GetEventName(int code, bool withSuffix) const;
  std::u16string GetHwCodeName(int hwCode) const;
  // One-line summary of key 1..87 on layer 0..1; "" out of range. Reads
  // the assignment as it stands: hold modelMutex while a transfer may run.
  std::u16string GetAssignmentText(int key, int layer) const;
  // HW code of a list item (event or key name), or a delay item's ms; 0 if none.
  int ItemToHwCode(const std::u16string& item) const;

  // Profile files. Save returns whether the file was written; Load returns
  // false and changes nothing when the file cannot be read, has no PAVO
  // root or its root has no end tag (a cut file), else replaces lists,
  // colours and assignments and forgets counters.
  bool SaveProfile(const std::u16string& path) const;
  bool LoadProfile(const std::u16string& path);
  // The longest profile file, with room above the largest one the list
  // limits allow (about 72 MiB): a longer one is neither read nor written.
  // A load that runs out of memory is refused the same way.
  static constexpr int64_t PROFILE_FILE_LIMIT = int64_t{128} << 20;

  // Transfers between the model and device. Each returns true only when the
  // whole exchange succeeded; a failed read changes nothing. They hold
  // deviceMutex for their exchange and change the model under modelMutex.
  bool WriteKeysToDevice(HWND progress);
  bool ReadKeysFromDevice(HWND progress);
  // The keys, then between() (false calls the rest off), then the colours;
  // the model takes both together, or neither.
  bool ReadAllFromDevice(HWND progress, const std::function<bool()>& between);
  bool WriteLightToDevice();
  bool ReadLightFromDevice();
  bool ReadCountersFromDevice();

  std::string language;
  int deviceType = 0;
  int configDirty = 0;
  int inputLocked = 0;
  float uiScale = 0.0f;
  std::map<int, std::u16string> codeNames;
  int vkToHw[KEY_CODE_TABLE_SIZE] = {};
  int hwToVk[KEY_CODE_TABLE_SIZE] = {};
  std::u16string modeNames[3][9];
  std::u16string colorNames[3][4];
  int currentKey = 0;
  int currentLayer = 0;
  CKeyList predefinedMacros;
  CKeyList predefinedCombos;
  CKeyList predefinedEmus;
  int areaColor[KEY_INDEX_COUNT][3] = {};
  int keyMode[KEY_ENTRY_COUNT] = {};
  int keyHwCode[KEY_ENTRY_COUNT] = {};
  CKeyList keyList[KEY_ENTRY_COUNT];
  int pressCount[KEY_INDEX_COUNT];
  int highestKey = -1;
  int lowestKey = -1;
  bool areaSelected[KEY_INDEX_COUNT] = {};
  int multiSelectColors[KEY_INDEX_COUNT][3] = {};
  int pickedColor[3] = {};
  int virtualKeySingle = 0;
  int virtualKeyCombo[6] = {};
  int virtualKeyComboCount = 0;
  CRixHWI device;
  HWND progressWnd = 0;
  std::u16string firmwarePath;

  // Held while a transfer applies what it read (key assignments, colours,
  // counters). Code that reads those fields while a transfer may run, such
  // as painting behind the progress dialog, holds it as well.
  mutable std::mutex modelMutex;
  // One exchange with the keyboard at a time.
  std::mutex deviceMutex;
};

#define theConfig (CKeyboardConfig::Instance())
