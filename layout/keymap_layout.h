#pragma once
// Geometry of the key assignment dialog: every item in slot order (slot order
// is drawing order) with its id, rectangle in skin-bitmap pixels, role,
// captions and tooltips in the three languages, colours, font, the HW code of
// a function icon and the device types that have it; the places of the edits
// and scroll bars, and the areas the page pictures frame. The dialog builds
// its items from this table and the page pictures are drawn from it.
//
// Pages: an item whose id is 1..99 is on every page, an id of 100 or more is
// on page id / 100 (101..199 page 1, ..., 701..799 page 7).
#include <array>
#include <cstddef>

#include "layout/items.h"
#include "layout/scroll_bar_layout.h"

namespace pavo::layout {

// ---- the dialog ----

constexpr int kKeyMapWidth = 584;
constexpr int kKeyMapHeight = 368;
constexpr int kKeyMapPageCount = 7;
constexpr int kKeyMapItemCount = 210;  // slots; those after the table stay empty
constexpr Colour kKeyMapColourKey{255, 0, 0};
constexpr Colour kKeyMapGreen{0, 255, 0};

// Fonts (indexes of the 50-font cache, before the UI scale).
constexpr int kKeyMapRowFont = 11;
constexpr int kKeyMapNumberEditFont = 13;
constexpr int kKeyMapComboTextFont = 11;

// Every page.
constexpr int ID_KM_CLEAR = 86;
constexpr int ID_KM_DEFAULT = 87;
constexpr int ID_KM_OK = 88;
constexpr int ID_KM_CANCEL = 89;
constexpr int ID_KM_FIRST_TAB = 90;  // tab t (0..6) has id 90 + t
constexpr int ID_KM_LAST_TAB = 96;
constexpr int ID_KM_CLOSE = 97;
constexpr int ID_KM_LABEL_FIRST_TAB = 30;  // tab captions 30..36
constexpr int ID_KM_LABEL_DEFAULT = 37;
constexpr int ID_KM_LABEL_OK = 38;
constexpr int ID_KM_LABEL_CANCEL = 39;
constexpr int ID_KM_LABEL_TITLE = 40;
constexpr int ID_KM_LABEL_CLEAR = 41;

// Page 1: single key and combination.
constexpr int ID_KM_SINGLE = 101;
constexpr int ID_KM_COMBO = 102;
constexpr int ID_KM_SINGLE_BOX = 103;
constexpr int ID_KM_SINGLE_RECORD = 104;
constexpr int ID_KM_COMBO_NEW = 105;
constexpr int ID_KM_COMBO_DELETE = 106;
constexpr int ID_KM_COMBO_RECORD = 107;
constexpr int ID_KM_SINGLE_VIRTUAL = 108;
constexpr int ID_KM_COMBO_VIRTUAL = 109;
constexpr int ID_KM_COMBO_ROW_FIRST = 121;  // rows of comboNames: 121..126
constexpr int ID_KM_COMBO_ROW_LAST = 126;
constexpr int ID_KM_COMBO_KEY_ROW_FIRST = 141;  // the record area's rows: 141..143
constexpr int ID_KM_COMBO_KEY_ROW_LAST = 143;
constexpr int ID_KM_LABEL_SINGLE = 151;
constexpr int ID_KM_LABEL_COMBO = 152;
constexpr int ID_KM_LABEL_PRESS_KEY = 153;
constexpr int ID_KM_LABEL_SINGLE_RECORD = 154;
constexpr int ID_KM_LABEL_SINGLE_STOP = 155;
constexpr int ID_KM_LABEL_COMBO_NEW = 156;
constexpr int ID_KM_LABEL_COMBO_DELETE = 157;
constexpr int ID_KM_LABEL_SINGLE_KEY = 158;  // the single key's name
constexpr int ID_KM_LABEL_COMBO_RECORD = 159;
constexpr int ID_KM_LABEL_COMBO_STOP = 160;
constexpr int ID_KM_LABEL_COMBO_LIST = 161;
constexpr int ID_KM_LABEL_COMBO_RECORD_LIST = 162;
constexpr int ID_KM_LABEL_SINGLE_VIRTUAL = 163;
constexpr int ID_KM_LABEL_COMBO_VIRTUAL = 164;
constexpr int kComboRows = 6;

// Page 2: macro.
constexpr int ID_KM_PLAY_TIMES = 201;
constexpr int ID_KM_AUTO_DELAY = 203;
constexpr int ID_KM_MACRO_NEW = 205;
constexpr int ID_KM_MACRO_DELETE = 206;
constexpr int ID_KM_MACRO_RECORD = 207;
constexpr int ID_KM_PLAY_WHILE_HELD = 208;
constexpr int ID_KM_PLAY_TOGGLE = 209;
constexpr int ID_KM_RECORD_DELAY = 210;
constexpr int ID_KM_MACRO_ROW_FIRST = 221;  // rows of macroNames: 221..229
constexpr int ID_KM_MACRO_ROW_LAST = 229;
constexpr int ID_KM_EVENT_ROW_FIRST = 241;  // rows of macroEvents: 241..249
constexpr int ID_KM_EVENT_ROW_LAST = 249;
constexpr int ID_KM_LABEL_TIMES_PLAY = 261;
constexpr int ID_KM_LABEL_AUTO_DELAY = 262;  // also the "ms" after the delay edit
constexpr int ID_KM_LABEL_MACRO_NEW = 265;
constexpr int ID_KM_LABEL_MACRO_DELETE = 266;
constexpr int ID_KM_LABEL_MACRO_RECORD = 267;
constexpr int ID_KM_LABEL_MACRO_STOP = 268;
constexpr int ID_KM_LABEL_MACRO_TIP = 269;
constexpr int ID_KM_LABEL_MACRO_LIST = 270;
constexpr int ID_KM_LABEL_EVENT_LIST = 271;
constexpr int ID_KM_LABEL_WHILE_HELD = 272;
constexpr int ID_KM_LABEL_TOGGLE = 273;
constexpr int ID_KM_LABEL_RECORD_DELAY = 274;
constexpr int ID_KM_LABEL_TIMES = 275;
constexpr int kMacroRows = 9;

// Page 3: emulation.
constexpr int ID_KM_EMU_DELAY_BOX = 301;
constexpr int ID_KM_EMU_RECORD = 302;
constexpr int ID_KM_EMU_NEW = 305;
constexpr int ID_KM_EMU_DELETE = 306;
constexpr int ID_KM_EMU_ROW_FIRST = 321;  // rows of emuNames: 321..329
constexpr int ID_KM_EMU_ROW_LAST = 329;
constexpr int ID_KM_EMU_KEY_ROW_FIRST = 341;  // rows of emuKeys: 341..349
constexpr int ID_KM_EMU_KEY_ROW_LAST = 349;
constexpr int ID_KM_LABEL_EMU_DELAY = 351;  // also the "ms" after the interval edit
constexpr int ID_KM_LABEL_EMU_RECORD = 352;
constexpr int ID_KM_LABEL_EMU_STOP = 353;
constexpr int ID_KM_LABEL_EMU_NEW = 355;
constexpr int ID_KM_LABEL_EMU_DELETE = 356;
constexpr int ID_KM_LABEL_EMU_LIST = 357;
constexpr int ID_KM_LABEL_EMU_KEY_LIST = 358;
constexpr int kEmuRows = 9;

// Pages 4 to 7: function icons (the label of a page-5 or page-7 icon has the
// icon's id + 50).
constexpr int ID_KM_FIRST_MEDIA = 401;
constexpr int ID_KM_LAST_MEDIA = 418;
constexpr int ID_KM_LABEL_MEDIA = 451;
constexpr int ID_KM_LABEL_BROWSER = 452;
constexpr int ID_KM_FIRST_MOUSE = 502;
constexpr int ID_KM_LAST_MOUSE = 514;
constexpr int ID_KM_LEFT_DOUBLE_CLICK = 511;
constexpr int ID_KM_FIRST_FUNCTION = 601;
constexpr int ID_KM_LAST_FUNCTION = 636;
constexpr int ID_KM_LABEL_KEY_FUNCTION = 651;
constexpr int ID_KM_LABEL_BACKLIGHT_FUNCTION = 652;
constexpr int ID_KM_WAKE = 701;
constexpr int ID_KM_SLEEP = 702;
constexpr int ID_KM_POWER = 703;
constexpr int kIconLabelOffset = 50;

// Controls.
constexpr int IDC_KM_LOOP_EDIT = 1001;
constexpr int IDC_KM_DELAY_EDIT = 1002;
constexpr int IDC_KM_INPLACE_EDIT = 1003;
constexpr int IDC_KM_COMBO_TEXT = 1005;
constexpr int IDC_KM_NAME_SCROLL = 1006;
constexpr int IDC_KM_LIST_SCROLL = 1007;

// Page of an item id: 0 for every page, 1..7, or -1 for an empty slot.
constexpr int keyMapItemPage(int id) { return id <= 0 ? -1 : id < 100 ? 0 : id / 100; }

// The radio of a play mode (PLAY_TIMES 0, PLAY_WHILE_HELD 1, PLAY_TOGGLE 2);
// -1 for any other value, which selects none.
constexpr int playModeRadioId(int playMode) {
  switch (playMode) {
    case 0: return ID_KM_PLAY_TIMES;
    case 1: return ID_KM_PLAY_WHILE_HELD;
    case 2: return ID_KM_PLAY_TOGGLE;
    default: return -1;
  }
}

// ---- items ----

// What an item is, for the dialog's behaviour and the pictures' drawing.
enum class KeyMapRole {
  Button,  // command button; its caption is a label of its own
  Tab,     // page tab 90..96
  Close,   // the close box
  Radio,   // radio button (the Single/Combo choice, the play modes)
  Check,   // check box (the delay modes)
  Area,    // a framed box that belongs to a label or an edit
  Row,     // list row: clickable, its caption (the row's text) drawn
  Icon,    // function icon with a HW code (pages 4 to 7)
  Label,   // caption only, never hit, rectangle kept in bitmap pixels
};

// Device types that have an item: bit t for device type t (0..4).
constexpr unsigned deviceTypeBit(int deviceType) { return 1u << deviceType; }
constexpr unsigned kAllDeviceTypes = 0x1F;
// Bluetooth devices, wire/wireless exchange, game and ECO mode.
constexpr unsigned kWirelessDeviceTypes = deviceTypeBit(kDeviceType503a) | deviceTypeBit(kDeviceType513a);
// The backlight functions.
constexpr unsigned kBacklightDeviceTypes = deviceTypeBit(kDeviceType503a) | deviceTypeBit(kDeviceType533a);

// Whether a device type has an item of these types; a type outside 0..4 has
// what type 0 has.
constexpr bool deviceTypeHas(unsigned types, int deviceType) {
  if (deviceType < kDeviceTypeNone || deviceType > kDeviceType533a) deviceType = kDeviceTypeNone;
  return (types & deviceTypeBit(deviceType)) != 0;
}

struct KeyMapItem {
  ItemSpec item;  // id, kind, rectangle, captions, format, colours, font
  KeyMapRole role = KeyMapRole::Button;
  int code = -1;  // HW code of a function icon
  const char16_t* tipKorea = u"";
  const char16_t* tipZhCn = u"";
  const char16_t* tipEnUs = u"";
  bool captionHidden = false;  // caption not drawn until shown (the Stop Rec captions)
  bool selected = false;       // built selected
  unsigned deviceTypes = kAllDeviceTypes;
};

constexpr int kKeyMapTableSize = 207;

// The whole table in slot order (for every device type; the dialog skips
// the items its device type lacks).
inline constexpr std::array<KeyMapItem, kKeyMapTableSize> kKeyMapItems = [] {
  std::array<KeyMapItem, kKeyMapTableSize> t{};
  int n = 0;
  auto put = [&](int id, KeyMapRole role, Box rect) -> KeyMapItem& {
    KeyMapItem& k = t[static_cast<std::size_t>(n++)];
    k.item.id = id;
    k.item.kind = role == KeyMapRole::Label ? Kind::Label : Kind::Command;
    k.item.rect = rect;
    k.role = role;
    return k;
  };
  auto button = [&](int id, KeyMapRole role, Box rect) -> KeyMapItem& { return put(id, role, rect); };
  // Captions in the order English, Korean, Chinese.
  auto label = [&](int id, Box rect, const char16_t* en, const char16_t* ko, const char16_t* zh,
                   int format = kFormatCenter) -> KeyMapItem& {
    KeyMapItem& k = put(id, KeyMapRole::Label, rect);
    k.item.enUs = en;
    k.item.korea = ko;
    k.item.zhCn = zh;
    k.item.format = format;
    return k;
  };
  auto row = [&](int id, Box rect, int format) -> KeyMapItem& {
    KeyMapItem& k = put(id, KeyMapRole::Row, rect);
    k.item.format = format;
    k.item.fontIndex = kKeyMapRowFont;
    return k;
  };
  auto icon = [&](int id, int code, Box rect, const char16_t* en, const char16_t* ko, const char16_t* zh,
                  unsigned types = kAllDeviceTypes) -> KeyMapItem& {
    KeyMapItem& k = put(id, KeyMapRole::Icon, rect);
    k.code = code;
    k.tipEnUs = en;
    k.tipKorea = ko;
    k.tipZhCn = zh;
    k.deviceTypes = types;
    return k;
  };
  auto stopCaption = [](KeyMapItem& k) {
    k.item.textColor = kKeyMapGreen;
    k.captionHidden = true;
  };

  // Every page: commands, tabs, close.
  button(ID_KM_DEFAULT, KeyMapRole::Button, {33, 320, 117, 353});
  button(ID_KM_CLEAR, KeyMapRole::Button, {130, 320, 212, 353});
  button(ID_KM_OK, KeyMapRole::Button, {365, 320, 449, 353});
  button(ID_KM_CANCEL, KeyMapRole::Button, {462, 320, 544, 353});
  for (int tab = 0; tab < kKeyMapPageCount; ++tab)
    button(ID_KM_FIRST_TAB + tab, KeyMapRole::Tab, {18 + 78 * tab, 48, 95 + 78 * tab, 80});
  button(ID_KM_CLOSE, KeyMapRole::Close, {545, 10, 565, 30});
  // Every page: labels.
  label(ID_KM_LABEL_TITLE, {1, 12, 573, 33}, u"Key Settings", u"키 기능설정", u"按键设置面板");
  label(ID_KM_LABEL_DEFAULT, {37, 328, 117, 353}, u"Default", u"복구 설정", u"恢复默认");
  label(ID_KM_LABEL_CLEAR, {130, 328, 212, 353}, u"Clear", u"초기화", u"清空配置");
  label(ID_KM_LABEL_OK, {365, 328, 449, 353}, u"OK", u"확인", u"确定");
  label(ID_KM_LABEL_CANCEL, {462, 328, 544, 353}, u"Cancel", u"취소", u"取消");
  label(30, {18, 56, 95, 80}, u"Single/Com", u"단일/조합키", u"单/组合键");
  label(31, {96, 56, 173, 80}, u"Macro", u"매크로", u"宏定义");
  label(32, {174, 56, 249, 80}, u"Emulate", u"애뮬레이터", u"模拟击键");
  label(33, {246, 56, 334, 80}, u"Multimedia", u"멀티미디어", u"多媒体");
  label(34, {331, 56, 407, 80}, u"Mouse", u"마우스", u"鼠标");
  label(35, {408, 56, 485, 80}, u"Function", u"기타", u"操控键");
  label(36, {486, 56, 563, 80}, u"Power", u"전원", u"电源键");

  // Page 1.
  button(ID_KM_SINGLE, KeyMapRole::Radio, {50, 100, 110, 125}).selected = true;
  button(ID_KM_COMBO, KeyMapRole::Radio, {210, 100, 275, 125});
  button(ID_KM_SINGLE_BOX, KeyMapRole::Area, {45, 135, 160, 155});
  button(ID_KM_SINGLE_RECORD, KeyMapRole::Button, {43, 204, 165, 238});
  button(ID_KM_COMBO_NEW, KeyMapRole::Button, {220, 242, 280, 278});
  button(ID_KM_COMBO_DELETE, KeyMapRole::Button, {290, 242, 350, 278});
  button(ID_KM_COMBO_RECORD, KeyMapRole::Button, {375, 204, 525, 238});
  button(ID_KM_SINGLE_VIRTUAL, KeyMapRole::Button, {43, 242, 165, 278});
  button(ID_KM_COMBO_VIRTUAL, KeyMapRole::Button, {375, 242, 525, 278});
  for (int r = 0; r < kComboRows; ++r)
    row(ID_KM_COMBO_ROW_FIRST + r, {214, 136 + 16 * r, 355, 151 + 16 * r}, kFormatLeft);
  for (int r = 0; r < 3; ++r)
    row(ID_KM_COMBO_KEY_ROW_FIRST + r, {378, 136 + 16 * r, 522, 151 + 16 * r}, kFormatCenter);
  // Wide enough for the Korean caption; centred where the narrower box
  // centred it.
  label(ID_KM_LABEL_SINGLE, {50, 104, 170, 125}, u"Single", u"단일 매크로", u"单键").item.textColorSelected =
      kKeyMapGreen;
  label(ID_KM_LABEL_COMBO, {230, 104, 275, 125}, u"Combo", u"키 조합", u"组合键").item.textColorSelected =
      kKeyMapGreen;
  label(ID_KM_LABEL_PRESS_KEY, {45, 135, 160, 155}, u"Press a key:", u"단일 입력키", u"请输入一个单键：");
  label(ID_KM_LABEL_SINGLE_RECORD, {43, 212, 165, 238}, u"Record", u"기록 시작", u"开始录制");
  stopCaption(label(ID_KM_LABEL_SINGLE_STOP, {43, 212, 165, 238}, u"Stop Rec", u"기록 중지", u"停止录制"));
  label(ID_KM_LABEL_COMBO_NEW, {220, 250, 280, 278}, u"New", u"새로만들기", u"新建");
  label(ID_KM_LABEL_COMBO_DELETE, {290, 250, 350, 278}, u"Delete", u"삭제", u"删除");
  label(ID_KM_LABEL_SINGLE_KEY, {48, 166, 160, 188}, u"", u"", u"");
  label(ID_KM_LABEL_COMBO_RECORD, {375, 212, 525, 238}, u"Record", u"기록 시작", u"开始录制");
  stopCaption(label(ID_KM_LABEL_COMBO_STOP, {375, 212, 525, 238}, u"Stop Rec", u"기록 중지", u"停止录制"));
  label(ID_KM_LABEL_COMBO_LIST, {214, 118, 355, 134}, u"Combo List", u"목록", u"组合键列表", kFormatLeft);
  label(ID_KM_LABEL_COMBO_RECORD_LIST, {378, 118, 522, 134}, u"Record List", u"입력 목록", u"录制框",
        kFormatLeft);
  label(ID_KM_LABEL_SINGLE_VIRTUAL, {43, 250, 165, 278}, u"Virtual Key Input", u"가상 키보드 입력",
        u"虚拟键盘输入");
  label(ID_KM_LABEL_COMBO_VIRTUAL, {375, 250, 525, 278}, u"Virtual Key Input", u"가상 키보드 입력",
        u"虚拟键盘输入");

  // Page 2.
  button(ID_KM_PLAY_TIMES, KeyMapRole::Radio, {390, 115, 405, 130});
  button(ID_KM_AUTO_DELAY, KeyMapRole::Check, {390, 175, 405, 190});
  button(ID_KM_MACRO_NEW, KeyMapRole::Button, {45, 258, 105, 288});
  button(ID_KM_MACRO_DELETE, KeyMapRole::Button, {114, 258, 174, 288});
  button(ID_KM_MACRO_RECORD, KeyMapRole::Button, {385, 215, 539, 248});
  button(ID_KM_PLAY_WHILE_HELD, KeyMapRole::Radio, {390, 135, 405, 150});
  button(ID_KM_PLAY_TOGGLE, KeyMapRole::Radio, {390, 155, 405, 170});
  button(ID_KM_RECORD_DELAY, KeyMapRole::Check, {390, 195, 405, 210});
  for (int r = 0; r < kMacroRows; ++r)
    row(ID_KM_MACRO_ROW_FIRST + r, {37, 114 + 14 * r, 178, 127 + 14 * r}, kFormatLeft);
  for (int r = 0; r < kMacroRows; ++r)
    row(ID_KM_EVENT_ROW_FIRST + r, {213, 114 + 14 * r, 355, 127 + 14 * r}, kFormatLeft);
  label(ID_KM_LABEL_TIMES_PLAY, {407, 111, 475, 129}, u"Times Play", u"반복횟수", u"次数播放", kFormatLeft);
  label(ID_KM_LABEL_AUTO_DELAY, {407, 174, 475, 192}, u"Auto delay", u"자동지연", u"自动延时", kFormatLeft);
  label(ID_KM_LABEL_MACRO_NEW, {45, 264, 105, 288}, u"New", u"새로만들기", u"新建");
  label(ID_KM_LABEL_MACRO_DELETE, {114, 264, 174, 288}, u"Remove", u"삭제", u"删除");
  label(ID_KM_LABEL_MACRO_RECORD, {385, 224, 539, 248}, u"Record", u"기록 시작", u"开始录制");
  stopCaption(label(ID_KM_LABEL_MACRO_STOP, {385, 224, 539, 248}, u"Stop Rec", u"기록 중지", u"停止录制"));
  label(ID_KM_LABEL_MACRO_TIP, {180, 254, 565, 310},
        u"Tip:Right of mouse click to insert mouse actions in\n"
        u"record list. Select delay parameter and double click\n"
        u"left of mouse to edit in record list.",
        u"마우스 액션 삽입:매크로 내용 목록을 우 클릭하여 마우스액션을 선택변경.\n"
        u"지연시간 변경:목록 중 지연시간을 더블 클릭하여 조정.",
        u"温馨提示：录制框中单击鼠标右键可插入鼠标功能\n"
        u"录制框中选中延时参数并双击鼠标左键可对其编辑",
        kFormatLeft);
  label(ID_KM_LABEL_MACRO_LIST, {37, 95, 178, 111}, u"Macro List", u"매크로 목록", u"宏列表", kFormatLeft);
  label(ID_KM_LABEL_EVENT_LIST, {213, 95, 355, 111}, u"Record List", u"입력 목록", u"录制框", kFormatLeft);
  label(ID_KM_LABEL_WHILE_HELD, {407, 132, 570, 150}, u"Press play, release stop", u"키눌림 중 실행",
        u"按下播放，释放停止", kFormatLeft);
  label(ID_KM_LABEL_TOGGLE, {407, 153, 520, 171}, u"Press to play/stop", u"키를눌러 실행/중지", u"按键开/关播放",
        kFormatLeft);
  label(ID_KM_LABEL_RECORD_DELAY, {407, 195, 510, 213}, u"Record delay", u"기록지연", u"记录延时", kFormatLeft);
  label(ID_KM_LABEL_TIMES, {522, 111, 580, 129}, u"times", u"회", u"次", kFormatLeft);
  label(ID_KM_LABEL_AUTO_DELAY, {522, 174, 580, 192}, u"ms", u"ms", u"毫秒", kFormatLeft);

  // Page 3.
  button(ID_KM_EMU_DELAY_BOX, KeyMapRole::Area, {383, 110, 467, 140});
  button(ID_KM_EMU_RECORD, KeyMapRole::Button, {383, 148, 538, 178});
  button(ID_KM_EMU_NEW, KeyMapRole::Button, {45, 258, 105, 288});
  button(ID_KM_EMU_DELETE, KeyMapRole::Button, {114, 258, 174, 288});
  for (int r = 0; r < kEmuRows; ++r) row(ID_KM_EMU_ROW_FIRST + r, {37, 114 + 14 * r, 178, 127 + 14 * r}, kFormatLeft);
  for (int r = 0; r < kEmuRows; ++r)
    row(ID_KM_EMU_KEY_ROW_FIRST + r, {213, 114 + 14 * r, 355, 127 + 14 * r}, kFormatLeft);
  label(ID_KM_LABEL_EMU_DELAY, {395, 117, 467, 135}, u"Delay", u"지연", u"延时");
  label(ID_KM_LABEL_EMU_RECORD, {383, 154, 538, 176}, u"Record", u"기록 시작", u"开始录制");
  stopCaption(label(ID_KM_LABEL_EMU_STOP, {383, 154, 538, 176}, u"Stop Rec", u"기록 중지", u"停止录制"));
  label(ID_KM_LABEL_EMU_DELAY, {510, 112, 550, 130}, u"ms", u"ms", u"毫秒");
  label(ID_KM_LABEL_EMU_NEW, {45, 264, 105, 288}, u"New", u"새로만들기", u"新建");
  label(ID_KM_LABEL_EMU_DELETE, {114, 264, 174, 288}, u"Remove", u"삭제", u"删除");
  label(ID_KM_LABEL_EMU_LIST, {37, 95, 178, 111}, u"Emu List", u"시뮬레이션", u"模拟击键列表", kFormatLeft);
  label(ID_KM_LABEL_EMU_KEY_LIST, {213, 95, 355, 111}, u"Record List", u"입력 목록", u"录制框", kFormatLeft);

  // Page 4: multimedia.
  icon(401, 115, {46, 152, 81, 188}, u"Media Select", u"플레이어", u"播放器");
  icon(402, 111, {96, 152, 131, 188}, u"Play/Pause", u"재생/멈춤", u"播放/暂停");
  icon(403, 110, {146, 152, 181, 188}, u"Stop", u"정지", u"停止");
  icon(404, 108, {196, 152, 231, 188}, u"Next Track", u"다음 곡", u"下一首");
  icon(405, 109, {246, 152, 281, 188}, u"Previous Track", u"이전 곡", u"上一首");
  icon(406, 114, {296, 152, 331, 188}, u"Volume Down", u"음량감소", u"音量减小");
  icon(407, 113, {346, 152, 381, 188}, u"Volume Up", u"음량증가", u"音量加大");
  icon(408, 112, {396, 152, 431, 188}, u"Mute", u"음소거", u"静音");
  icon(409, 121, {46, 235, 81, 272}, u"WWW Back", u"뒤로", u"后退");
  icon(410, 122, {96, 235, 131, 272}, u"WWW Forward", u"앞으로", u"前进");
  icon(411, 123, {146, 235, 181, 272}, u"WWW Stop", u"정지", u"停止");
  icon(412, 124, {196, 235, 231, 272}, u"WWW Refresh", u"새로고침", u"刷新");
  icon(413, 125, {246, 235, 281, 272}, u"WWW Favorites", u"즐겨찾기", u"收藏夹");
  icon(414, 119, {296, 235, 331, 272}, u"WWW Search", u"검색", u"搜索");
  icon(415, 116, {346, 235, 381, 272}, u"E-mail", u"메일", u"邮件");
  icon(416, 120, {396, 235, 431, 272}, u"WWW Home", u"홈", u"主页");
  icon(417, 118, {446, 235, 481, 272}, u"My Computer", u"내컴퓨터", u"资源管理器");
  icon(418, 117, {496, 235, 531, 272}, u"Calculator", u"계산기", u"计算器");
  label(ID_KM_LABEL_MEDIA, {46, 127, 167, 150}, u"Media Function", u"멀티미디어 기능", u"多媒体功能", kFormatLeft);
  label(ID_KM_LABEL_BROWSER, {46, 207, 167, 230}, u"Browser Function", u"브라우저 기능", u"浏览器功能",
        kFormatLeft);

  // Page 5: mouse; no tooltips, each icon's name is the label over it.
  struct MouseIcon {
    int id;
    int code;
    Box rect;
    const char16_t* en;
    const char16_t* ko;
    const char16_t* zh;
  };
  constexpr MouseIcon mouse[13] = {
      {502, 126, {37, 114, 140, 130}, u"Move Left", u"좌로이동", u"左移"},
      {503, 127, {37, 131, 140, 147}, u"Move Right", u"우로이동", u"右移"},
      {504, 128, {37, 148, 140, 164}, u"Move Up", u"위로이동", u"上移"},
      {505, 129, {37, 165, 140, 181}, u"Move Down", u"아래로이동", u"下移"},
      {506, 130, {37, 182, 140, 198}, u"Left Click", u"좌클릭", u"左键"},
      {507, 131, {37, 199, 140, 215}, u"Right Click", u"우클릭", u"右键"},
      {508, 132, {37, 216, 140, 232}, u"Middle Click", u"휠클릭", u"中键"},
      {509, 133, {37, 233, 140, 249}, u"Wheel Up", u"휠올림", u"滚轮前翻"},
      {510, 134, {37, 250, 140, 266}, u"Wheel Down", u"휠내림", u"滚轮后翻"},
      {511, 199, {37, 267, 140, 283}, u"Left Double Click", u"더블클릭(L)", u"左键双击"},
      {512, 158, {154, 114, 258, 130}, u"Uint Time", u"시간 단위", u"单元时间"},
      {513, 157, {154, 131, 258, 147}, u"Uint Pixel", u"픽셀 단위", u"单元像素"},
      {514, 173, {154, 148, 258, 164}, u"First Delay", u"첫번째 지연", u"首延迟"},
  };
  for (const MouseIcon& m : mouse) icon(m.id, m.code, m.rect, u"", u"", u"");
  for (const MouseIcon& m : mouse) label(m.id + kIconLabelOffset, m.rect, m.en, m.ko, m.zh);

  // Page 6: keyboard functions, in four rows.
  constexpr unsigned wireless = kWirelessDeviceTypes;
  constexpr unsigned light = kBacklightDeviceTypes;
  icon(601, 170, {36, 112, 72, 148}, u"Bluetooth device3", u"블루투스 장치 3", u"蓝牙设备3", wireless);
  icon(602, 169, {89, 112, 125, 148}, u"Bluetooth device2", u"블루투스 장치 2", u"蓝牙设备2", wireless);
  icon(603, 168, {142, 112, 178, 148}, u"Bluetooth device1", u"블루투스 장치 1", u"蓝牙设备1", wireless);
  icon(604, 167, {195, 112, 231, 148}, u"Wire/Wireless Exchange", u"무선/유선 전환", u"有线/无线切换", wireless);
  icon(605, 171, {248, 112, 284, 148}, u"Game mode", u"게임 모드", u"游戏模式", wireless);
  icon(606, 172, {301, 112, 337, 148}, u"ECO mode", u"에코 모드", u"节能模式", wireless);
  icon(607, 155, {354, 112, 390, 148}, u"Win/Mac System Exchange", u"Win/Mac시스템 전환", u"Win/Mac系统切换");
  icon(610, 153, {36, 155, 72, 191}, u"Win Lock", u"윈도우키 잠금", u"锁Win");
  icon(611, 154, {89, 155, 125, 191}, u"Fn Lock", u"FN 잠금", u"锁Fn");
  icon(612, 150, {142, 155, 178, 191}, u"Keyboard Lock", u"전체키 잠금", u"锁键盘");
  icon(613, 174, {195, 155, 231, 191}, u"Key Repeat Rate", u"키 반복입력", u"按键击打速率");
  icon(614, 175, {248, 155, 284, 191}, u"Key Response Delay", u"키 딜레이 입력", u"按键响应延迟");
  icon(615, 156, {301, 155, 337, 191}, u"FN key,Key's 2 layer must be set to FN", u"FN 키",
       u"FN键,按键的2个层须同时设置");
  icon(616, 159, {354, 155, 390, 191}, u"Programmable Keyboard", u"사용자지정", u"可编程键盘");
  icon(617, 152, {407, 155, 443, 191}, u"Caps/Ctrl Exchange", u"Caps/Ctrl전환", u"Caps/Ctrl切换");
  icon(620, 148, {36, 220, 72, 256}, u"Back Color Exchange", u"백라이트 전환", u"背景颜色切换", light);
  icon(621, 138, {89, 220, 125, 256}, u"Effect Color Exchange", u"조명 효과 색상 전환", u"灯效颜色切换", light);
  icon(622, 137, {142, 220, 178, 256}, u"Lamp Effect Exchange", u"조명 효과 전환", u"灯效切换", light);
  icon(623, 144, {195, 220, 231, 256}, u"Backlight Lighteness-", u"LED 밝기 감소", u"背光亮度-", light);
  icon(624, 145, {248, 220, 284, 256}, u"Backlight Lighteness+", u"LED 밝기 증가", u"背光亮度+", light);
  icon(630, 135, {36, 265, 72, 301}, u"Backlight switch", u"LED 끄기", u"背光开关", light);
  icon(631, 139, {89, 265, 125, 301}, u"LampEffect Exit", u"조명 효과 종료", u"灯效退出", light);
  icon(632, 136, {142, 265, 178, 301}, u"Backlight Macro", u"LED 사용자설정 모드", u"背光自定义", light);
  icon(633, 143, {195, 265, 231, 301}, u"Frequence+", u"LED 속도 빠르게", u"频率+", light);
  icon(634, 142, {248, 265, 284, 301}, u"Frequence-", u"LED 속도 느리게", u"频率-", light);
  icon(635, 146, {301, 265, 337, 301}, u"Direction Left", u"왼쪽 방향", u"灯效方向左", light);
  icon(636, 147, {354, 265, 390, 301}, u"Direction Right", u"오른쪽 방향", u"灯效方向右", light);
  label(ID_KM_LABEL_KEY_FUNCTION, {36, 92, 167, 150}, u"Key Function", u"키 기능", u"按键功能", kFormatLeft);
  label(ID_KM_LABEL_BACKLIGHT_FUNCTION, {36, 200, 167, 230}, u"Backlight Function", u"LED 기능", u"背光功能",
        kFormatLeft)
      .deviceTypes = light;

  // Page 7: power.
  icon(ID_KM_WAKE, 75, {162, 160, 242, 190}, u"WakeUp", u"기상 모드", u"唤醒");
  icon(ID_KM_SLEEP, 76, {251, 160, 331, 190}, u"Sleep", u"수면 모드", u"睡眠");
  icon(ID_KM_POWER, 77, {340, 160, 420, 190}, u"Power", u"전원", u"电源");
  label(ID_KM_WAKE + kIconLabelOffset, {162, 166, 242, 190}, u"Wake", u"기상 모드", u"唤醒");
  label(ID_KM_SLEEP + kIconLabelOffset, {251, 166, 331, 190}, u"Sleep", u"수면 모드", u"睡眠");
  label(ID_KM_POWER + kIconLabelOffset, {340, 166, 420, 190}, u"Power", u"전원", u"电源");

  if (n != kKeyMapTableSize) throw "kKeyMapTableSize does not match the table";
  return t;
}();

// Whether an id shows a tooltip when hovered: the function icons of pages
// 4, 6 and 7.
constexpr bool hasKeyMapTip(int id) {
  return (id >= ID_KM_FIRST_MEDIA && id <= ID_KM_LAST_MEDIA) || (id >= 601 && id <= 638) ||
         (id >= ID_KM_WAKE && id <= ID_KM_POWER);
}

// ---- edits and scroll bars (bitmap pixels; the dialog scales them) ----

// The two number edits: Cycles / emulation interval (1001) and the macro's
// common delay (1002), placed by language.
struct NumberEditPlaces {
  Box loop;
  Box delay;
};
constexpr NumberEditPlaces kNumberEditsZhCn{{470, 112, 506, 130}, {470, 176, 506, 194}};
constexpr NumberEditPlaces kNumberEditsOther{{485, 112, 521, 130}, {480, 176, 516, 194}};  // en-US, KOREA

constexpr Box kComboTextBox{380, 138, 521, 190};

// The scroll bars are one cell of the scroll bar sheet thick.
constexpr int kKeyMapScrollBarThickness = kScrollBarCell;

// Scroll bars of a page: the names list's and the sequence list's, with
// whether each is shown.
struct PageScrollBars {
  Box names;
  bool namesShown;
  Box sequence;
  bool sequenceShown;
};
constexpr PageScrollBars pageScrollBars(int page) {
  constexpr int w = kKeyMapScrollBarThickness;
  switch (page) {
    case 1: return {{358, 137, 358 + w, 233}, true, {523, 137, 523 + w, 185}, false};
    case 2:
    case 3: return {{181, 115, 181 + w, 241}, true, {357, 115, 357 + w, 241}, true};
    default: return {{}, false, {}, false};
  }
}

// ---- areas the page pictures frame ----

constexpr Box kKeyMapTitleBar{1, 8, 573, 36};
constexpr Box kKeyMapPageFrame{18, 80, 563, 312};  // below the tabs, above the commands
// The list columns: their rows with room for the frame.
constexpr Box kComboNameListArea{212, 134, 357, 233};
constexpr Box kComboRecordArea{376, 134, 524, 193};
constexpr Box kMacroNameListArea{35, 112, 180, 241};
constexpr Box kMacroEventListArea{211, 112, 357, 241};
constexpr Box kEmuNameListArea{35, 112, 180, 241};
constexpr Box kEmuKeyListArea{211, 112, 357, 241};
// Page 6's groups: the key functions and the backlight functions. A group's
// top edge carries the accent rule under its heading, so it lies below the
// heading's letters (17 pixels under the caption's top) at every scale.
constexpr Box kKeyFunctionGroup{30, 109, 449, 197};
constexpr Box kBacklightFunctionGroup{30, 217, 396, 307};

}  // namespace pavo::layout
