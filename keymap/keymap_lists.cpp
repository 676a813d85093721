// The key assignment dialog's named lists, in-place edit, number edits,
// macro options and scrolling.
#include <algorithm>
#include <string>

#include "keymap/keymap_settings_dialog.h"
#include "model/keyboard_config.h"
#include "platform/strings/u16.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

// Limits of the number edits and of a delay item.
constexpr int kMinCycles = 1;
constexpr int kMaxCycles = 255;
constexpr int kMaxEmuInterval = 6000;
constexpr int kMaxMacroDelay = 60000;
constexpr int kMaxDelayItem = 65535;
// Items of a macro with a delay between its events: 400 events, 399 delays.
constexpr int kMaxTimedEvents = 799;
// Row index past any list's end: SetItem appends there.
constexpr int kAppendItem = 20000;
constexpr int kAppendEntry = 200000;

using pavo::str::formatDelay;
using pavo::str::formatInt;
using pavo::str::parseInt;

// The names list of a page with its working sequence and rows.
struct NamedList {
  CKeyList* names = nullptr;
  CKeyList* sequence = nullptr;
  int nameRowFirst = 0;
  int nameRowLast = 0;
  int sequenceRowFirst = 0;  // the rows showing the sequence
  int sequenceRowLast = 0;
  int rows = 0;
  const char16_t* patternZhCn = u"";
  const char16_t* patternEnUs = u"";
  const char16_t* patternKorea = u"";
};

NamedList namedList(CRixDialogKeyMapSettings& d, int page) {
  switch (page) {
    case 1:
      return {&d.comboNames, &d.comboKeys, layout::ID_KM_COMBO_ROW_FIRST, layout::ID_KM_COMBO_ROW_LAST,
              layout::ID_KM_COMBO_KEY_ROW_FIRST, layout::ID_KM_COMBO_KEY_ROW_LAST, layout::kComboRows,
              u"组合键", u"New Combo ", u"키 조합"};
    case 2:
      return {&d.macroNames, &d.macroEvents, layout::ID_KM_MACRO_ROW_FIRST, layout::ID_KM_MACRO_ROW_LAST,
              layout::ID_KM_EVENT_ROW_FIRST, layout::ID_KM_EVENT_ROW_LAST, layout::kMacroRows,
              u"宏定义", u"New Macro ", u"매크로"};
    case 3:
      return {&d.emuNames, &d.emuKeys, layout::ID_KM_EMU_ROW_FIRST, layout::ID_KM_EMU_ROW_LAST,
              layout::ID_KM_EMU_KEY_ROW_FIRST, layout::ID_KM_EMU_KEY_ROW_LAST, layout::kEmuRows,
              u"模拟击键", u"New Emu ", u"애뮬레이터"};
    default: return {};
  }
}

// The working sequence into the entry at its names list's cursor (nothing
// when the cursor holds no entry).
void writeBack(const NamedList& n) { n.names->SetSubList(n.names->CursorPos, *n.sequence); }

// The entry at the cursor's sequence becomes the working one (a fresh list
// when the cursor holds no entry).
void loadSequence(const NamedList& n) {
  *n.sequence = n.names->GetSubList(n.names->CursorPos);
  CRixDialogKeyMapSettings::FitListView(*n.sequence, n.rows);
}

// A sequence bar's range for a whole new sequence.
void fillRange(CSkinScrollBar& bar, const CKeyList& list) {
  if (!bar.IsAlive()) return;
  AdjustScrollRange(&bar, -20000);
  AdjustScrollRange(&bar, list.Count());
}

bool holdsRow(const CKeyList& list, int row) {
  return row >= 0 && static_cast<long long>(list.ViewStartAt) + row < list.Count();
}

// A delay item is "<" ... ">" with its first ">" at the end.
bool isDelayItem(const std::u16string& t) { return !t.empty() && t.front() == u'<' && t.find(u'>') == t.size() - 1; }

}  // namespace

