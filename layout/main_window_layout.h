/*
 * Lays out the main window: its size, colour key, the read-only edit, the places where the
 * pictures draw their own words, the command ids, the key-mark colours and the 87 keys. kKeys is
 * built once at compile time, and each key's number follows its order of addition. mainWindowItems
 * copies those keys into slots 13..99, puts commands in slots 0..12 and their caption labels in
 * slots 100..117, and takes its box choices from the device type and the language. Its result
 * depends only on its two arguments, so each call rebuilds the same array for the same inputs.
 */
#pragma once
// Geometry of the main window.
#include <array>
#include <string_view>

#include "layout/items.h"

namespace pavo::layout {

constexpr int kMainWidth = 1260;
constexpr int kMainHeight = 680;
// Of the 125 slots, only the first kMainFilledItems (118) are written by mainWindowItems: 13
// commands, 87 keys and 18 labels.
constexpr int kMainItemCount = 125;
constexpr int kMainFilledItems = 118;
constexpr Colour kMainColourKey{0, 0, 255};
constexpr Box kMainPanel{27, 506, 960, 650};  // the read-only edit
constexpr int kMainEditFont = 13;

// Where the pictures put words of their own, by place.
enum MainPictureWords { kWordsTitle, kWordsLayer, kWordsLegend, kWordsCardKeys, kWordsCardFeature };
// Indexed by MainPictureWords, so the five boxes must stay in the enum's order: title, layer,
// legend, card keys, card feature.
constexpr std::array<Box, 5> kMainPictureWords{{
    {212, 27, 512, 49},
    {1103, 81, 1173, 92},
    {222, 483, 318, 503},
    {996, 562, 1236, 580},
    {996, 584, 1236, 602},
}};

// Command ids.
constexpr int ID_LANGUAGE = 85;
constexpr int ID_READ_COUNTERS = 86;
constexpr int ID_HELP_BUTTON = 87;
constexpr int ID_HIDE = 88;
constexpr int ID_EXIT = 89;
constexpr int ID_SAVE = 90;
constexpr int ID_OPEN = 91;
constexpr int ID_CLEAR = 92;
constexpr int ID_WRITE_KEYS = 93;
constexpr int ID_BACKLIGHT = 94;
constexpr int ID_READ_ALL = 95;
constexpr int ID_FIRMWARE = 96;
constexpr int ID_LAYER = 97;
constexpr int ID_FIRST_KEY = 100;  // key k has id 99 + k
constexpr int ID_LABEL_TOP_LAYER = 77;
constexpr int ID_LABEL_FN_LAYER = 78;
constexpr int ID_LABEL_FIRST_MODE = 55;  // legend of modes 2..8: ids 55..61

// Key-mark colour per key mode; modes 0 and 1 get no mark.
constexpr std::array<Colour, 9> kModeColours{{
    {0, 0, 0},
    {0, 0, 0},
    {255, 255, 0},
    {0, 255, 0},
    {128, 128, 0},
    {255, 0, 255},
    {10, 10, 255},
    {0, 255, 255},
    {255, 0, 0},
}};

// key is the 1-based key number (array index + 1), and caption is the one text used for all three
// languages.
struct KeySpec {
  int key;
  Box rect;
  const char16_t* caption;
};

// The add calls come to exactly 87 (13 function-row, 14 number-row, 14 top-row, 13 home-row, 12
// bottom-row, 8 space-row and 13 navigation). Inserting a call renumbers every key after it, and
// with it every id from 99 + key.
constexpr std::array<KeySpec, 87> kKeys = [] {
  std::array<KeySpec, 87> k{};
  int n = 0;
  auto add = [&](int left, int top, int right, int bottom, const char16_t* caption) {
    k[n] = KeySpec{n + 1, Box{left, top, right, bottom}, caption};
    ++n;
  };
  // Function row.
  add(222, 173, 268, 221, u"Esc");
  const char16_t* f[] = {u"F1", u"F2", u"F3", u"F4", u"F5", u"F6", u"F7", u"F8", u"F9", u"F10", u"F11", u"F12"};
  // The lefts step by 46 inside each group of four, with an extra 22 pixels between groups: F4
  // ends at 452 + 46 = 498 and F5 starts at 520.
  const int fLeft[] = {314, 360, 406, 452, 520, 566, 612, 658, 726, 772, 818, 864};
  for (int i = 0; i < 12; ++i) add(fLeft[i], 173, fLeft[i] + 46, 221, f[i]);
  // Number row.
  add(222, 231, 268, 278, u"~");
  const char16_t* digits[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"0"};
  // Eleven shared edges for ten keys: digit i spans dEdges[i]..dEdges[i + 1], so neighbours never
  // overlap. Widths vary: "8" is 589 - 544 = 45 wide, "0" is 726 - 680 = 46.
  const int dEdges[] = {268, 314, 360, 406, 452, 498, 544, 589, 634, 680, 726};
  for (int i = 0; i < 10; ++i) add(dEdges[i], 231, dEdges[i + 1], 278, digits[i]);
  add(726, 231, 772, 278, u"-");
  add(772, 231, 818, 278, u"+");
  add(818, 231, 908, 278, u"BackSpace");
  // Top letter row.
  add(222, 278, 291, 325, u"Tab");
  const char16_t* q[] = {u"Q", u"W", u"E", u"R", u"T", u"Y", u"U", u"I", u"O", u"P"};
  // P ends at 337 + 46 * 9 = 751, where "[" begins.
  for (int i = 0; i < 10; ++i) add(291 + 46 * i, 278, 337 + 46 * i, 325, q[i]);
  add(751, 278, 797, 325, u"[");
  add(797, 278, 843, 325, u"]");
  add(843, 278, 908, 325, u"\\");
  // Home row.
  add(222, 325, 308, 372, u"Caps Lock");
  const char16_t* a[] = {u"A", u"S", u"D", u"F", u"G", u"H", u"J", u"K", u"L"};
  // L ends at 354 + 46 * 8 = 722, where ";" begins.
  for (int i = 0; i < 9; ++i) add(308 + 46 * i, 325, 354 + 46 * i, 372, a[i]);
  add(722, 325, 768, 372, u";");
  add(768, 325, 814, 372, u"'");
  add(814, 325, 909, 372, u"Enter");
  // Bottom letter row.
  add(222, 372, 333, 419, u"Shift");
  const char16_t* z[] = {u"Z", u"X", u"C", u"V", u"B", u"N", u"M"};
  // M ends at 379 + 46 * 6 = 655, where "<" begins.
  for (int i = 0; i < 7; ++i) add(333 + 46 * i, 372, 379 + 46 * i, 419, z[i]);
  add(655, 372, 701, 419, u"<");
  add(701, 372, 747, 419, u">");
  add(747, 372, 793, 419, u"?");
  add(793, 372, 908, 419, u"Shift");
  // Space row.
  add(222, 419, 278, 466, u"Ctrl");
  add(278, 419, 334, 466, u"Win");
  add(334, 419, 390, 466, u"Alt");
  add(390, 419, 685, 466, u"Space");
  add(685, 419, 741, 466, u"Alt");
  add(741, 419, 797, 466, u"Fn");
  add(797, 419, 853, 466, u"LMenu");
  add(853, 419, 909, 466, u"Ctrl");
  // Navigation block.
  add(920, 173, 966, 220, u"PrtScreen");
  add(966, 173, 1012, 220, u"ScrollLock");
  add(1012, 173, 1058, 220, u"Pause");
  add(920, 230, 966, 277, u"Insert");
  add(966, 230, 1012, 277, u"Home");
  add(1012, 230, 1058, 277, u"PgUp");
  add(920, 277, 966, 324, u"Delete");
  add(966, 277, 1012, 324, u"End");
  add(1012, 277, 1058, 324, u"PgDown");
  add(966, 371, 1012, 418, u"Up");
  add(920, 418, 966, 465, u"Left");
  add(966, 418, 1012, 465, u"Down");
  add(1012, 418, 1058, 465, u"Right");
  return k;
}();

// The filled items of the main window, in array order (slots 0..117; the
// rest of the 125 stay empty). Device types 2 and 3 have no backlight
// button: four buttons move one slot right and slots 9 and 106 stay empty.
// Some Korean captions are longer than the English boxes: there the legend
// of the key marks takes the room its captions need (its swatches, drawn by
// the pictures, follow), and the layer labels take two lines beside the
// switch.
constexpr std::array<ItemSpec, kMainFilledItems> mainWindowItems(int deviceType, std::string_view language = "en-US") {
  // wide selects the layout with a backlight button; every box choice below hangs on it.
  const bool wide = hasBacklight(deviceType);
  std::array<ItemSpec, kMainFilledItems> items{};
  auto command = [](int id, Box rect) {
    ItemSpec s;
    s.id = id;
    s.kind = Kind::Command;
    s.rect = rect;
    return s;
  };
  items[0] = command(ID_LANGUAGE, {855, 92, 950, 128});
  items[1] = command(ID_READ_COUNTERS, {750, 92, 845, 128});
  items[2] = command(ID_HELP_BUTTON, {1167, 20, 1192, 50});
  items[3] = command(ID_HIDE, {1140, 20, 1165, 50});
  items[4] = command(ID_EXIT, {1194, 20, 1219, 50});
  // Without the backlight button each of Save, Open, Clear and WriteKeys takes the box of the next
  // one. For example, Save moves from 15..110 to 120..215, and WriteKeys lands on 435..535, the
  // backlight button's box.
  items[5] = command(ID_SAVE, wide ? Box{15, 92, 110, 128} : Box{120, 92, 215, 128});
  items[6] = command(ID_OPEN, wide ? Box{120, 92, 215, 128} : Box{225, 92, 325, 128});
  items[7] = command(ID_CLEAR, wide ? Box{225, 92, 325, 128} : Box{330, 92, 430, 128});
  items[8] = command(ID_WRITE_KEYS, wide ? Box{330, 92, 430, 128} : Box{435, 92, 535, 128});
  // When wide is false, slot 9 keeps a default-constructed ItemSpec.
  if (wide) items[9] = command(ID_BACKLIGHT, {435, 92, 535, 128});
  items[10] = command(ID_READ_ALL, {540, 92, 635, 128});
  items[11] = command(ID_FIRMWARE, {645, 92, 737, 128});
  items[12] = command(ID_LAYER, {1113, 80, 1163, 135});
  // Key items take the ids 100..186 and carry the key number in value. Korean, Chinese and English
  // all get the same caption pointer.
  for (int i = 0; i < 87; ++i) {
    ItemSpec s;
    s.id = ID_FIRST_KEY + i;
    s.kind = Kind::Key;
    s.rect = kKeys[i].rect;
    s.value = kKeys[i].key;
    s.korea = s.zhCn = s.enUs = kKeys[i].caption;
    items[13 + i] = s;
  }
  // Unlike the command lambda, this one takes its captions in the order Korean, Chinese, English.
  auto label = [](int id, Box rect, const char16_t* ko, const char16_t* zh, const char16_t* en, int format) {
    ItemSpec s;
    s.id = id;
    s.kind = Kind::Label;
    s.rect = rect;
    s.korea = ko;
    s.zhCn = zh;
    s.enUs = en;
    s.format = format;
    return s;
  };
  // Korean and Chinese show "English" here, and English shows the Korean text.
  items[100] = label(65, {855, 101, 950, 130}, u"English", u"English", u"한글", kFormatCenter);
  items[101] = label(67, {750, 101, 845, 130}, u"설정 적용", u"读取计数", u"ReadCounter", kFormatCenter);
  // These caption boxes follow the same shift as their buttons, so slot 106 stays empty when slot
  // 9 does.
  items[102] = label(70, wide ? Box{18, 101, 110, 130} : Box{124, 101, 215, 130}, u"저장", u"保存配置", u"Save",
                     kFormatCenter);
  items[103] = label(71, wide ? Box{124, 101, 215, 130} : Box{225, 101, 325, 130}, u"열기", u"打开配置", u"Open",
                     kFormatCenter);
  items[104] = label(72, wide ? Box{225, 101, 325, 130} : Box{330, 101, 430, 130}, u"초기화", u"恢复默认",
                     u"Default", kFormatCenter);
  items[105] = label(73, wide ? Box{330, 101, 430, 130} : Box{435, 101, 535, 130}, u"설정적용", u"写入按键",
                     u"WriteKeys", kFormatCenter);
  if (wide) items[106] = label(74, {435, 101, 535, 130}, u"LED설정", u"背光设置", u"LightSet", kFormatCenter);
  items[107] = label(75, {540, 101, 635, 130}, u"불러오기", u"读取配置", u"ReadAll", kFormatCenter);
  items[108] = label(76, {645, 101, 735, 130}, u"펌웨어", u"固件升级", u"Update", kFormatCenter);
  // The two layer labels switch to green text when selected.
  items[109] = label(ID_LABEL_TOP_LAYER, {1050, 100, 1110, 125}, u"기본키 설정", u"顶层", u"TopLayer", kFormatRight);
  items[109].textColorSelected = Colour{0, 255, 0};
  items[110] = label(ID_LABEL_FN_LAYER, {1165, 100, 1245, 125}, u"FN 조합키 설정", u"Fn组合层", u"FnLayer",
                     kFormatLeft);
  items[110].textColorSelected = Colour{0, 255, 0};
  // The legend captions sit on the legend row (y 483..503), to the right of the kWordsLegend box
  // that ends at x 318. Ids 55..61 stand for key modes 2..8.
  items[111] = label(55, {336, 483, 406, 503}, u"키 조합", u"组合键", u"Combo", kFormatLeft);
  items[112] = label(56, {431, 483, 501, 503}, u"매크로", u"宏定义键", u"Macro", kFormatLeft);
  items[113] = label(57, {526, 483, 596, 503}, u"애뮬레이터", u"模拟击键", u"Emulation", kFormatLeft);
  items[114] = label(58, {624, 483, 694, 503}, u"멀티미디어 기능", u"多媒体键", u"Multimedia", kFormatLeft);
  items[115] = label(59, {716, 483, 786, 503}, u"마우스 기능", u"鼠标键", u"Mouse", kFormatLeft);
  items[116] = label(60, {813, 483, 883, 503}, u"기타 기능", u"操控键", u"Function", kFormatLeft);
  items[117] = label(61, {914, 483, 984, 503}, u"전원 기능", u"电源键", u"Power", kFormatLeft);
  // Only the exact string "KOREA" takes this branch; any other value, including the default
  // "en-US", keeps the boxes set above.
  if (language == "KOREA") {
    // Narrow enough that each breaks at its space and nowhere else.
    items[109].rect = {1063, 92, 1110, 126};
    items[109].format = kFormatRight | kFormatWrap;
    items[110].rect = {1165, 92, 1232, 126};
    items[110].format = kFormatLeft | kFormatWrap;
    // Each caption 8 pixels wider than its text, 12 pixels before the next swatch.
    constexpr Box legend[] = {{336, 483, 386, 503}, {415, 483, 462, 503}, {491, 483, 564, 503},
                              {593, 483, 695, 503}, {724, 483, 800, 503}, {829, 483, 892, 503},
                              {921, 483, 984, 503}};
    // Legend i replaces slot 111 + i, so the array order must match the labels for ids 55..61.
    for (int i = 0; i < 7; ++i) items[111 + i].rect = legend[i];
  }
  return items;
}

}  // namespace pavo::layout
