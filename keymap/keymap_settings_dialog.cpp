// The key assignment dialog's construction, opening, pages and item lookups.
#include "keymap/keymap_settings_dialog.h"

#include <algorithm>
#include <cmath>

#include "app/rix_app.h"
#include "model/keyboard_config.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

// Builds the key assignment dialog and switches its pages. OnInitDialog fills the item slots from
// the layout table for the device type, scales them and creates the edits and scroll bars. It then
// copies the model's named lists into working lists, and last opens the page of the current key's
// assignment. The order matters: items must exist before ShowKeyAssignment looks them up, and the
// lists must be open before a sequence is selected in them. SelectPage swaps the pictures, shows
// or hides each edit and scroll bar for the page and invalidates, so the paint redraws from the
// dialog's state. OnCommand and OnMessage route edit notices, scroll messages and hooked keys to
// the handlers of the other files.
COLORREF colour(layout::Colour c) { return RGB(c.r, c.g, c.b); }

// The pictures of page 1..7; a page without pictures is drawn on a plain
// sheet of the dialog's size.
void pagePictures(int page, Bitmap& background, Bitmap& hover, Bitmap& selected) {
  // Each entry of keyMapPageBitmaps holds three pictures for page `page` (1 to 7): background,
  // hover and selected, in that order.
  const Bitmap* p = theApp.keyMapPageBitmaps[page - 1];
  background = p[0];
  hover = p[1];
  selected = p[2];
  // Only the background gets a fallback sheet; a missing hover or selected picture stays as the
  // table gives it.
  if (!background.valid()) background = Bitmap::create(layout::kKeyMapWidth, layout::kKeyMapHeight, RGB(40, 40, 40));
}

}  // namespace

CRixDialogKeyMapSettings::CRixDialogKeyMapSettings()
    : CSkinnedDialog(kItemCount, colour(layout::kKeyMapColourKey)) {
  mousePoint = {0, 0};
}

CRixDialogKeyMapSettings::~CRixDialogKeyMapSettings() = default;

// The left and top edges are scaled, then the width and height separately, so every box of the
// same size gets the same scaled size wherever it stands.
Rect CRixDialogKeyMapSettings::Scaled(const layout::Box& box) const {
  const float s = Scale();
  const int x = ScaleValue(box.left, s), y = ScaleValue(box.top, s);
  return {x, y, x + ScaleValue(box.width(), s), y + ScaleValue(box.height(), s)};
}

bool CRixDialogKeyMapSettings::OnInitDialog() {
  Dialog::OnInitDialog();
  ownWnd = GetSafeHwnd();

  // One tool for the whole dialog; the paint sets its text over an icon.
  toolTip.Create(*this);
  // The tooltip starts inactive; UpdateToolTip activates it and sets its text over a hovered icon.
  toolTip.Activate(false);
  toolTip.SetTipTextColor(RGB(0, 0, 255));
  toolTip.SetTipBkColor(RGB(255, 255, 0));
  toolTip.SetDelayTime(TTDT_AUTOMATIC, 100);
  toolTip.AddTool(*this, u"");

  // Page 1's pictures are set before the frame opens; SelectPage replaces them with the pictures
  // of the assignment's page.
  pagePictures(1, pageBitmap, pageHoverBitmap, pageSelectedBitmap);
  SetBitmaps(pageBitmap, pageHoverBitmap, pageSelectedBitmap);
  OpenFrame(true);

  // The slots are filled before scaling, so ScaleItems covers the kept items, and before FindItem
  // is used in ShowKeyAssignment.
  BuildItems();
  ScaleItems();

  nameEditOpen = false;
  // Each capture and edit flag starts at 0, none running.
  singleCaptureActive = comboCaptureActive = macroRecording = emuCaptureActive = delayEditOpen = 0;
  lastHookedKey = -1;
  singleKeyCode = -1;
  multimediaCode = mouseCode = functionCode = powerCode = -1;
  singleMode = 1;

  // CreateControls must come before ShowKeyAssignment, because SelectPage shows, hides and ranges
  // the edits and scroll bars it creates.
  CreateControls();
  OpenWorkingLists();
  ShowKeyAssignment();
  return true;
}

