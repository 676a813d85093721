// The key assignment dialog's key capture, macro recording and the menu of
// the macro event list.
//
// While a capture runs the dialog holds the key hook: every keystroke of the
// desktop arrives here as WM_HOOKED_KEY and goes nowhere else, until the next
// click stops it. The hook is released on every way out (the stopping click,
// the dialog ending), so the keyboard is never left captured.
#include <cstdint>
#include <string>

#include "device/hook.h"
#include "keymap/keymap_settings_dialog.h"
#include "model/keyboard_config.h"
#include "platform/strings/u16.h"
#include "platform/ui/clock.h"
#include "platform/ui/input_state.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

int CRixDialogKeyMapSettings::lastLeftShiftState = 0;
int CRixDialogKeyMapSettings::lastRightShiftState = 0;

namespace {

// Most keys a combination or an emulation holds; most items of a macro with
// a delay after each event (400 events) and of an auto-delay macro.
constexpr int kMaxKeys = 6;
constexpr int kMaxTimedItems = 799;
constexpr int kMaxAutoItems = 1600;
// The pause a recording ends with, so that a repeated macro does not run
// its last and first events together.
constexpr int kClosingDelayMs = 50;
constexpr int kMaxDelayMs = 65535;
// Appends go past the end of any list.
constexpr int kAppend = 20000;
// The keypad Enter has a key code of its own.
constexpr int kKeypadEnter = 269;

constexpr int kMenuLeftPress = 1135;
constexpr int kMenuLeftClick = 1137;
constexpr int kMenuWheelDown = 1145;
constexpr int kMenuDelete = 1147;

// HW codes of the mouse actions the menu inserts.
constexpr int kHwLeft = 130;
constexpr int kHwRight = 131;
constexpr int kHwMiddle = 132;
constexpr int kHwWheelUp = 133;
constexpr int kHwWheelDown = 134;

enum class Capture { None, Single, Combo, Macro, Emulation };

struct CaptureItems {
  int record;   // the Record button
  int caption;  // its "Record" caption
  int stop;     // its "Stop Rec" caption
};

CaptureItems itemsOf(Capture c) {
  switch (c) {
    case Capture::Single:
      return {layout::ID_KM_SINGLE_RECORD, layout::ID_KM_LABEL_SINGLE_RECORD, layout::ID_KM_LABEL_SINGLE_STOP};
    case Capture::Combo:
      return {layout::ID_KM_COMBO_RECORD, layout::ID_KM_LABEL_COMBO_RECORD, layout::ID_KM_LABEL_COMBO_STOP};
    case Capture::Macro:
      return {layout::ID_KM_MACRO_RECORD, layout::ID_KM_LABEL_MACRO_RECORD, layout::ID_KM_LABEL_MACRO_STOP};
    case Capture::Emulation:
      return {layout::ID_KM_EMU_RECORD, layout::ID_KM_LABEL_EMU_RECORD, layout::ID_KM_LABEL_EMU_STOP};
    case Capture::None: break;
  }
  return {-1, -1, -1};
}

// The entry under a names list's cursor receives the working sequence;
// nothing when the cursor is on no entry.
void writeBack(CKeyList& names, const CKeyList& sequence) { names.SetSubList(names.CursorPos, sequence); }

bool isDelayItem(const std::u16string& text) { return !text.empty() && text[0] == u'<'; }

int macroLimit(const CKeyList& events) { return events.IsAutoInterval ? kMaxAutoItems : kMaxTimedItems; }

// The menu's texts, by language: Chinese, English, Korean; nothing for
// another language.
int languageColumn() {
  if (theConfig.language == LANG_ZH_CN) return 0;
  if (theConfig.language == LANG_EN_US) return 1;
  if (theConfig.language == LANG_KOREA) return 2;
  return -1;
}


Capture running(const CRixDialogKeyMapSettings& d) {
  if (d.singleCaptureActive) return Capture::Single;
  if (d.comboCaptureActive) return Capture::Combo;
  if (d.macroRecording) return Capture::Macro;
  if (d.emuCaptureActive) return Capture::Emulation;
  return Capture::None;
}

void setFlag(CRixDialogKeyMapSettings& d, Capture c, int on) {
  switch (c) {
    case Capture::Single: d.singleCaptureActive = on; break;
    case Capture::Combo: d.comboCaptureActive = on; break;
    case Capture::Macro: d.macroRecording = on; break;
    case Capture::Emulation: d.emuCaptureActive = on; break;
    case Capture::None: break;
  }
}

// The Record button pressed with "Stop Rec" on it while a capture runs.
void showRecording(CRixDialogKeyMapSettings& d, Capture c, bool on) {
  const CaptureItems ids = itemsOf(c);
  if (CSkinItem* item = d.FindItem(ids.record)) item->selected = on;
  if (CSkinItem* item = d.FindItem(ids.caption)) item->textVisible = !on;
  if (CSkinItem* item = d.FindItem(ids.stop)) item->textVisible = on;
}

}  // namespace

