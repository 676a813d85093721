/*
 * CRixHWI is the exported class. It opens the keyboard on demand, owns both the transport and the
 * CRix model built on it, and turns the caller's int arrays and char16_t buffers into calls on
 * them. Between __createDev and __closeDev both pointers are set; otherwise both are null, and
 * each method returns its failure or fixed result. The stop flag is also stored here, so a flag
 * given while closed reaches the transport made by the next __createDev.
 */
#include "device/rix_hwi.h"

#include <algorithm>
#include <cstring>

#include "device/firmware.h"
#include "device/key_define.h"
#include "device/rix.h"
#include "device/search.h"

namespace {
// The caller's level 0..1 is device layer 1..2. tableIndex matches CRix's layout: level 1 key 87
// maps to 173.
bool validKey(int level, int key) { return level >= 0 && level <= 1 && key >= 1 && key <= KEY_COUNT; }
int tableIndex(int level, int key) { return level * KEY_COUNT + key - 1; }
}  // namespace

CRixHWI::CRixHWI() : transport(nullptr), model(nullptr), version{}, stopFlag(nullptr) {}

CRixHWI::~CRixHWI() { __closeDev(); }

bool CRixHWI::__createDev() {
  // Calling this while already open is a no-op, so a second call does not leak a transport.
  if (transport) return true;
  CRixUtil* util = openKeyboardDevice();
  if (!util) return false;
  // The flag is attached before the first exchange can run.
  util->setStopFlag(stopFlag.load());
  transport = util;
  // The model uses the transport directly. __closeDev deletes the model first, so the model never
  // outlives the transport.
  model = new CRix(transport);
  return true;
}

bool CRixHWI::__closeDev() {
  delete model;
  model = nullptr;
  if (transport) {
    transport->close();
    delete transport;
    transport = nullptr;
  }
  return true;
}

bool CRixHWI::DetectDevice() { return findKeyboardDevice(); }

int CRixHWI::DetectDeviceType() { return detectKeyboardType(); }

bool CRixHWI::ReadKeyboardVersion(char16_t* buffer) {
  if (!buffer) return false;
  // A null transport also casts to null, so a closed object takes this branch.
  auto* util = dynamic_cast<CRixUtil*>(transport);
  if (!util) {
    buffer[0] = u'\0';
    return false;
  }
  // A capacity of 62 leaves room for at most 61 text units plus the terminator.
  return util->readVersion(buffer, VERSION_TEXT_UNITS);
}

bool CRixHWI::ReadKeyboardVersion(char16_t* buffer, int capacity) {
  if (!buffer || capacity < 1) return false;
  auto* util = dynamic_cast<CRixUtil*>(transport);
  if (!util) {
    std::fill(buffer, buffer + capacity, u'\0');
    return false;
  }
  // One unit more than the reply can fill, so the whole text fits.
  char16_t text[VERSION_TEXT_UNITS + 1];
  // With 63 units, readVersion can return the full 62-unit text plus its terminator. For example,
  // capacity 100 copies 62 units (the terminator included for any shorter text) and zeros the
  // rest.
  if (!util->readVersion(text, VERSION_TEXT_UNITS + 1)) return false;
  const int units = std::min(capacity, VERSION_TEXT_UNITS);
  std::copy(text, text + units, buffer);
  std::fill(buffer + units, buffer + capacity, u'\0');
  return true;
}

char16_t* CRixHWI::getHardwareVersion() {
  auto* util = dynamic_cast<CRixUtil*>(transport);
  // Reads are capped at 62 bytes, so the 64-unit field always ends terminated.
  if (!util || !util->readVersion(version, 64)) std::memset(version, 0, sizeof version);
  return version;
}

bool CRixHWI::setKeyConfiguration(int level, int key, const int* keyDef, int length) {
  if (!model || !validKey(level, key)) return false;
  // The record gets device layer level + 1. When the array cannot be made into a record, the entry
  // keeps its old value.
  if (auto record = keyDefineFromArray(key, level + 1, keyDef, length))
    model->setEntry(tableIndex(level, key), std::move(record));
  return false;
}

bool CRixHWI::getKeyConfiguration(int level, int key, int* keyDef, int length) {
  // A closed object or an invalid key passes a null record, and the array is still written.
  const CKeyDefine* record = model && validKey(level, key) ? model->entry(tableIndex(level, key)) : nullptr;
  keyDefineToArray(record, keyDef, length);
  return true;
}

bool CRixHWI::prepare() {
  if (model) model->clear();
  return true;
}

bool CRixHWI::writeKeyConfigurationToDev(HWND window) {
  return model && model->writeKeyConfigurations(window);
}

bool CRixHWI::readKeyDefinationFromDev(HWND window) {
  return model && model->readKeyDefinations(window);
}

bool CRixHWI::setKeyboardLightArea(const int* colors) {
  if (model && colors) model->writeKeyLights(colors);
  return true;
}

// True only for the whole table; a short one is in the cache all the same.
bool CRixHWI::readKeyLightFromDev() {
  return model && model->readKeyLights() && model->lastReadBytes == CRix::kLightBytes;
}

bool CRixHWI::getKeyboardLightArea(int* colors) {
  if (!colors) return true;
  // While closed, the caller's array is filled with zeros.
  for (int i = 0; i < LIGHT_TABLE_SIZE; ++i) colors[i] = model ? model->lightCache[i] : 0;
  return true;
}

bool CRixHWI::getPressCounterFromDev(int* counters) {
  // The result stays true; a caller tells a failed read by its array, which
  // is left as it was unless the read completed with all 348 bytes.
  if (!model || !model->readPressCounters() || !counters) return true;
  // 348 is 4 bytes for each of the 87 counters, which is what a complete read stores.
  if (model->lastReadBytes != 4 * CRix::kCounters) return true;
  for (int k = 0; k < PRESS_COUNTER_COUNT; ++k) counters[k] = model->pressCounters[k];
  return true;
}

bool CRixHWI::WriteFirmwareToKeyboard(const char* text, int size, HWND window) {
  // A firmware download needs only the transport, not the model.
  return transport && downloadFirmware(window, text, transport, size);
}

void CRixHWI::setStopFlag(const std::atomic<bool>* flag) {
  // The flag is stored even while closed, and the next __createDev passes it on.
  stopFlag.store(flag);
  if (transport) transport->setStopFlag(flag);
}
