// The key assignment dialog's click dispatch and the commands of its pages.
#include <algorithm>
#include <iterator>
#include <mutex>

#include "keymap/keymap_settings_dialog.h"
#include "keymap/virtual_keyboard_dialog.h"
#include "model/keyboard_config.h"
#include "platform/ui/input_state.h"
#include "platform/ui/messages.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

// A click waits this long for the second press of a double click.
constexpr std::uint32_t kDoubleClickWaitMs = 200;
constexpr int kMaxComboKeys = 6;

// Icon ids are the media, mouse and function ranges and the wake-to-power items; OnItemCommand
// sends each of them to OnIconChoice.
bool isIcon(int id) {
  return (id >= layout::ID_KM_FIRST_MEDIA && id <= layout::ID_KM_LAST_MEDIA) ||
         (id >= layout::ID_KM_FIRST_MOUSE && id <= layout::ID_KM_LAST_MOUSE) ||
         (id >= layout::ID_KM_FIRST_FUNCTION && id <= layout::ID_KM_LAST_FUNCTION) ||
         (id >= layout::ID_KM_WAKE && id <= layout::ID_KM_POWER);
}

bool inRange(int id, int first, int last) { return id >= first && id <= last; }

// The HW code of a key code, 0 for none.
int hwCodeOf(int keyCode) { return keyCode < 0 ? 0 : theConfig.vkToHw[keyCode & KEY_CODE_MASK]; }
// The key code of a HW code, -1 outside the table.
int keyCodeOf(int hwCode) {
  return hwCode >= 0 && hwCode < KEY_CODE_TABLE_SIZE ? theConfig.hwToVk[hwCode] : -1;
}

}  // namespace

// A click is dropped once the dialog has ended. Otherwise it waits for a double click, commits an
// open in-place edit and lets StopCapture end a running capture, and only then runs the item's
// command.
void CRixDialogKeyMapSettings::OnLButtonUp(UINT flags, Point p) {
  // Once the dialog has ended, a click (also one dispatched while another
  // waits) does nothing.
  auto over = [this] { return HasEnded() || !IsAlive() || QuitRequested(); };
  if (over()) return;
  // The first click of a double click is dropped; its second press comes
  // back as an ordinary click.
  bool doubleClick = false;
  // Messages arriving during the wait are dispatched, and their handlers can end the dialog; hence
  // the second over() check.
  DispatchMessagesFor(kDoubleClickWaitMs, [&](const MSG& m) {
    doubleClick = m.message == WM_LBUTTONDBLCLK;
    return doubleClick;
  });
  if (over()) return;
  if (doubleClick) {
    CSkinnedDialog::OnLButtonUp(flags, p);
    return;
  }

  CSkinItem* item = ItemAt(p);
  const int id = item != nullptr ? item->id : -1;
  const bool ends = id == layout::ID_KM_OK || id == layout::ID_KM_CANCEL;
  // An edit commits on any click, but unless the click is OK or Cancel it stops there, so closing
  // an edit does not also act on the item clicked.
  if (nameEditOpen || delayEditOpen != 0) {
    OnKillFocusInplaceEdit();
    if (!ends) {
      CSkinnedDialog::OnLButtonUp(flags, p);
      return;
    }
  }
  // StopCapture returns true when no capture runs. A click that stopped a capture reaches its
  // command only if it is OK or Cancel ending a single or combo capture.
  if (StopCapture(id)) OnItemCommand(id);
  // OK, Cancel and Close can end the dialog inside OnItemCommand, so the base handler runs only
  // while the dialog is still alive.
  if (!over()) CSkinnedDialog::OnLButtonUp(flags, p);
}