void CRixDialogKeyMapSettings::BuildItems() {
  std::size_t slot = 0;
  // A table entry whose device types exclude the current one takes no slot. The kept entries fill
  // slots from 0 in table order and must not outnumber kItemCount.
  for (const layout::KeyMapItem& k : layout::kKeyMapItems) {
    if (!layout::deviceTypeHas(k.deviceTypes, theConfig.deviceType)) continue;
    CSkinItem& item = Items()[slot++];
    item.Assign(k.item);
    item.code = k.code;
    item.isRowText = k.role == layout::KeyMapRole::Row;
    item.textVisible = !k.captionHidden;
    item.selected = k.selected;
    item.tip[LANG_KOREA] = k.tipKorea;
    item.tip[LANG_ZH_CN] = k.tipZhCn;
    item.tip[LANG_EN_US] = k.tipEnUs;
  }
}

void CRixDialogKeyMapSettings::CreateControls() {
  const float s = Scale();
  loopEdit.Create(*this, layout::IDC_KM_LOOP_EDIT, {.digitsOnly = true, .centered = false, .tabStop = true});
  delayEdit.Create(*this, layout::IDC_KM_DELAY_EDIT, {.digitsOnly = true, .centered = false, .tabStop = true});
  inplaceEdit.Create(*this, layout::IDC_KM_INPLACE_EDIT, {.digitsOnly = false, .centered = true, .tabStop = true});
  // The combination box takes the focus (so Enter there goes the way of
  // OK) but never shows a caret.
  comboTextEdit.Create(*this, layout::IDC_KM_COMBO_TEXT, {.tabStop = true, .readOnly = true, .multiLine = true});
  comboTextEdit.HideCaret();
  PlaceNumberEdits();
  const int editFont = ScaledFontIndex(layout::kKeyMapNumberEditFont, s);
  loopEdit.SetFont(editFont);
  delayEdit.SetFont(editFont);
  inplaceEdit.SetFont(editFont);
  const Rect combo = Scaled(layout::kComboTextBox);
  comboTextEdit.MoveWindow(combo.left, combo.top, combo.Width(), combo.Height(), true);
  comboTextEdit.SetFont(ScaledFontIndex(layout::kKeyMapComboTextFont, s));
  // The four edits start hidden and disabled; SelectPage shows only the edits its page uses.
  for (LineEdit* e : {&loopEdit, &delayEdit, &inplaceEdit, &comboTextEdit}) SetEdit(*e, false, false);
  // The colours are set once here, since the layer sends no WM_CTLCOLOR.
  OnCtlColor();

  // Both bars are created at page 1's places; SetScrollBar moves them for each later page.
  const layout::PageScrollBars bars = layout::pageScrollBars(1);
  nameScrollBar.Create(*this, Scaled(bars.names), SBS_VERT, layout::IDC_KM_NAME_SCROLL);
  listScrollBar.Create(*this, Scaled(bars.sequence), SBS_VERT, layout::IDC_KM_LIST_SCROLL);
  // The sheet's cells at the UI scale, so that each bar fills its place
  // (its width is one unscaled cell times the scale).
  const Bitmap sheet = ScaleScrollBarSheet(theApp.scrollBarBitmap, s);
  nameScrollBar.SetSkinBitmap(sheet);
  listScrollBar.SetSkinBitmap(sheet);
}

// The number edits stand by language; any other language key takes the
// English places.
void CRixDialogKeyMapSettings::PlaceNumberEdits() {
  const layout::NumberEditPlaces& places =
      theConfig.language == LANG_ZH_CN ? layout::kNumberEditsZhCn : layout::kNumberEditsOther;
  loopEdit.MoveWindow(Scaled(places.loop), true);
  delayEdit.MoveWindow(Scaled(places.delay), true);
}

// The cursor is a position within the view. Example: 10 items, view 6, start 12, cursor 9: the
// start clamps to 9, visible is min(6, 1) = 1, and the cursor clamps to 0.
void CRixDialogKeyMapSettings::FitListView(CKeyList& list, int sizeOfView) {
  list.SizeOfView = sizeOfView;
  const int count = list.Count();
  if (count == 0) {
    list.ViewStartAt = 0;
    list.CursorPos = 0;
    return;
  }
  list.ViewStartAt = std::clamp(list.ViewStartAt, 0, count - 1);
  const int visible = std::min(sizeOfView, count - list.ViewStartAt);
  list.CursorPos = std::clamp(list.CursorPos, 0, std::max(visible - 1, 0));
}

