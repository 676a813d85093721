#pragma once
// The backlight dialogs on the headless window layer with a simulated
// keyboard: plain pictures of known colours, a scripted colour chooser and
// hooks that run when each dialog has opened.
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "app_fixture.h"
#include "backlight/bklight_multi_select_dialog.h"
#include "backlight/bklight_settings_dialog.h"
#include "platform/ui/headless/desktop.h"
#include "layout/backlight_layout.h"

constexpr pavo::ui::COLORREF kBackground = pavo::ui::RGB(10, 20, 30);
constexpr pavo::ui::COLORREF kActive = pavo::ui::RGB(200, 0, 200);

class BacklightTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ui.setStallTimeout(3000);
    ui.onModal([this](pavo::ui::Dialog& d) {
      if (auto* s = dynamic_cast<CRixDialogBkLightSettings*>(&d)) {
        if (onSettings) onSettings(*s);
      } else if (auto* p = dynamic_cast<CRixDialogBkLightMultiSelect*>(&d)) {
        if (onPanel) onPanel(*p);
      } else if (onOther) {
        onOther(d);
      }
    });
    std::memset(theConfig.areaColor, 0, sizeof theConfig.areaColor);
    std::memset(theConfig.areaSelected, 0, sizeof theConfig.areaSelected);
    std::memset(theConfig.multiSelectColors, 0, sizeof theConfig.multiSelectColors);
    std::memset(theConfig.pickedColor, 0, sizeof theConfig.pickedColor);
    theConfig.language = LANG_EN_US;
  }
  void TearDown() override {
    ui.onModal(nullptr);
    std::memset(theConfig.areaColor, 0, sizeof theConfig.areaColor);
    AppTest::TearDown();
  }

  // The skin of device type 1 with plain pictures for the two dialogs.
  void preparePlain() {
    prepare(1);
    namespace layout = pavo::layout;
    theApp.lightSettingsBitmaps[0] =
        pavo::ui::Bitmap::create(layout::kLightSettingsWidth, layout::kLightSettingsHeight, kBackground);
    theApp.lightSettingsBitmaps[1] =
        pavo::ui::Bitmap::create(layout::kLightSettingsWidth, layout::kLightSettingsHeight, kActive);
    theApp.multiSelectBitmaps[0] =
        pavo::ui::Bitmap::create(layout::kMultiSelectWidth, layout::kMultiSelectHeight, kBackground);
    theApp.multiSelectBitmaps[1] =
        pavo::ui::Bitmap::create(layout::kMultiSelectWidth, layout::kMultiSelectHeight, kActive);
  }


 public:
  // Releases the button over the middle of an item, then runs until idle
  // (a nested dialog it opens runs to its end inside).
  void clickItem(pavo::ui::Dialog& d, const CSkinItem& item) {
    const pavo::ui::Rect& r = item.rect;
    click(d, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  void click(pavo::ui::Dialog& d, pavo::ui::Point p) {
    ui.click(d.GetSafeHwnd(), p);
    ui.runUntilIdle();
  }
  void key(pavo::ui::Dialog& d, UINT vk) {
    ui.key(d.GetSafeHwnd(), vk, true);
    ui.key(d.GetSafeHwnd(), vk, false);
    ui.runUntilIdle();
  }
  template <class D>
  CSkinItem& item(D& d, int id, bool label = false) {
    for (CSkinItem& i : d.Items())
      if (i.id == id && i.isLabel == label) return i;
    ADD_FAILURE() << "no item " << id;
    return d.Items().back();
  }
  static std::vector<int> colours(const int (&table)[pavo::layout::kLightIndexCount][3]) {
    return std::vector<int>(&table[0][0], &table[0][0] + pavo::layout::kLightIndexCount * 3);
  }

 protected:

  std::function<void(CRixDialogBkLightSettings&)> onSettings;
  std::function<void(CRixDialogBkLightMultiSelect&)> onPanel;
  std::function<void(pavo::ui::Dialog&)> onOther;
  // The colours each colour dialog opened on, in order.
  std::vector<pavo::ui::COLORREF> chooserInitial() const {
    std::vector<pavo::ui::COLORREF> v;
    for (const auto& r : desk.colorDialogs()) v.push_back(r.initial);
    return v;
  }

  pavo::ui::headless::HeadlessDesktop desk;
};
