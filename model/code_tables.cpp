/*
 * Fills CKeyboardConfig's name tables and turns stored key codes and list items into text and back
 * again. InitTables has to run first. It builds codeNames (key code to name), vkToHw (key code to
 * HW code) and hwToVk (its inverse), plus the mode and colour names. GetHwCodeName goes from HW
 * code to key code to name, and GetAssignmentText joins a key's list according to its mode.
 * ItemToHwCode reverses the naming so that item texts can be written back as codes.
 */
#include <cstring>
#include <string_view>

#include "model/keyboard_config.h"
#include "platform/strings/u16.h"

namespace {

struct Name {
  int code;
  const char16_t* name;
};

// Key code names. They are also the identity of items in stored profiles,
// so they stay exactly as they are.
constexpr Name kNames[] = {
    {1, u"Left mouse button"},
    {2, u"Right mouse button"},
    {3, u"Control-break processing"},
    {4, u"Middle mouse button"},
    {5, u"X1 mouse button"},
    {6, u"X2 mouse button"},
    {8, u"BACKSPACE"},
    {9, u"TAB"},
    {10, u"Reserved"},
    {11, u"Reserved"},
    {12, u"CLEAR"},
    {13, u"ENTER"},
    {16, u"SHIFT"},
    {17, u"Left CTRL"},
    {18, u"Left ALT"},
    {19, u"PAUSE"},
    {20, u"CAPS LOCK"},
    {21, u"IME Hangul mode"},
    {23, u"IME Junja mode"},
    {24, u"IME final mode"},
    {25, u"IME Kanji mode"},
    {27, u"ESC"},
    {28, u"IME convert"},
    {29, u"IME nonconvert"},
    {30, u"IME accept"},
    {31, u"IME mode change request"},
    {32, u"SPACEBAR"},
    {33, u"PGUP"},
    {34, u"PGDN"},
    {35, u"END"},
    {36, u"HOME"},
    {37, u"LEFT ARROW"},
    {38, u"UP ARROW"},
    {39, u"RIGHT ARROW"},
    {40, u"DOWN ARROW"},
    {41, u"SELECT"},
    {42, u"PRINT"},
    {43, u"EXECUTE"},
    {44, u"PRINT SCREEN"},
    {45, u"INS"},
    {46, u"DEL"},
    {47, u"HELP"},
    {91, u"LWin"},
    {92, u"RWin"},
    {93, u"App"},
    {94, u"Reserved"},
    {95, u"Sleep"},
    {106, u"(*)"},
    {107, u"(+)"},
    {108, u"Separator"},
    {109, u"(-)"},
    {110, u"(.)"},
    {111, u"(/)"},
    {144, u"NUM LOCK"},
    {145, u"SCR LOCK"},
    {160, u"LSHIFT"},
    {161, u"RSHIFT"},
    {162, u"LCTRL"},
    {163, u"RCTRL"},
    {164, u"LALT"},
    {165, u"RALT"},
    {166, u"Browser Back"},
    {167, u"Browser Forward"},
    {168, u"Browser Refresh"},
    {169, u"Browser Stop"},
    {170, u"Browser Search"},
    {171, u"Browser Favorites"},
    {172, u"Browser Start and Home"},
    {173, u"Volume Mute"},
    {174, u"Volume Down"},
    {175, u"Volume Up"},
    {176, u"Next Track"},
    {177, u"Previous Track"},
    {178, u"Stop Media"},
    {179, u"Play/Pause Media"},
    {180, u"Start Mail"},
    {181, u"Select Media"},
    {182, u"Start Application 1"},
    {183, u"Start Application 2"},
    {186, u";"},
    {187, u"="},
    {188, u","},
    {189, u"-"},
    {190, u"."},
    {191, u"/"},
    {192, u"`"},
    {219, u"["},
    {220, u"\\"},
    {221, u"]"},
    {222, u"'"},
    {223, u"Used for miscellaneous characters; it can vary by keyboard."},
    {224, u"Reserved"},
    {225, u"OEM specific"},
    {226, u"<>|"},
    {229, u"IME PROCESS"},
    {230, u"OEM specific"},
    {231, u"Used to pass Unicode characters as if they were keystrokes. The VK_PACKET key is the "
          u"low word of a 32-bit Virtual Key value used for non-keyboard input methods. For more "
          u"information, see Remark in KEYBDINPUT, SendInput, WM_KEYDOWN, and WM_KEYUP"},
    {232, u"Unassigned"},
    {246, u"Attn"},
    {247, u"CrSel"},
    {248, u"ExSel"},
    {249, u"Erase EOF"},
    {250, u"Play"},
    {251, u"Zoom"},
    {252, u"Reserved"},
    {253, u"PA1"},
    {254, u"Clear"},
    {269, u"(Enter)"},
    {331, u"Wake Up"},
    {332, u"Sleep"},
    {333, u"Power"},
    {364, u"Next track"},
    {365, u"Previous track"},
    {366, u"Stop"},
    {367, u"Play/Pause"},
    {368, u"Mute"},
    {369, u"VolumeUp"},
    {370, u"VolumeDown"},
    {371, u"Media Select"},
    {372, u"E-mail"},
    {373, u"Calculator"},
    {374, u"My computer"},
    {375, u"WWW Search"},
    {376, u"WWW Home"},
    {377, u"WWW Back"},
    {378, u"WWW Forward"},
    {379, u"WWW Stop"},
    {380, u"WWW Refresh"},
    {381, u"WWW Favorities"},
    {382, u"Mouse Left"},
    {383, u"Mouse Right"},
    {384, u"Mouse Up"},
    {385, u"Mouse Down"},
    {386, u"Mouse Key Left"},
    {387, u"Mouse Key Right"},
    {388, u"Mouse Key Middle"},
    {389, u"Mouse Wheel Up"},
    {390, u"Mouse Wheel Dn"},
    {391, u"Backlight Switch"},
    {392, u"Backlight Macro"},
    {393, u"Lamp Effect"},
    {394, u"Effect Color Exchange"},
    {395, u"Effect Exit"},
    {396, u"Reserved"},
    {397, u"Reserved"},
    {398, u"Frequence-"},
    {399, u"Frequence+"},
    {400, u"Backlight Lightness-"},
    {401, u"Backlight Lightness+"},
    {402, u"Direction Left"},
    {403, u"Direction Right"},
    {404, u"Back Color Exchange"},
    {405, u"Reserved"},
    {406, u"Keyboard Lock"},
    {407, u"Reserved"},
    {408, u"Ctrl&Caps Exchange"},
    {409, u"Win Lock"},
    {410, u"Fn Lock"},
    {411, u"Win/Mac Exchange"},
    {412, u"FN"},
    {413, u"Unit Pixel"},
    {414, u"Unit Time"},
    {415, u"Programmable Keyboard"},
    {416, u"Reserved"},
    {417, u"Reserved"},
    {418, u"Reserved"},
    {419, u"Reserved"},
    {420, u"Reserved"},
    {421, u"Reserved"},
    {422, u"Reserved"},
    {423, u"Wire&Wireless Exchange"},
    {424, u"BTD1"},
    {425, u"BTD2"},
    {426, u"BTD3"},
    {427, u"Game"},
    {428, u"ECO"},
    {429, u"First Delay"},
    {430, u"Key Repeat Rate"},
    {431, u"Key Response Delay"},
    {436, u"BTD4"},
    {437, u"BTD5"},
    {455, u"Left Double Click"},
};

// HW code : key code, besides the ranges where key code = HW code + 256.
constexpr int kHwToKey[][2] = {
    {1, 27},    {2, 112},   {3, 113},   {4, 114},   {5, 115},   {6, 116},   {7, 117},
    {8, 118},   {9, 119},   {10, 120},  {11, 121},  {12, 122},  {13, 123},  {14, 192},
    {15, 49},   {16, 50},   {17, 51},   {18, 52},   {19, 53},   {20, 54},   {21, 55},
    {22, 56},   {23, 57},   {24, 48},   {25, 189},  {26, 187},  {27, 8},    {28, 9},
    {29, 81},   {30, 87},   {31, 69},   {32, 82},   {33, 84},   {34, 89},   {35, 85},
    {36, 73},   {37, 79},   {38, 80},   {39, 219},  {40, 221},  {41, 220},  {42, 20},
    {43, 65},   {44, 83},   {45, 68},   {46, 70},   {47, 71},   {48, 72},   {49, 74},
    {50, 75},   {51, 76},   {52, 186},  {53, 222},  {54, 13},   {55, 160},  {56, 90},
    {57, 88},   {58, 67},   {59, 86},   {60, 66},   {61, 78},   {62, 77},   {63, 188},
    {64, 190},  {65, 191},  {66, 161},  {67, 162},  {68, 91},   {69, 164},  {70, 32},
    {71, 165},  {72, 92},   {73, 93},   {74, 163},  {78, 44},   {79, 145},  {80, 19},
    {81, 45},   {82, 36},   {83, 33},   {84, 46},   {85, 35},   {86, 34},   {87, 38},
    {88, 37},   {89, 40},   {90, 39},   {91, 144},  {92, 111},  {93, 106},  {94, 103},
    {95, 104},  {96, 105},  {97, 100},  {98, 101},  {99, 102},  {100, 97},  {101, 98},
    {102, 99},  {103, 96},  {104, 110}, {105, 109}, {106, 107}, {107, 269}, {204, 226},
};

// Mode names are indexed by language row (Korean, Chinese, English) and by mode number 0..8, with
// 0 meaning not set. InitTables copies them into modeNames.
const char16_t* const kModeNames[3][9] = {
    {u"미설정", u"단일 매크로", u"키 조합", u"매크로", u"애뮬레이터", u"멀티미디어 기능",
     u"마우스 기능", u"기타 기능", u"전원 기능"},
    {u"未设置", u"单键", u"组合键", u"宏键", u"模拟击键", u"多媒体键", u"鼠标键", u"操控键",
     u"电源键"},
    {u"Not set", u"Single", u"Combo", u"Macro", u"Emulation", u"Multimedia", u"Mouse",
     u"Function", u"Power"},
};

// Colour names for colour values 0..3, with the language rows in the same order as kModeNames.
const char16_t* const kColorNames[3][4] = {
    {u"미설정", u"Red", u"Green", u"Red+Green"},
    {u"未设置", u"红色", u"绿色", u"红绿色"},
    {u"Not set", u"Red", u"Green", u"Red + Green"},
};

// The name lookups below return this whenever a code has no name.
const std::u16string kNoName = u"-- --";

// Returns true only when t is longer than what and the first match of what starts at n - w. If
// what also occurs earlier in t, the result is false even though t ends with it.
bool endsWithFirst(const std::u16string& t, const std::u16string& what) {
  int n = static_cast<int>(t.size());
  int w = static_cast<int>(what.size());
  return n > w && pavo::str::find(t, what) == n - w;
}

// A macro item as the summary shows it: a delay as its digits, an event
// without its " Down" or " UP".
std::u16string shortened(const std::u16string& t) {
  using pavo::str::find;
  int n = static_cast<int>(t.size());
  // A delay item must have more than 4 characters, a leading '<' and a trailing '>'. mid(t, 1, n -
  // 5) drops the '<' and the last four characters, so an 8-character item keeps characters 1 to 3.
  if (n > 4 && find(t, u"<") == 0 && find(t, u">") == n - 1) return pavo::str::mid(t, 1, n - 5);
  // The suffix ' Down' is 5 characters and ' UP' is 3, so each cut removes exactly its suffix; '
  // Down' is tried first.
  if (n > 5 && endsWithFirst(t, u" Down")) return pavo::str::left(t, n - 5);
  if (n > 3 && endsWithFirst(t, u" UP")) return pavo::str::left(t, n - 3);
  return t;
}

}  // namespace

