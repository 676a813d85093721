/*
 * Checks keyFromEvdev, which turns an evdev key code into an optional key carrying a virtual-key
 * code vk and an extended flag. The tests cover a table of known keys, codes that have no key, and
 * a scan of codes 0 to 1023 for limits every result must keep.
 */
#include "platform/keys/evdev.h"

#include <gtest/gtest.h>

namespace {

using pavo::keys::keyFromEvdev;

// One expected mapping. The table sets extended for navigation keys, right-hand Ctrl and Alt, the
// Windows and Menu keys, media keys and a few keypad keys.
struct Case {
  unsigned evdev;  // X11 keycode - 8
  const char* key;
  unsigned vk;
  bool extended;
};

// Entries sit at range edges and where evdev order differs from vk order: F11 and F12 stand apart
// from F1 to F10, F13 to F24 lie much further on, and the keypad digits are not in numeric order.
// Keypad Enter shares vk 13 with Enter and differs only by extended.
constexpr Case kCases[] = {
    {1, "Esc", 27, false},
    {2, "1", '1', false},
    {11, "0", '0', false},
    {16, "Q", 'Q', false},
    {30, "A", 'A', false},
    {50, "M", 'M', false},
    {14, "Backspace", 8, false},
    {15, "Tab", 9, false},
    {28, "Enter", 13, false},
    {57, "Space", 32, false},
    {58, "Caps Lock", 20, false},
    {59, "F1", 112, false},
    {68, "F10", 121, false},
    {87, "F11", 122, false},
    {88, "F12", 123, false},
    {183, "F13", 124, false},
    {194, "F24", 135, false},
    {42, "Left Shift", 160, false},
    {54, "Right Shift", 161, false},
    {29, "Left Ctrl", 162, false},
    {97, "Right Ctrl", 163, true},
    {56, "Left Alt", 164, false},
    {100, "Right Alt", 165, true},
    {125, "Left Windows", 91, true},
    {126, "Right Windows", 92, true},
    {127, "Menu", 93, true},
    {39, ";", 186, false},
    {13, "=", 187, false},
    {51, ",", 188, false},
    {12, "-", 189, false},
    {52, ".", 190, false},
    {53, "/", 191, false},
    {41, "`", 192, false},
    {26, "[", 219, false},
    {43, "\\", 220, false},
    {27, "]", 221, false},
    {40, "'", 222, false},
    {86, "ISO key beside Left Shift", 226, false},
    {99, "Print Screen", 44, true},
    {70, "Scroll Lock", 145, false},
    {119, "Pause", 19, false},
    {69, "Num Lock", 144, true},
    {110, "Insert", 45, true},
    {111, "Delete", 46, true},
    {102, "Home", 36, true},
    {107, "End", 35, true},
    {104, "Page Up", 33, true},
    {109, "Page Down", 34, true},
    {103, "Up", 38, true},
    {108, "Down", 40, true},
    {105, "Left", 37, true},
    {106, "Right", 39, true},
    {82, "Keypad 0", 96, false},
    {79, "Keypad 1", 97, false},
    {72, "Keypad 8", 104, false},
    {73, "Keypad 9", 105, false},
    {83, "Keypad .", 110, false},
    {55, "Keypad *", 106, false},
    {74, "Keypad -", 109, false},
    {78, "Keypad +", 107, false},
    {98, "Keypad /", 111, true},
    {96, "Keypad Enter", 13, true},
    {113, "Mute", 173, true},
    {114, "Volume Down", 174, true},
    {115, "Volume Up", 175, true},
    {163, "Next Track", 176, true},
    {165, "Previous Track", 177, true},
    {166, "Stop Media", 178, true},
    {164, "Play/Pause", 179, true},
    {155, "Mail", 180, true},
    {140, "Calculator", 183, true},
    {172, "Browser Home", 172, true},
    {158, "Browser Back", 166, true},
    {122, "Hangul", 21, false},
};

TEST(KeyFromEvdev, KeysByPosition) {
  for (const Case& c : kCases) {
    // SCOPED_TRACE labels each failure with the key name, since every case runs inside the one
    // test.
    SCOPED_TRACE(c.key);
    auto key = keyFromEvdev(c.evdev);
    // ASSERT stops at a missing key, so key-> is never read on an empty optional.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->vk, c.vk);
    EXPECT_EQ(key->extended, c.extended);
  }
}

// Each code must give no key; 116 and 117 lie among mapped codes, so gaps inside the range are
// checked as well as the far end of unsigned.
TEST(KeyFromEvdev, KeysWithoutCodeAreDropped) {
  // reserved, Power, keypad =, beyond the table, far beyond
  for (unsigned evdev : {0u, 116u, 117u, 255u, 256u, 0xFFFFFFFFu})
    EXPECT_FALSE(keyFromEvdev(evdev).has_value()) << evdev;
}

TEST(KeyFromEvdev, NoPlainModifierAndCodesInRange) {
  for (unsigned evdev = 0; evdev < 1024; ++evdev) {
    auto key = keyFromEvdev(evdev);
    if (!key) continue;
    // Every key found has vk between 1 and 254, and none is 16, 17 or 18, the side-neutral Shift,
    // Ctrl and Alt codes; the table gives the side-specific codes 160 to 165 instead.
    EXPECT_TRUE(key->vk >= 1 && key->vk <= 254) << evdev;
    EXPECT_TRUE(key->vk < 16 || key->vk > 18) << evdev;
  }
}

}  // namespace
