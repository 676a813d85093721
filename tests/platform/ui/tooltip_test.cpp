#include <gtest/gtest.h>

#include "platform/ui/headless/headless.h"
#include "platform/ui/tooltip.h"

using namespace pavo::ui;
using pavo::ui::headless::HeadlessBackend;

namespace {

// One tool for the whole window, its text set while an icon is hovered, and
// every message relayed, as the key dialog sets its tooltip up.
class IconWindow : public Window {
 public:
  ToolTip tip;
  void OnCreate() override {
    tip.Create(*this);
    tip.Activate(false);
    tip.SetTipTextColor(RGB(0, 0, 255));
    tip.SetTipBkColor(RGB(255, 255, 0));
    tip.SetDelayTime(TTDT_AUTOMATIC, 100);
    tip.AddTool(*this, u"");
  }
  bool PreTranslateMessage(MSG& msg) override {
    tip.RelayEvent(msg);
    return false;
  }
};

class ToolTipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.Create(nullptr));
    w.MoveWindow(300, 200, 200, 100);
    w.ShowWindow(SW_SHOW);
    ui.runUntilIdle();
    w.tip.Activate(true);
    w.tip.UpdateTipText(u"Sleep", w);
  }
  const pavo::ui::headless::ToolTipState& shown() { return *ui.toolTip(w.GetSafeHwnd()); }
  HeadlessBackend ui;
  IconWindow w;
};

TEST_F(ToolTipTest, DelaysFollowTheAutomaticTime) {
  EXPECT_EQ(w.tip.GetDelayTime(TTDT_INITIAL), 100);
  EXPECT_EQ(w.tip.GetDelayTime(TTDT_AUTOPOP), 1000);
  EXPECT_EQ(w.tip.GetDelayTime(TTDT_RESHOW), 20);
}

TEST_F(ToolTipTest, ShowsAfterTheDelayInItsColoursAndPopsAfterItsTime) {
  ui.mouse(w.GetSafeHwnd(), MouseInput::Move, {40, 30});
  ui.advance(99);
  EXPECT_FALSE(shown().shown);
  ui.advance(1);
  ASSERT_TRUE(shown().shown);
  EXPECT_EQ(shown().text, u"Sleep");
  EXPECT_EQ(shown().textColor, RGB(0, 0, 255));
  EXPECT_EQ(shown().background, RGB(255, 255, 0));
  EXPECT_EQ(shown().screen.x, 340);  // below the pointer
  EXPECT_GT(shown().screen.y, 230);
  w.tip.UpdateTipText(u"Power", w);  // a shown tip takes a new text at once
  EXPECT_EQ(shown().text, u"Power");
  ui.mouse(w.GetSafeHwnd(), MouseInput::Move, {42, 30}, 500);  // moving on the tool keeps it
  ui.advance(999);
  EXPECT_TRUE(shown().shown);
  ui.advance(1);
  EXPECT_FALSE(shown().shown);
  // Popped: further moves on the same tool bring it back only after a
  // deactivation (the dialog's next paint) or after leaving the tool.
  ui.mouse(w.GetSafeHwnd(), MouseInput::Move, {44, 30});
  ui.advance(500);
  EXPECT_FALSE(shown().shown);
  w.tip.Activate(false);
  w.tip.Activate(true);
  ui.mouse(w.GetSafeHwnd(), MouseInput::Move, {46, 30});
  ui.advance(100);
  EXPECT_TRUE(shown().shown);
}

TEST_F(ToolTipTest, PressLeaveDeactivationAndEmptyTextHideIt) {
  HWND h = w.GetSafeHwnd();
  auto showAgain = [&] {
    ui.mouse(h, MouseInput::Move, {40, 30});
    ui.advance(100);
    ASSERT_TRUE(shown().shown);
  };
  showAgain();
  ui.click(h, {40, 30});
  ui.runUntilIdle();
  EXPECT_FALSE(shown().shown);
  showAgain();
  ui.mouse(h, MouseInput::Leave, {-1, -1});
  ui.runUntilIdle();
  EXPECT_FALSE(shown().shown);
  showAgain();
  w.tip.Activate(false);
  EXPECT_FALSE(shown().shown);
  w.tip.Activate(true);
  w.tip.UpdateTipText(u"", w);
  ui.mouse(h, MouseInput::Move, {40, 30});
  ui.advance(500);
  EXPECT_FALSE(shown().shown);
}

TEST_F(ToolTipTest, AMoveBeforeTheDelayEndsStartsItAgain) {
  HWND h = w.GetSafeHwnd();
  ui.mouse(h, MouseInput::Move, {40, 30});
  ui.mouse(h, MouseInput::Move, {41, 30}, 60);
  ui.advance(150);
  EXPECT_FALSE(shown().shown);
  ui.advance(10);
  EXPECT_TRUE(shown().shown);
  EXPECT_EQ(shown().shows, 1);
}

}  // namespace
