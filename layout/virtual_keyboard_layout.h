/*
 * Holds the on-screen keyboard's dialog size, colour key, command ids, fixed boxes and a 104-row
 * key table, and turns them into the dialog's item array at compile time. Items 0 to 5 are the
 * fixed commands and labels, and items 6 onward are the keys in table order. virtualKeyHwCode maps
 * a key item's id back to its HW code by closing the gap at codes 75..77. vkItem is the one place
 * that sets an item's font index.
 */
#pragma once
// Geometry of the on-screen keyboard: a full-size keyboard of 104 keys with
// a title, a close box, OK and Cancel and the line that shows the pick.
// Rectangles in skin-bitmap pixels. The dialog builds its items from this
// table and the skin pictures are drawn from it.
#include <array>
#include <cstddef>

#include "layout/bitmap_ids.h"
#include "layout/items.h"

namespace pavo::layout {

// This is the dialog's size in skin-bitmap pixels. Every rectangle in this file fits inside it;
// the close box reaches furthest right, at x 916.
constexpr int kVirtualKeyboardWidth = 940;
constexpr int kVirtualKeyboardHeight = 360;
constexpr Colour kVirtualKeyboardColourKey{0, 0, 255};
// The count is six fixed items (the close, OK and Cancel commands and their three labels) plus one
// item for each of the 104 keys.
constexpr int kVirtualKeyboardItemCount = 110;
constexpr int kVirtualKeyboardFirstKeyItem = 6;
// The keys are the 74 codes 1..74 plus the 30 codes 78..107.
constexpr int kVirtualKeyCount = 104;

// Each of these ids is used twice: once by a command item and once by the label item (items 3 to
// 5) that goes with it.
constexpr int ID_VK_CLOSE = 88;
constexpr int ID_VK_OK = 89;
constexpr int ID_VK_CANCEL = 90;
// Key items: ids 100..203 in the order of their HW codes.
constexpr int ID_VK_FIRST_KEY = 100;
// This equals ID_VK_FIRST_KEY + kVirtualKeyCount - 1, so the key ids run without gaps.
constexpr int ID_VK_LAST_KEY = 203;

// The OK and Cancel boxes also supply the left, right and bottom edges of their caption labels,
// which start lower, at y 312.
constexpr Box kVkCloseBox{893, 12, 916, 35};
constexpr Box kVkOkBox{570, 304, 652, 338};
constexpr Box kVkCancelBox{667, 304, 752, 338};
constexpr Box kVkTitleBox{400, 17, 540, 37};
// Only the title label gets this font; every other item takes vkItem's default font index, 13.
constexpr int kVkTitleFont = 17;

// The read-only line that shows the pick, and its font before scaling.
constexpr int IDC_VK_RESULT_EDIT = 1001;
constexpr Box kVkResultEdit{20, 305, 520, 337};
constexpr int kVkResultEditFont = 15;

// One key of the on-screen keyboard: its HW code, its rectangle in the skin bitmap, the caption
// drawn on it and its tip text.
struct VirtualKey {
  int hwCode;
  Box rect;
  const char16_t* name;
  const char16_t* tip;  // nullptr: the name
};

// Every key by HW code: 1..74, then 78..107 (the power codes 75..77 are not
// keys). Main block, navigation block and numeric keypad.
constexpr std::array<VirtualKey, kVirtualKeyCount> kVirtualKeys{{
    {1, {30, 65, 63, 98}, u"Esc", nullptr},
    {2, {106, 65, 139, 98}, u"F1", nullptr},
    {3, {144, 65, 177, 98}, u"F2", nullptr},
    {4, {182, 65, 215, 98}, u"F3", nullptr},
    {5, {220, 65, 253, 98}, u"F4", nullptr},
    {6, {279, 65, 312, 98}, u"F5", nullptr},
    {7, {317, 65, 350, 98}, u"F6", nullptr},
    {8, {355, 65, 388, 98}, u"F7", nullptr},
    {9, {393, 65, 426, 98}, u"F8", nullptr},
    {10, {451, 65, 484, 98}, u"F9", nullptr},
    {11, {489, 65, 522, 98}, u"F10", nullptr},
    {12, {527, 65, 560, 98}, u"F11", nullptr},
    {13, {565, 65, 598, 98}, u"F12", nullptr},
    {14, {30, 103, 63, 136}, u"~", nullptr},
    {15, {68, 103, 101, 136}, u"1", nullptr},
    {16, {106, 103, 139, 136}, u"2", nullptr},
    {17, {144, 103, 177, 136}, u"3", nullptr},
    {18, {183, 103, 216, 136}, u"4", nullptr},
    {19, {221, 103, 254, 136}, u"5", nullptr},
    {20, {259, 103, 292, 136}, u"6", nullptr},
    {21, {297, 103, 330, 136}, u"7", nullptr},
    {22, {335, 103, 368, 136}, u"8", nullptr},
    {23, {373, 103, 406, 136}, u"9", nullptr},
    {24, {412, 103, 445, 136}, u"0", nullptr},
    {25, {450, 103, 483, 136}, u"-", nullptr},
    {26, {488, 103, 521, 136}, u"+", nullptr},
    {27, {525, 103, 598, 136}, u"BackSpace", nullptr},
    {28, {30, 141, 84, 174}, u"Tab", nullptr},
    {29, {89, 141, 122, 174}, u"Q", nullptr},
    {30, {127, 141, 160, 174}, u"W", nullptr},
    {31, {165, 141, 198, 174}, u"E", nullptr},
    {32, {203, 141, 236, 174}, u"R", nullptr},
    {33, {242, 141, 275, 174}, u"T", nullptr},
    {34, {280, 141, 313, 174}, u"Y", nullptr},
    {35, {318, 141, 351, 174}, u"U", nullptr},
    {36, {356, 141, 389, 174}, u"I", nullptr},
    {37, {394, 141, 427, 174}, u"O", nullptr},
    {38, {432, 141, 465, 174}, u"P", nullptr},
    {39, {470, 141, 503, 174}, u"[", nullptr},
    {40, {508, 141, 541, 174}, u"]", nullptr},
    {41, {546, 141, 598, 174}, u"\\", nullptr},
    {42, {30, 179, 93, 211}, u"Caps Lock", nullptr},
    {43, {97, 178, 130, 211}, u"A", nullptr},
    {44, {135, 178, 168, 211}, u"S", nullptr},
    {45, {173, 178, 207, 211}, u"D", nullptr},
    {46, {212, 178, 245, 211}, u"F", nullptr},
    {47, {250, 178, 283, 211}, u"G", nullptr},
    {48, {288, 178, 321, 211}, u"H", nullptr},
    {49, {326, 178, 359, 211}, u"J", nullptr},
    {50, {364, 178, 397, 211}, u"K", nullptr},
    {51, {402, 178, 435, 211}, u"L", nullptr},
    {52, {440, 178, 474, 211}, u";", nullptr},
    {53, {478, 178, 512, 211}, u"'", nullptr},
    {54, {516, 178, 598, 211}, u"Enter", nullptr},
    {55, {30, 215, 115, 248}, u"Shift", nullptr},
    {56, {120, 215, 153, 248}, u"Z", nullptr},
    {57, {158, 215, 191, 248}, u"X", nullptr},
    {58, {196, 215, 230, 248}, u"C", nullptr},
    {59, {234, 215, 268, 248}, u"V", nullptr},
    {60, {272, 215, 306, 248}, u"B", nullptr},
    {61, {310, 215, 344, 248}, u"N", nullptr},
    {62, {348, 215, 382, 248}, u"M", nullptr},
    {63, {386, 215, 420, 248}, u"<", nullptr},
    {64, {425, 215, 459, 248}, u">", nullptr},
    {65, {463, 215, 497, 248}, u"?", nullptr},
    {66, {502, 215, 598, 248}, u"Shift", nullptr},
    {67, {30, 252, 75, 285}, u"Ctrl", nullptr},
    {68, {80, 252, 125, 285}, u"Win", u"LWin"},
    {69, {130, 252, 175, 285}, u"Alt", u"LAlt"},
    {70, {180, 252, 398, 285}, u"Space", nullptr},
    {71, {403, 252, 448, 285}, u"Alt", u"RAlt"},
    {72, {453, 252, 498, 285}, u"Win", u"RWin"},
    {73, {503, 252, 548, 285}, u"Menu", u"App"},
    {74, {553, 252, 598, 285}, u"Ctrl", u"RCtrl"},
    {78, {622, 65, 656, 98}, u"PrtScreen", u"PrintScreen"},
    {79, {660, 65, 694, 98}, u"ScrollLock", nullptr},
    {80, {698, 65, 732, 98}, u"Pause", nullptr},
    {81, {622, 103, 656, 136}, u"Insert", nullptr},
    {82, {660, 103, 694, 136}, u"Home", nullptr},
    {83, {698, 103, 732, 136}, u"PgUp", nullptr},
    {84, {622, 141, 656, 174}, u"Delete", nullptr},
    {85, {660, 141, 694, 174}, u"End", nullptr},
    {86, {698, 141, 732, 174}, u"PgDown", nullptr},
    {87, {660, 215, 694, 248}, u"Up", nullptr},
    {88, {622, 252, 656, 285}, u"Left", nullptr},
    {89, {660, 252, 694, 285}, u"Down", nullptr},
    {90, {698, 252, 732, 285}, u"Right", nullptr},
    {91, {756, 103, 790, 136}, u"NumLock", nullptr},
    {92, {794, 103, 828, 136}, u"KP/", nullptr},
    {93, {832, 103, 866, 136}, u"KP*", nullptr},
    {94, {756, 141, 790, 174}, u"KP7", nullptr},
    {95, {794, 141, 828, 174}, u"KP8", nullptr},
    {96, {832, 141, 866, 174}, u"KP9", nullptr},
    {97, {756, 178, 790, 211}, u"KP4", nullptr},
    {98, {794, 178, 828, 211}, u"KP5", nullptr},
    {99, {832, 178, 866, 211}, u"KP6", nullptr},
    {100, {756, 215, 790, 248}, u"KP1", nullptr},
    {101, {794, 215, 828, 248}, u"KP2", nullptr},
    {102, {832, 215, 866, 248}, u"KP3", nullptr},
    {103, {756, 252, 828, 285}, u"KP0", nullptr},
    {104, {832, 252, 866, 285}, u"KP.", nullptr},
    {105, {870, 103, 904, 136}, u"KP-", nullptr},
    {106, {870, 141, 904, 211}, u"KP+", nullptr},
    {107, {870, 215, 904, 285}, u"KPEnter", nullptr},
}};

// HW code of the key item with an id.
constexpr int virtualKeyHwCode(int id) { return id <= 173 ? id - 99 : id - 96; }

// Builds the item with makeItem, then replaces its font index with 13 unless the caller passes
// another one.
constexpr ItemSpec vkItem(int id, Kind kind, Box rect, const char16_t* ko, const char16_t* zh, const char16_t* en,
                          int fontIndex = 13) {
  ItemSpec s = makeItem(id, kind, rect, ko, zh, en);
  s.fontIndex = fontIndex;
  return s;
}

// The dialog's items in array order: close, OK and Cancel (their captions
// are not drawn), the title and the two button captions, then the keys.
constexpr std::array<ItemSpec, kVirtualKeyboardItemCount> virtualKeyboardItems() {
  std::array<ItemSpec, kVirtualKeyboardItemCount> items{};
  items[0] = vkItem(ID_VK_CLOSE, Kind::Command, kVkCloseBox, u"가상 키보드", u"", u"");
  items[1] = vkItem(ID_VK_OK, Kind::Command, kVkOkBox, u"확인", u"确定", u"OK");
  items[2] = vkItem(ID_VK_CANCEL, Kind::Command, kVkCancelBox, u"취소", u"取消", u"Cancel");
  // The title label reuses ID_VK_CLOSE, so an id alone does not tell the close command from the
  // title.
  items[3] = vkItem(ID_VK_CLOSE, Kind::Label, kVkTitleBox, u"가상 키보드", u"虚拟键盘", u"Virtual Keyboard", kVkTitleFont);
  // A top of 312 is 8 pixels below the OK box's top of 304; the label keeps the box's other three
  // edges.
  items[4] = vkItem(ID_VK_OK, Kind::Label, {kVkOkBox.left, 312, kVkOkBox.right, kVkOkBox.bottom}, u"확인", u"确定", u"OK");
  items[5] = vkItem(ID_VK_CANCEL, Kind::Label, {kVkCancelBox.left, 312, kVkCancelBox.right, kVkCancelBox.bottom}, u"취소",
                    u"取消", u"Cancel");
  // Key i of the table becomes item 6 + i with id 100 + i. For example, i = 74 (HW code 78,
  // PrtScreen) gives item 80 and id 174, and virtualKeyHwCode(174) = 174 - 96 = 78 recovers the
  // code; ids up to 173 subtract 99 instead.
  for (std::size_t i = 0; i < kVirtualKeys.size(); ++i) {
    const VirtualKey& k = kVirtualKeys[i];
    ItemSpec& s = items[kVirtualKeyboardFirstKeyItem + i];
    // The key's name is used as the caption in all three languages, and its tip is not copied into
    // the item.
    s = vkItem(ID_VK_FIRST_KEY + static_cast<int>(i), Kind::Key, k.rect, k.name, k.name, k.name);
    // The item's value carries the HW code, because past the gap at codes 75..77 the HW code is no
    // longer the id minus 99.
    s.value = k.hwCode;
  }
  return items;
}

}  // namespace pavo::layout
