#pragma once
// CVirtualKeyboardDlg: the on-screen keyboard, a picture of a full-size
// keyboard on which the user picks keys with the mouse. It talks to its
// opener through theConfig, in HW codes:
//
//   Mode PICK_SINGLE_KEY: the opener puts the key it shows into
//   virtualKeySingle (-1 or 0: none); after IDOK virtualKeySingle is the key
//   picked, 0 for none. A double click on a key picks it and ends the
//   dialog with IDOK.
//
//     theConfig.virtualKeySingle = hw;
//     CVirtualKeyboardDlg dlg;
//     dlg.pickMode = PICK_SINGLE_KEY;
//     if (dlg.DoModal() == IDOK) hw = theConfig.virtualKeySingle;
//
//   Mode PICK_KEY_COMBO: up to six keys in the order of the clicks; after
//   IDOK the first virtualKeyComboCount entries of virtualKeyCombo.
//
//     CVirtualKeyboardDlg dlg;
//     dlg.pickMode = PICK_KEY_COMBO;
//     if (dlg.DoModal() == IDOK)
//       for (int i = 0; i < theConfig.virtualKeyComboCount; ++i) use(theConfig.virtualKeyCombo[i]);
//
// The fields change with every click; after IDCANCEL the opener reads none
// of them.
#include "app/skinned_dialog.h"
#include "layout/virtual_keyboard_layout.h"
#include "platform/ui/edit.h"

constexpr int PICK_SINGLE_KEY = 1;
constexpr int PICK_KEY_COMBO = 2;

class CVirtualKeyboardDlg : public CSkinnedDialog {
 public:
  static constexpr int kItemCount = pavo::layout::kVirtualKeyboardItemCount;

  CVirtualKeyboardDlg();

  // PICK_SINGLE_KEY or PICK_KEY_COMBO, set before DoModal. With any other
  // value keys toggle but nothing is stored and no text is shown.
  int pickMode = 0;
  pavo::ui::Edit resultEdit;

  bool OnInitDialog() override;
  void OnLButtonUp(UINT flags, pavo::ui::Point p) override;
  void OnLButtonDblClk(UINT flags, pavo::ui::Point p) override;
  void OnOK() override;
  void OnCancel() override;

  // Index of the first key item holding a HW code; 0 (the close item) when
  // none does.
  int FindKeyItem(int hwCode) const;
  // What the line shows for the current pick and language.
  std::u16string ResultText() const;
  // True once OK, Cancel or a quit has ended the dialog (or its window is
  // gone). Clicks and double clicks wait for what follows them; once the
  // dialog has ended meanwhile they leave it and the pick alone.
  bool Ended() const;

 protected:
  pavo::ui::COLORREF CaptionColor(const CSkinItem& item) const override;
  int CaptionFormat(const CSkinItem& item) const override;
  void AfterItems(pavo::ui::Canvas& mem) override;

 private:
  void PickKey(CSkinItem& key);
  CSkinItem* KeyAt(pavo::ui::Point p);
  bool ended_ = false;
};

// The name the key assignment dialog knows it by.
using RixDialogVirtual = CVirtualKeyboardDlg;
