#pragma once
// CRixDialogKeyMapSettings: the key assignment dialog. It gives one key
// (theConfig.currentKey) on one layer (theConfig.currentLayer) its function
// on one of seven pages: single key or combination, macro, emulation,
// multimedia, mouse, keyboard function, power. It works on copies of the
// named lists and on chosen codes of its own; only OK writes the model.
//
// The class is spread over one file per area:
//   keymap_settings_dialog.cpp  construction, opening, pages, item lookups,
//                               the edits' and scroll bars' placing, message routing
//   keymap_paint.cpp            painting, hover and hit test, tooltips, edit
//                               colours, Enter and Escape per edit
//   keymap_commands.cpp         the click dispatch and the commands of the pages
//   keymap_lists.cpp            the named lists, the in-place edit, the number
//                               edits, the macro options, scrolling
//   keymap_capture.cpp          key capture, macro recording, the event menu
#include <cstdint>

#include "app/skin_scroll_bar.h"
#include "app/skinned_dialog.h"
#include "layout/keymap_layout.h"
#include "model/key_list.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/tooltip.h"

class CRixDialogKeyMapSettings : public CSkinnedDialog {
 public:
  static constexpr int kItemCount = pavo::layout::kKeyMapItemCount;
  // What FindItemIndex gives for an id no item has.
  static constexpr int kNoItem = -1;

  CRixDialogKeyMapSettings();
  ~CRixDialogKeyMapSettings() override;

  // ---- keymap_settings_dialog.cpp ----
  bool OnInitDialog() override;
  // Shows page tab + 1 (tab 0..6; any other tab changes nothing).
  void SelectPage(int tab);
  // The first slot whose item has the id, or kNoItem.
  int FindItemIndex(int id) const;
  // The first item with the id, or nullptr.
  CSkinItem* FindItem(int id);
  // Invalidates (with erasing) the slots of the ids first..last, which lie
  // in consecutive slots; last -1 means first alone; nothing when first is
  // greater than last or has no item.
  void InvalidateItems(int firstId, int lastId = -1);
  // Whether an item takes part on the current page (its own page or every page).
  bool IsOnPage(const CSkinItem& item) const;
  // A list's view brought into range for its view size: a view start within
  // the items and a cursor on a visible item (0, 0 for an empty list).
  static void FitListView(CKeyList& list, int sizeOfView);
  // Edit notices (EN_CHANGE, EN_SETFOCUS, EN_KILLFOCUS) and the event menu's
  // commands go to their handlers; the rest to the dialog.
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  // WM_VSCROLL from the scroll bars and WM_HOOKED_KEY.
  pavo::ui::LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

  // ---- keymap_paint.cpp ----
  void OnPaint(pavo::ui::Canvas& dc) override;
  int OnNcHitTest(pavo::ui::Point client) override;
  bool PreTranslateMessage(pavo::ui::MSG& msg) override;
  // The edits' colours (the layer has no WM_CTLCOLOR: set when the edits
  // are placed).
  void OnCtlColor();
  // Enter that no edit keeps (the dialog's default OK) goes the way of the OK
  // item, so that it stores what the page shows; Escape the way of Cancel.
  // The OK and Cancel items end the dialog with EndDialog, never through these.
  void OnOK() override;
  void OnCancel() override;

  // ---- keymap_commands.cpp ----
  void OnLButtonUp(UINT flags, pavo::ui::Point p) override;
  // The command of a clicked item id.
  void OnItemCommand(int id);
  // The window manager's close: as the close item.
  void OnClose() override;
  // Writes the page's assignment for the key into the model (the OK item).
  void StoreAssignment();

  // ---- keymap_lists.cpp ----
  void OnKillFocusInplaceEdit();
  void OnChangeLoopEdit();
  void OnChangeDelayEdit();
  void OnSetFocusComboText();
  // code: SB_LINEUP..SB_THUMBTRACK; pos: the track position.
  void OnVScroll(int code, int pos, CSkinScrollBar* bar);
  // The list commands of pages 1 to 3, with the clicked id.
  void OnNewEntry(int id);
  void OnDeleteEntry(int id);
  void OnNameRow(int id);
  void OnSequenceRow(int id);
  void OnPlayMode(int id);
  void OnDelayMode(int id);

