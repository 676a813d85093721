#pragma once
// What every dialog's geometry table is made of: item ids, rectangles in
// skin-bitmap pixels, kinds, captions and formats. The dialogs build their
// items from these tables and the skin pictures are drawn from them, so the
// two always agree.
#include <cstdint>

namespace pavo::layout {

struct Box {
  int left = -1;
  int top = -1;
  int right = -1;
  int bottom = -1;
  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
};

struct Colour {
  std::uint8_t r = 200;
  std::uint8_t g = 200;
  std::uint8_t b = 200;
  friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

enum class Kind { Command, Key, Label };

// Caption formats (the DrawText values).
constexpr int kFormatLeft = 0;
constexpr int kFormatCenter = 1;
constexpr int kFormatRight = 2;
constexpr int kFormatWrap = 0x10;  // lines broken between words to fit the box

struct ItemSpec {
  int id = -1;  // -1: slot left empty
  Kind kind = Kind::Command;
  Box rect;
  int value = -1;  // key index 1..87 of a key item
  const char16_t* korea = u"";
  const char16_t* zhCn = u"";
  const char16_t* enUs = u"";
  int format = kFormatCenter;
  Colour textColor{};
  Colour textColorSelected{};
  int fontIndex = 13;
};

// An item with its captions in the three languages, the rest as the defaults.
constexpr ItemSpec makeItem(int id, Kind kind, Box rect, const char16_t* ko, const char16_t* zh,
                            const char16_t* en) {
  ItemSpec s;
  s.id = id;
  s.kind = kind;
  s.rect = rect;
  s.korea = ko;
  s.zhCn = zh;
  s.enUs = en;
  return s;
}

// Device types (as the device library counts them).
constexpr int kDeviceTypeNone = 0;
constexpr int kDeviceType503a = 1;
constexpr int kDeviceType513a = 2;
constexpr int kDeviceType523a = 3;
constexpr int kDeviceType533a = 4;
constexpr bool hasBacklight(int deviceType) { return deviceType != kDeviceType513a && deviceType != kDeviceType523a; }

}  // namespace pavo::layout
