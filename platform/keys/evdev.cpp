/*
 * Builds, at compile time, a 256-entry table indexed by evdev code from the kKeys list. Each entry
 * packs the key code with an extended bit, and a static_assert checks the list before the table is
 * made. keyFromEvdev unpacks one entry, and keyMessage turns it into a message with flags, marking
 * system keys by Alt state.
 */
#include "platform/keys/evdev.h"

#include <linux/input-event-codes.h>

#include <array>

namespace pavo::keys {
namespace {

struct Entry {
  unsigned evdev;
  std::uint8_t vk;
  bool extended;
};

// One evdev code may appear only once, but several may share a key code: KEY_COMPOSE and KEY_MENU
// both give 93, and KEY_ENTER and KEY_KPENTER both give 13, told apart only by the extended flag.
constexpr Entry kKeys[] = {
    {KEY_ESC, 27, false},
    {KEY_1, '1', false}, {KEY_2, '2', false}, {KEY_3, '3', false}, {KEY_4, '4', false},
    {KEY_5, '5', false}, {KEY_6, '6', false}, {KEY_7, '7', false}, {KEY_8, '8', false},
    {KEY_9, '9', false}, {KEY_0, '0', false},
    {KEY_MINUS, 189, false}, {KEY_EQUAL, 187, false},
    {KEY_BACKSPACE, 8, false}, {KEY_TAB, 9, false},
    {KEY_Q, 'Q', false}, {KEY_W, 'W', false}, {KEY_E, 'E', false}, {KEY_R, 'R', false},
    {KEY_T, 'T', false}, {KEY_Y, 'Y', false}, {KEY_U, 'U', false}, {KEY_I, 'I', false},
    {KEY_O, 'O', false}, {KEY_P, 'P', false},
    {KEY_LEFTBRACE, 219, false}, {KEY_RIGHTBRACE, 221, false},
    {KEY_ENTER, 13, false},
    {KEY_LEFTCTRL, 162, false},
    {KEY_A, 'A', false}, {KEY_S, 'S', false}, {KEY_D, 'D', false}, {KEY_F, 'F', false},
    {KEY_G, 'G', false}, {KEY_H, 'H', false}, {KEY_J, 'J', false}, {KEY_K, 'K', false},
    {KEY_L, 'L', false},
    {KEY_SEMICOLON, 186, false}, {KEY_APOSTROPHE, 222, false}, {KEY_GRAVE, 192, false},
    {KEY_LEFTSHIFT, 160, false},
    {KEY_BACKSLASH, 220, false},
    {KEY_Z, 'Z', false}, {KEY_X, 'X', false}, {KEY_C, 'C', false}, {KEY_V, 'V', false},
    {KEY_B, 'B', false}, {KEY_N, 'N', false}, {KEY_M, 'M', false},
    {KEY_COMMA, 188, false}, {KEY_DOT, 190, false}, {KEY_SLASH, 191, false},
    {KEY_RIGHTSHIFT, 161, false},
    {KEY_KPASTERISK, 106, false},
    {KEY_LEFTALT, 164, false},
    {KEY_SPACE, 32, false},
    {KEY_CAPSLOCK, 20, false},
    {KEY_F1, 112, false}, {KEY_F2, 113, false}, {KEY_F3, 114, false}, {KEY_F4, 115, false},
    {KEY_F5, 116, false}, {KEY_F6, 117, false}, {KEY_F7, 118, false}, {KEY_F8, 119, false},
    {KEY_F9, 120, false}, {KEY_F10, 121, false},
    {KEY_NUMLOCK, 144, true},
    {KEY_SCROLLLOCK, 145, false},
    {KEY_KP7, 103, false}, {KEY_KP8, 104, false}, {KEY_KP9, 105, false},
    {KEY_KPMINUS, 109, false},
    {KEY_KP4, 100, false}, {KEY_KP5, 101, false}, {KEY_KP6, 102, false},
    {KEY_KPPLUS, 107, false},
    {KEY_KP1, 97, false}, {KEY_KP2, 98, false}, {KEY_KP3, 99, false},
    {KEY_KP0, 96, false}, {KEY_KPDOT, 110, false},
    {KEY_102ND, 226, false},
    {KEY_F11, 122, false}, {KEY_F12, 123, false},
    {KEY_HENKAN, 28, false}, {KEY_MUHENKAN, 29, false},
    {KEY_KPENTER, 13, true},
    {KEY_RIGHTCTRL, 163, true},
    {KEY_KPSLASH, 111, true},
    {KEY_SYSRQ, 44, true},
    {KEY_RIGHTALT, 165, true},
    {KEY_HOME, 36, true}, {KEY_UP, 38, true}, {KEY_PAGEUP, 33, true},
    {KEY_LEFT, 37, true}, {KEY_RIGHT, 39, true},
    {KEY_END, 35, true}, {KEY_DOWN, 40, true}, {KEY_PAGEDOWN, 34, true},
    {KEY_INSERT, 45, true}, {KEY_DELETE, 46, true},
    {KEY_MUTE, 173, true}, {KEY_VOLUMEDOWN, 174, true}, {KEY_VOLUMEUP, 175, true},
    {KEY_PAUSE, 19, false},
    {KEY_KPCOMMA, 108, false},
    {KEY_HANGEUL, 21, false}, {KEY_HANJA, 25, false},
    {KEY_LEFTMETA, 91, true}, {KEY_RIGHTMETA, 92, true},
    {KEY_COMPOSE, 93, true}, {KEY_MENU, 93, true},
    {KEY_STOP, 169, true},
    {KEY_CALC, 183, true},
    {KEY_SLEEP, 95, true},
    {KEY_FILE, 182, true}, {KEY_COMPUTER, 182, true},
    {KEY_MAIL, 180, true},
    {KEY_BOOKMARKS, 171, true},
    {KEY_BACK, 166, true}, {KEY_FORWARD, 167, true},
    {KEY_NEXTSONG, 176, true}, {KEY_PLAYPAUSE, 179, true},
    {KEY_PREVIOUSSONG, 177, true}, {KEY_STOPCD, 178, true},
    {KEY_CONFIG, 181, true},
    {KEY_HOMEPAGE, 172, true},
    {KEY_REFRESH, 168, true},
    {KEY_F13, 124, false}, {KEY_F14, 125, false}, {KEY_F15, 126, false},
    {KEY_F16, 127, false}, {KEY_F17, 128, false}, {KEY_F18, 129, false},
    {KEY_F19, 130, false}, {KEY_F20, 131, false}, {KEY_F21, 132, false},
    {KEY_F22, 133, false}, {KEY_F23, 134, false}, {KEY_F24, 135, false},
    {KEY_SEARCH, 170, true},
    {KEY_MEDIA, 181, true},
};

constexpr unsigned kTableSize = 256;
// Example: KEY_RIGHTCTRL is stored as 163 | 0x100 = 419. keyFromEvdev takes the low 8 bits back as
// 163 and the set 0x100 bit as extended.
constexpr std::uint16_t EXT = 0x100;  // extended flag beside the 8-bit code

// Indexed by evdev code: the key code, with EXT for an extended key; 0 = none.
constexpr std::array<std::uint16_t, kTableSize> buildTable() {
  std::array<std::uint16_t, kTableSize> table{};
  // Codes not in kKeys stay 0, which is why a key code of 0 is rejected below: it would read as no
  // key.
  for (const Entry& e : kKeys) table[e.evdev] = e.vk | (e.extended ? EXT : 0);
  return table;
}

constexpr bool tableIsSound() {
  for (const Entry& e : kKeys) {
    // Any entry out of range, with code 0, or with a plain modifier code fails the static_assert,
    // so a bad list fails the build rather than running.
    if (e.evdev >= kTableSize || e.vk == 0 || e.vk == 16 || e.vk == 17 || e.vk == 18)
      return false;
    int seen = 0;
    // Every entry is compared with the whole list, so a duplicated evdev code counts twice and
    // fails.
    for (const Entry& other : kKeys) seen += other.evdev == e.evdev;
    if (seen != 1) return false;
  }
  return true;
}
static_assert(tableIsSound(), "each key once, in range, no plain modifier");

constexpr std::array<std::uint16_t, kTableSize> kTable = buildTable();

// These are the codes the table gives KEY_LEFTALT and KEY_RIGHTALT.
bool isAlt(std::uint32_t vk) { return vk == 164 || vk == 165; }

}  // namespace

std::optional<KeyCode> keyFromEvdev(unsigned evdevCode) {
  // The range check guards the array index for codes the table cannot hold.
  if (evdevCode >= kTableSize || kTable[evdevCode] == 0) return std::nullopt;
  std::uint16_t v = kTable[evdevCode];
  return KeyCode{static_cast<std::uint32_t>(v & 0xFF), (v & EXT) != 0};
}

std::optional<KeyMessage> keyMessage(unsigned evdevCode, bool release, bool altHeld,
                                     std::uint32_t time) {
  std::optional<KeyCode> key = keyFromEvdev(evdevCode);
  if (!key) return std::nullopt;
  // Pressing Alt is a system key even with no Alt held before it. Releasing the only held Alt
  // still counts as system, because altHeld is true. A release of Alt with altHeld false gives
  // WM_KEYUP.
  bool system = altHeld || (!release && isAlt(key->vk));
  KeyMessage m;
  m.message = release ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
  m.record.vkCode = key->vk;
  // The scan code field carries the evdev code itself.
  m.record.scanCode = evdevCode;
  m.record.flags = (key->extended ? KEY_EVENT_EXTENDED : 0) | (system ? KEY_EVENT_ALT_DOWN : 0) |
                   (release ? KEY_EVENT_UP : 0);
  m.record.time = time;
  return m;
}

}  // namespace pavo::keys
