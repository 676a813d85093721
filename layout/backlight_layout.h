#pragma once
// Geometry of the backlight settings dialog and of the multi-key selection
// panel: item ids, rectangles in skin-bitmap pixels, kinds and captions. The
// dialogs build their items from these tables and the skin pictures are
// drawn from them.
#include <array>
#include <initializer_list>

#include "layout/bitmap_ids.h"
#include "layout/items.h"

namespace pavo::layout {

// ---- shared by both dialogs ----

constexpr Colour kBacklightColourKey{1, 3, 255};
constexpr int kBacklightKeyCount = 87;
constexpr int kLightIndexCount = 88;  // light index 0 belongs to no key
// Key items: id 99 + light index.
constexpr int ID_LIGHT_FIRST_KEY = 100;
constexpr int ID_LIGHT_LAST_KEY = 186;

// The keys in light-index order (1..87), row by row through the main block,
// then the navigation block. Rows share their tops and bottoms; keys sit on
// a 46-pixel pitch and are 42 wide unless the row's wide keys say otherwise;
// the gaps of 4 pixels hold the two frames of neighbouring keys;
// the navigation block has its own three columns.
constexpr int kLightRowTop[6] = {110, 166, 213, 260, 307, 354};
constexpr int kLightRowBottom[6] = {155, 209, 256, 303, 350, 400};
constexpr int kLightNavColumn[3] = {921, 968, 1015};
constexpr int kLightNavWidth = 43;
constexpr int kLightPitch = 46;
constexpr int kLightKeyWidth = 42;

struct LightKey {
  int index;
  Box rect;
  const char16_t* caption;
};

constexpr std::array<LightKey, kBacklightKeyCount> kLightKeys = [] {
  std::array<LightKey, kBacklightKeyCount> k{};
  int n = 0;
  auto add = [&](int row, int left, int right, const char16_t* caption) {
    k[n] = LightKey{n + 1, Box{left, kLightRowTop[row], right, kLightRowBottom[row]}, caption};
    ++n;
  };
  // A run of keys of the standard width from a left edge.
  auto run = [&](int row, int left, std::initializer_list<const char16_t*> captions) {
    for (const char16_t* c : captions) {
      add(row, left, left + kLightKeyWidth, c);
      left += kLightPitch;
    }
  };
  // Function row: Esc, then three groups of four.
  add(0, 224, 268, u"Esc");
  run(0, 316, {u"F1", u"F2", u"F3", u"F4"});
  run(0, 522, {u"F5", u"F6", u"F7", u"F8"});
  run(0, 728, {u"F9", u"F10", u"F11", u"F12"});
  // Number row: the tilde is a little narrower, so the row ends clear of
  // BackSpace.
  add(1, 224, 264, u"~");
  run(1, 268, {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"0", u"-", u"+"});
  add(1, 820, 908, u"BackSpace");
  // Top letter row.
  add(2, 224, 291, u"Tab");
  run(2, 295, {u"Q", u"W", u"E", u"R", u"T", u"Y", u"U", u"I", u"O", u"P", u"[", u"]"});
  add(2, 847, 908, u"\\");
  // Home row.
  add(3, 224, 307, u"Caps Lock");
  run(3, 311, {u"A", u"S", u"D", u"F", u"G", u"H", u"J", u"K", u"L", u";", u"'"});
  add(3, 817, 908, u"Enter");
  // Bottom letter row.
  add(4, 224, 333, u"Shift");
  run(4, 337, {u"Z", u"X", u"C", u"V", u"B", u"N", u"M", u"<", u">", u"?"});
  add(4, 797, 908, u"Shift");
  // Space row: three keys each side of the space bar share the room evenly.
  add(5, 224, 277, u"Ctrl");
  add(5, 281, 334, u"Win");
  add(5, 338, 391, u"Alt");
  add(5, 395, 684, u"Space");
  add(5, 688, 740, u"Alt");
  add(5, 744, 796, u"Fn");
  add(5, 800, 852, u"LMenu");
  add(5, 856, 908, u"Ctrl");
  // Navigation block.
  auto nav = [&](int row, int column, const char16_t* caption) {
    add(row, kLightNavColumn[column], kLightNavColumn[column] + kLightNavWidth, caption);
  };
  nav(0, 0, u"PrtScreen");
  nav(0, 1, u"ScrollLock");
  nav(0, 2, u"Pause");
  nav(1, 0, u"Insert");
  nav(1, 1, u"Home");
  nav(1, 2, u"PgUp");
  nav(2, 0, u"Delete");
  nav(2, 1, u"End");
  nav(2, 2, u"PgDown");
  nav(4, 1, u"Up");
  nav(5, 0, u"Left");
  nav(5, 1, u"Down");
  nav(5, 2, u"Right");
  // The arrows of the last row end a pixel higher than the main block.
  for (int i = n - 3; i < n; ++i) k[i].rect.bottom = 399;
  return k;
}();

// The two-pixel colour frame lies just outside a key's rectangle.
constexpr int kLightFrameWidth = 2;

constexpr ItemSpec lightKeyItem(const LightKey& key) {
  ItemSpec s;
  s.id = ID_LIGHT_FIRST_KEY - 1 + key.index;
  s.kind = Kind::Key;
  s.rect = key.rect;
  s.value = key.index;
  s.korea = s.zhCn = s.enUs = key.caption;
  return s;
}

// A command's caption lies a little right of and below its button.
constexpr Box captionOf(Box command) {
  return {command.left + 5, command.top + 8, command.right + 2, command.bottom};
}

// ---- backlight settings dialog ----

constexpr int kLightSettingsWidth = 1260;
constexpr int kLightSettingsHeight = 480;
constexpr int kLightSettingsItemCount = 105;
constexpr int kLightSettingsFilledItems = 103;
constexpr int kLightSettingsFirstKeyItem = 16;
constexpr int kLightSettingsEditFont = 13;
constexpr int IDC_LIGHT_HIDDEN_EDIT = 1001;

constexpr int ID_LIGHT_CLOSE = 88;
constexpr int ID_LIGHT_READ = 89;
constexpr int ID_LIGHT_DEFAULT = 90;
constexpr int ID_LIGHT_WRITE = 91;
constexpr int ID_LIGHT_CANCEL = 92;
constexpr int ID_LIGHT_OK = 94;
constexpr int ID_LIGHT_SET_ALL = 95;
constexpr int ID_LIGHT_MULTI_KEY = 97;

constexpr Box kLightCloseBox{1218, 12, 1238, 37};
constexpr Box kLightTitleBox{550, 13, 702, 45};

struct LightCommand {
  int id;
  Box rect;
  const char16_t* korea;
  const char16_t* zhCn;
  const char16_t* enUs;
};

// The buttons of the bottom row in item order, with their captions.
constexpr std::array<LightCommand, 7> kLightButtons{{
    {ID_LIGHT_READ, {516, 420, 601, 454}, u"불러오기", u"读取背光", u"Read"},
    {ID_LIGHT_DEFAULT, {223, 420, 308, 454}, u"초기화", u"恢复默认", u"Default"},
    {ID_LIGHT_WRITE, {614, 420, 699, 454}, u"배색적용", u"写入背光", u"Write"},
    {ID_LIGHT_CANCEL, {809, 420, 894, 454}, u"취소", u"取消", u"Cancel"},
    {ID_LIGHT_OK, {712, 420, 797, 454}, u"확인", u"确定", u"OK"},
    {ID_LIGHT_SET_ALL, {321, 420, 406, 454}, u"전체키 설정", u"全域设置", u"Set All"},
    {ID_LIGHT_MULTI_KEY, {419, 420, 504, 454}, u"멀티키 설정", u"多键设置", u"Multi Key"},
}};

constexpr std::array<ItemSpec, kLightSettingsFilledItems> lightSettingsItems() {
  std::array<ItemSpec, kLightSettingsFilledItems> items{};
  items[0] = makeItem(ID_LIGHT_CLOSE, Kind::Command, kLightCloseBox, u"", u"", u"");
  for (std::size_t i = 0; i < kLightButtons.size(); ++i) {
    const LightCommand& c = kLightButtons[i];
    // The button's own captions are not drawn; its label carries them.
    items[1 + i] = makeItem(c.id, Kind::Command, c.rect, c.korea, c.zhCn, c.enUs);
    items[9 + i] = makeItem(c.id, Kind::Label, captionOf(c.rect), c.korea, c.zhCn, c.enUs);
  }
  items[8] = makeItem(ID_LIGHT_CLOSE, Kind::Label, kLightTitleBox, u"배경색 설정", u"背光设置面板",
                      u"BackLight Settings");
  for (int i = 0; i < kBacklightKeyCount; ++i) items[kLightSettingsFirstKeyItem + i] = lightKeyItem(kLightKeys[i]);
  return items;
}

// ---- multi-key selection panel ----

constexpr int kMultiSelectWidth = 1260;
constexpr int kMultiSelectHeight = 430;
constexpr int kMultiSelectItemCount = 93;
constexpr int kMultiSelectFilledItems = 91;
constexpr int kMultiSelectFirstKeyItem = 4;

constexpr int ID_MULTI_CLOSE = 88;
constexpr int ID_MULTI_SET_COLOR = 97;

constexpr Box kMultiCloseBox{1205, 9, 1238, 45};
constexpr Box kMultiSetColorBox{570, 46, 682, 80};
constexpr Box kMultiSetColorLabel{570, 53, 682, 80};

constexpr std::array<ItemSpec, kMultiSelectFilledItems> multiSelectItems() {
  std::array<ItemSpec, kMultiSelectFilledItems> items{};
  items[0] = makeItem(ID_MULTI_CLOSE, Kind::Command, kMultiCloseBox, u"", u"", u"");
  items[1] = makeItem(ID_MULTI_SET_COLOR, Kind::Command, kMultiSetColorBox, u"Set Color", u"设置", u"Set Color");
  items[2] = makeItem(ID_MULTI_CLOSE, Kind::Label, kLightTitleBox, u"멀티키 설정 패널", u"多键设置面板",
                      u"Set Multi Key");
  items[3] = makeItem(ID_MULTI_SET_COLOR, Kind::Label, kMultiSetColorLabel, u"색상선택", u"设置", u"Set Color");
  for (int i = 0; i < kBacklightKeyCount; ++i) items[kMultiSelectFirstKeyItem + i] = lightKeyItem(kLightKeys[i]);
  return items;
}

}  // namespace pavo::layout
