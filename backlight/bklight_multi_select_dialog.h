#pragma once
// CRixDialogBkLightMultiSelect: the panel on which the user ticks keys and
// picks one colour for them. It talks to its opener through theConfig: the
// colours it shows (multiSelectColors), the keys ticked (areaSelected) and
// the colour picked (pickedColor).
#include "app/skinned_dialog.h"
#include "layout/backlight_layout.h"

class CRixDialogBkLightMultiSelect : public CSkinnedDialog {
 public:
  static constexpr int kItemCount = pavo::layout::kMultiSelectItemCount;

  CRixDialogBkLightMultiSelect();

  bool OnInitDialog() override;
  void OnLButtonUp(UINT flags, pavo::ui::Point p) override;
  bool PreTranslateMessage(pavo::ui::MSG& msg) override;
  void OnClose() override;

  void OnItemCommand(CSkinItem& item);

  // The opener's working colours, only shown.
  int shownColors[pavo::layout::kLightIndexCount][3] = {};

 protected:
  // Keys show no hover picture.
  bool HoverChangesLook(const CSkinItem& item) const override {
    return item.value <= 0 && CSkinnedDialog::HoverChangesLook(item);
  }
  pavo::ui::COLORREF CaptionColor(const CSkinItem& item) const override;
  int CaptionFormat(const CSkinItem& item) const override;
  void DrawItem(pavo::ui::Canvas& mem, CSkinItem& item) override;
};
