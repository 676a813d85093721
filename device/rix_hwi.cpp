#include "device/rix_hwi.h"

CRixHWI::CRixHWI() : transport(nullptr), model(nullptr), version{} {}
CRixHWI::~CRixHWI() { __closeDev(); }
bool CRixHWI::__createDev() { return false; }
bool CRixHWI::__closeDev() { return true; }
bool CRixHWI::DetectDevice() { return false; }
int CRixHWI::DetectDeviceType() { return DEVICE_TYPE_NONE; }
bool CRixHWI::ReadKeyboardVersion(char16_t* buffer) {
  if (buffer) buffer[0] = 0;
  return false;
}
char16_t* CRixHWI::getHardwareVersion() { return version; }
bool CRixHWI::setKeyConfiguration(int, int, const int*, int) { return false; }
bool CRixHWI::getKeyConfiguration(int, int, int* keyDef, int length) {
  if (keyDef && length >= 2) keyDef[0] = keyDef[1] = 0;
  return true;
}
bool CRixHWI::prepare() { return true; }
bool CRixHWI::writeKeyConfigurationToDev(HWND) { return false; }
bool CRixHWI::readKeyDefinationFromDev(HWND) { return false; }
bool CRixHWI::setKeyboardLightArea(const int*) { return true; }
bool CRixHWI::readKeyLightFromDev() { return false; }
bool CRixHWI::getKeyboardLightArea(int* colors) {
  if (colors) for (int i = 0; i < LIGHT_TABLE_SIZE; ++i) colors[i] = 0;
  return true;
}
bool CRixHWI::getPressCounterFromDev(int* counters) {
  if (counters) for (int i = 0; i < PRESS_COUNTER_COUNT; ++i) counters[i] = 0;
  return true;
}
bool CRixHWI::WriteFirmwareToKeyboard(const char*, int, HWND) { return false; }
