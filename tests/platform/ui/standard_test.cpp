/*
 * Exercises the headless UI backend through the dialog, window and message-box calls. The Owner
 * dialog sizes itself when it starts, and each test's onModal callback runs while DoModal is in
 * progress and has to call EndDialog to return. Message boxes are recorded with their text,
 * caption, type and owner. Each box is answered from the scripted list first and otherwise by the
 * registered handler. Other tests check edit controls, centring a window within the screen,
 * routing clicks to child windows, and tearing down children with their parent.
 */
#include <gtest/gtest.h>

#include "platform/ui/headless/headless.h"

using namespace pavo::ui;
using pavo::ui::headless::HeadlessBackend;

namespace {

// Dialog with a fixed 400 by 300 rectangle that the modal tests host their controls in.
class Owner : public Dialog {
 public:
  bool OnInitDialog() override {
    MoveWindow(0, 0, 400, 300);
    return true;
  }
};

TEST(MessageBoxes, LoggedWithCaptionTypeOwnerAndScriptedAnswers) {
  HeadlessBackend ui;
  Owner owner;
  std::vector<int> answers;
  // Answers are taken in order, IDNO for the first box and IDYES for the second; the third box,
  // plain MB_OK with the script used up, is expected to return IDOK.
  ui.scriptAnswers({IDNO, IDYES});
  ui.onModal([&](Dialog& d) {
    answers.push_back(d.MessageBox(u"Configuration don't be writted,continue to exit??", u"Pavo",
                                   MB_YESNO | MB_ICONQUESTION));
    answers.push_back(AfxMessageBox(u"second", MB_YESNO));
    answers.push_back(AfxMessageBox(u"Keyboard is not connected!"));
    d.EndDialog(IDOK);
  });
  owner.DoModal();
  EXPECT_EQ(answers, (std::vector<int>{IDNO, IDYES, IDOK}));
  const auto& boxes = ui.messageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].caption, u"Pavo");
  EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(boxes[2].text, u"Keyboard is not connected!");
  EXPECT_EQ(boxes[2].caption, u"Pavo");  // no caption given: the program's name
  EXPECT_EQ(boxes[2].type, MB_OK);
  // Each record is expected to carry a nonzero owner, including the two AfxMessageBox calls that
  // pass no window.
  for (const auto& b : boxes) EXPECT_NE(b.owner, 0u);
}

TEST(MessageBoxes, HandlerDecidesWhenTheScriptIsEmpty) {
  HeadlessBackend ui;
  ui.onMessageBox([](const headless::MessageBoxRecord& r) { return r.text == u"yes?" ? IDYES : IDNO; });
  // With no script, the handler picks the answer from the recorded text; the owner is 0 and the
  // caption is empty.
  EXPECT_EQ(MessageBox(0, u"yes?", {}, MB_YESNO), IDYES);
  EXPECT_EQ(MessageBox(0, u"no?", {}, MB_YESNO), IDNO);
}

TEST(Edits, ReadOnlyPanelTakesTextPlaceFontAndColours) {
  HeadlessBackend ui;
  Owner owner;
  Edit panel;
  std::vector<headless::EditState> seen;
  ui.onModal([&](Dialog& d) {
    ASSERT_TRUE(panel.Create(d, 1001));
    panel.MoveWindow(27, 506, 933, 144);
    panel.SetFont(13);
    panel.SetColors(RGB(255, 111, 0), RGB(20, 20, 20));
    panel.SetWindowText(u"Pavo Programming Software [Ver. 1.0.3]\r\n\r\nHighest:      Lowest:      \r\nCounter: ");
    seen = ui.edits(d.GetSafeHwnd());
    d.EndDialog(IDOK);
  });
  owner.DoModal();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].style.readOnly);
  EXPECT_TRUE(seen[0].style.multiLine);
  EXPECT_TRUE(seen[0].style.wordWrap);
  EXPECT_FALSE(seen[0].style.caret);
  // MoveWindow takes a width and height, while the rectangle holds edges: 27 + 933 = 960 and 506 +
  // 144 = 650.
  EXPECT_EQ(seen[0].rect, (Rect{27, 506, 960, 650}));
  EXPECT_EQ(seen[0].font, 13);
  EXPECT_EQ(seen[0].textColor, RGB(255, 111, 0));
  EXPECT_EQ(seen[0].background, RGB(20, 20, 20));
  EXPECT_EQ(panel.GetWindowText().substr(0, 4), u"Pavo");
  // The control ends with its dialog.
  EXPECT_FALSE(panel.IsAlive());
  // Once DoModal returns, the backend keeps no edit state under the owner's handle.
  EXPECT_TRUE(ui.edits(owner.GetSafeHwnd()).empty());
}