  // ---- keymap_capture.cpp ----
  // A click on a Record item (104, 107, 207, 302).
  void StartCapture(int id);
  // At the start of every click (clicked id, -1 none): stops a running
  // capture; false when the click must go no further.
  bool StopCapture(int clickedId);
  // Stops whatever capture runs, the dialog ending.
  void EndCapture();
  pavo::ui::LRESULT OnHookedKey(WPARAM wParam, LPARAM lParam);
  void OnRButtonUp(UINT flags, pavo::ui::Point p) override;
  // A command of the macro event menu (1135..1145, 1147); false for others.
  bool OnEventMenuCommand(int command);
  // The Shift states at the previous release of a plain Shift; kept for the
  // program's life.
  static int lastLeftShiftState;
  static int lastRightShiftState;

  // ---- members (the items and mousePoint are the frame's) ----
  int currentPage = 1;
  pavo::ui::Bitmap pageBitmap;
  pavo::ui::Bitmap pageHoverBitmap;
  pavo::ui::Bitmap pageSelectedBitmap;
  bool nameEditOpen = false;
  // Performance-counter microseconds at the previous WM_HOOKED_KEY.
  std::int64_t lastEventTime = 0;
  HWND ownWnd = 0;
  pavo::ui::ToolTip toolTip;
  CKeyList comboNames;
  CKeyList comboKeys;
  CKeyList macroNames;
  CKeyList macroEvents;
  CKeyList emuNames;
  CKeyList emuKeys;
  int singleKeyCode = -1;
  int singleMode = 1;
  int singleCaptureActive = 0;
  int comboCaptureActive = 0;
  int delayEditOpen = 0;
  int lastHookedKey = -1;
  bool keyDown[256] = {};
  int macroRecording = 0;
  int contextRow = 0;
  int emuCaptureActive = 0;
  int multimediaCode = -1;
  int mouseCode = -1;
  int functionCode = -1;
  int powerCode = -1;
  pavo::ui::LineEdit loopEdit;
  pavo::ui::LineEdit delayEdit;
  pavo::ui::LineEdit inplaceEdit;
  pavo::ui::LineEdit comboTextEdit;  // read-only, multi-line
  CSkinScrollBar nameScrollBar;
  CSkinScrollBar listScrollBar;

 protected:
  // Page filter of the hit test and the drawing.
  bool IsActive(const CSkinItem& item) const override;
  // keymap_paint.cpp.
  void DrawItem(pavo::ui::Canvas& mem, CSkinItem& item) override;

 private:
  void BuildItems();
  void CreateControls();
  void PlaceNumberEdits();
  void OpenWorkingLists();
  void ShowKeyAssignment();
  // Range and page of a scroll bar, shown or hidden at its place.
  void SetScrollBar(CSkinScrollBar& bar, bool shown, const pavo::layout::Box& place, int count, int page);
  void SetEdit(pavo::ui::LineEdit& edit, bool shown, bool enabled);
  pavo::ui::Rect Scaled(const pavo::layout::Box& box) const;

  // keymap_commands.cpp. The on-screen keyboard in a pick mode (1 one key,
  // 2 a combination), through theConfig's virtualKey fields; its result.
  int RunVirtualKeyboard(int pickMode);
  void ChooseSingle(bool single);
  void OnIconChoice(int id);
  void OnDefault();
  void OnVirtualKeyboard(int id);
  // keymap_lists.cpp: where the open in-place edit commits: the row item it
  // was opened on and the list index under it then.
  void OpenInplaceEdit(int rowId, int index, const std::u16string& text);
  int inplaceRowId_ = 0;
  int inplaceIndex_ = -1;

  // keymap_paint.cpp: the items of the current page brought up to date from
  // the dialog's state, a row's caption, and the tooltip of a hovered icon.
  void RefreshPageItems();
  void DrawRowText(pavo::ui::Canvas& mem, CSkinItem& item);
  void UpdateToolTip();
  int tipItemId_ = 0;  // the icon whose tip the tooltip holds, 0 none
};
