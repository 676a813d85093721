// The key assignment dialog's painting, hover and hit test, tooltips, edit
// colours and the keys Enter and Escape.
//
// The handlers of the other files change only the state behind the picture
// (working lists, chosen codes, the items' selected and textVisible flags)
// and invalidate; every paint first brings the current page's items up to
// date from that state, then draws them over the page picture.
#include "app/rix_app.h"
#include "keymap/keymap_settings_dialog.h"
#include "model/keyboard_config.h"
#include "platform/strings/u16.h"
#include "platform/ui/clock.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

// Edits get a text only when it differs: setting it sends EN_CHANGE, whose
// handlers may invalidate, and a paint must not start the next one.
void ShowText(LineEdit& edit, const std::u16string& text) {
  if (edit.GetWindowText() != text) edit.SetWindowText(text);
}

// Every item of a key sequence, " + " between neighbours.
std::u16string JoinedItems(const CKeyList& list) {
  std::u16string text;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (i > 0) text += u" + ";
    text += list.items[i];
  }
  return text;
}

// A list row of the view: its caption the text at view row r (empty past
// the end), selected on the cursor row.
void ShowRow(CSkinItem& item, const CKeyList& list, int row) {
  item.text[theConfig.language] = list.GetItem(row);
  item.selected = row == list.CursorPos;
}

bool InRange(int id, int first, int last) { return id >= first && id <= last; }

}  // namespace

void CRixDialogKeyMapSettings::RefreshPageItems() {
  const std::string& language = theConfig.language;
  for (CSkinItem& item : Items()) {
    const int id = item.id;
    if (id <= 0 || layout::keyMapItemPage(id) != currentPage) continue;
    switch (currentPage) {
      case 1:
        if (InRange(id, layout::ID_KM_COMBO_ROW_FIRST, layout::ID_KM_COMBO_ROW_LAST))
          ShowRow(item, comboNames, id - layout::ID_KM_COMBO_ROW_FIRST);
        else if (id == layout::ID_KM_LABEL_SINGLE_KEY)
          item.text[language] = theConfig.GetEventName(singleKeyCode, false);
        break;
      case 2:
        if (InRange(id, layout::ID_KM_MACRO_ROW_FIRST, layout::ID_KM_MACRO_ROW_LAST))
          ShowRow(item, macroNames, id - layout::ID_KM_MACRO_ROW_FIRST);
        else if (InRange(id, layout::ID_KM_EVENT_ROW_FIRST, layout::ID_KM_EVENT_ROW_LAST))
          ShowRow(item, macroEvents, id - layout::ID_KM_EVENT_ROW_FIRST);
        else if (id == layout::ID_KM_PLAY_TIMES || id == layout::ID_KM_PLAY_WHILE_HELD || id == layout::ID_KM_PLAY_TOGGLE)
          item.selected = id == layout::playModeRadioId(macroEvents.PlayMode);  // none outside 0..2
        else if (id == layout::ID_KM_AUTO_DELAY)
          item.selected = macroEvents.IsAutoInterval;
        else if (id == layout::ID_KM_RECORD_DELAY)
          item.selected = !macroEvents.IsAutoInterval;
        break;
      case 3:
        if (InRange(id, layout::ID_KM_EMU_ROW_FIRST, layout::ID_KM_EMU_ROW_LAST))
          ShowRow(item, emuNames, id - layout::ID_KM_EMU_ROW_FIRST);
        else if (InRange(id, layout::ID_KM_EMU_KEY_ROW_FIRST, layout::ID_KM_EMU_KEY_ROW_LAST))
          ShowRow(item, emuKeys, id - layout::ID_KM_EMU_KEY_ROW_FIRST);
        break;
      case 4:
        if (InRange(id, layout::ID_KM_FIRST_MEDIA, layout::ID_KM_LAST_MEDIA)) item.selected = item.code == multimediaCode;
        break;
      case 5:
        if (InRange(id, layout::ID_KM_FIRST_MOUSE, layout::ID_KM_LAST_MOUSE)) item.selected = item.code == mouseCode;
        break;
      case 6:
        if (InRange(id, layout::ID_KM_FIRST_FUNCTION, layout::ID_KM_LAST_FUNCTION))
          item.selected = item.code == functionCode;
        break;
      case 7:
        if (InRange(id, layout::ID_KM_WAKE, layout::ID_KM_POWER)) item.selected = item.code == powerCode;
        break;
      default: break;
    }
  }
  switch (currentPage) {
    case 1: ShowText(comboTextEdit, JoinedItems(comboKeys)); break;
    case 2:
      ShowText(loopEdit, pavo::str::formatInt(macroEvents.Cycles));
      ShowText(delayEdit, pavo::str::formatInt(macroEvents.Delay));
      if (delayEdit.IsWindowEnabled() != macroEvents.IsAutoInterval) delayEdit.EnableWindow(macroEvents.IsAutoInterval);
      break;
    case 3: ShowText(loopEdit, pavo::str::formatInt(emuKeys.Delay)); break;
    default: break;
  }
}

