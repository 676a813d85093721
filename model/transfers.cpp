#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "model/key_arrays.h"
#include "model/keyboard_config.h"

namespace {

// What a key-table read gathers before it touches the model.
struct KeyStaging {
  int mode[KEY_ENTRY_COUNT];
  int code[KEY_ENTRY_COUNT];
  CKeyList list[KEY_ENTRY_COUNT];
};

// The library's key table, as the keyboard sent it, decoded over a copy of
// the model's entries.
bool StageKeysFromDevice(CKeyboardConfig& config, KeyStaging& staging) {
  {
    std::lock_guard<std::mutex> lock(config.modelMutex);
    for (int i = 0; i < KEY_ENTRY_COUNT; ++i) {
      staging.mode[i] = config.keyMode[i];
      staging.code[i] = config.keyHwCode[i];
      staging.list[i] = config.keyList[i];
    }
  }
  std::vector<int> array(KEY_ARRAY_LENGTH);
  for (int layer = 0; layer < 2; ++layer) {
    for (int key = 1; key <= KEY_COUNT; ++key) {
      int i = key * 2 + layer;
      if (!config.device.getKeyConfiguration(layer, key, array.data(), static_cast<int>(array.size())))
        return false;
      DecodeKeyArray(config, array.data(), array.size(), staging.mode[i], staging.code[i], staging.list[i]);
    }
  }
  return true;
}

// Whether the key's device record carries every number of its array as it
// is: the library sends a code or the cycles as one byte and an interval or
// a delay as two, and cuts a list longer than one record holds.
bool FitsKeyRecord(const std::vector<int>& a) {
  constexpr int kByte = 0xFF, kWord = 0xFFFF;
  auto in = [](int v, int most) { return v >= 0 && v <= most; };
  auto all = [&](std::size_t from, std::size_t step, int most) {
    for (std::size_t i = from; i < a.size(); i += step)
      if (!in(a[i], most)) return false;
    return true;
  };
  switch (a[KEY_DEF_KIND]) {
    case KEY_DEF_NORMAL:
      return in(a[KEY_DEF_NORMAL_COUNT], KEY_DEF_MAX_NORMAL_CODES) && all(KEY_DEF_NORMAL_CODES, 1, kByte);
    case KEY_DEF_CONTINUOUS:
      return in(a[KEY_DEF_CONTINUOUS_INTERVAL], kWord) &&
             in(a[KEY_DEF_CONTINUOUS_COUNT], KEY_DEF_MAX_CONTINUOUS_CODES) &&
             all(KEY_DEF_CONTINUOUS_CODES, 1, kByte);
    case KEY_DEF_MACRO: {
      if (!in(a[KEY_DEF_MACRO_CYCLES], kByte) || !in(a[KEY_DEF_MACRO_DELAY], kWord)) return false;
      if (a[KEY_DEF_MACRO_PER_EVENT_DELAYS] == 0)
        return in(a[KEY_DEF_MACRO_COUNT], KEY_DEF_MAX_MACRO_EVENTS) && all(KEY_DEF_MACRO_EVENTS, 1, kByte);
      return in(a[KEY_DEF_MACRO_COUNT], KEY_DEF_MAX_MACRO_PER_EVENT_EVENTS) &&
             all(KEY_DEF_MACRO_EVENTS, 2, kByte) && all(KEY_DEF_MACRO_EVENTS + 1, 2, kWord);
    }
    default: return true;
  }
}

// Call with modelMutex held.
void ApplyKeys(CKeyboardConfig& config, KeyStaging& staging) {
  for (int i = 0; i < KEY_ENTRY_COUNT; ++i) {
    config.keyMode[i] = staging.mode[i];
    config.keyHwCode[i] = staging.code[i];
    config.keyList[i] = std::move(staging.list[i]);
  }
}

}  // namespace

