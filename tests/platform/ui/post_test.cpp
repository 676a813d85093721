/*
 * Checks message posting on the headless backend. Posts from several threads arrive in each
 * thread's order, posting to a destroyed window is refused, and handles are not reused. Posts
 * through the device library's sink reach the queue, and a worker's Sleep advances the backend's
 * virtual clock while a modal dialog waits. Receiver records the wparam and lparam of each WM_USER
 * + 103 message.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/msg/post.h"
#include "platform/ui/headless/headless.h"

using namespace pavo::ui;
using pavo::ui::headless::HeadlessBackend;

namespace {

struct Receiver : Window {
  std::vector<std::pair<WPARAM, LPARAM>> got;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_USER + 103) got.push_back({wp, lp});
    return 0;
  }
};

TEST(Post, FromSeveralThreadsArrivesInOrderPerThread) {
  HeadlessBackend ui;
  Receiver r;
  ASSERT_TRUE(r.Create(nullptr));
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([h = r.GetSafeHwnd(), t] {
      for (int i = 0; i < kEach; ++i) EXPECT_TRUE(PostMessage(h, WM_USER + 103, static_cast<WPARAM>(t), i));
    });
  }
  EXPECT_TRUE(ui.runUntil([&] { return r.got.size() == kThreads * kEach; }));
  for (auto& w : workers) w.join();
  std::vector<LPARAM> next(kThreads, 0);
  // Each thread posted 0 to 499, so its messages must arrive with lparams counting up from zero
  // without gaps.
  for (auto [t, i] : r.got) EXPECT_EQ(i, next[t]++);
}

TEST(Post, NeverReachesADestroyedWindow) {
  HeadlessBackend ui;
  auto r = std::make_unique<Receiver>();
  ASSERT_TRUE(r->Create(nullptr));
  HWND h = r->GetSafeHwnd();
  std::atomic<bool> stop{false};
  std::atomic<int> refused{0};
  std::thread worker([&] {
    while (!stop) {
      if (!PostMessage(h, WM_USER + 103, 0, 0)) ++refused;
    }
  });
  while (r->got.size() < 100) PumpMessage(false);
  r->DestroyWindow();
  // After destruction, posts must be refused rather than queued for the freed object.
  r.reset();  // a message delivered now would touch freed memory
  while (refused <= 100) std::this_thread::yield();
  stop = true;
  worker.join();
  ui.runUntilIdle();
  EXPECT_GT(refused.load(), 100);
  EXPECT_FALSE(FromHandle(h));
}

TEST(Post, HandlesAreNeverReusedAndTheDeviceSinkReachesTheQueue) {
  HeadlessBackend ui;
  HWND first;
  {
    Receiver a;
    ASSERT_TRUE(a.Create(nullptr));
    first = a.GetSafeHwnd();
  }
  Receiver b;
  ASSERT_TRUE(b.Create(nullptr));
  // Handles increase, so the destroyed window's handle can still be told apart and refused.
  EXPECT_GT(b.GetSafeHwnd(), first);
  EXPECT_FALSE(PostMessage(first, WM_USER + 103, 1, 1));
  // What the device library posts through its sink.
  pavo::msg::Sink sink = &PostMessage;
  std::thread worker([&] { sink(b.GetSafeHwnd(), WM_USER + 103, 9, 0); });
  worker.join();
  ui.runUntilIdle();
  ASSERT_EQ(b.got.size(), 1u);
  EXPECT_EQ(b.got[0].first, 9u);
}

TEST(Post, WorkerSleepsOnTheVirtualClockWhileADialogWaits) {
  HeadlessBackend ui;
  struct Progress : Dialog {
    std::thread worker;
    bool OnInitDialog() override {
      MoveWindow(0, 0, 10, 10);
      HWND h = GetSafeHwnd();
      worker = std::thread([h] {
        pavo::ui::PostMessage(h, WM_USER + 103, 150, 0);
        Sleep(1000);
        pavo::ui::PostMessage(h, WM_USER + 104, 0, 0);
      });
      return true;
    }
    LRESULT OnMessage(UINT msg, WPARAM, LPARAM) override {
      if (msg == WM_USER + 104) EndDialog(IDOK);
      return 0;
    }
  } d;
  std::uint64_t t0 = ui.now();
  EXPECT_EQ(d.DoModal(), IDOK);
  d.worker.join();
  // The worker's 1000 ms Sleep runs on the backend's clock, which the modal loop advances.
  EXPECT_GE(ui.now() - t0, 1000u);
  EXPECT_FALSE(ui.stalled());
}

}  // namespace
