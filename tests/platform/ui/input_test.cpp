/*
 * Tests mouse input on the headless backend: double-click detection by time and distance, hit-test
 * codes choosing between client click and frame drag, mouse capture, and a polling loop on the
 * virtual clock. Every test uses one ItemWindow, placed at (300, 200) and sized 100 x 60, which
 * logs each client mouse message with its point. Cases inside a test clear w.got before they run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/clock.h"
#include "platform/ui/headless/headless.h"

using namespace pavo::ui;
using pavo::ui::headless::HeadlessBackend;

namespace {

// A 100 x 60 window at (300, 200) with one active item; the frame's hit test.
class ItemWindow : public Window {
 public:
  // Only points inside this rect are HTCLIENT; every other point belongs to the frame.
  Rect item{10, 10, 40, 30};
  std::vector<std::pair<UINT, Point>> got;
  int OnNcHitTest(Point p) override {
    if (item.PtInRect(p)) return HTCLIENT;
    Rect c = GetClientRect();
    // The last six pixels are resize borders: with a width of 100 the limit is 94, so x 95 gives
    // HTRIGHT and x 94 still gives HTCAPTION.
    bool right = p.x > c.Width() - 6, bottom = p.y > c.Height() - 6;
    if (right && bottom) return HTBOTTOMRIGHT;
    if (right) return HTRIGHT;
    if (bottom) return HTBOTTOM;
    return HTCAPTION;
  }
  void OnLButtonDown(UINT, Point p) override { got.push_back({WM_LBUTTONDOWN, p}); }
  void OnLButtonUp(UINT, Point p) override { got.push_back({WM_LBUTTONUP, p}); }
  void OnLButtonDblClk(UINT, Point p) override { got.push_back({WM_LBUTTONDBLCLK, p}); }
  void OnRButtonUp(UINT, Point p) override { got.push_back({WM_RBUTTONUP, p}); }
  void OnMouseMove(UINT, Point p) override { got.push_back({WM_MOUSEMOVE, p}); }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.Create(nullptr));
    w.MoveWindow(300, 200, 100, 60);
    w.ShowWindow(SW_SHOW);
    // Lets the create, move and show messages settle before a test starts logging.
    ui.runUntilIdle();
  }
  std::vector<UINT> messages() const {
    std::vector<UINT> out;
    for (auto& [m, p] : w.got) out.push_back(m);
    return out;
  }
  HeadlessBackend ui;
  ItemWindow w;
};

TEST_F(InputTest, SecondPressInTimeAndPlaceIsADoubleClick) {
  struct Case {
    std::uint32_t gap;
    Point second;
    bool dbl;
  };
  // The second press counts as a double click only within 500 ms and a small offset: a gap of 500
  // with offset (2, -2) passes, while a gap of 501 or an x offset of 3 fails.
  const Case cases[] = {
      {100, {20, 20}, true}, {500, {22, 18}, true}, {501, {20, 20}, false}, {100, {23, 20}, false},
  };
  for (const Case& c : cases) {
    w.got.clear();
    HWND h = w.GetSafeHwnd();
    ui.click(h, {20, 20});
    ui.mouse(h, MouseInput::LeftDown, c.second, c.gap);
    ui.mouse(h, MouseInput::LeftUp, c.second, c.gap);
    // A third press right after a double click starts a new pair.
    ui.mouse(h, MouseInput::LeftDown, c.second, c.gap + 50);
    // Advances far enough to deliver every queued input.
    ui.advance(2000);
    // When press two is not a double click, press three pairs with it 50 ms later at the same
    // point and becomes the double click.
    UINT second = c.dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    UINT third = c.dbl ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK;
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, second, WM_LBUTTONUP, third}))
        << "gap " << c.gap << " at " << c.second.x << "," << c.second.y;
  }
}

TEST_F(InputTest, HitTestCodeChoosesClickMoveOrResize) {
  struct Case {
    Point p;
    int drag;  // 0: delivered as a click
  };
  const Case cases[] = {
      {{10, 10}, 0},          {{39, 29}, 0},           {{40, 20}, HTCAPTION}, {{50, 50}, HTCAPTION},
      {{94, 20}, HTCAPTION},  {{95, 20}, HTRIGHT},     {{99, 20}, HTRIGHT},   {{20, 55}, HTBOTTOM},
      {{97, 57}, HTBOTTOMRIGHT},
  };
  for (const Case& c : cases) {
    w.got.clear();
    std::size_t drags = ui.drags().size();
    ui.click(w.GetSafeHwnd(), c.p, 1000);  // far apart: no double clicks
    ui.advance(1000);
    // A frame press gives no client message. It adds one drag record holding the hit code and the
    // screen point, which is window origin plus client point: (95, 20) becomes (395, 220).
    if (c.drag == 0) {
      EXPECT_EQ(messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP})) << c.p.x << "," << c.p.y;
      EXPECT_EQ(ui.drags().size(), drags);
    } else {
      EXPECT_TRUE(w.got.empty()) << c.p.x << "," << c.p.y;
      ASSERT_EQ(ui.drags().size(), drags + 1);
      EXPECT_EQ(ui.drags().back().hitCode, c.drag) << c.p.x << "," << c.p.y;
      EXPECT_EQ(ui.drags().back().screen, (Point{300 + c.p.x, 200 + c.p.y}));
    }
  }
}

TEST_F(InputTest, MovesAndRightClicksReachTheClientOnlyOverItems) {
  HWND h = w.GetSafeHwnd();
  ui.mouse(h, MouseInput::Move, {15, 15});
  ui.mouse(h, MouseInput::Move, {60, 15});
  ui.mouse(h, MouseInput::RightUp, {15, 15});
  ui.mouse(h, MouseInput::RightUp, {60, 15});
  ui.runUntilIdle();
  // The move and right click at (60, 15) miss the item and hit HTCAPTION, so they never reach the
  // client.
  ASSERT_EQ(w.got.size(), 2u);
  EXPECT_EQ(w.got[0], (std::pair<UINT, Point>{WM_MOUSEMOVE, {15, 15}}));
  EXPECT_EQ(w.got[1], (std::pair<UINT, Point>{WM_RBUTTONUP, {15, 15}}));
}

TEST_F(InputTest, CaptureSendsMouseMessagesToTheCapturingWindow) {
  HWND h = w.GetSafeHwnd();
  // With capture set, (70, 50) still reaches the client, although the hit test makes it frame
  // area.
  w.SetCapture();
  ui.mouse(h, MouseInput::Move, {70, 50});  // over no item
  ui.mouse(h, MouseInput::LeftUp, {70, 50});
  ui.runUntilIdle();
  Window::ReleaseCapture();
  EXPECT_EQ(messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONUP}));
}

TEST_F(InputTest, PollingLoopSeesTheDoubleClickOnTheVirtualClock) {
  // A click handler that waits 200 ms for a second click, dispatching all
  // that arrives meanwhile.
  HWND h = w.GetSafeHwnd();
  ui.click(h, {20, 20});
  // The second click is due 120 ms on; runUntilIdle does not advance the clock, so only the first
  // is delivered.
  ui.click(h, {20, 20}, 120);
  ui.runUntilIdle();
  ASSERT_EQ(messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  bool sawDouble = false;
  std::uint32_t t0 = GetTickCount();
  MSG m;
  // GetTickCount reads the virtual clock, which moves while the loop polls, and the second click's
  // messages arrive inside the loop.
  while (GetTickCount() - t0 <= 200) {
    if (PeekMessage(m)) {
      sawDouble |= m.message == WM_LBUTTONDBLCLK;
      DispatchMessage(m);
    }
  }
  EXPECT_TRUE(sawDouble);
  // The loop leaves at the first tick past 200, so the elapsed count is exactly 201.
  EXPECT_EQ(GetTickCount() - t0, 201u);
  EXPECT_EQ(messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

}  // namespace