void CRixDialogKeyMapSettings::OnPaint(Canvas& dc) {
  RefreshPageItems();
  CSkinnedDialog::OnPaint(dc);
  UpdateToolTip();
}

// Only the items of the current page and of every page are drawn: buttons,
// areas and icons from the page's selected or hover picture, list rows that
// way and then their text, labels as text (a hidden caption not at all).
void CRixDialogKeyMapSettings::DrawItem(Canvas& mem, CSkinItem& item) {
  if (!IsOnPage(item)) return;
  if (item.isLabel) {
    if (item.textVisible) DrawStandardItem(mem, item);
    return;
  }
  DrawStandardItem(mem, item);
  if (item.isRowText && item.textVisible) DrawRowText(mem, item);
}

// A row's rectangle is in window pixels; the canvas takes picture pixels.
void CRixDialogKeyMapSettings::DrawRowText(Canvas& mem, CSkinItem& item) {
  const std::u16string& caption = item.Caption(theConfig.language);
  if (caption.empty()) return;
  const float s = Scale();
  const Rect& r = item.rect;
  const Rect inPicture{static_cast<int>(r.left / s), static_cast<int>(r.top / s), static_cast<int>(r.right / s),
                       static_cast<int>(r.bottom / s)};
  const int previous = mem.SelectFont(item.fontIndex);
  mem.SetTextColor(item.selected ? item.textColorSelected : item.textColor);
  mem.SetBkMode(TRANSPARENT);
  mem.DrawText(caption, inPicture, static_cast<UINT>(item.textFormat));
  mem.SelectFont(previous);
}

// The tooltip shows only over a function icon of pages 4, 6 and 7 drawn in
// its hover look, with that icon's tip. It changes only when the hovered
// icon does, so that a repaint under a resting pointer keeps its wait.
void CRixDialogKeyMapSettings::UpdateToolTip() {
  if (!toolTip.IsAlive()) return;
  CSkinItem* over = nullptr;
  for (CSkinItem& item : Items()) {
    if (!IsActive(item) || item.selected || !layout::hasKeyMapTip(item.id)) continue;
    if (item.rect.PtInRect(mousePoint)) over = &item;
  }
  if (over == nullptr) {
    if (tipItemId_ != 0 || toolTip.IsActive()) toolTip.Activate(false);
    tipItemId_ = 0;
    return;
  }
  if (over->id == tipItemId_ && toolTip.IsActive()) return;
  const bool fromAnotherIcon = tipItemId_ != 0;
  // A new icon's tip waits its own delay, as if the pointer had just come.
  if (fromAnotherIcon) toolTip.Activate(false);
  toolTip.Activate(true);
  toolTip.UpdateTipText(over->tip[theConfig.language], *this);
  tipItemId_ = over->id;
  if (fromAnotherIcon) {
    MSG move{GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(mousePoint.x, mousePoint.y), GetTickCount(), {}};
    toolTip.RelayEvent(move);
  }
}

int CRixDialogKeyMapSettings::OnNcHitTest(Point client) { return CSkinnedDialog::OnNcHitTest(client); }

bool CRixDialogKeyMapSettings::PreTranslateMessage(MSG& msg) {
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
    // Enter over a list entry's name commits the name; over a delay item it
    // commits the delay; the dialog stays open either way.
    if ((nameEditOpen || delayEditOpen != 0) && msg.hwnd == inplaceEdit.GetSafeHwnd()) {
      OnKillFocusInplaceEdit();
      return true;
    }
    // Enter in the number edits neither commits nor closes anything.
    if (msg.hwnd == loopEdit.GetSafeHwnd() || msg.hwnd == delayEdit.GetSafeHwnd()) return true;
  }
  if (toolTip.IsAlive()) toolTip.RelayEvent(msg);
  return CSkinnedDialog::PreTranslateMessage(msg);
}

void CRixDialogKeyMapSettings::OnOK() { OnItemCommand(layout::ID_KM_OK); }

void CRixDialogKeyMapSettings::OnCancel() { OnItemCommand(layout::ID_KM_CANCEL); }

void CRixDialogKeyMapSettings::OnCtlColor() {
  const COLORREF text = RGB(255, 111, 0), back = theApp.ctlBrush.color;
  for (LineEdit* e : {&loopEdit, &delayEdit, &inplaceEdit, &comboTextEdit}) e->SetColors(text, back);
}