void CRixDialogKeyMapSettings::OpenInplaceEdit(int rowId, int index, const std::u16string& text) {
  CSkinItem* row = FindItem(rowId);
  if (row == nullptr) return;
  inplaceRowId_ = rowId;
  inplaceIndex_ = index;
  inplaceEdit.MoveWindow(row->rect, true);
  inplaceEdit.SetWindowText(text);
  inplaceEdit.EnableWindow(true);
  inplaceEdit.ShowWindow(SW_SHOW);
  inplaceEdit.SetFocus();
}

// Commits into the entry or delay item the edit was opened on, wherever the
// list has scrolled since.
void CRixDialogKeyMapSettings::OnKillFocusInplaceEdit() {
  if (!nameEditOpen && delayEditOpen == 0) return;
  // Cleared first: hiding the edit below takes its focus and notifies again.
  nameEditOpen = false;
  delayEditOpen = 0;
  const int rowId = inplaceRowId_, index = inplaceIndex_;
  inplaceRowId_ = 0;
  inplaceIndex_ = -1;
  const std::u16string text = inplaceEdit.GetWindowText();

  const int page = layout::keyMapItemPage(rowId);
  const NamedList n = namedList(*this, page);
  if (n.names != nullptr && rowId >= n.nameRowFirst && rowId <= n.nameRowLast) {
    if (index >= 0 && index < n.names->Count()) n.names->items[static_cast<std::size_t>(index)] = text;
  } else if (rowId >= layout::ID_KM_EVENT_ROW_FIRST && rowId <= layout::ID_KM_EVENT_ROW_LAST) {
    if (index >= 0 && index < macroEvents.Count()) {
      const int ms = std::clamp(parseInt(text), 0, kMaxDelayItem);
      macroEvents.items[static_cast<std::size_t>(index)] = formatDelay(ms);
      writeBack(namedList(*this, 2));
    }
  }
  inplaceEdit.EnableWindow(false);
  inplaceEdit.ShowWindow(SW_HIDE);
  Invalidate(false);
}

void CRixDialogKeyMapSettings::OnChangeLoopEdit() {
  if (currentPage == 2) {
    int v = parseInt(loopEdit.GetWindowText());
    if (v > kMaxCycles || v < kMinCycles) {
      v = std::clamp(v, kMinCycles, kMaxCycles);
      loopEdit.SetWindowText(formatInt(v));
    }
    macroEvents.Cycles = v;
    writeBack(namedList(*this, 2));
  } else if (currentPage == 3) {
    // The interval is a number of milliseconds: never below 0.
    int v = parseInt(loopEdit.GetWindowText());
    if (v > kMaxEmuInterval || v < 0) {
      v = std::clamp(v, 0, kMaxEmuInterval);
      loopEdit.SetWindowText(formatInt(v));
    }
    emuKeys.Delay = v;
    writeBack(namedList(*this, 3));
  }
}

void CRixDialogKeyMapSettings::OnChangeDelayEdit() {
  if (currentPage != 2) return;
  int v = parseInt(delayEdit.GetWindowText());
  if (v > kMaxMacroDelay || v < 0) {
    v = std::clamp(v, 0, kMaxMacroDelay);
    delayEdit.SetWindowText(formatInt(v));
  }
  macroEvents.Delay = v;
  writeBack(namedList(*this, 2));
}

// The box is made without a caret and takes no focus.
void CRixDialogKeyMapSettings::OnSetFocusComboText() {}

