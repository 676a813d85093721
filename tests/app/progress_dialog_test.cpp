#include "app/progress_dialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "layout/progress_layout.h"
#include "app_fixture.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

using Progress = AppTest;

constexpr Point kCancel{280, 215};
constexpr Point kClose{343, 25};

TEST_F(Progress, BarWidthPerMessage) {
  prepare(1);
  // A fill that differs from the background everywhere, so any bar past
  // the track would show.
  theApp.progressBitmaps[2] = Bitmap::create(layout::kProgressWidth, layout::kProgressHeight, RGB(1, 2, 3));
  struct Case {
    int operation;
    WPARAM wParam;
    int percent;
  };
  const Case cases[] = {
      {OP_WRITE_KEYS, 0, 0},      {OP_WRITE_KEYS, 75, 50},      {OP_WRITE_KEYS, 173, 100},
      {OP_READ_ALL, 150, 100},    {OP_READ_COUNTERS, 30, 40},   {OP_READ_COUNTERS, 150, 100},
      {OP_WRITE_LIGHT, 150, 100}, {OP_NONE, 60, 80},
  };
  for (const Case& c : cases) {
    CRixDialogProgress dlg;
    dlg.operation = OP_NONE;
    ui.onModal([&](Dialog& d) {
      EXPECT_EQ(dlg.percent, 1);
      EXPECT_EQ(theConfig.progressWnd, d.GetSafeHwnd());
      dlg.operation = c.operation;
      d.PostMessage(WM_DEVICE_PROGRESS, c.wParam, 0);
      ui.runUntilIdle();
      EXPECT_EQ(dlg.percent, c.percent) << c.operation << " " << c.wParam;
      const Bitmap& shown = ui.picture(d.GetSafeHwnd());
      const int width = c.percent * 290 / 100;
      const Bitmap& fill = theApp.progressBitmaps[2];
      const Bitmap& empty = theApp.progressBitmaps[0];
      if (width > 0) {
        EXPECT_EQ(shown.colorAt(40 + width - 1, 160), fill.colorAt(40 + width - 1, 160));
      }
      if (width < 290) {
        EXPECT_EQ(shown.colorAt(40 + width, 160), empty.colorAt(40 + width, 160));
      }
      EXPECT_EQ(shown.colorAt(331 + 5, 160), empty.colorAt(331 + 5, 160));  // never past the track
      d.EndDialog(IDOK);
    });
    dlg.DoModal();
  }
}

TEST_F(Progress, WriteKeySettingsSucceeds) {
  prepare(1);
  theConfig.ResetToDefaults();
  theConfig.keyMode[30 * 2 + 1] = KEY_MODE_SINGLE;
  theConfig.keyHwCode[30 * 2 + 1] = 4;
  int maxPercent = 0;
  bool shown = false;
  ui.onModal([&](Dialog&) { shown = true; });
  CRixDialogProgress dlg;
  dlg.operation = OP_WRITE_KEYS;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  maxPercent = dlg.percent;
  EXPECT_TRUE(shown);
  EXPECT_EQ(maxPercent, 100);
  EXPECT_FALSE(ExchangeRunning());

  // What the keyboard holds comes back.
  theConfig.keyMode[30 * 2 + 1] = KEY_MODE_NONE;
  theConfig.keyHwCode[30 * 2 + 1] = 0;
  CRixDialogProgress read;
  read.operation = OP_READ_ALL;
  EXPECT_EQ(read.DoModal(), IDOK);
  EXPECT_EQ(theConfig.keyMode[30 * 2 + 1], KEY_MODE_SINGLE);
  EXPECT_EQ(theConfig.keyHwCode[30 * 2 + 1], 4);
}

TEST_F(Progress, KeyboardUnpluggedMidwayIsAFailure) {
  setFaults("unplug_after:40");
  prepare(1);
  theConfig.ResetToDefaults();
  CRixDialogProgress dlg;
  dlg.operation = OP_WRITE_KEYS;
  EXPECT_EQ(dlg.DoModal(), PROGRESS_FAILED);
  EXPECT_LT(dlg.percent, 100);
  EXPECT_FALSE(ExchangeRunning());
}

