// One full paint of the key assignment dialog (the whole window invalid,
// painted and handed to the backend) at scale 1 and 2, beside one plain copy
// of a picture of the window's size; x_plain_copy is the ratio it is judged
// by. Page 2 with both lists full, so that every row has its text, and the
// pointer over a row. Runs on the headless window layer.
#include <benchmark/benchmark.h>

#include <string>

#include "app/rix_app.h"
#include "bench/app/repaint_ratio.h"
#include "keymap/keymap_settings_dialog.h"
#include "model/keyboard_config.h"
#include "platform/ui/headless/headless.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

void BM_KeyMapDialogPaint(benchmark::State& state) {
  headless::HeadlessBackend ui({3840, 2160});
  theConfig.deviceType = 1;
  theConfig.InitTables();
  theConfig.uiScale = static_cast<float>(state.range(0)) / 10.0f;
  if (!theApp.LoadSkin(1)) {
    state.SkipWithError("no skin module");
    return;
  }
  theConfig.predefinedMacros.Clear();
  for (int i = 0; i < 12; ++i) {
    CKeyList events;
    for (int k = 0; k < 12; ++k) events.items.push_back(k % 2 == 0 ? u"Left Shift Down" : u"25 ms");
    events.subLists.resize(events.items.size());
    theConfig.predefinedMacros.items.push_back(u"Macro " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
    theConfig.predefinedMacros.subLists.push_back(events);
  }
  theConfig.currentKey = 5;
  theConfig.currentLayer = 0;
  theConfig.keyMode[5 * 2] = KEY_MODE_MACRO;
  theConfig.keyList[5 * 2] = theConfig.predefinedMacros.subLists[0];

  CRixDialogKeyMapSettings dlg;
  ui.onModal([&](Dialog& d) {
    auto& k = static_cast<CRixDialogKeyMapSettings&>(d);
    const CSkinItem* row = k.FindItem(layout::ID_KM_EVENT_ROW_FIRST + 2);
    if (row != nullptr) {
      ui.mouse(d.GetSafeHwnd(), MouseInput::Move, {row->rect.left + 4, row->rect.top + 4});
    }
    ui.runUntilIdle();
    pavo::bench::RepaintBesidePlainCopy(state, d);
    state.counters["scale"] = theConfig.uiScale;
    state.counters["page"] = k.currentPage;
    d.EndDialog(IDCANCEL);
  });
  dlg.DoModal();
  theApp.FreeSkin();
  theConfig.Reset();
}
BENCHMARK(BM_KeyMapDialogPaint)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
