#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/client_dc.h"
#include "platform/ui/headless/headless.h"
#include "platform/ui/input_state.h"

using namespace pavo::ui;
using pavo::ui::headless::HeadlessBackend;

namespace {

// A control that takes the capture on a press, as a scroll bar does, and
// swallows the second press of a double click in its window procedure.
class Bar : public Window {
 public:
  std::vector<UINT> got;
  int paints = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDBLCLK) {
      got.push_back(message);
      return 1;
    }
    return Window::WindowProc(message, wParam, lParam);
  }
  void OnPaint(Canvas& dc) override {
    ++paints;
    dc.FillSolidRect(GetClientRect(), RGB(0, 0, 255));
  }
  void OnLButtonDown(UINT, Point) override {
    got.push_back(WM_LBUTTONDOWN);
    SetCapture();
  }
  void OnLButtonUp(UINT, Point) override {
    got.push_back(WM_LBUTTONUP);
    ReleaseCapture();
  }
  void OnMouseMove(UINT, Point p) override {
    got.push_back(WM_MOUSEMOVE);
    last = p;
  }
  void OnMouseLeave() override { got.push_back(WM_MOUSELEAVE); }
  Point last;
};

class Panel : public Window {
 public:
  std::vector<UINT> got;
  void OnLButtonDown(UINT, Point) override { got.push_back(WM_LBUTTONDOWN); }
  void OnLButtonDblClk(UINT, Point) override { got.push_back(WM_LBUTTONDBLCLK); }
};

class ChildWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(panel.Create(nullptr));
    panel.MoveWindow(200, 100, 300, 200);
    panel.ShowWindow(SW_SHOW);
    ASSERT_TRUE(bar.CreateChild(panel, {181, 20, 196, 146}));
    ui.runUntilIdle();
  }
  HeadlessBackend ui;
  Panel panel;
  Bar bar;
};

TEST_F(ChildWindowTest, LeaveDuringAHeldButtonComesAfterTheRelease) {
  HWND h = bar.GetSafeHwnd();
  // Press on the bar, drag off its left side: the toolkit keeps sending the
  // moves to the bar and reports a leave while the button is held.
  ui.mouse(h, MouseInput::LeftDown, {5, 60});
  ui.mouse(h, MouseInput::Move, {-30, 90}, 10, MK_LBUTTON);
  ui.mouse(h, MouseInput::Leave, {-30, 90}, 10, MK_LBUTTON);
  ui.mouse(h, MouseInput::Move, {-40, 100}, 20, MK_LBUTTON);
  ui.advance(30);
  EXPECT_EQ(bar.got, (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEMOVE}));
  EXPECT_EQ(bar.last, (Point{-40, 100}));  // captured: points outside the bar
  ui.mouse(h, MouseInput::LeftUp, {-40, 100});
  ui.advance(10);
  EXPECT_EQ(bar.got, (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP, WM_MOUSELEAVE}));
  EXPECT_TRUE(panel.got.empty());
}

TEST_F(ChildWindowTest, PointerBackInsideAtTheReleaseLeavesNothing) {
  HWND h = bar.GetSafeHwnd();
  ui.mouse(h, MouseInput::LeftDown, {5, 60});
  ui.mouse(h, MouseInput::Leave, {-30, 90}, 10);  // held back by the capture alone
  ui.mouse(h, MouseInput::Move, {5, 70}, 20, MK_LBUTTON);
  ui.mouse(h, MouseInput::LeftUp, {5, 70}, 30);
  ui.mouse(h, MouseInput::Leave, {40, 70}, 40);  // without a button: at once
  ui.advance(50);
  EXPECT_EQ(bar.got, (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_MOUSELEAVE}));
}

TEST_F(ChildWindowTest, SecondPressOfAPairIsADoubleClickTheControlCanSwallow) {
  HWND h = bar.GetSafeHwnd();
  ui.click(h, {5, 5});
  ui.click(h, {5, 6}, 100);
  ui.click(h, {5, 6}, 200);  // a third press starts a new pair
  ui.advance(300);
  EXPECT_EQ(bar.got, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                        WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_TRUE(panel.got.empty());
}

TEST_F(ChildWindowTest, DrawingOutsideThePaintReachesTheScreenAtOnce) {
  HWND h = bar.GetSafeHwnd();
  int paints = bar.paints, shown = ui.paintCount(h);
  {
    ClientDC dc(bar);
    dc->FillSolidRect({0, 0, 15, 15}, RGB(255, 0, 0));
  }
  EXPECT_EQ(ui.paintCount(h), shown + 1);
  EXPECT_EQ(bar.paints, paints);  // no paint cycle
  EXPECT_EQ(ui.picture(h).colorAt(3, 3), RGB(255, 0, 0));
  EXPECT_EQ(ui.picture(h).colorAt(3, 30), RGB(0, 0, 255));  // the rest stays
  // A bar that has never been painted paints first, then takes the drawing.
  Bar fresh;
  ASSERT_TRUE(fresh.CreateChild(panel, {10, 10, 20, 20}));
  {
    ClientDC dc(fresh);
    dc->FillSolidRect({0, 0, 1, 1}, RGB(0, 255, 0));
  }
  EXPECT_EQ(fresh.paints, 1);
  EXPECT_EQ(ui.picture(fresh.GetSafeHwnd()).colorAt(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(ui.picture(fresh.GetSafeHwnd()).colorAt(5, 5), RGB(0, 0, 255));
}

TEST_F(ChildWindowTest, PointerPositionAndConversions) {
  ui.mouse(bar.GetSafeHwnd(), MouseInput::Move, {4, 8});
  ui.runUntilIdle();
  Point p;
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p, (Point{200 + 181 + 4, 100 + 20 + 8}));
  ASSERT_TRUE(ScreenToClient(bar.GetSafeHwnd(), &p));
  EXPECT_EQ(p, (Point{4, 8}));
  ASSERT_TRUE(ClientToScreen(panel.GetSafeHwnd(), &p));
  EXPECT_EQ(p, (Point{204, 108}));
  EXPECT_FALSE(ScreenToClient(0, &p));
}

}  // namespace