bool CKeyboardConfig::WriteKeysToDevice(HWND progress) {
  std::lock_guard<std::mutex> deviceLock(deviceMutex);
  {
    // Filling the library's table is local work; only the sending below
    // talks to the keyboard.
    std::lock_guard<std::mutex> lock(modelMutex);
    if (!device.prepare()) return false;
    std::vector<int> array;
    array.reserve(256);
    for (int layer = 0; layer < 2; ++layer) {
      for (int key = 1; key <= KEY_COUNT; ++key) {
        int i = key * 2 + layer;
        BuildKeyArray(*this, keyMode[i], keyHwCode[i], keyList[i], array);
        if (array.empty()) continue;
        // A key the keyboard would get changed fails the write before
        // anything is sent.
        if (!FitsKeyRecord(array)) return false;
        // The result carries nothing, so the record is read back: a key
        // the library could not build one for (a play mode it does not
        // know) would go as empty.
        device.setKeyConfiguration(layer, key, array.data(), static_cast<int>(array.size()));
        int held[2] = {};
        device.getKeyConfiguration(layer, key, held, 2);
        if (held[0] != array[0] || held[1] != array[1]) return false;
      }
    }
  }
  return device.writeKeyConfigurationToDev(progress);
}

bool CKeyboardConfig::ReadKeysFromDevice(HWND progress) {
  std::lock_guard<std::mutex> deviceLock(deviceMutex);
  if (!device.readKeyDefinationFromDev(progress)) return false;
  auto staging = std::make_unique<KeyStaging>();
  if (!StageKeysFromDevice(*this, *staging)) return false;
  std::lock_guard<std::mutex> lock(modelMutex);
  ApplyKeys(*this, *staging);
  return true;
}

bool CKeyboardConfig::ReadAllFromDevice(HWND progress, const std::function<bool()>& between) {
  std::lock_guard<std::mutex> deviceLock(deviceMutex);
  if (!device.readKeyDefinationFromDev(progress)) return false;
  if (between && !between()) return false;
  int colors[LIGHT_TABLE_SIZE] = {};
  if (!device.readKeyLightFromDev() || !device.getKeyboardLightArea(colors)) return false;
  auto staging = std::make_unique<KeyStaging>();
  if (!StageKeysFromDevice(*this, *staging)) return false;
  std::lock_guard<std::mutex> lock(modelMutex);
  ApplyKeys(*this, *staging);
  DecodeLightArray(colors, areaColor);
  return true;
}

bool CKeyboardConfig::WriteLightToDevice() {
  std::lock_guard<std::mutex> deviceLock(deviceMutex);
  int colors[LIGHT_TABLE_SIZE] = {};
  {
    std::lock_guard<std::mutex> lock(modelMutex);
    BuildLightArray(areaColor, colors);
  }
  // The library does not tell whether the keyboard took the colours, so they
  // are read back: the write counts only when the keyboard now holds them.
  device.setKeyboardLightArea(colors);
  int held[LIGHT_TABLE_SIZE] = {};
  if (!device.readKeyLightFromDev() || !device.getKeyboardLightArea(held)) return false;
  for (int i = 0; i < LIGHT_TABLE_SIZE; ++i)
    if (held[i] != (colors[i] & 0xFF)) return false;
  return true;
}

bool CKeyboardConfig::ReadLightFromDevice() {
  std::lock_guard<std::mutex> deviceLock(deviceMutex);
  int colors[LIGHT_TABLE_SIZE] = {};
  if (!device.readKeyLightFromDev() || !device.getKeyboardLightArea(colors)) return false;
  std::lock_guard<std::mutex> lock(modelMutex);
  DecodeLightArray(colors, areaColor);
  return true;
}

bool CKeyboardConfig::ReadCountersFromDevice() {
  std::lock_guard<std::mutex> deviceLock(deviceMutex);
  // The library fills the array only from a complete read, so a failed read
  // leaves every entry at the marker.
  constexpr int kUnread = std::numeric_limits<int>::min();
  int counters[PRESS_COUNTER_COUNT];
  std::fill(std::begin(counters), std::end(counters), kUnread);
  if (!device.getPressCounterFromDev(counters)) return false;
  if (std::all_of(std::begin(counters), std::end(counters), [](int c) { return c == kUnread; })) return false;
  int staged[KEY_INDEX_COUNT];
  int highest = -1, lowest = -1;
  {
    std::lock_guard<std::mutex> lock(modelMutex);
    std::copy(std::begin(pressCount), std::end(pressCount), staged);
  }
  for (int k = 1; k < KEY_INDEX_COUNT; ++k) staged[k] = counters[k - 1];
  FindHighestLowest(staged, highest, lowest);

  std::lock_guard<std::mutex> lock(modelMutex);
  std::copy(std::begin(staged), std::end(staged), pressCount);
  highestKey = highest;
  lowestKey = lowest;
  return true;
}
