// Start-up to the first painted main window (keyboard found, skin module
// loaded and its pictures drawn, tables filled, keyboard opened and its
// version read), and one full paint of the main window at scale 1 and 2.
// Runs on the headless window layer with a simulated keyboard.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "app/main_window.h"
#include "app/rix_app.h"
#include "bench/app/repaint_ratio.h"
#include "device/search.h"
#include "model/keyboard_config.h"
#include "platform/ui/headless/headless.h"
#include "simulator/provider.h"

using namespace pavo::ui;

namespace {

void useSimulatedKeyboard() {
  pavo::device::setProviderSources({pavo::sim::environmentSource()});
  setenv("PAVO_KEYBOARD", "simulated:503a", 1);
  setenv("PAVO_KEYBOARD_STATE", ("/tmp/pavo-bench-" + std::to_string(getpid())).c_str(), 1);
  theApp.pause = [](int) {};
}

void BM_StartUpToFirstPaint(benchmark::State& state) {
  useSimulatedKeyboard();
  headless::HeadlessBackend ui({1920, 1080});
  int painted = 0;
  ui.onModal([&](Dialog& d) {
    d.UpdateWindow();
    painted += ui.paintCount(d.GetSafeHwnd()) > 0;
    d.EndDialog(IDOK);
  });
  for (auto _ : state) {
    theConfig.device.__closeDev();
    theApp.InitInstance();  // frees the skin module when it ends
  }
  if (painted != static_cast<int>(state.iterations())) state.SkipWithError("main window not painted");
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond);

// A full repaint of the main window (the whole window invalid, painted and
// handed to the backend with its shape) beside one plain copy of a picture
// of the window's size; x_plain_copy is the ratio it is judged by.
void BM_MainWindowPaint(benchmark::State& state) {
  useSimulatedKeyboard();
  const int screenHeight = static_cast<int>(state.range(0));
  headless::HeadlessBackend ui({3840, screenHeight});
  theConfig.device.__closeDev();
  theConfig.deviceType = 1;
  theConfig.InitTables();
  if (!theApp.LoadSkin(1)) {
    state.SkipWithError("no skin module");
    return;
  }
  CRixDlg dlg;
  ui.onModal([&](Dialog& d) {
    ui.mouse(d.GetSafeHwnd(), MouseInput::Move, {static_cast<int>(240 * theConfig.uiScale), static_cast<int>(190 * theConfig.uiScale)});
    ui.runUntilIdle();
    pavo::bench::RepaintBesidePlainCopy(state, d);
    state.counters["scale"] = theConfig.uiScale;
    d.EndDialog(IDOK);
  });
  dlg.DoModal();
  theApp.FreeSkin();
}
BENCHMARK(BM_MainWindowPaint)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  unlink(("/tmp/pavo-bench-" + std::to_string(getpid())).c_str());
  return 0;
}