TEST(Windows, CentreOverOwnerStaysOnScreen) {
  HeadlessBackend ui(Size{1000, 800});
  Window owner, child;
  ASSERT_TRUE(owner.Create(nullptr));
  owner.MoveWindow(100, 100, 400, 300);
  owner.ShowWindow(SW_SHOW);
  ASSERT_TRUE(child.Create(&owner));
  child.MoveWindow(0, 0, 200, 100);
  child.CenterWindow();
  // The owner's centre is (300, 250), so a 200 by 100 child lands at 200..400 by 200..300.
  EXPECT_EQ(child.GetWindowRect(), (Rect{200, 200, 400, 300}));
  owner.MoveWindow(850, 700, 100, 50);
  child.CenterWindow();
  // The owner's centre is now (900, 725), so the child spans 800..1000 by 675..775, which fits the
  // 1000 by 800 screen exactly at its right edge.
  EXPECT_EQ(child.GetWindowRect(), (Rect{800, 675, 1000, 775}));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1000);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
}

TEST(Windows, ChildWindowsTakeTheirOwnInputAndEndWithTheParent) {
  HeadlessBackend ui;
  struct Child : Window {
    std::vector<Point> ups;
    void OnLButtonUp(UINT, Point p) override { ups.push_back(p); }
    void OnPaint(Canvas& dc) override { dc.FillSolidRect(GetClientRect(), RGB(9, 9, 9)); }
  };
  struct Parent : Window {
    int ups = 0;
    void OnLButtonUp(UINT, Point) override { ++ups; }
  } parent;
  Child child;
  ASSERT_TRUE(parent.Create(nullptr));
  parent.MoveWindow(200, 100, 100, 80);
  parent.ShowWindow(SW_SHOW);
  ASSERT_TRUE(child.CreateChild(parent, {60, 10, 70, 50}));
  // The child origin sits at parent (200, 100) plus offset (60, 10), so the local point (1, 2)
  // maps to (261, 112).
  EXPECT_EQ(child.ClientToScreen({1, 2}), (Point{261, 112}));
  ui.click(parent.GetSafeHwnd(), {65, 20});
  ui.click(parent.GetSafeHwnd(), {20, 20});
  ui.runUntilIdle();
  // The first click, at (65, 20), falls on the child and arrives in the child's coordinates as (5,
  // 10); the second, at (20, 20), goes to the parent.
  EXPECT_EQ(child.ups, (std::vector<Point>{{5, 10}}));
  EXPECT_EQ(parent.ups, 1);
  EXPECT_EQ(ui.picture(child.GetSafeHwnd()).colorAt(5, 5), RGB(9, 9, 9));
  parent.EnableWindow(false);
  // Disabling the parent makes the child report itself disabled.
  EXPECT_FALSE(child.IsWindowEnabled());
  // The handle is kept before DestroyWindow so the backend can be asked about it afterwards.
  HWND c = child.GetSafeHwnd();
  parent.DestroyWindow();
  EXPECT_FALSE(child.IsAlive());
  EXPECT_FALSE(ui.exists(c));
}

}  // namespace
