// Popup menus, key state, waiting a given time and the message-box kinds.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/headless/headless.h"
#include "platform/ui/input_state.h"
#include "platform/ui/menu.h"

using namespace pavo::ui;
using namespace pavo::ui::headless;

namespace {

// Logs command ids and messages in arrival order, so a test sees both what was delivered and when.
class Owner : public Window {
 public:
  std::vector<UINT> commands;
  std::vector<UINT> messages;
  bool OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(static_cast<UINT>(wParam));
    return true;
  }
  void OnLButtonDblClk(UINT, Point) override { messages.push_back(WM_LBUTTONDBLCLK); }
  void OnLButtonUp(UINT, Point) override { messages.push_back(WM_LBUTTONUP); }
  void OnTimer(UINT_PTR) override { messages.push_back(WM_TIMER); }
  LRESULT OnMessage(UINT message, WPARAM, LPARAM) override {
    messages.push_back(message);
    return 0;
  }
};

class MenuInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner.Create(nullptr));
    owner.MoveWindow(100, 100, 400, 300);
    owner.ShowWindow(SW_SHOW);
    ui.runUntilIdle();
  }
  // The macro event menu: four submenus and a command.
  static Menu eventMenu() {
    // The submenus are filled first, then appended to the top menu by handle with MF_POPUP.
    Menu left, wheel, menu;
    left.CreatePopupMenu();
    left.AppendMenu(MF_STRING, 1135, u"Press");
    left.AppendMenu(MF_STRING, 1136, u"Release");
    left.AppendMenu(MF_STRING, 1137, u"Click");
    wheel.CreatePopupMenu();
    wheel.AppendMenu(MF_STRING, 1144, u"Up");
    // Greyed: choosing 1145 yields 0 and posts nothing.
    wheel.AppendMenu(MF_STRING | MF_GRAYED, 1145, u"Down");
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_POPUP, left, u"Left Click");
    menu.AppendMenu(MF_POPUP, wheel, u"Wheel");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 1147, u"Delete");
    return menu;
  }
  HeadlessBackend ui;
  Owner owner;
};

TEST_F(MenuInputTest, AChosenCommandComesBackAndReachesTheOwner) {
  Menu menu = eventMenu();
  // Scripted choices are used one per shown menu, in order.
  ui.scriptMenuChoices({1137});
  // Without TPM_RETURNCMD the id is still returned, and it is also posted to the owner as a
  // command.
  EXPECT_EQ(menu.TrackPopupMenu(TPM_LEFTALIGN, 300, 250, &owner), 1137u);
  ASSERT_EQ(ui.menus().size(), 1u);
  EXPECT_EQ(ui.menus()[0].owner, owner.GetSafeHwnd());
  EXPECT_EQ(ui.menus()[0].screen, (Point{300, 250}));
  // items[0] is the Left Click popup, and its third entry is Click.
  EXPECT_EQ(ui.menus()[0].items[0].popup[2].text, u"Click");
  EXPECT_TRUE(owner.commands.empty());  // posted: it comes from the loop
  ui.runUntilIdle();
  EXPECT_EQ(owner.commands, (std::vector<UINT>{1137}));
}

TEST_F(MenuInputTest, ReturnedCommandsDismissalsAndItemsNotOfferedPostNothing) {
  Menu menu = eventMenu();
  // Four choices for the four menus shown: a command, a dismissal, a greyed item and an id not in
  // the menu. The empty menu uses no choice and leaves no record.
  ui.scriptMenuChoices({1147, 0, 1145, 4242});
  // TPM_RETURNCMD returns 1147 but never posts it.
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 1147u);
  EXPECT_EQ(menu.TrackPopupMenu(0, 0, 0, &owner), 0u);     // dismissed
  EXPECT_EQ(menu.TrackPopupMenu(0, 0, 0, &owner), 0u);     // greyed
  EXPECT_EQ(menu.TrackPopupMenu(0, 0, 0, &owner), 0u);     // not in the menu
  Menu empty;
  EXPECT_EQ(empty.TrackPopupMenu(0, 0, 0, &owner), 0u);  // shows nothing
  EXPECT_EQ(ui.menus().size(), 4u);
  ui.runUntilIdle();
  EXPECT_TRUE(owner.commands.empty());
}