TEST_F(Progress, CancelStopsTheWorkerThenEnds) {
  prepare(1);
  for (Point where : {kCancel, kClose}) {
    CRixDialogProgress dlg;
    dlg.operation = OP_READ_COUNTERS;
    ui.onModal([&](Dialog& d) { ui.click(d.GetSafeHwnd(), where, 100); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.percent, 0);
    EXPECT_TRUE(dlg.cancelling);
    EXPECT_FALSE(ExchangeRunning());  // the worker has ended
  }
}

// Posts go on to the dialog; the worker is held at its g_holdAt-th progress
// post until the test opens the gate.
std::atomic<int> g_progress{0};
int g_holdAt = 0;
std::mutex g_gateMutex;
std::condition_variable g_gate;
bool g_gateOpen = true;

bool holdAtProgress(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  bool posted = pavo::ui::PostMessage(window, message, wParam, lParam);
  if (message == WM_DEVICE_PROGRESS && ++g_progress == g_holdAt) {
    std::unique_lock<std::mutex> lock(g_gateMutex);
    g_gate.wait_for(lock, std::chrono::seconds(20), [] { return g_gateOpen; });
  }
  return posted;
}

void openGate(bool open) {
  {
    std::lock_guard<std::mutex> lock(g_gateMutex);
    g_gateOpen = open;
  }
  g_gate.notify_all();
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Cancel during a key-table transfer stops it at the library's next report.
TEST_F(Progress, CancelStopsAKeyTableTransferMidway) {
  setFaults("delay_ms:2");
  prepare(1);
  theConfig.ResetToDefaults();
  const int entry = 30 * 2 + 1;
  theConfig.keyMode[entry] = KEY_MODE_SINGLE;
  theConfig.keyHwCode[entry] = 4;
  {
    CRixDialogProgress dlg;
    dlg.operation = OP_WRITE_KEYS;
    ASSERT_EQ(dlg.DoModal(), IDOK);
  }
  const std::string stored = fileText(dir_ / "state-503a");
  ASSERT_FALSE(stored.empty());
  theConfig.keyHwCode[entry] = 5;
  const std::vector<int> modes(std::begin(theConfig.keyMode), std::end(theConfig.keyMode));
  const std::vector<int> codes(std::begin(theConfig.keyHwCode), std::end(theConfig.keyHwCode));

  pavo::msg::setSink(holdAtProgress);
  for (int operation : {OP_WRITE_KEYS, OP_READ_ALL}) {
    g_progress = 0;
    g_holdAt = 5;
    openGate(false);
    CRixDialogProgress dlg;
    dlg.operation = operation;
    ui.onModal([&](Dialog& d) {
      EXPECT_TRUE(ui.runUntil([] { return g_progress.load() >= 5; }));
      ui.click(d.GetSafeHwnd(), kCancel);
      ui.runUntilIdle();
      EXPECT_TRUE(dlg.cancelling);
      openGate(true);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << operation;
    // Of the table's 174 entries no more went after the stop.
    EXPECT_EQ(g_progress.load(), 5) << operation;
    EXPECT_FALSE(ExchangeRunning());
    EXPECT_TRUE(fileText(dir_ / "state-503a") == stored) << operation;  // nothing committed
    EXPECT_EQ(std::vector<int>(std::begin(theConfig.keyMode), std::end(theConfig.keyMode)), modes);
    EXPECT_EQ(std::vector<int>(std::begin(theConfig.keyHwCode), std::end(theConfig.keyHwCode)), codes);
  }
  openGate(true);
  g_holdAt = 0;
  ui.onModal(nullptr);

  // The keyboard still gives its table whole.
  CRixDialogProgress read;
  read.operation = OP_READ_ALL;
  EXPECT_EQ(read.DoModal(), IDOK);
  EXPECT_EQ(theConfig.keyHwCode[entry], 4);
}

TEST_F(Progress, KeysEnterNothingEscapeCancels) {
  prepare(1);
  CRixDialogProgress dlg;
  dlg.operation = OP_NONE;
  bool open = false;
  ui.onModal([&](Dialog& d) {
    ui.key(d.GetSafeHwnd(), VK_RETURN, true);
    ui.advance(5000);
    open = d.IsAlive();
    ui.key(d.GetSafeHwnd(), VK_ESCAPE, true);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(open);
}

TEST_F(Progress, OperationsWithoutWorker) {
  prepare(1);
  {
    // Unknown operations end before they are shown.
    for (int op : {0, 7, 19999}) {
      bool shown = false;
      ui.onModal([&](Dialog&) { shown = true; });
      CRixDialogProgress dlg;
      dlg.operation = op;
      EXPECT_EQ(dlg.DoModal(), IDCANCEL) << op;
      EXPECT_FALSE(shown);
    }
  }
  {
    // OP_NONE stays open until closed; the label under the pointer is passive.
    CRixDialogProgress dlg;
    dlg.operation = OP_NONE;
    bool open = false;
    ui.onModal([&](Dialog& d) {
      ui.advance(30000);
      open = d.IsAlive() && dlg.percent == 1;
      EXPECT_EQ(dlg.OnNcHitTest({100, 125}), HTCAPTION);
      EXPECT_EQ(dlg.OnNcHitTest({250, 225}), HTCLIENT);  // the Cancel caption lies on its button
      ui.click(d.GetSafeHwnd(), {250, 225});
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
  }
}

TEST_F(Progress, RefusedWhileAnotherExchangeRuns) {
  prepare(1);
  CExchangeScope other;
  ASSERT_TRUE(other.owned());
  CRixDialogProgress dlg;
  dlg.operation = OP_READ_LIGHT;
  EXPECT_EQ(dlg.DoModal(), PROGRESS_FAILED);
}

TEST_F(Progress, EachWorkerPostsToItsOwnWindow) {
  prepare(1);
  HWND first = 0;
  {
    CRixDialogProgress dlg;
    dlg.operation = OP_IDLE;
    ui.onModal([&](Dialog& d) { first = d.GetSafeHwnd(); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  // A second dialog runs its own worker; the handle of the first is gone.
  CRixDialogProgress dlg;
  dlg.operation = OP_IDLE;
  ui.onModal([&](Dialog& d) { EXPECT_NE(d.GetSafeHwnd(), first); });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.percent, 100);
}

// A dialog ended while its worker pauses joins the worker on the thread that
// moves the virtual clock: the stop must end the pause without the clock.
TEST_F(Progress, AStopEndsAWorkersPauseWithoutTheClockMoving) {
  prepare(1);
  auto worker = std::make_unique<CTransferWorker>();
  ASSERT_TRUE(worker->Start(OP_IDLE, 0, theConfig));
  const auto watchdog = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!ui.workerSleeping() && std::chrono::steady_clock::now() < watchdog)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(ui.workerSleeping());
  const std::uint64_t before = ui.now();
  auto ended = std::async(std::launch::async, [&] { worker.reset(); });
  const bool joined = ended.wait_until(watchdog) == std::future_status::ready;
  // A pause that ignored the stop is let go, so the test fails instead of hanging.
  if (!joined) ui.advance(1000);
  ended.get();
  EXPECT_TRUE(joined);
  EXPECT_EQ(ui.now(), before);
  EXPECT_FALSE(ExchangeRunning());
}

}  // namespace

namespace {

// The road of "Write key settings" from the main window: the progress dialog
// over it, the main window still painting while the worker writes.
TEST_F(Progress, WriteKeySettingsRoadFromTheMainWindow) {
  struct Case {
    const char* faults;
    int result;
  };
  for (Case c : {Case{nullptr, IDOK}, Case{"unplug_after:60", PROGRESS_FAILED}}) {
    if (c.faults) setFaults(c.faults);
    theConfig.device.__closeDev();
    prepare(1);
    CRixDlg main;
    int result = 0;
    Rect progressRect;
    int mainPaintsDuring = -1;
    ui.onModal([&](Dialog& d) {
      if (&d == &main) {
        theConfig.keyMode[40 * 2] = KEY_MODE_SINGLE;
        theConfig.keyHwCode[40 * 2] = 5;
        const int before = ui.paintCount(main.GetSafeHwnd());
        CRixDialogProgress progress;
        progress.operation = OP_WRITE_KEYS;
        main.Invalidate();
        result = static_cast<int>(progress.DoModal());
        mainPaintsDuring = ui.paintCount(main.GetSafeHwnd()) - before;
        main.EndDialog(IDOK);
      } else {
        progressRect = ui.windowRect(d.GetSafeHwnd());
      }
    });
    EXPECT_EQ(main.DoModal(), IDOK);
    EXPECT_EQ(result, c.result) << (c.faults ? c.faults : "");
    EXPECT_GT(mainPaintsDuring, 0);
    // Centred over the main window.
    const Rect mainRect{330, 200, 1590, 880};
    EXPECT_EQ(progressRect.left, mainRect.left + (mainRect.Width() - 370) / 2);
    EXPECT_EQ(progressRect.top, mainRect.top + (mainRect.Height() - 250) / 2);
    EXPECT_FALSE(ExchangeRunning());
    unsetenv("PAVO_SIM_FAULTS");
  }
}

}  // namespace