void CRixDialogKeyMapSettings::OnVScroll(int code, int pos, CSkinScrollBar* bar) {
  if (bar == nullptr) return;
  SCROLLINFO info;
  bar->GetScrollInfo(&info, SIF_ALL);
  long long p = info.nPos;
  switch (code) {
    case SB_LINEUP: --p; break;
    case SB_LINEDOWN: ++p; break;
    case SB_PAGEUP: p -= info.nPage; break;
    case SB_PAGEDOWN: p += info.nPage; break;
    case SB_THUMBTRACK: p = pos; break;
    default: break;
  }
  const long long last = static_cast<long long>(info.nMax) - info.nMin - info.nPage + 1;
  if (p > last) p = last;
  if (p < info.nMin) p = info.nMin;
  info.fMask = SIF_POS;
  info.nPos = static_cast<int>(p);
  bar->SetScrollInfo(info, true);

  const NamedList n = namedList(*this, currentPage);
  if (n.names == nullptr) return;
  if (bar == &nameScrollBar) {
    // An open edit commits before its list moves under it.
    OnKillFocusInplaceEdit();
    // The working sequence goes to its own entry, and the entry the cursor
    // reaches becomes the working one: no entry gets another's sequence.
    writeBack(n);
    if (n.names->Count() > 0) n.names->SetCursor(info.nPos);
    loadSequence(n);
    if (currentPage != 1) fillRange(listScrollBar, *n.sequence);
    InvalidateItems(n.nameRowFirst, n.nameRowLast);
    InvalidateItems(n.sequenceRowFirst, n.sequenceRowLast);
  } else if (bar == &listScrollBar && currentPage != 1) {
    if (n.sequence->Count() > 0) n.sequence->SetCursor(info.nPos);
    InvalidateItems(n.sequenceRowFirst, n.sequenceRowLast);
  }
}

void CRixDialogKeyMapSettings::OnNewEntry(int id) {
  const int page = layout::keyMapItemPage(id);
  const NamedList n = namedList(*this, page);
  if (n.names == nullptr || (page == 1 && singleMode != 0)) return;
  // The entry appended, viewed, under the cursor; the sequence left before
  // is not written back.
  n.names->SetItem(kAppendEntry, u"");
  AdjustScrollRange(&nameScrollBar, 1);
  loadSequence(n);
  if (page != 1) fillRange(listScrollBar, *n.sequence);
  Invalidate(false);

  std::u16string name = inplaceEdit.GetWindowText();
  const char16_t* pattern = theConfig.language == LANG_ZH_CN   ? n.patternZhCn
                            : theConfig.language == LANG_EN_US ? n.patternEnUs
                            : theConfig.language == LANG_KOREA ? n.patternKorea
                                                               : nullptr;
  if (pattern != nullptr) {
    for (int k = 1;; ++k) {
      name = pattern + formatInt(k);
      if (n.names->FindItem(name) == -1) break;
    }
  }
  nameEditOpen = true;
  OpenInplaceEdit(n.nameRowFirst + n.names->CursorPos, n.names->ViewStartAt + n.names->CursorPos, name);
}

void CRixDialogKeyMapSettings::OnDeleteEntry(int id) {
  const int page = layout::keyMapItemPage(id);
  const NamedList n = namedList(*this, page);
  if (n.names == nullptr || (page == 1 && singleMode != 0) || n.names->Count() == 0) return;
  if (holdsRow(*n.names, n.names->CursorPos)) {
    n.names->DeleteItem(n.names->CursorPos);
    AdjustScrollRange(&nameScrollBar, -1);
  }
  loadSequence(n);
  if (page != 1) fillRange(listScrollBar, *n.sequence);
  Invalidate(false);
}

void CRixDialogKeyMapSettings::OnNameRow(int id) {
  const NamedList n = namedList(*this, layout::keyMapItemPage(id));
  if (n.names == nullptr || id < n.nameRowFirst || id > n.nameRowLast) return;
  const int r = id - n.nameRowFirst;
  if (!holdsRow(*n.names, r)) return;
  writeBack(n);
  if (r != n.names->CursorPos) {
    for (int row = n.nameRowFirst; row <= n.nameRowLast; ++row)
      if (CSkinItem* item = FindItem(row)) item->selected = row == id;
    n.names->CursorPos = r;
    loadSequence(n);
    if (n.names != &comboNames) fillRange(listScrollBar, *n.sequence);
    Invalidate(false);
    return;
  }
  nameEditOpen = true;
  OpenInplaceEdit(id, n.names->ViewStartAt + r, n.names->GetItem(r));
  Invalidate(false);
}