void CRixDialogKeyMapSettings::StartCapture(int id) {
  // A click has stopped any capture before it gets here; a direct call
  // must not start a second one over it.
  if (running(*this) != Capture::None) return;
  Capture c = Capture::None;
  if (id == layout::ID_KM_SINGLE_RECORD && currentPage == 1 && singleMode == 1)
    c = Capture::Single;
  else if (id == layout::ID_KM_COMBO_RECORD && currentPage == 1 && singleMode == 0 && comboNames.Count() > 0)
    c = Capture::Combo;
  else if (id == layout::ID_KM_MACRO_RECORD && currentPage == 2 && macroNames.Count() > 0)
    c = Capture::Macro;
  else if (id == layout::ID_KM_EMU_RECORD && currentPage == 3 && emuNames.Count() > 0)
    c = Capture::Emulation;
  if (c == Capture::None) return;

  showRecording(*this, c, true);
  setFlag(*this, c, 1);

  for (bool& down : keyDown) down = false;
  switch (c) {
    case Capture::Combo: comboKeys.Clear(); break;
    case Capture::Macro: {
      // A new recording keeps the macro's playback settings.
      const int cycles = macroEvents.Cycles, delay = macroEvents.Delay, mode = macroEvents.PlayMode;
      const bool autoInterval = macroEvents.IsAutoInterval;
      macroEvents.Clear();
      macroEvents.Cycles = cycles;
      macroEvents.Delay = delay;
      macroEvents.PlayMode = mode;
      macroEvents.IsAutoInterval = autoInterval;
      AdjustScrollRange(&listScrollBar, -kAppend);
      break;
    }
    case Capture::Emulation: {
      const int interval = emuKeys.Delay;
      emuKeys.Clear();
      emuKeys.Delay = interval;
      AdjustScrollRange(&listScrollBar, -kAppend);
      break;
    }
    default: break;  // the single key keeps its old code until a key arrives
  }

  InstallHook(ownWnd);
  lastHookedKey = -1;
  lastEventTime = 0;
  Invalidate(false);
}

bool CRixDialogKeyMapSettings::StopCapture(int clickedId) {
  const Capture c = running(*this);
  if (c == Capture::None) return true;
  // The on-screen keyboard buttons work beside their capture.
  if (c == Capture::Single && clickedId == layout::ID_KM_SINGLE_VIRTUAL) return true;
  if (c == Capture::Combo && clickedId == layout::ID_KM_COMBO_VIRTUAL) return true;

  UninstallHook();
  switch (c) {
    case Capture::Combo: writeBack(comboNames, comboKeys); break;
    case Capture::Macro:
      // The closing pause goes in before the write-back, so the entry holds
      // the whole recording. It follows an event only: a pause alone would
      // reach the keyboard as an event whose code is its milliseconds.
      if (!macroEvents.IsAutoInterval && macroEvents.Count() > 0 && macroEvents.Count() < kMaxTimedItems) {
        macroEvents.SetItem(kAppend, pavo::str::formatDelay(kClosingDelayMs));
        AdjustScrollRange(&listScrollBar, 1);
        InvalidateItems(layout::ID_KM_EVENT_ROW_FIRST, layout::ID_KM_EVENT_ROW_LAST);
      }
      writeBack(macroNames, macroEvents);
      break;
    case Capture::Emulation: writeBack(emuNames, emuKeys); break;
    default: break;
  }

  setFlag(*this, c, 0);
  showRecording(*this, c, false);
  const bool endsDialog = clickedId == layout::ID_KM_OK || clickedId == layout::ID_KM_CANCEL;
  const bool keyCapture = c == Capture::Single || c == Capture::Combo;
  if (keyCapture || !endsDialog) InvalidateItems(itemsOf(c).record);
  // A key capture's stopping click goes on only to end the dialog; a
  // recording's stopping click does nothing more.
  return keyCapture && endsDialog;
}

void CRixDialogKeyMapSettings::EndCapture() {
  const Capture c = running(*this);
  if (c == Capture::None) return;
  UninstallHook();
  setFlag(*this, c, 0);
  showRecording(*this, c, false);
}