// Rebuilds codeNames from scratch, so calling it again gives the same tables. Digits 48..57 become
// '0'..'9', letters 65..90 become 'A'..'Z', keypad codes 96..105 become '(0)'..'(9)', and codes
// 112..135 become 'F1'..'F24' (112 - 111 = 1, 135 - 111 = 24).
bool CKeyboardConfig::InitTables() {
  codeNames.clear();
  for (int c = 48; c <= 57; ++c) codeNames[c] = std::u16string(1, char16_t(u'0' + (c - 48)));
  for (int c = 65; c <= 90; ++c) codeNames[c] = std::u16string(1, char16_t(u'A' + (c - 65)));
  for (int c = 96; c <= 105; ++c)
    codeNames[c] = u"(" + std::u16string(1, char16_t(u'0' + (c - 96))) + u")";
  for (int c = 112; c <= 135; ++c) codeNames[c] = u"F" + pavo::str::formatInt(c - 111);
  // kNames is applied after the generated ranges, so an entry for a code inside those ranges would
  // replace the generated name.
  for (const Name& n : kNames) codeNames[n.code] = n.name;

  // Zeroing first leaves 0 as the value for every key code that has no HW code and every HW code
  // that has no key code.
  std::memset(vkToHw, 0, sizeof vkToHw);
  std::memset(hwToVk, 0, sizeof hwToVk);
  // These HW codes use key code = HW code + 256. For example, HW 75 gives key code 331 ('Wake Up')
  // and HW 199 gives 455 ('Left Double Click').
  for (int hw = 75; hw <= 77; ++hw) vkToHw[hw + 256] = hw;
  for (int hw = 108; hw <= 175; ++hw) vkToHw[hw + 256] = hw;
  for (int hw : {180, 181, 199}) vkToHw[hw + 256] = hw;
  // The remaining HW codes come from kHwToKey. For example, HW 1 maps to key code 27 ('ESC'), HW
  // 43 to 65 ('A') and HW 107 to 269 ('(Enter)').
  for (const auto& p : kHwToKey) vkToHw[p[1]] = p[0];
  // The last key code of a HW code wins; HW code 0 ends as 1023.
  for (int j = 0; j < KEY_CODE_TABLE_SIZE; ++j) hwToVk[vkToHw[j]] = j;

  for (int r = 0; r < 3; ++r) {
    for (int m = 0; m < 9; ++m) modeNames[r][m] = kModeNames[r][m];
    for (int c = 0; c < 4; ++c) colorNames[r][c] = kColorNames[r][c];
  }
  language = "en-US";
  return true;
}