namespace {

// The sequence of the entry at a names list's cursor.
void openSequence(CKeyList& sequence, const CKeyList& names, int rows) {
  // The working sequence is replaced by the sub-list at the names cursor, then its view is fitted
  // to the rows.
  sequence = names.GetSubList(names.CursorPos);
  CRixDialogKeyMapSettings::FitListView(sequence, rows);
}

// A names list taken from the model with its view, and every entry's
// sequence, brought into range for its rows.
void fitNames(CKeyList& names, int rows) {
  CRixDialogKeyMapSettings::FitListView(names, rows);
  // Every entry's sequence is fitted with the same row count as the names.
  for (CKeyList& sequence : names.subLists) CRixDialogKeyMapSettings::FitListView(sequence, rows);
}

void openNames(CKeyList& names, const CKeyList& from, int rows) {
  names.Assign(from);
  fitNames(names, rows);
}

// The names entry of a key's sequence (found, or added as "default"), and
// its sequence as the working one.
void selectKeySequence(CKeyList& names, CKeyList& sequence, const CKeyList& keys, int rows) {
  names.SelectOrAppend(keys);
  fitNames(names, rows);
  openSequence(sequence, names, rows);
}

}  // namespace

void CRixDialogKeyMapSettings::OpenWorkingLists() {
  // For each pair, the names come from the model first, then the sequence of the entry at the
  // fitted cursor.
  openNames(comboNames, theConfig.predefinedCombos, layout::kComboRows);
  openSequence(comboKeys, comboNames, layout::kComboRows);
  openNames(macroNames, theConfig.predefinedMacros, layout::kMacroRows);
  openSequence(macroEvents, macroNames, layout::kMacroRows);
  openNames(emuNames, theConfig.predefinedEmus, layout::kEmuRows);
  openSequence(emuKeys, emuNames, layout::kEmuRows);
}

// The page and state of the key's current assignment. A key or layer
// outside the model opens as an unassigned key.
void CRixDialogKeyMapSettings::ShowKeyAssignment() {
  const int key = theConfig.currentKey, layer = theConfig.currentLayer;
  // Each key has two slots, one per layer, at key * 2 + layer. Key 5 on layer 1 reads slot 11.
  const bool inRange = key >= 0 && key < KEY_INDEX_COUNT && layer >= 0 && layer <= 1;
  const int i = inRange ? key * 2 + layer : 0;
  // A key out of range gets KEY_MODE_NONE and falls to the default case: single key chosen,
  // nothing else set.
  const int mode = inRange ? theConfig.keyMode[i] : KEY_MODE_NONE;
  const int hwCode = inRange ? theConfig.keyHwCode[i] : -1;
  // The single or combination radio is selected together with its label; an item the device lacks
  // is skipped.
  auto chooseSingle = [&](bool single) {
    singleMode = single ? 1 : 0;
    for (int id : {layout::ID_KM_SINGLE, layout::ID_KM_LABEL_SINGLE})
      if (CSkinItem* item = FindItem(id)) item->selected = single;
    for (int id : {layout::ID_KM_COMBO, layout::ID_KM_LABEL_COMBO})
      if (CSkinItem* item = FindItem(id)) item->selected = !single;
  };
  // tab is the page number minus one; single key and combination share page 1.
  int tab = 0;
  switch (mode) {
    case KEY_MODE_SINGLE:
      chooseSingle(true);
      // The hardware code is read through hwToVk only inside the table; any other code leaves no
      // key chosen (-1).
      singleKeyCode = hwCode >= 0 && hwCode < KEY_CODE_TABLE_SIZE ? theConfig.hwToVk[hwCode] : -1;
      break;
    case KEY_MODE_COMBO:
      chooseSingle(false);
      selectKeySequence(comboNames, comboKeys, theConfig.keyList[i], layout::kComboRows);
      break;
    case KEY_MODE_MACRO:
      selectKeySequence(macroNames, macroEvents, theConfig.keyList[i], layout::kMacroRows);
      tab = 1;
      break;
    case KEY_MODE_EMULATION:
      selectKeySequence(emuNames, emuKeys, theConfig.keyList[i], layout::kEmuRows);
      tab = 2;
      break;
    case KEY_MODE_MULTIMEDIA:
      multimediaCode = hwCode;
      tab = 3;
      break;
    case KEY_MODE_MOUSE:
      mouseCode = hwCode;
      tab = 4;
      break;
    case KEY_MODE_FUNCTION:
      functionCode = hwCode;
      tab = 5;
      break;
    case KEY_MODE_POWER:
      powerCode = hwCode;
      tab = 6;
      break;
    default: chooseSingle(true); break;
  }
  // SelectPage only invalidates; the items take the codes and lists set above at the next paint.
  SelectPage(tab);
}

