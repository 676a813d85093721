// The frame that reaches the X server: full repaints of the main window on
// the GTK backend (the whole window invalid, painted, drawn by GTK and a
// round trip to the server after it), beside a plain GTK window of the same
// size that repaints one picture the same way. Runs on the X display it is
// given; the main window's scale follows the screen, so a 3840x2160 screen
// gives scale 2:
//
//   xvfb-run -a -s "-screen 0 3840x2160x24" frame_bench [rounds] [repaints]
//
// Each round raises one window, times its repaints, then the other's; the
// ratio it is judged by is main window / plain window, median of the rounds.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "bench/interleaved.h"
#include "app/rix_app.h"
#include "device/search.h"
#include "model/keyboard_config.h"
#include "platform/ui/gtk/gtk_backend.h"
#include "platform/ui/input_state.h"
#include "platform/ui/window.h"
#include "simulator/provider.h"

using namespace pavo::ui;
using pavo::bench::LoadAverage;
using pavo::bench::Spread;
using pavo::bench::SpreadOf;

namespace {

constexpr UINT kMeasure = WM_USER + 900;

struct Figures {
  int rounds = 9;
  int repaints = 20;
  std::vector<double> mainMs, plainMs, ratios;
};

class MeasuredMainWindow : public CRixDlg {
 public:
  explicit MeasuredMainWindow(Figures& figures) : figures_(figures) {}

  bool OnInitDialog() override {
    const bool result = CRixDlg::OnInitDialog();
    PostMessage(kMeasure, 0, 0);
    return result;
  }

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kMeasure) return CRixDlg::OnMessage(message, wParam, lParam);
    Measure();
    EndDialog(IDOK);
    return 0;
  }

 private:
  void Measure() {
    const HWND self = GetSafeHwnd();
    const Rect client = GetClientRect();
    // Let the window map and show its first frame.
    DispatchMessagesFor(800);
    gtk::PlainImageWindow plain(scaleKeyed(Background(), RGB(0, 0, 255), client.Width(), client.Height()));
    DispatchMessagesFor(800);
    auto now = [] { return std::chrono::steady_clock::now(); };
    for (int round = 0; round < figures_.rounds; ++round) {
      gtk::raiseWindow(self);
      DispatchMessagesFor(150);
      auto t0 = now();
      for (int i = 0; i < figures_.repaints; ++i) {
        Invalidate(false);
        UpdateWindow();
        gtk::flushToServer(self);
      }
      auto t1 = now();
      plain.raise();
      DispatchMessagesFor(150);
      auto t2 = now();
      for (int i = 0; i < figures_.repaints; ++i) plain.repaint();
      auto t3 = now();
      const double m = std::chrono::duration<double, std::milli>(t1 - t0).count() / figures_.repaints;
      const double p = std::chrono::duration<double, std::milli>(t3 - t2).count() / figures_.repaints;
      figures_.mainMs.push_back(m);
      figures_.plainMs.push_back(p);
      figures_.ratios.push_back(m / p);
    }
  }

  Figures& figures_;
};

}  // namespace

int main(int argc, char** argv) {
  if (!gtk::init(&argc, &argv)) {
    std::fprintf(stderr, "needs an X display: xvfb-run -a -s \"-screen 0 3840x2160x24\" %s\n", argv[0]);
    return 1;
  }
  Figures figures;
  if (argc >= 2) figures.rounds = std::max(1, std::atoi(argv[1]));
  if (argc >= 3) figures.repaints = std::max(1, std::atoi(argv[2]));
  const std::string state = "/tmp/pavo-frame-bench-" + std::to_string(getpid());
  setenv("PAVO_KEYBOARD", "simulated:503a", 1);
  setenv("PAVO_KEYBOARD_STATE", state.c_str(), 1);
  pavo::device::addProviderSource(pavo::sim::environmentSource());
  theApp.pause = [](int) {};
  theConfig.deviceType = CRixApp::DetectWithRetries([] { return theConfig.device.DetectDeviceType(); }, theApp.pause);
  if (!theApp.LoadSkin(theConfig.deviceType)) return 1;
  theConfig.InitTables();
  const double loadBefore = LoadAverage();
  {
    MeasuredMainWindow dlg(figures);
    dlg.DoModal();
  }
  theApp.FreeSkin();
  unlink(state.c_str());
  if (figures.ratios.empty()) {
    std::fprintf(stderr, "the main window did not open\n");
    return 1;
  }
  const Spread ratio = SpreadOf(figures.ratios);
  std::printf("scale %.2f, %d rounds of %d repaints, load average %.2f before, %.2f after\n", theConfig.uiScale,
              figures.rounds, figures.repaints, loadBefore, LoadAverage());
  std::printf("full repaint to the X server: main window %.2f ms, plain GTK window of its size %.2f ms\n",
              SpreadOf(figures.mainMs).median, SpreadOf(figures.plainMs).median);
  std::printf("ratio main window / plain window: %.2f (spread %.2f..%.2f)\n", ratio.median, ratio.low, ratio.high);
  return 0;
}