// Ranges are tested before the single ids; an id in none of them, such as -1 for a click on no
// item, does nothing.
void CRixDialogKeyMapSettings::OnItemCommand(int id) {
  if (inRange(id, layout::ID_KM_FIRST_TAB, layout::ID_KM_LAST_TAB)) {
    SelectPage(id - layout::ID_KM_FIRST_TAB);
    return;
  }
  if (inRange(id, layout::ID_KM_COMBO_ROW_FIRST, layout::ID_KM_COMBO_ROW_LAST) ||
      inRange(id, layout::ID_KM_MACRO_ROW_FIRST, layout::ID_KM_MACRO_ROW_LAST) ||
      inRange(id, layout::ID_KM_EMU_ROW_FIRST, layout::ID_KM_EMU_ROW_LAST)) {
    OnNameRow(id);
    return;
  }
  if (inRange(id, layout::ID_KM_EVENT_ROW_FIRST, layout::ID_KM_EVENT_ROW_LAST) ||
      inRange(id, layout::ID_KM_EMU_KEY_ROW_FIRST, layout::ID_KM_EMU_KEY_ROW_LAST)) {
    OnSequenceRow(id);
    return;
  }
  if (isIcon(id)) {
    OnIconChoice(id);
    Invalidate(false);
    return;
  }
  switch (id) {
    case layout::ID_KM_CLEAR:
      // -1 is no key: hwCodeOf turns it into 0, which StoreAssignment then skips.
      singleKeyCode = -1;
      ChooseSingle(true);
      SelectPage(0);
      Invalidate(false);
      break;
    case layout::ID_KM_DEFAULT:
      OnDefault();
      Invalidate(false);
      break;
    case layout::ID_KM_OK:
      // Only OK stores; Cancel and the close box end the dialog with nothing stored.
      StoreAssignment();
      Invalidate(false);
      EndDialog(IDOK);
      break;
    case layout::ID_KM_CANCEL:
    case layout::ID_KM_CLOSE: EndDialog(IDCANCEL); break;
    case layout::ID_KM_SINGLE:
    case layout::ID_KM_COMBO: {
      // A click on the selected radio chooses the other one, a click on the
      // other one chooses it: either way the choice flips.
      const CSkinItem* single = FindItem(layout::ID_KM_SINGLE);
      // With single selected this chooses combo, otherwise single; a missing single item counts as
      // not selected.
      ChooseSingle(single == nullptr || !single->selected);
      Invalidate(false);
      break;
    }
    case layout::ID_KM_SINGLE_RECORD:
    case layout::ID_KM_COMBO_RECORD:
    case layout::ID_KM_MACRO_RECORD:
    case layout::ID_KM_EMU_RECORD: StartCapture(id); break;
    case layout::ID_KM_COMBO_NEW:
    case layout::ID_KM_MACRO_NEW:
    case layout::ID_KM_EMU_NEW: OnNewEntry(id); break;
    case layout::ID_KM_COMBO_DELETE:
    case layout::ID_KM_MACRO_DELETE:
    case layout::ID_KM_EMU_DELETE: OnDeleteEntry(id); break;
    case layout::ID_KM_SINGLE_VIRTUAL:
    case layout::ID_KM_COMBO_VIRTUAL:
      OnVirtualKeyboard(id);
      Invalidate(false);
      break;
    case layout::ID_KM_PLAY_TIMES:
    case layout::ID_KM_PLAY_WHILE_HELD:
    case layout::ID_KM_PLAY_TOGGLE:
      OnPlayMode(id);
      Invalidate(false);
      break;
    case layout::ID_KM_AUTO_DELAY:
    case layout::ID_KM_RECORD_DELAY:
      OnDelayMode(id);
      Invalidate(false);
      break;
    default: break;
  }
}

// The window's close box ends the dialog like the close item, with IDCANCEL.
void CRixDialogKeyMapSettings::OnClose() { OnItemCommand(layout::ID_KM_CLOSE); }

void CRixDialogKeyMapSettings::ChooseSingle(bool single) {
  singleMode = single ? 1 : 0;
  for (int id : {layout::ID_KM_SINGLE, layout::ID_KM_LABEL_SINGLE})
    if (CSkinItem* item = FindItem(id)) item->selected = single;
  for (int id : {layout::ID_KM_COMBO, layout::ID_KM_LABEL_COMBO})
    if (CSkinItem* item = FindItem(id)) item->selected = !single;
}

void CRixDialogKeyMapSettings::OnIconChoice(int id) {
  CSkinItem* icon = FindItem(id);
  if (icon == nullptr) return;
  int* chosen = nullptr;
  switch (layout::keyMapItemPage(id)) {
    case 4: chosen = &multimediaCode; break;
    case 5: chosen = &mouseCode; break;
    case 6: chosen = &functionCode; break;
    case 7: chosen = &powerCode; break;
    default: return;
  }
  *chosen = *chosen == icon->code ? -1 : icon->code;
  // The choice toggles: clicking the chosen icon again clears it to -1. Then an icon of this page
  // stays selected only if its code equals the choice.
  for (CSkinItem& item : Items())
    if (isIcon(item.id) && layout::keyMapItemPage(item.id) == layout::keyMapItemPage(id))
      item.selected = item.code == *chosen;
}

void CRixDialogKeyMapSettings::OnDefault() {
  const int c = theConfig.GetDefaultHwCode(theConfig.currentKey, theConfig.currentLayer);
  int tab = -1;
  // The default HW code picks the page through tests run in order, so 76 is caught before the
  // below-108 test. For example, 130 fails below 126 and passes below 135, giving mouse and tab 4,
  // while 200 passes no test and nothing changes. The other pages' codes are left as they were.
  if (c == 76) {
    powerCode = c;
    tab = 6;
  } else if (c < 108 || c == 204) {
    ChooseSingle(true);
    singleKeyCode = keyCodeOf(c);
    tab = 0;
  } else if (c < 126) {
    multimediaCode = c;
    tab = 3;
  } else if (c < 135 || c == 157 || c == 158 || c == 173) {
    mouseCode = c;
    tab = 4;
  } else if (c < 199) {
    functionCode = c;
    tab = 5;
  }
  if (tab >= 0) SelectPage(tab);
}