TEST_F(MenuInputTest, MessagesGoOnWhileAMenuIsOpen) {
  Menu menu = eventMenu();
  owner.SetTimer(5, 50);
  // The callback runs while the menu is open; advancing 60 ms passes the 50 ms timer, which is
  // dispatched before the menu returns.
  ui.onMenu([&](const MenuRecord&) {
    ui.advance(60);  // the user takes a while
    return 1144u;
  });
  EXPECT_EQ(menu.TrackPopupMenu(0, 0, 0, &owner), 1144u);
  EXPECT_EQ(owner.messages, (std::vector<UINT>{WM_TIMER}));
}

TEST_F(MenuInputTest, ShiftSidesAndTheirToggleBits) {
  // A negative result means the key is down; VK_SHIFT follows either side.
  EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT), 0);
  ui.setKeyDown(VK_LSHIFT, true);
  EXPECT_LT(GetAsyncKeyState(VK_LSHIFT), 0);
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_RSHIFT), 0);
  // The low bit of GetKeyState is the toggle bit, which the press has set.
  EXPECT_EQ(GetKeyState(VK_LSHIFT) & 1, 1);
  ui.setKeyDown(VK_LSHIFT, false);
  // The toggle bit tells which Shift was pressed since the last look.
  EXPECT_EQ(GetKeyState(VK_LSHIFT), 1);
  EXPECT_EQ(GetKeyState(VK_RSHIFT), 0);
  ui.setKeyDown(VK_RSHIFT, true);
  ui.setKeyDown(VK_RSHIFT, false);
  // Each press flips that key's own toggle bit: left, pressed twice, ends at 0, while right,
  // pressed once, ends at 1.
  ui.setKeyDown(VK_LSHIFT, true);
  ui.setKeyDown(VK_LSHIFT, false);
  EXPECT_EQ(GetKeyState(VK_LSHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_RSHIFT), 1);
}

TEST_F(MenuInputTest, WaitingDispatchesWhatComesAndCanStopAtADoubleClick) {
  HWND h = owner.GetSafeHwnd();
  owner.SetTimer(1, 150);
  PostMessage(h, WM_USER + 7, 0, 0);
  std::uint64_t start = ui.now();
  // False means the full 200 ms passed with no stop. The posted message is dispatched first, then
  // the timer at 150.
  EXPECT_FALSE(DispatchMessagesFor(200));
  EXPECT_GE(ui.now() - start, 200u);
  EXPECT_LE(ui.now() - start, 202u);
  EXPECT_EQ(owner.messages, (std::vector<UINT>{WM_USER + 7, WM_TIMER}));
  owner.KillTimer(1);
  owner.messages.clear();
  ui.click(h, {10, 10}, 50);
  ui.click(h, {10, 10}, 100);
  start = ui.now();
  // The wait stops right after dispatching the double click, so the second release stays queued
  // and never reaches the log.
  EXPECT_TRUE(DispatchMessagesFor(200, [](const MSG& m) { return m.message == WM_LBUTTONDBLCLK; }));
  EXPECT_EQ(ui.now() - start, 100u);
  EXPECT_EQ(owner.messages, (std::vector<UINT>{WM_LBUTTONUP, WM_LBUTTONDBLCLK}));
}

TEST_F(MenuInputTest, AYesNoBoxCannotBeClosedWithoutAnAnswer) {
  struct Case {
    UINT type;
    std::vector<int> script;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, {kPressEscape}, IDOK},
      {MB_OK | MB_ICONEXCLAMATION, {kCloseBox}, IDOK},
      {MB_YESNO | MB_ICONQUESTION, {kPressEscape, kCloseBox, IDNO}, IDNO},
      {MB_YESNO | MB_ICONQUESTION, {kCloseBox, IDYES}, IDYES},
  };
  for (const Case& c : cases) {
    ui.scriptAnswers(c.script);
    // Answers are used in order. For MB_OK, Escape or the close box gives IDOK, while a Yes/No box
    // ignores both until a button is chosen.
    EXPECT_EQ(owner.MessageBox(u"Exit?", u"Pavo", c.type), c.answer) << c.type;
  }
  // Every box shown is recorded, one per case; index 2 is the first Yes/No box.
  ASSERT_EQ(ui.messageBoxes().size(), 4u);
  EXPECT_EQ(ui.messageBoxes()[2].type, MB_YESNO | MB_ICONQUESTION);
}

}  // namespace
