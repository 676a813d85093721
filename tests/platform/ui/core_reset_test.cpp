#include <gtest/gtest.h>

#include "platform/ui/clock.h"
#include "platform/ui/headless/headless.h"

using namespace pavo::ui;
using pavo::ui::headless::HeadlessBackend;

namespace {

struct Counting : Window {
  int timers = 0;
  void OnTimer(UINT_PTR) override { ++timers; }
};

class FixedClock final : public Clock {
 public:
  std::uint32_t tickCount() override { return 7; }
  std::int64_t steadyMicros() override { return 7000; }
  void sleep(std::uint32_t) override {}
};

// A test that ends in the middle of everything: a window alive with a timer,
// the capture and a pending double click, a quit request, another program
// name and a clock of its own.
void leaveEverythingBehind(Counting& kept, FixedClock& fixed) {
  HeadlessBackend ui;
  ASSERT_TRUE(kept.Create(nullptr));
  kept.MoveWindow(0, 0, 50, 50);
  kept.ShowWindow(SW_SHOW);
  kept.SetTimer(1, 100);
  kept.SetCapture();
  ui.click(kept.GetSafeHwnd(), {10, 10});
  ui.runUntilIdle();
  kept.PostMessage(WM_USER);
  SetAppName(u"Other");
  PostQuitMessage(3);
  setClock(&fixed);
}

TEST(CoreReset, NothingOfOneHeadlessBackendReachesTheNext) {
  Counting kept;
  FixedClock fixed;
  leaveEverythingBehind(kept, fixed);
  HWND old = kept.GetSafeHwnd();

  HeadlessBackend ui;
  EXPECT_FALSE(kept.IsAlive());
  EXPECT_EQ(FromHandle(old), nullptr);
  EXPECT_FALSE(QuitRequested());
  EXPECT_EQ(AppName(), u"Pavo");
  EXPECT_EQ(MsUntilNextTimer(), -1);
  EXPECT_EQ(ActiveModal(), nullptr);
  EXPECT_NE(GetTickCount(), 7u);  // the backend's virtual clock, not the one left behind

  // The old window can be made again: a new handle, a first press (not a
  // double click with the one before), no capture left over.
  ASSERT_TRUE(kept.Create(nullptr));
  EXPECT_GT(kept.GetSafeHwnd(), old);
  kept.MoveWindow(0, 0, 50, 50);
  kept.ShowWindow(SW_SHOW);
  struct Other : Window {
    int presses = 0;
    void OnLButtonDown(UINT, Point) override { ++presses; }
  } other;
  ASSERT_TRUE(other.Create(nullptr));
  other.MoveWindow(100, 0, 50, 50);
  other.ShowWindow(SW_SHOW);
  ui.click(other.GetSafeHwnd(), {10, 10});
  ui.advance(1000);
  EXPECT_EQ(other.presses, 1);
  EXPECT_EQ(kept.timers, 0);
}

TEST(CoreReset, WithoutABackendRestoresTheSystemClockAndName) {
  FixedClock fixed;
  setClock(&fixed);
  SetAppName(u"Other");
  PostQuitMessage(1);
  resetWindowCore();
  EXPECT_NE(&pavo::ui::clock(), static_cast<Clock*>(&fixed));
  EXPECT_EQ(AppName(), u"Pavo");
  EXPECT_FALSE(QuitRequested());
  EXPECT_EQ(backend(), nullptr);
}

}  // namespace
