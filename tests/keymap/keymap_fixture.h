#pragma once
// The key assignment dialog on the headless window layer with a simulated
// keyboard, opened for a key with a hook that runs once it is shown.
#include <functional>

#include "app_fixture.h"
#include "keymap/keymap_settings_dialog.h"
#include "layout/keymap_layout.h"

class KeyMapTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ui.setStallTimeout(3000);
    ui.onModal([this](pavo::ui::Dialog& d) {
      if (auto* k = dynamic_cast<CRixDialogKeyMapSettings*>(&d); k != nullptr && onDialog) onDialog(*k);
    });
    theConfig.language = LANG_EN_US;
    CRixDialogKeyMapSettings::lastLeftShiftState = 0;
    CRixDialogKeyMapSettings::lastRightShiftState = 0;
  }
  void TearDown() override {
    ui.onModal(nullptr);
    AppTest::TearDown();
  }

  // Key 1..87 on a layer, the skin of a device type loaded.
  void forKey(int key, int layer, int deviceType = 1) {
    prepare(deviceType);
    theConfig.currentKey = key;
    theConfig.currentLayer = layer;
  }
  static int entry() { return theConfig.currentKey * 2 + theConfig.currentLayer; }

  // Opens the dialog, runs the hook, and ends it with Cancel unless the hook did.
  int open(const std::function<void(CRixDialogKeyMapSettings&)>& hook) {
    CRixDialogKeyMapSettings dlg;
    onDialog = [&](CRixDialogKeyMapSettings& d) {
      hook(d);
      if (d.IsModalRunning() && !d.HasEnded()) d.OnItemCommand(pavo::layout::ID_KM_CANCEL);
    };
    return static_cast<int>(dlg.DoModal());
  }

  void clickItem(CRixDialogKeyMapSettings& d, int id) {
    CSkinItem* item = d.FindItem(id);
    ASSERT_NE(item, nullptr) << id;
    const pavo::ui::Rect& r = item->rect;
    ui.click(d.GetSafeHwnd(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ui.runUntilIdle();
  }

  std::function<void(CRixDialogKeyMapSettings&)> onDialog;
};