void CRixDialogKeyMapSettings::SetEdit(LineEdit& edit, bool shown, bool enabled) {
  edit.ShowWindow(shown ? SW_SHOW : SW_HIDE);
  edit.EnableWindow(enabled);
}

void CRixDialogKeyMapSettings::SetScrollBar(CSkinScrollBar& bar, bool shown, const layout::Box& place, int count,
                                            int page) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  // The range runs 0..count with the position reset to 0. SIF_DISABLENOSCROLL leaves the bar
  // disabled rather than removed when everything fits.
  info.nMax = count;
  info.nPage = page;
  info.nPos = 0;
  bar.SetScrollInfo(info, true);
  // The scroll info is set before this check; placing and showing need a live bar.
  if (!bar.IsAlive()) return;
  bar.MoveWindow(Scaled(place), true);
  bar.ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CRixDialogKeyMapSettings::SelectPage(int tab) {
  // A tab outside 0..kKeyMapPageCount-1 leaves the page and its pictures unchanged.
  if (tab < 0 || tab >= layout::kKeyMapPageCount) return;
  currentPage = tab + 1;
  pagePictures(currentPage, pageBitmap, pageHoverBitmap, pageSelectedBitmap);
  SetBitmaps(pageBitmap, pageHoverBitmap, pageSelectedBitmap);
  // Any tip shown on the old page is put away.
  toolTip.Activate(false);

  const layout::PageScrollBars places = layout::pageScrollBars(currentPage);
  switch (currentPage) {
    case 1:
      SetEdit(loopEdit, false, false);
      SetEdit(delayEdit, false, false);
      SetEdit(inplaceEdit, false, false);
      SetEdit(comboTextEdit, true, true);
      SetScrollBar(nameScrollBar, true, places.names, comboNames.Count() + 5, layout::kComboRows);
      SetScrollBar(listScrollBar, false, places.sequence, 0, layout::kComboRows);
      break;
    case 2:
      SetEdit(loopEdit, true, true);
      // The delay edit is shown disabled here; RefreshPageItems enables it when the macro uses
      // automatic intervals.
      SetEdit(delayEdit, true, false);
      SetEdit(inplaceEdit, false, false);
      SetEdit(comboTextEdit, false, false);
      SetScrollBar(nameScrollBar, true, places.names, macroNames.Count() + 8, layout::kMacroRows);
      SetScrollBar(listScrollBar, true, places.sequence, macroEvents.Count() + 8, layout::kMacroRows);
      break;
    case 3:
      SetEdit(loopEdit, true, true);
      SetEdit(delayEdit, false, false);
      SetEdit(inplaceEdit, false, false);
      SetEdit(comboTextEdit, false, false);
      SetScrollBar(nameScrollBar, true, places.names, emuNames.Count() + 8, layout::kEmuRows);
      SetScrollBar(listScrollBar, true, places.sequence, emuKeys.Count() + 8, layout::kEmuRows);
      break;
    default:
      SetEdit(loopEdit, false, false);
      SetEdit(delayEdit, false, false);
      SetEdit(inplaceEdit, false, false);
      SetEdit(comboTextEdit, false, false);
      // Pages 4 to 7 only hide the bars; their ranges stay as the last list page left them.
      if (nameScrollBar.IsAlive()) nameScrollBar.ShowWindow(SW_HIDE);
      if (listScrollBar.IsAlive()) listScrollBar.ShowWindow(SW_HIDE);
      break;
  }
  Invalidate(false);
}

int CRixDialogKeyMapSettings::FindItemIndex(int id) const {
  const auto& items = Items();
  for (std::size_t slot = 0; slot < items.size(); ++slot)
    if (items[slot].id == id) return static_cast<int>(slot);
  return kNoItem;
}

