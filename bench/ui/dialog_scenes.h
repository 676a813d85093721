// Each skinned dialog opened as the program opens it, on the headless window
// layer with a simulated keyboard: the key assignment dialog on each of its
// pages (lists full, so that every row has its text), the on-screen
// keyboard, the backlight editor, the multi-key panel, the firmware dialog
// and the progress dialog. The pointer rests over the first active item, as
// it would over a button.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/firmware_dialog.h"
#include "app/progress_dialog.h"
#include "app/rix_app.h"
#include "backlight/bklight_multi_select_dialog.h"
#include "backlight/bklight_settings_dialog.h"
#include "device/search.h"
#include "keymap/keymap_settings_dialog.h"
#include "keymap/virtual_keyboard_dialog.h"
#include "model/keyboard_config.h"
#include "platform/ui/headless/headless.h"
#include "simulator/provider.h"

namespace pavo::bench {

struct DialogScene {
  std::string name;
  // Opens the dialog, runs shown once it is open and painted, then ends it.
  std::function<void(ui::headless::HeadlessBackend&, const std::function<void(ui::Dialog&)>& shown)> open;
};

// The simulated keyboard, the skin and tables of device type 1 and full lists.
inline bool PrepareScenes() {
  device::setProviderSources({sim::environmentSource()});
  setenv("PAVO_KEYBOARD", "simulated:503a", 1);
  setenv("PAVO_KEYBOARD_STATE", ("/tmp/pavo-paint-bench-" + std::to_string(getpid())).c_str(), 1);
  theApp.pause = [](int) {};
  theConfig.deviceType = 1;
  theConfig.InitTables();
  if (!theApp.LoadSkin(1) || !theConfig.device.__createDev()) return false;
  CKeyList* named[] = {&theConfig.predefinedCombos, &theConfig.predefinedMacros, &theConfig.predefinedEmus};
  for (CKeyList* list : named) {
    list->Clear();
    for (int i = 0; i < 12; ++i) {
      CKeyList events;
      for (int k = 0; k < 12; ++k) events.items.push_back(k % 2 == 0 ? u"Left Shift Down" : u"25 ms");
      events.subLists.resize(events.items.size());
      list->items.push_back(u"Entry " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
      list->subLists.push_back(events);
    }
  }
  theConfig.currentKey = 5;
  theConfig.currentLayer = 0;
  theConfig.keyMode[5 * 2] = KEY_MODE_MACRO;
  theConfig.keyList[5 * 2] = theConfig.predefinedMacros.subLists[0];
  return true;
}

inline void EndScenes() {
  theConfig.device.__closeDev();
  theApp.FreeSkin();
  unlink(("/tmp/pavo-paint-bench-" + std::to_string(getpid())).c_str());
}

namespace scene_detail {

// The pointer to the middle of the first item that takes part in hit tests.
template <class D>
void PointAtFirstItem(ui::headless::HeadlessBackend& ui, D& d, const std::function<bool(const CSkinItem&)>& active) {
  for (const CSkinItem& item : d.Items()) {
    if (item.id <= 0 || item.isLabel || !active(item)) continue;
    const ui::Rect& r = item.rect;
    ui.mouse(d.GetSafeHwnd(), ui::MouseInput::Move, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    break;
  }
  ui.runUntilIdle();
}

template <class D>
void Run(ui::headless::HeadlessBackend& ui, D& dlg, const std::function<void(D&)>& prepare,
         const std::function<bool(const CSkinItem&)>& active, const std::function<void(ui::Dialog&)>& shown) {
  ui.onModal([&](ui::Dialog& d) {
    auto& typed = static_cast<D&>(d);
    if (prepare) prepare(typed);
    PointAtFirstItem(ui, typed, active);
    d.UpdateWindow();
    shown(d);
    d.EndDialog(ui::IDCANCEL);
  });
  dlg.DoModal();
  ui.onModal(nullptr);
}

inline bool Any(const CSkinItem&) { return true; }

// A dialog opened as it is, after setting it up.
template <class D>
DialogScene PlainScene(std::string name, std::function<void(D&)> setUp = nullptr) {
  return {std::move(name), [setUp](ui::headless::HeadlessBackend& ui, const std::function<void(ui::Dialog&)>& shown) {
            D dlg;
            if (setUp) setUp(dlg);
            Run<D>(ui, dlg, nullptr, Any, shown);
          }};
}

}  // namespace scene_detail

inline std::vector<DialogScene> AllDialogScenes() {
  using namespace scene_detail;
  using Backend = ui::headless::HeadlessBackend;
  using Shown = std::function<void(ui::Dialog&)>;
  std::vector<DialogScene> scenes;
  for (int page = 1; page <= 7; ++page) {
    scenes.push_back({"keymap page " + std::to_string(page), [page](Backend& ui, const Shown& shown) {
                        CRixDialogKeyMapSettings dlg;
                        Run<CRixDialogKeyMapSettings>(
                            ui, dlg,
                            [&](CRixDialogKeyMapSettings& k) {
                              k.SelectPage(page - 1);
                              ui.runUntilIdle();
                            },
                            [&](const CSkinItem& item) { return dlg.IsOnPage(item); }, shown);
                      }});
  }
  scenes.push_back(PlainScene<CVirtualKeyboardDlg>("virtual keyboard", [](CVirtualKeyboardDlg& d) {
    theConfig.virtualKeySingle = 30;
    d.pickMode = PICK_SINGLE_KEY;
  }));
  scenes.push_back(PlainScene<CRixDialogBkLightSettings>("backlight"));
  scenes.push_back(PlainScene<CRixDialogBkLightMultiSelect>("multi-key panel"));
  scenes.push_back(PlainScene<CRixDialogFirmwareUpdate>("firmware"));
  scenes.push_back(PlainScene<CRixDialogProgress>("progress", [](CRixDialogProgress& d) { d.operation = OP_NONE; }));
  return scenes;
}

}  // namespace pavo::bench
