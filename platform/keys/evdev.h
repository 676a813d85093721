#pragma once
// Linux evdev key codes (X11 keycode - 8) to the program's key codes, by the
// key's physical position.
#include <cstdint>
#include <optional>

#include "platform/keys/key_event.h"

namespace pavo::keys {

struct KeyCode {
  std::uint32_t vk = 0;   // the program's key code
  bool extended = false;  // the key's extended flag
};

// The key at that position; nullopt for a key that has no code. The plain
// Shift, Ctrl and Alt codes (16, 17, 18) never come out: each side has its own.
std::optional<KeyCode> keyFromEvdev(unsigned evdevCode);

// The message and record of one key event. altHeld: an Alt key was down
// before the event; it and the press of an Alt key make it a system key.
// nullopt for a key that has no code.
struct KeyMessage {
  UINT message = 0;
  KeyEventRecord record;
};
std::optional<KeyMessage> keyMessage(unsigned evdevCode, bool release, bool altHeld,
                                     std::uint32_t time);

}  // namespace pavo::keys