LRESULT CRixDialogKeyMapSettings::OnHookedKey(WPARAM wParam, LPARAM lParam) {
  const bool release = (wParam & HOOK_KEY_UP) != 0;
  int vk = static_cast<int>(wParam & 0xFF);
  const bool extended = (lParam & HOOK_EXTENDED) != 0;

  const std::int64_t now = pavo::ui::clock().steadyMicros();
  std::int64_t elapsed = (now - lastEventTime) / 1000;
  if (elapsed > kMaxDelayMs) elapsed = kMaxDelayMs;
  if (elapsed < 0) elapsed = 0;
  const int delay = static_cast<int>(elapsed);

  // A plain Shift is told apart by the side whose state changed (release)
  // or that is down (press).
  if (vk == static_cast<int>(VK_SHIFT)) {
    if (release) {
      const int l = GetKeyState(VK_LSHIFT), r = GetKeyState(VK_RSHIFT);
      if (l != lastLeftShiftState)
        vk = VK_LSHIFT;
      else if (r != lastRightShiftState)
        vk = VK_RSHIFT;
      lastLeftShiftState = l;
      lastRightShiftState = r;
    } else if (GetAsyncKeyState(VK_LSHIFT) < 0) {
      vk = VK_LSHIFT;
    } else if (GetAsyncKeyState(VK_RSHIFT) < 0) {
      vk = VK_RSHIFT;
    }
  }

  int code = (vk == 13 && extended) ? kKeypadEnter : vk;
  if (release) code += KEY_CODE_UP;
  const int previousKey = lastHookedKey;
  // Noted before anything below can wait (the message box dispatches the
  // keys that follow), so a held key's repeats count as repeats meanwhile.
  lastEventTime = now;
  lastHookedKey = code;

  // Macro and emulation count a press only while the key is up and a
  // release only while it is down: auto-repeats are dropped.
  auto counted = [&] {
    bool& down = keyDown[vk];
    if (release == down) {
      down = !down;
      return true;
    }
    return false;
  };

  switch (running(*this)) {
    case Capture::Single: {
      if (release || code == previousKey) break;
      const int hw = theConfig.vkToHw[code & KEY_CODE_MASK];
      singleKeyCode = theConfig.hwToVk[hw];
      InvalidateItems(layout::ID_KM_LABEL_SINGLE_KEY);
      if (singleKeyCode != code) {
        std::u16string text = u"a=" + pavo::str::formatInt(code) + u", b=" + pavo::str::formatInt(hw) +
                              u", c=" + pavo::str::formatInt(singleKeyCode);
        AfxMessageBox(text, MB_OK);
      }
      break;
    }
    case Capture::Combo:
      if (release || code == previousKey || comboKeys.Count() >= kMaxKeys) break;
      comboKeys.SetItem(kAppend, theConfig.GetEventName(code, false));
      InvalidateItems(layout::ID_KM_COMBO_KEY_ROW_FIRST, layout::ID_KM_COMBO_KEY_ROW_LAST);
      break;
    case Capture::Macro: {
      if (!counted()) break;
      // A delay goes only between events: never first in the list.
      if (!macroEvents.IsAutoInterval && macroEvents.Count() > 0 && macroEvents.Count() < kMaxTimedItems) {
        macroEvents.SetItem(kAppend, pavo::str::formatDelay(delay));
        AdjustScrollRange(&listScrollBar, 1);
      }
      if (macroEvents.Count() < macroLimit(macroEvents)) {
        macroEvents.SetItem(kAppend, theConfig.GetEventName(code, true));
        AdjustScrollRange(&listScrollBar, 1);
      }
      InvalidateItems(layout::ID_KM_EVENT_ROW_FIRST, layout::ID_KM_EVENT_ROW_LAST);
      break;
    }
    case Capture::Emulation:
      if (!counted() || release || code == previousKey || emuKeys.Count() >= kMaxKeys) break;
      emuKeys.SetItem(kAppend, theConfig.GetEventName(code, false));
      AdjustScrollRange(&listScrollBar, 1);
      InvalidateItems(layout::ID_KM_EMU_KEY_ROW_FIRST, layout::ID_KM_EMU_KEY_ROW_LAST);
      break;
    case Capture::None: break;
  }
  return 1;
}