void CRixDialogKeyMapSettings::OnSequenceRow(int id) {
  const NamedList n = namedList(*this, layout::keyMapItemPage(id));
  if (n.names == nullptr || n.names == &comboNames || id < n.sequenceRowFirst || id > n.sequenceRowLast) return;
  const int r = id - n.sequenceRowFirst;
  CKeyList& list = *n.sequence;
  if (!holdsRow(list, r)) return;
  if (r != list.CursorPos) {
    for (int row = n.sequenceRowFirst; row <= n.sequenceRowLast; ++row)
      if (CSkinItem* item = FindItem(row)) item->selected = row == id;
    list.CursorPos = r;
    Invalidate(false);
    return;
  }
  if (&list == &macroEvents) {
    const std::u16string t = list.GetItem(r);
    if (isDelayItem(t)) {
      // The number between "<" and " ms>"; a shorter text gives none.
      const std::u16string ms = pavo::str::mid(t, 1, static_cast<int>(t.size()) - 5);
      delayEditOpen = 1;
      OpenInplaceEdit(id, list.ViewStartAt + r, ms);
    }
  }
  Invalidate(false);
}

void CRixDialogKeyMapSettings::OnPlayMode(int id) {
  int mode = PLAY_TIMES;
  if (id == layout::ID_KM_PLAY_WHILE_HELD)
    mode = PLAY_WHILE_HELD;
  else if (id == layout::ID_KM_PLAY_TOGGLE)
    mode = PLAY_TOGGLE;
  else if (id != layout::ID_KM_PLAY_TIMES)
    return;
  macroEvents.PlayMode = mode;
  if (mode == PLAY_TIMES) {
    loopEdit.EnableWindow(true);
    loopEdit.SetFocus();
  } else {
    loopEdit.EnableWindow(false);
  }
  for (int radio : {layout::ID_KM_PLAY_TIMES, layout::ID_KM_PLAY_WHILE_HELD, layout::ID_KM_PLAY_TOGGLE})
    if (CSkinItem* item = FindItem(radio)) item->selected = radio == id;
  writeBack(namedList(*this, 2));
}

// The conversions assume the other mode's layout of the list, so the mode
// already in force is left alone.
void CRixDialogKeyMapSettings::OnDelayMode(int id) {
  const bool toAuto = id == layout::ID_KM_AUTO_DELAY;
  if ((!toAuto && id != layout::ID_KM_RECORD_DELAY) || macroEvents.IsAutoInterval == toAuto) return;
  if (CSkinItem* item = FindItem(layout::ID_KM_AUTO_DELAY)) item->selected = toAuto;
  if (CSkinItem* item = FindItem(layout::ID_KM_RECORD_DELAY)) item->selected = !toAuto;
  if (toAuto) OnChangeDelayEdit();

  CKeyList rebuilt;
  rebuilt.SizeOfView = macroEvents.SizeOfView;
  rebuilt.Cycles = macroEvents.Cycles;
  rebuilt.Delay = macroEvents.Delay;
  rebuilt.PlayMode = macroEvents.PlayMode;
  rebuilt.IsAutoInterval = toAuto;
  const std::vector<std::u16string>& items = macroEvents.items;
  if (toAuto) {
    // The events stand at the even places.
    for (std::size_t i = 0; i < items.size(); i += 2) rebuilt.SetItem(kAppendItem, items[i]);
  } else {
    const std::u16string delay = formatDelay(macroEvents.Delay);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) {
        if (rebuilt.Count() + 2 > kMaxTimedEvents) break;
        rebuilt.SetItem(kAppendItem, delay);
      }
      rebuilt.SetItem(kAppendItem, items[i]);
    }
  }
  macroEvents = std::move(rebuilt);
  writeBack(namedList(*this, 2));
  fillRange(listScrollBar, macroEvents);
  if (toAuto) {
    delayEdit.EnableWindow(true);
    delayEdit.SetFocus();
  } else {
    delayEdit.EnableWindow(false);
  }
}