// Looks up the name under the code with KEY_CODE_MASK applied. With withSuffix set, ' Down' is
// added when no bit from bit 9 up is set, and ' UP' otherwise. A code with no name gives '-- --'
// with no suffix.
std::u16string CKeyboardConfig::GetEventName(int code, bool withSuffix) const {
  auto it = codeNames.find(code & KEY_CODE_MASK);
  if (it == codeNames.end()) return kNoName;
  if (!withSuffix) return it->second;
  return it->second + ((code >> 9) == 0 ? u" Down" : u" UP");
}

// Goes from HW code to key code through hwToVk, then from key code to name. A negative HW code
// looks up the name of KEY_CODE_MASK itself, and one at or past the table size gives '-- --'. For
// example, HW 1 maps to key code 27 and returns 'ESC'.
std::u16string CKeyboardConfig::GetHwCodeName(int hwCode) const {
  if (hwCode >= KEY_CODE_TABLE_SIZE) return kNoName;
  int keyCode = hwCode < 0 ? KEY_CODE_MASK : (hwToVk[hwCode] & KEY_CODE_MASK);
  auto it = codeNames.find(keyCode);
  return it == codeNames.end() ? kNoName : it->second;
}

std::u16string CKeyboardConfig::GetAssignmentText(int key, int layer) const {
  if (key < 0 || key >= KEY_INDEX_COUNT || layer < 0 || layer > 1) return {};
  // The two layers of a key are stored side by side, so key 5, layer 1 reads slot 11.
  int i = key * 2 + layer;
  const CKeyList& list = keyList[i];
  std::u16string text;
  switch (keyMode[i]) {
    case KEY_MODE_SINGLE:
    case KEY_MODE_MULTIMEDIA:
    case KEY_MODE_MOUSE:
    case KEY_MODE_FUNCTION:
    case KEY_MODE_POWER:
      // These modes keep a single HW code, so the text is just that code's name.
      return GetHwCodeName(keyHwCode[i]);
    case KEY_MODE_COMBO:
    case KEY_MODE_EMULATION:
      for (std::size_t j = 0; j < list.items.size(); ++j) {
        if (j > 0) text += u" | ";
        text += list.items[j];
      }
      return text;
    case KEY_MODE_MACRO:
      for (std::size_t j = 0; j < list.items.size(); ++j) {
        if (j > 0) text += u",";
        text += shortened(list.items[j]);
        // The length is checked after each item is added, so the text can run past 120 characters
        // before ' ... ...' is appended and the remaining items are skipped. For example, 118
        // characters plus ',' and a 6-character item make 125.
        if (text.size() > 120) {
          text += u" ... ...";
          break;
        }
      }
      return text;
    // KEY_MODE_NONE and any unknown mode give an empty string.
    default:
      return {};
  }
}

// Turns a list item's text back into a number for a key array. A delay item yields its parsed
// delay, any other item yields the HW code of the name it starts with, and an unknown name yields
// 0.
int CKeyboardConfig::ItemToHwCode(const std::u16string& item) const {
  // Any text containing 'ms>' counts as a delay. The same cut as in shortened() drops the first
  // character and the last four before parsing.
  if (pavo::str::find(item, u"ms>") >= 0)
    return pavo::str::parseInt(pavo::str::mid(item, 1, static_cast<int>(item.size()) - 5));
  // The name alone, or followed by " UP" or " Down"; the lowest key code wins.
  std::u16string_view text = item;
  for (const auto& [code, name] : codeNames) {
    if (text.size() < name.size() || text.compare(0, name.size(), name) != 0) continue;
    std::u16string_view rest = text.substr(name.size());
    // Only the exact name, or the name followed by exactly ' UP' or ' Down', matches. For example,
    // 'A Down' finds code 65 and returns vkToHw[65] = 43. A key code that has no HW code returns
    // 0.
    if (rest.empty() || rest == u" UP" || rest == u" Down") return vkToHw[code];
  }
  return 0;
}