CSkinItem* CRixDialogKeyMapSettings::FindItem(int id) {
  // Ids of 0 or less are never looked up and give nullptr.
  const int slot = id > 0 ? FindItemIndex(id) : kNoItem;
  return slot == kNoItem ? nullptr : &Items()[static_cast<std::size_t>(slot)];
}

void CRixDialogKeyMapSettings::InvalidateItems(int firstId, int lastId) {
  if (lastId == -1) lastId = firstId;
  if (firstId > lastId) return;
  const int first = FindItemIndex(firstId);
  if (first == kNoItem) return;
  auto& items = Items();
  // The ids must lie in consecutive slots from the first id's slot; the end is capped at the slot
  // count. Ids 301..305 with 301 in slot 40 invalidate slots 40 to 44.
  const std::size_t end = std::min(items.size(), static_cast<std::size_t>(first) + (lastId - firstId + 1));
  const float s = Scale();
  for (std::size_t slot = static_cast<std::size_t>(first); slot < end; ++slot) {
    // A label's rectangle is in picture pixels: on the window it covers that
    // times the scale.
    const Rect& r = items[slot].rect;
    // Floor and ceil widen the area over partly covered pixels. At scale 1.5, a label spanning
    // 3..7 covers 4..11 (4.5 floored, 10.5 ceiled).
    const Rect covered = !items[slot].isLabel ? r
                                              : Rect{static_cast<int>(std::floor(r.left * s)),
                                                     static_cast<int>(std::floor(r.top * s)),
                                                     static_cast<int>(std::ceil(r.right * s)),
                                                     static_cast<int>(std::ceil(r.bottom * s))};
    InvalidateRect(&covered, true);
  }
}

bool CRixDialogKeyMapSettings::IsOnPage(const CSkinItem& item) const {
  const int page = layout::keyMapItemPage(item.id);
  // Page 0 marks an item shown on every page.
  return page == 0 || page == currentPage;
}

bool CRixDialogKeyMapSettings::IsActive(const CSkinItem& item) const {
  return CSkinnedDialog::IsActive(item) && IsOnPage(item);
}

bool CRixDialogKeyMapSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word is the control or menu id, the high word the notification code.
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  switch (code) {
    case EN_CHANGE:
      if (id == layout::IDC_KM_LOOP_EDIT) {
        OnChangeLoopEdit();
        return true;
      }
      if (id == layout::IDC_KM_DELAY_EDIT) {
        OnChangeDelayEdit();
        return true;
      }
      // Any other EN_CHANGE, such as the combination box's, is swallowed here and never reaches
      // the base dialog.
      return true;
    case EN_KILLFOCUS:
      if (id == layout::IDC_KM_INPLACE_EDIT) OnKillFocusInplaceEdit();
      return true;
    case EN_SETFOCUS:
      if (id == layout::IDC_KM_COMBO_TEXT) OnSetFocusComboText();
      return true;
    // Code 0 is a menu command; only the event menu's commands stop here, the rest go to the base
    // dialog.
    case 0:
      if (OnEventMenuCommand(id)) return true;
      break;
    default: break;
  }
  return CSkinnedDialog::OnCommand(wParam, lParam);
}

LRESULT CRixDialogKeyMapSettings::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VSCROLL) {
    CSkinScrollBar* bar = nullptr;
    const auto from = static_cast<HWND>(lParam);
    if (from == nameScrollBar.GetSafeHwnd())
      bar = &nameScrollBar;
    else if (from == listScrollBar.GetSafeHwnd())
      bar = &listScrollBar;
    // The track position is read as a signed 16-bit value. Scroll messages from any other window
    // are dropped, and 0 is returned either way.
    if (bar != nullptr && from != 0) OnVScroll(LOWORD(wParam), static_cast<std::int16_t>(HIWORD(wParam)), bar);
    return 0;
  }
  if (message == WM_HOOKED_KEY) return OnHookedKey(wParam, lParam);
  return CSkinnedDialog::OnMessage(message, wParam, lParam);
}

// The keyboard is never left captured, however the dialog ends.
void CRixDialogKeyMapSettings::OnDestroy() {
  // Capture is ended before the base dialog's destruction runs.
  EndCapture();
  CSkinnedDialog::OnDestroy();
}
