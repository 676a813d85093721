/*
 * Maps each skinned dialog, and for some dialogs the device type, to the ids of its background,
 * hover and pressed pictures. The raw constants are grouped by dialog. BitmapIds bundles one set
 * of three. mainBitmapIds and keyMapPageBitmapIds choose a set from the device type and fall back
 * to the shared pictures for any type without its own. Within a set the ids are not numbered in
 * field order, so each set names its constants instead of counting from one id.
 */
#pragma once
// Ids of the skin module's pictures, by dialog and look. A dialog's hover
// and pressed pictures have the size and layout of its background.
#include "layout/items.h"

namespace pavo::layout {

// Main window: device types 0 and 1, then one set per other device type.
constexpr int IDB_MAIN_BACKGROUND = 101;
constexpr int IDB_MAIN_HOVER = 102;
constexpr int IDB_MAIN_PRESSED = 103;
// These sets are numbered pressed, background, hover, unlike the first set; BitmapIds is filled
// with named constants, so the order of the numbers does not matter.
constexpr int IDB_MAIN_513A_PRESSED = 145;
constexpr int IDB_MAIN_513A_BACKGROUND = 146;
constexpr int IDB_MAIN_513A_HOVER = 147;
constexpr int IDB_MAIN_523A_PRESSED = 148;
constexpr int IDB_MAIN_523A_BACKGROUND = 149;
constexpr int IDB_MAIN_523A_HOVER = 150;
constexpr int IDB_MAIN_533A_PRESSED = 154;
constexpr int IDB_MAIN_533A_BACKGROUND = 155;
constexpr int IDB_MAIN_533A_HOVER = 156;

// Key assignment dialog, pages 1..7.
constexpr int IDB_KEYMAP_PAGE1_BACKGROUND = 107;
constexpr int IDB_KEYMAP_PAGE1_HOVER = 108;
constexpr int IDB_KEYMAP_PAGE1_PRESSED = 109;
constexpr int IDB_KEYMAP_PAGE2_BACKGROUND = 110;
constexpr int IDB_KEYMAP_PAGE2_HOVER = 111;
constexpr int IDB_KEYMAP_PAGE2_PRESSED = 112;
constexpr int IDB_KEYMAP_PAGE3_BACKGROUND = 113;
constexpr int IDB_KEYMAP_PAGE3_HOVER = 114;
constexpr int IDB_KEYMAP_PAGE3_PRESSED = 115;
constexpr int IDB_KEYMAP_PAGE4_BACKGROUND = 116;
constexpr int IDB_KEYMAP_PAGE4_HOVER = 117;
constexpr int IDB_KEYMAP_PAGE4_PRESSED = 118;
constexpr int IDB_KEYMAP_PAGE5_BACKGROUND = 119;
constexpr int IDB_KEYMAP_PAGE5_HOVER = 120;
constexpr int IDB_KEYMAP_PAGE5_PRESSED = 121;
constexpr int IDB_KEYMAP_PAGE6_BACKGROUND = 122;  // device types 0 and 1
constexpr int IDB_KEYMAP_PAGE6_HOVER = 123;
constexpr int IDB_KEYMAP_PAGE6_PRESSED = 124;
constexpr int IDB_KEYMAP_PAGE7_BACKGROUND = 125;
constexpr int IDB_KEYMAP_PAGE7_HOVER = 126;
constexpr int IDB_KEYMAP_PAGE7_PRESSED = 127;
// Only page 6 has backgrounds per device type; its hover and pressed pictures stay those of types
// 0 and 1.
constexpr int IDB_KEYMAP_PAGE6_513A_BACKGROUND = 151;
constexpr int IDB_KEYMAP_PAGE6_523A_BACKGROUND = 152;
constexpr int IDB_KEYMAP_PAGE6_533A_BACKGROUND = 153;

constexpr int IDB_FIRMWARE_BACKGROUND = 128;
constexpr int IDB_FIRMWARE_HOVER = 129;
constexpr int IDB_FIRMWARE_PRESSED = 130;

// The backlight settings and multi-key selection dialogs have no pressed look.
constexpr int IDB_LIGHT_SETTINGS_BACKGROUND = 131;
// These dialogs have only two pictures, so no BitmapIds set is built for them here; the same holds
// for the multi-select pair below.
constexpr int IDB_LIGHT_SETTINGS_ACTIVE = 132;

// The skinned scroll bar's sheet of parts.
constexpr int IDB_SCROLL_BAR = 138;

constexpr int IDB_PROGRESS_BACKGROUND = 139;
constexpr int IDB_PROGRESS_HOVER = 140;
constexpr int IDB_PROGRESS_PRESSED = 141;

constexpr int IDB_MULTI_SELECT_BACKGROUND = 142;
constexpr int IDB_MULTI_SELECT_ACTIVE = 143;

// On-screen keyboard.
constexpr int IDB_VIRTUAL_KEYBOARD_PRESSED = 157;
constexpr int IDB_VIRTUAL_KEYBOARD_BACKGROUND = 158;
constexpr int IDB_VIRTUAL_KEYBOARD_HOVER = 159;

// The initialisers in this file list the ids in this field order: background, hover, pressed.
struct BitmapIds {
  int background;
  int hover;
  int pressed;
};

constexpr BitmapIds mainBitmapIds(int deviceType) {
  switch (deviceType) {
    case kDeviceType513a: return {IDB_MAIN_513A_BACKGROUND, IDB_MAIN_513A_HOVER, IDB_MAIN_513A_PRESSED};
    case kDeviceType523a: return {IDB_MAIN_523A_BACKGROUND, IDB_MAIN_523A_HOVER, IDB_MAIN_523A_PRESSED};
    case kDeviceType533a: return {IDB_MAIN_533A_BACKGROUND, IDB_MAIN_533A_HOVER, IDB_MAIN_533A_PRESSED};
    // Any other type, including kDeviceTypeNone and kDeviceType503a, gets the shared set 101, 102,
    // 103.
    default: return {IDB_MAIN_BACKGROUND, IDB_MAIN_HOVER, IDB_MAIN_PRESSED};
  }
}

// Page 1..7 of the key assignment dialog; only page 6's background depends
// on the device type.
constexpr BitmapIds keyMapPageBitmapIds(int page, int deviceType) {
  // Indexed by page - 1, so page must be 1..7; nothing here checks the range.
  constexpr BitmapIds pages[7] = {
      {IDB_KEYMAP_PAGE1_BACKGROUND, IDB_KEYMAP_PAGE1_HOVER, IDB_KEYMAP_PAGE1_PRESSED},
      {IDB_KEYMAP_PAGE2_BACKGROUND, IDB_KEYMAP_PAGE2_HOVER, IDB_KEYMAP_PAGE2_PRESSED},
      {IDB_KEYMAP_PAGE3_BACKGROUND, IDB_KEYMAP_PAGE3_HOVER, IDB_KEYMAP_PAGE3_PRESSED},
      {IDB_KEYMAP_PAGE4_BACKGROUND, IDB_KEYMAP_PAGE4_HOVER, IDB_KEYMAP_PAGE4_PRESSED},
      {IDB_KEYMAP_PAGE5_BACKGROUND, IDB_KEYMAP_PAGE5_HOVER, IDB_KEYMAP_PAGE5_PRESSED},
      {IDB_KEYMAP_PAGE6_BACKGROUND, IDB_KEYMAP_PAGE6_HOVER, IDB_KEYMAP_PAGE6_PRESSED},
      {IDB_KEYMAP_PAGE7_BACKGROUND, IDB_KEYMAP_PAGE7_HOVER, IDB_KEYMAP_PAGE7_PRESSED},
  };
  BitmapIds ids = pages[page - 1];
  // Example: page 6 with kDeviceType523a gives {152, 123, 124}, while page 6 with kDeviceType503a
  // keeps {122, 123, 124}.
  if (page == 6) {
    switch (deviceType) {
      case kDeviceType513a: ids.background = IDB_KEYMAP_PAGE6_513A_BACKGROUND; break;
      case kDeviceType523a: ids.background = IDB_KEYMAP_PAGE6_523A_BACKGROUND; break;
      case kDeviceType533a: ids.background = IDB_KEYMAP_PAGE6_533A_BACKGROUND; break;
      default: break;
    }
  }
  return ids;
}

constexpr BitmapIds kFirmwareBitmapIds{IDB_FIRMWARE_BACKGROUND, IDB_FIRMWARE_HOVER, IDB_FIRMWARE_PRESSED};
constexpr BitmapIds kProgressBitmapIds{IDB_PROGRESS_BACKGROUND, IDB_PROGRESS_HOVER, IDB_PROGRESS_PRESSED};
// Listed as background, hover, pressed like every set, though the numbers run 158, 159, 157.
constexpr BitmapIds kVirtualKeyboardBitmapIds{IDB_VIRTUAL_KEYBOARD_BACKGROUND, IDB_VIRTUAL_KEYBOARD_HOVER,
                                              IDB_VIRTUAL_KEYBOARD_PRESSED};

}  // namespace pavo::layout