void CRixDialogKeyMapSettings::OnRButtonUp(UINT flags, Point p) {
  CSkinItem* item = ItemAt(p);
  if (item != nullptr && item->id >= layout::ID_KM_EVENT_ROW_FIRST && item->id <= layout::ID_KM_EVENT_ROW_LAST &&
      macroEvents.ViewStartAt + (item->id - layout::ID_KM_EVENT_ROW_FIRST) < macroEvents.Count()) {
    contextRow = item->id;
    static const char16_t* const kTexts[][3] = {
        {u"鼠标左键", u"Left Click", u"좌클릭"},   {u"鼠标右键", u"Right Click", u"우클릭"},
        {u"鼠标中键", u"Middle Click", u"휠클릭"}, {u"滚轮", u"Wheel", u"휠"},
        {u"删除", u"Delete", u"삭제"},             {u"按下", u"Press", u"누름"},
        {u"释放", u"Release", u"해제"},            {u"点击", u"Click", u"클릭"},
        {u"前翻", u"Up", u"휠올림"},               {u"后翻", u"Down", u"휠내림"},
    };
    enum { kLeft, kRight, kMiddle, kWheel, kDelete, kPress, kRelease, kClick, kUp, kDown };
    const int column = languageColumn();
    Menu menu;
    menu.CreatePopupMenu();
    if (column >= 0) {
      auto text = [&](int row) { return std::u16string(kTexts[row][column]); };
      for (int button = 0; button < 3; ++button) {
        Menu sub;
        sub.CreatePopupMenu();
        const UINT first = static_cast<UINT>(kMenuLeftPress + 3 * button);
        sub.AppendMenu(MF_STRING, first, text(kPress));
        sub.AppendMenu(MF_STRING, first + 1, text(kRelease));
        sub.AppendMenu(MF_STRING, first + 2, text(kClick));
        menu.AppendMenu(MF_POPUP, sub, text(kLeft + button));
      }
      Menu wheel;
      wheel.CreatePopupMenu();
      wheel.AppendMenu(MF_STRING, kMenuWheelDown - 1, text(kUp));
      wheel.AppendMenu(MF_STRING, kMenuWheelDown, text(kDown));
      menu.AppendMenu(MF_POPUP, wheel, text(kWheel));
      menu.AppendMenu(MF_STRING, kMenuDelete, text(kDelete));
    }
    const Point screen = ClientToScreen(p);
    menu.TrackPopupMenu(0, screen.x, screen.y, this);
    menu.DestroyMenu();
  }
  CSkinnedDialog::OnRButtonUp(flags, p);
}

bool CRixDialogKeyMapSettings::OnEventMenuCommand(int command) {
  if (command < kMenuLeftPress || (command > kMenuWheelDown && command != kMenuDelete)) return false;
  // Only a row the menu was opened on: a stray command changes nothing.
  if (contextRow < layout::ID_KM_EVENT_ROW_FIRST || contextRow > layout::ID_KM_EVENT_ROW_LAST) return true;
  const int row = contextRow - layout::ID_KM_EVENT_ROW_FIRST;
  const bool timed = !macroEvents.IsAutoInterval;

  if (command == kMenuDelete) {
    // The clicked item goes with its delay: the one after it, or the one
    // before it at the end of the list.
    if (macroEvents.ViewStartAt + row < macroEvents.Count()) {
      macroEvents.DeleteItem(row);
      AdjustScrollRange(&listScrollBar, -1);
      if (timed && macroEvents.Count() > 0) {
        macroEvents.DeleteItem(row);
        AdjustScrollRange(&listScrollBar, -1);
      }
    }
  } else {
    static const int kHwOfAction[] = {kHwLeft,   kHwLeft,   kHwLeft,    kHwRight,     kHwRight,
                                      kHwRight,  kHwMiddle, kHwMiddle,  kHwMiddle,    kHwWheelUp,
                                      kHwWheelDown};
    const int action = command - kMenuLeftPress;
    const std::u16string event = theConfig.GetHwCodeName(kHwOfAction[action]);
    const bool click = command == kMenuLeftClick || command == kMenuLeftClick + 3 || command == kMenuLeftClick + 6;
    const bool onDelay = isDelayItem(macroEvents.GetItem(row));
    auto insert = [&](const std::u16string& text) {
      macroEvents.InsertItem(row, text);
      AdjustScrollRange(&listScrollBar, 1);
    };
    for (int n = click ? 2 : 1; n > 0; --n) {
      // Events and delays keep alternating: the pair goes in before the
      // clicked item in the order that fits it.
      if (onDelay) {
        insert(event);
        if (timed) insert(pavo::str::formatDelay(0));
      } else {
        if (timed) insert(pavo::str::formatDelay(0));
        insert(event);
      }
    }
  }

  while (macroEvents.Count() > macroLimit(macroEvents)) {
    macroEvents.DeleteItem(kAppend);
    AdjustScrollRange(&listScrollBar, -1);
  }
  writeBack(macroNames, macroEvents);
  Invalidate(false);
  return true;
}
