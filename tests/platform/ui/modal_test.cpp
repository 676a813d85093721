/*
 * Tests the headless modal loop: when EndDialog takes effect, nested dialogs and their owner,
 * quitting, destroying a dialog, Enter and Escape, timers on the virtual clock, and giving up on a
 * loop that cannot end. TestDialog hands its init, user-message and timer handlers to functions
 * that each test sets. It also logs every user message as "name:offset from WM_USER" in g_log,
 * which SetUp clears, so tests can compare the order of handling across nested loops.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/headless/headless.h"

using namespace pavo::ui;
using pavo::ui::headless::HeadlessBackend;

namespace {

// Shared by every dialog in a test, so one log shows the order across nested loops.
std::vector<std::string> g_log;

// A dialog whose handlers are set by the test.
class TestDialog : public Dialog {
 public:
  explicit TestDialog(std::string name, Window* parent = nullptr) : Dialog(parent), name_(std::move(name)) {}
  std::function<void(TestDialog&)> init;
  std::function<void(TestDialog&, UINT, WPARAM)> message;
  std::function<void(TestDialog&, UINT_PTR)> timer;

  bool OnInitDialog() override {
    MoveWindow(100, 100, 200, 100);
    if (init) init(*this);
    return true;
  }
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM) override {
    // WM_USER + 5 on the outer dialog is logged as "outer:5".
    g_log.push_back(name_ + ":" + std::to_string(msg - WM_USER));
    if (message) message(*this, msg, wp);
    return 0;
  }
  void OnTimer(UINT_PTR id) override {
    if (timer) timer(*this, id);
  }
  std::string name_;
};

class ModalTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  HeadlessBackend ui;
};

TEST_F(ModalTest, EndDialogInInitNeverShowsTheWindow) {
  TestDialog d("d");
  HWND seen = 0;
  d.init = [&](TestDialog& self) {
    seen = self.GetSafeHwnd();
    self.EndDialog(42);
  };
  // Ending in OnInitDialog returns the code without showing or painting the window. The window is
  // gone afterwards, so posting to it fails.
  EXPECT_EQ(d.DoModal(), 42);
  EXPECT_NE(seen, 0u);
  EXPECT_FALSE(ui.isVisible(seen));
  EXPECT_EQ(ui.paintCount(seen), 0);
  EXPECT_FALSE(ui.exists(seen));
  EXPECT_FALSE(PostMessage(seen, WM_USER, 0, 0));
}

TEST_F(ModalTest, EndDialogTakesEffectAfterTheHandlerReturns) {
  TestDialog d("d");
  d.init = [](TestDialog& self) {
    self.PostMessage(WM_USER + 1);
    self.PostMessage(WM_USER + 2);
  };
  d.message = [](TestDialog& self, UINT msg, WPARAM) {
    if (msg == WM_USER + 1) {
      self.EndDialog(IDOK);
      // EndDialog only marks the result: the handler finishes, and the queued WM_USER + 2 is never
      // dispatched.
      g_log.push_back("after end");
    }
  };
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(g_log, (std::vector<std::string>{"d:1", "after end"}));
}

TEST_F(ModalTest, NestedLoopsEndInnermostFirstAndOwnerKeepsItsMessages) {
  TestDialog outer("outer");
  TestDialog inner("inner");
  HWND outerHwnd = 0;
  outer.init = [&](TestDialog& self) {
    outerHwnd = self.GetSafeHwnd();
    self.PostMessage(WM_USER + 1);
  };
  outer.message = [&](TestDialog& self, UINT msg, WPARAM) {
    if (msg == WM_USER + 1) {
      // Runs a nested loop inside this handler; messages for the outer dialog are still dispatched
      // from it.
      INT_PTR r = inner.DoModal();
      g_log.push_back("inner returned " + std::to_string(r));
      self.EndDialog(7);
    }
  };
  inner.init = [&](TestDialog& self) {
    EXPECT_EQ(self.GetOwner(), &outer);
    // The owner still gets what is posted to it while the inner loop runs.
    PostMessage(outerHwnd, WM_USER + 5, 0, 0);
    self.PostMessage(WM_USER + 6);
  };
  inner.message = [&](TestDialog& self, UINT msg, WPARAM) {
    if (msg == WM_USER + 6) self.EndDialog(3);
  };
  EXPECT_EQ(outer.DoModal(), 7);
  // outer:5 comes before inner:6 because it was posted first. Both are handled while the inner
  // loop runs, before "inner returned".
  EXPECT_EQ(g_log, (std::vector<std::string>{"outer:1", "outer:5", "inner:6", "inner returned 3"}));
}

TEST_F(ModalTest, OwnerIsDisabledAndRepaintedWhileADialogRuns) {
  TestDialog outer("outer");
  TestDialog inner("inner");
  outer.init = [&](TestDialog& self) { self.PostMessage(WM_USER + 1); };
  outer.message = [&](TestDialog& self, UINT, WPARAM) {
    inner.DoModal();
    self.EndDialog(IDOK);
  };
  int paintsBefore = 0;
  // Called once each dialog's loop is running; only the inner one is acted on here.
  ui.onModal([&](Dialog& d) {
    if (&d != &inner) return;
    EXPECT_FALSE(outer.IsWindowEnabled());
    paintsBefore = ui.paintCount(outer.GetSafeHwnd());
    outer.Invalidate();
    ui.click(outer.GetSafeHwnd(), {5, 5});  // refused: the owner is disabled
    ui.runUntilIdle();
    EXPECT_GT(ui.paintCount(outer.GetSafeHwnd()), paintsBefore);
    inner.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(outer.DoModal(), IDOK);
  // Two refused inputs, both from the click sent while the owner was disabled.
  EXPECT_EQ(ui.refusedInput(), 2);
}

TEST_F(ModalTest, QuitUnwindsEveryLevel) {
  TestDialog a("a"), b("b"), c("c");
  std::vector<INT_PTR> results;
  a.init = [&](TestDialog& self) { self.PostMessage(WM_USER); };
  b.init = [&](TestDialog& self) { self.PostMessage(WM_USER); };
  c.init = [&](TestDialog& self) { self.PostMessage(WM_USER); };
  a.message = [&](TestDialog&, UINT, WPARAM) { results.push_back(b.DoModal()); };
  b.message = [&](TestDialog&, UINT, WPARAM) { results.push_back(c.DoModal()); };
  // A quit request makes every running loop return -1, from the innermost outward.
  c.message = [&](TestDialog&, UINT, WPARAM) { PostQuitMessage(0); };
  results.push_back(a.DoModal());
  EXPECT_EQ(results, (std::vector<INT_PTR>{-1, -1, -1}));
  // A dialog opened after the quit request ends at once.
  TestDialog late("late");
  EXPECT_EQ(late.DoModal(), -1);
  // The loops ended on the quit, not on the stall timeout.
  EXPECT_FALSE(ui.stalled());
}

TEST_F(ModalTest, DestroyWindowEndsTheLoop) {
  TestDialog d("d");
  d.init = [](TestDialog& self) { self.PostMessage(WM_USER); };
  d.message = [](TestDialog& self, UINT, WPARAM) { self.DestroyWindow(); };
  // Destroying the dialog from inside its own handler ends its loop with -1.
  EXPECT_EQ(d.DoModal(), -1);
}

TEST_F(ModalTest, EnterAndEscapeEndTheDialog) {
  for (auto [vk, expected] : {std::pair<UINT, int>{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}}) {
    TestDialog d("d");
    // The key is queued 50 ms ahead. vk is copied by an init-capture because, before C++20, a
    // structured binding cannot be captured directly.
    d.init = [&, vk = vk](TestDialog& self) { ui.key(self.GetSafeHwnd(), vk, true, 50); };
    EXPECT_EQ(d.DoModal(), expected);
  }
}

TEST_F(ModalTest, TimersRunOnTheVirtualClock) {
  struct TimerWindow : Window {
    std::vector<std::pair<UINT_PTR, std::uint64_t>> fired;
    HeadlessBackend* ui = nullptr;
    void OnTimer(UINT_PTR id) override { fired.push_back({id, ui->now()}); }
  } w;
  w.ui = &ui;
  ASSERT_TRUE(w.Create(nullptr));
  std::uint64_t t0 = ui.now();
  w.SetTimer(1, 100);
  w.SetTimer(2, 250);
  ui.advance(50);
  // Timer 2 restarts at t0 + 50 with a 30 ms period, so its ticks fall at t0 + 80, 110, 140 and so
  // on.
  w.SetTimer(2, 30);  // the same id replaces the running timer
  ui.advance(260);
  // Killed at t0 + 310, so timer 1's last tick is the one at t0 + 300.
  w.KillTimer(1);
  ui.advance(100);
  std::vector<std::pair<UINT_PTR, std::uint64_t>> expected = {
      {2, t0 + 80}, {1, t0 + 100}, {2, t0 + 110}, {2, t0 + 140}, {2, t0 + 170}, {1, t0 + 200},
      {2, t0 + 200}, {2, t0 + 230}, {2, t0 + 260}, {2, t0 + 290}, {1, t0 + 300},
  };
  // Only these first ticks are compared, because timer 2 keeps firing in the final 100 ms.
  ASSERT_GE(w.fired.size(), expected.size());
  w.fired.resize(expected.size());
  EXPECT_EQ(w.fired, expected);
  // Timers die with the window.
  w.DestroyWindow();
  // -1 means no timer is pending.
  EXPECT_EQ(MsUntilNextTimer(), -1);
}

TEST_F(ModalTest, ModalLoopJumpsToTheNextTimer) {
  TestDialog d("d");
  d.init = [](TestDialog& self) { self.SetTimer(5, 1000); };
  int ticks = 0;
  d.timer = [&](TestDialog& self, UINT_PTR id) {
    EXPECT_EQ(id, 5u);
    if (++ticks == 3) self.EndDialog(IDOK);
  };
  std::uint64_t t0 = ui.now();
  EXPECT_EQ(d.DoModal(), IDOK);
  // With nothing else queued, the loop moves the clock straight to each due tick, and three ticks
  // of 1000 ms take exactly 3000.
  EXPECT_EQ(ui.now() - t0, 3000u);
  EXPECT_FALSE(ui.stalled());
}

TEST_F(ModalTest, InputReachesADialogWhoseTimerTakesLongerThanItsPeriod) {
  TestDialog d("d");
  int ticks = 0;
  d.init = [&](TestDialog& self) {
    self.SetTimer(1, 100);
    ui.key(self.GetSafeHwnd(), VK_ESCAPE, true, 150);
  };
  d.timer = [&](TestDialog& self, UINT_PTR) {
    Sleep(250);  // each tick is due again before it ends
    if (++ticks == 20) self.EndDialog(IDOK);
  };
  // Escape, due at 150 ms, still gets in between the overlong timer ticks, ending the dialog after
  // at most two of them.
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_LE(ticks, 2);
  EXPECT_FALSE(ui.stalled());
}

TEST_F(ModalTest, ATimerStillRunsWhileInputComesFasterThanItIsHandled) {
  struct Moved : Dialog {
    HeadlessBackend* ui = nullptr;
    int moves = 0, ticks = 0, ticksDuringMoves = 0;
    bool OnInitDialog() override {
      MoveWindow(100, 100, 200, 100);
      SetTimer(1, 50);
      // 200 moves queued 10 ms apart, from 10 ms to 2000 ms.
      for (int i = 1; i <= 200; ++i) ui->mouse(GetSafeHwnd(), MouseInput::Move, {10 + i % 50, 10}, 10u * i);
      return true;
    }
    void OnMouseMove(UINT, Point) override {
      ++moves;
      Sleep(20);  // each move takes longer than the gap to the next
    }
    void OnTimer(UINT_PTR) override {
      ++ticks;
      // Counts ticks that arrive while moves are still being handled.
      if (moves < 200) ++ticksDuringMoves;
      if (moves >= 200 && ticks > 3) EndDialog(IDOK);
    }
  } d;
  d.ui = &ui;
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.moves, 200);
  // Four seconds of moves hold some eighty periods of the timer.
  EXPECT_GE(d.ticksDuringMoves, 20);
  EXPECT_FALSE(ui.stalled());
}

TEST(ModalStall, LoopThatCannotEndGivesUp) {
  // The stall is checked both with no timer and with a repeating one.
  for (bool withTimer : {false, true}) {
    HeadlessBackend ui;
    ui.setStallTimeout(50);
    TestDialog d("d");
    if (withTimer) d.init = [](TestDialog& self) { self.SetTimer(1, 1000); };
    // Nothing ever ends this dialog, so DoModal gives up with -1 and stalled() reports it, even
    // when a timer keeps firing.
    EXPECT_EQ(d.DoModal(), -1);
    EXPECT_TRUE(ui.stalled());
  }
}

}  // namespace
