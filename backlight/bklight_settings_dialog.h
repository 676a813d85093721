#pragma once
// CRixDialogBkLightSettings: the per-key backlight colour editor. It edits a
// working copy of the model's colours; OK and Write hand the copy to the
// model, Read takes the keyboard's colours, Cancel drops the copy.
#include "app/skinned_dialog.h"
#include "layout/backlight_layout.h"

class CRixDialogBkLightSettings : public CSkinnedDialog {
 public:
  static constexpr int kItemCount = pavo::layout::kLightSettingsItemCount;

  CRixDialogBkLightSettings();

  bool OnInitDialog() override;
  void OnLButtonUp(UINT flags, pavo::ui::Point p) override;
  bool PreTranslateMessage(pavo::ui::MSG& msg) override;
  void OnClose() override;

  // The command of an item id (a key's id opens the colour chooser for it).
  void OnItemCommand(int id);

  // Red, green, blue per light index 0..87.
  int workColors[pavo::layout::kLightIndexCount][3] = {};
  pavo::ui::Edit hiddenEdit;

 protected:
  // Keys show no hover picture.
  bool HoverChangesLook(const CSkinItem& item) const override {
    return item.value <= 0 && CSkinnedDialog::HoverChangesLook(item);
  }
  pavo::ui::COLORREF CaptionColor(const CSkinItem& item) const override;
  int CaptionFormat(const CSkinItem& item) const override;
  void DrawItem(pavo::ui::Canvas& mem, CSkinItem& item) override;

 private:
  void PickKeyColour(int lightIndex);
  void SetAll();
  void MultiKey();
  void Read();
  void Write();
  // Hands the working copy to the model.
  void StoreWorkColors();
};