void CRixDialogKeyMapSettings::OnVirtualKeyboard(int id) {
  if (id == layout::ID_KM_SINGLE_VIRTUAL) {
    // Runs only in single mode with no single capture; the keyboard opens on the current key's HW
    // code, or -1 for none.
    if (singleMode != 1 || singleCaptureActive != 0) return;
    theConfig.virtualKeySingle = singleKeyCode < 0 ? -1 : hwCodeOf(singleKeyCode);
    if (RunVirtualKeyboard(PICK_SINGLE_KEY) != IDOK) return;
    singleKeyCode = theConfig.virtualKeySingle < 0 ? -1 : keyCodeOf(theConfig.virtualKeySingle);
    InvalidateItems(layout::ID_KM_LABEL_SINGLE_KEY);
    return;
  }
  if (singleMode != 0 || comboCaptureActive != 0 || comboNames.Count() == 0) return;
  if (RunVirtualKeyboard(PICK_KEY_COMBO) != IDOK) return;
  // The picks reach the combo entry at its next write-back.
  comboKeys.Clear();
  // The count is clamped to the pick array's length, so a negative count reads no picks.
  const int count = std::clamp(theConfig.virtualKeyComboCount, 0, static_cast<int>(std::size(theConfig.virtualKeyCombo)));
  for (int i = 0; i < count && comboKeys.Count() < kMaxComboKeys; ++i) {
    const int keyCode = keyCodeOf(theConfig.virtualKeyCombo[i]);
    // A pick outside the HW table is named by KEY_CODE_MASK; 20000 lies past the list's end, so
    // each name is appended.
    comboKeys.SetItem(20000, theConfig.GetEventName(keyCode < 0 ? KEY_CODE_MASK : keyCode, false));
  }
  InvalidateItems(layout::ID_KM_COMBO_KEY_ROW_FIRST, layout::ID_KM_COMBO_KEY_ROW_LAST);
}

int CRixDialogKeyMapSettings::RunVirtualKeyboard(int pickMode) {
  CVirtualKeyboardDlg dlg;
  dlg.pickMode = pickMode;
  return static_cast<int>(dlg.DoModal());
}

// Only the page shown is stored; what was left on other pages is lost.
void CRixDialogKeyMapSettings::StoreAssignment() {
  const int key = theConfig.currentKey, layer = theConfig.currentLayer;
  // Each key has two layer slots: an out-of-range key or a layer other than 0 or 1 stores nothing.
  // Key 5 on layer 1 uses slot 11.
  if (key < 0 || key >= KEY_INDEX_COUNT || layer < 0 || layer > 1) return;
  std::lock_guard<std::mutex> lock(theConfig.modelMutex);
  const int i = key * 2 + layer;
  int& mode = theConfig.keyMode[i];
  int& hwCode = theConfig.keyHwCode[i];
  // The mode is reset first: a page with no choice or an empty list leaves the mode none, and the
  // HW code keeps its old value.
  mode = KEY_MODE_NONE;
  auto choose = [&](int chosen, int chosenMode) {
    if (chosen <= 0) return;
    mode = chosenMode;
    hwCode = chosen;
  };
  auto sequence = [&](const CKeyList& list, int listMode) {
    if (list.Count() == 0) return;
    mode = listMode;
    hwCode = 0;
    theConfig.keyList[i].Assign(list);
  };
  switch (currentPage) {
    case 1:
      if (singleMode == 1)
        choose(hwCodeOf(singleKeyCode), KEY_MODE_SINGLE);
      else
        sequence(comboKeys, KEY_MODE_COMBO);
      // The names lists are stored whichever mode is chosen.
      theConfig.predefinedCombos.Assign(comboNames);
      break;
    case 2:
      sequence(macroEvents, KEY_MODE_MACRO);
      theConfig.predefinedMacros.Assign(macroNames);
      break;
    case 3:
      sequence(emuKeys, KEY_MODE_EMULATION);
      theConfig.predefinedEmus.Assign(emuNames);
      break;
    case 4: choose(multimediaCode, KEY_MODE_MULTIMEDIA); break;
    case 5: choose(mouseCode, KEY_MODE_MOUSE); break;
    case 6:
      choose(functionCode, KEY_MODE_FUNCTION);
      // FN works only when both layers of the key hold it.
      if (functionCode == HW_FN) {
        // 1 - layer flips the layer: for key 5 on layer 0 the other slot is 11.
        const int other = key * 2 + 1 - layer;
        theConfig.keyMode[other] = KEY_MODE_FUNCTION;
        theConfig.keyHwCode[other] = HW_FN;
      }
      break;
    case 7: choose(powerCode, KEY_MODE_POWER); break;
    default: break;
  }
}
