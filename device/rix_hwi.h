#pragma once
// The device library's face: the keyboard object CRixHWI, the integer arrays
// in which one key's assignment goes in and out, and the messages the
// library posts.
#include <atomic>

#include "platform/keys/hook_messages.h"  // WM_HOOKED_KEY and its bits
#include "platform/msg/post.h"

// Device types, by the product id found.
constexpr int DEVICE_TYPE_NONE = 0;
constexpr int DEVICE_TYPE_503A = 1;
constexpr int DEVICE_TYPE_513A = 2;
constexpr int DEVICE_TYPE_523A = 3;
constexpr int DEVICE_TYPE_533A = 4;

// Layers as the calls take them; keys are 1..87.
constexpr int LAYER_TOP = 0;
constexpr int LAYER_FN = 1;
constexpr int KEY_COUNT = 87;
constexpr int KEY_TABLE_SIZE = 2 * KEY_COUNT;

// Key-definition arrays. Element 0 is the kind.
//   KEY_DEF_NORMAL:     [0] 0, [1] count, [2 .. 1+count] HW codes
//   KEY_DEF_CONTINUOUS: [0] 1, [1] interval ms, [2] count, [3 .. 2+count] codes
//   KEY_DEF_MACRO:      [0] 2, [1] play mode 0..2, [2] cycles, [3] per-event
//                       delays flag, [4] common delay, [5] count, then
//                       flag 0: codes at [6 ..]; flag 1: (code, delay) pairs
//                       at [6+2j], [7+2j]
//   empty entry (read): [0] 0, [1] 0
constexpr int KEY_DEF_NORMAL = 0;
constexpr int KEY_DEF_CONTINUOUS = 1;
constexpr int KEY_DEF_MACRO = 2;

constexpr int KEY_DEF_KIND = 0;
constexpr int KEY_DEF_NORMAL_COUNT = 1;
constexpr int KEY_DEF_NORMAL_CODES = 2;
constexpr int KEY_DEF_CONTINUOUS_INTERVAL = 1;
constexpr int KEY_DEF_CONTINUOUS_COUNT = 2;
constexpr int KEY_DEF_CONTINUOUS_CODES = 3;
constexpr int KEY_DEF_MACRO_PLAY_MODE = 1;
constexpr int KEY_DEF_MACRO_CYCLES = 2;
constexpr int KEY_DEF_MACRO_PER_EVENT_DELAYS = 3;
constexpr int KEY_DEF_MACRO_DELAY = 4;
constexpr int KEY_DEF_MACRO_COUNT = 5;
constexpr int KEY_DEF_MACRO_EVENTS = 6;

// What one device record can carry; longer lists are cut to these.
constexpr int KEY_DEF_MAX_NORMAL_CODES = 58;
constexpr int KEY_DEF_MAX_CONTINUOUS_CODES = 56;
constexpr int KEY_DEF_MAX_MACRO_EVENTS = 65535;            // common delay
constexpr int KEY_DEF_MAX_MACRO_PER_EVENT_EVENTS = 16383;  // per-event delays

// Light table: 87 keys x (red, green, blue), key 1 first. Counters: one per key.
constexpr int LIGHT_TABLE_SIZE = 261;
constexpr int PRESS_COUNTER_COUNT = 87;
// The version text buffer the caller hands in holds at least this many units.
constexpr int VERSION_TEXT_UNITS = 62;

// Progress of a transfer: the key-table index 0..173, or 0..150 during a
// firmware download.
constexpr UINT WM_DEVICE_PROGRESS = WM_USER + 103;

class CKeyboardUtil;
class CRix;

// The keyboard. Closed after construction; open after a __createDev that
// returned true. A member that needs the keyboard returns its failure result
// (or its fixed result) while closed. One exchange at a time: the caller
// keeps transfers, downloads and version reads from overlapping.
class PAVO_EXPORT CRixHWI {
 public:
  CRixHWI();
  ~CRixHWI();
  CRixHWI(const CRixHWI&) = delete;
  CRixHWI& operator=(const CRixHWI&) = delete;

  // Finds and opens the keyboard. True also when it is held by another
  // program (the first exchange then fails); true at once when open.
  bool __createDev();
  // Always true; closing a closed object does nothing.
  bool __closeDev();

  // Whether a keyboard is attached / its device type; open or closed.
  bool DetectDevice();
  int DetectDeviceType();

  // Reads the version text into a buffer of at least 62 units, always
  // terminated.
  bool ReadKeyboardVersion(char16_t* buffer);
  // The same into a buffer of capacity units: up to 62 units of text, then
  // zeros to the end of the buffer (no zero after a 62-unit text when
  // capacity is 62).
  bool ReadKeyboardVersion(char16_t* buffer, int capacity);
  // Reads the version into the object's own field and returns it (empty
  // when the read failed).
  char16_t* getHardwareVersion();

  // level 0..1, key 1..87; length is the number of ints the array holds.
  // Always false (the result carries nothing).
  bool setKeyConfiguration(int level, int key, const int* keyDef, int length);
  // Always true; writes at most length ints.
  bool getKeyConfiguration(int level, int key, int* keyDef, int length);
  // Empties the key table; always true.
  bool prepare();

  // Whole key table to / from the keyboard; progress goes to window (0: none).
  // A read with a record that cannot be decoded fails and keeps the table.
  bool writeKeyConfigurationToDev(HWND window);
  bool readKeyDefinationFromDev(HWND window);

  // colors: 261 ints. Always true.
  bool setKeyboardLightArea(const int* colors);
  // True only when the whole table (261 bytes) and its end marker came.
  bool readKeyLightFromDev();
  bool getKeyboardLightArea(int* colors);
  // counters: 87 ints. Always true; the array is left as it was unless all
  // 348 bytes and the end marker came.
  bool getPressCounterFromDev(int* counters);

  // Firmware as hex-record text, size bytes (a zero byte ends it earlier).
  bool WriteFirmwareToKeyboard(const char* text, int size, HWND window);

  // A stop request for the exchanges that follow (null: none). While the
  // flag is set, the next report fails and the call under way returns its
  // failure result; it lives on across closing and opening. The caller
  // keeps the flag alive until it hands in another.
  void setStopFlag(const std::atomic<bool>* flag);

 private:
  CKeyboardUtil* transport;
  CRix* model;
  char16_t version[64];
  std::atomic<const std::atomic<bool>*> stopFlag;
};
