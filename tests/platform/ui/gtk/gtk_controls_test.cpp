// The GTK backend's edits and popup menus driven through the X server with
// xdotool, as a user would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/gtk/gtk_backend.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

using namespace pavo::ui;

namespace {

constexpr Point kOrigin{200, 200};

bool haveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

// Runs xdotool commands one after the other in the background, so the loop
// goes on meanwhile ("type" takes every word after it as text).
void xdotool(const std::vector<std::string>& commands) {
  std::string script;
  for (const std::string& c : commands) script += (script.empty() ? "" : " && ") + ("xdotool " + c);
  std::system(("(" + script + ") >/dev/null 2>&1 &").c_str());
}

std::string at(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// A number edit (digits only, Enter taken by the dialog) that the user types
// into; the dialog ends once the changes are in.
class TypingDialog : public Dialog {
 public:
  LineEdit count;
  std::vector<std::u16string> changes;
  int focusNotices = 0;
  int entersTaken = 0;

  bool OnInitDialog() override {
    MoveWindow(kOrigin.x, kOrigin.y, 300, 150);
    count.Create(*this, 1001, {.digitsOnly = true});
    count.MoveWindow(20, 20, 80, 18);
    count.SetFont(13);
    count.SetColors(RGB(255, 111, 0), RGB(20, 20, 20));
    SetTimer(1, 400);
    SetTimer(9, 15000);  // the test gives up
    return true;
  }
  void OnPaint(Canvas& dc) override { dc.FillSolidRect(GetClientRect(), RGB(60, 60, 60)); }
  bool PreTranslateMessage(MSG& msg) override {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && msg.hwnd == count.GetSafeHwnd()) {
      ++entersTaken;
      return true;
    }
    return Dialog::PreTranslateMessage(msg);
  }
  bool OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 1001 && HIWORD(wParam) == EN_CHANGE) changes.push_back(count.GetWindowText());
    if (LOWORD(wParam) == 1001 && HIWORD(wParam) == EN_SETFOCUS) ++focusNotices;
    return Dialog::OnCommand(wParam, lParam);
  }
  void OnTimer(UINT_PTR id) override {
    if (id == 1) {
      KillTimer(1);
      count.SetFocus();
      Point inside = ClientToScreen({40, 28});
      xdotool({"mousemove " + at(inside) + " sleep 0.3", "type --delay 80 12a3", "sleep 0.2 key Return"});
      SetTimer(2, 100);
    } else if (id == 2) {
      if (changes.size() >= 3 && entersTaken > 0) EndDialog(IDOK);
    } else {
      EndDialog(-2);
    }
  }
};

TEST(GtkControls, TypingIntoAnEditRaisesItsNoticesAndTheOwnerTakesEnter) {
  if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
  TypingDialog d;
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.changes, (std::vector<std::u16string>{u"1", u"12", u"123"}));  // the letter is refused
  EXPECT_EQ(d.entersTaken, 1);
  EXPECT_GE(d.focusNotices, 1);
}

// A read-only box that the user clicks into, types at and presses Enter in:
// it takes the focus, keeps its text, and Enter ends the dialog with IDOK.
class ReadOnlyBoxDialog : public Dialog {
 public:
  LineEdit box;
  int focusNotices = 0;
  int changeNotices = 0;
  std::u16string textAtEnter;

  bool OnInitDialog() override {
    MoveWindow(kOrigin.x, kOrigin.y, 300, 150);
    box.Create(*this, 1005, {.readOnly = true, .multiLine = true});
    box.MoveWindow(20, 20, 141, 52);
    box.SetFont(11);
    box.SetColors(RGB(255, 111, 0), RGB(20, 20, 20));
    box.HideCaret();
    box.SetWindowText(u"Left Ctrl + Left Shift + Left Alt + Right Ctrl + A");
    changeNotices = 0;
    SetTimer(1, 400);
    SetTimer(9, 15000);  // the test gives up
    return true;
  }
  void OnPaint(Canvas& dc) override { dc.FillSolidRect(GetClientRect(), RGB(60, 60, 60)); }
  bool OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 1005 && HIWORD(wParam) == EN_SETFOCUS) ++focusNotices;
    if (LOWORD(wParam) == 1005 && HIWORD(wParam) == EN_CHANGE) ++changeNotices;
    if (wParam == IDOK) textAtEnter = box.GetWindowText();
    return Dialog::OnCommand(wParam, lParam);
  }
  void OnTimer(UINT_PTR id) override {
    if (id == 1) {
      KillTimer(1);
      Point inside = ClientToScreen({60, 40});
      xdotool({"mousemove " + at(inside) + " sleep 0.3 click 1", "sleep 0.3 type --delay 80 xy",
               "sleep 0.3 key Return"});
    } else {
      EndDialog(-2);
    }
  }
};

TEST(GtkControls, AReadOnlyBoxTakesTheFocusKeepsItsTextAndPassesEnterOn) {
  if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
  ReadOnlyBoxDialog d;
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_GE(d.focusNotices, 1);
  EXPECT_EQ(d.changeNotices, 0);
  EXPECT_EQ(d.textAtEnter, u"Left Ctrl + Left Shift + Left Alt + Right Ctrl + A");
}

// Opens two menus at a point: the first is dismissed with Escape, in the
// second the user clicks the first item.
class MenuDialog : public Dialog {
 public:
  UINT dismissed = 99;
  UINT chosen = 0;
  std::vector<UINT> commands;

  bool OnInitDialog() override {
    MoveWindow(kOrigin.x, kOrigin.y, 300, 150);
    PostMessage(WM_USER + 1);
    SetTimer(9, 15000);
    return true;
  }
  void OnPaint(Canvas& dc) override { dc.FillSolidRect(GetClientRect(), RGB(60, 60, 60)); }
  LRESULT OnMessage(UINT message, WPARAM, LPARAM) override {
    if (message != WM_USER + 1) return 0;
    Menu sub, menu;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, 1135, u"Press");
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 11, u"Delete");
    menu.AppendMenu(MF_POPUP, sub, u"Left Click");
    menu.AppendMenu(MF_STRING, 12, u"Exit");
    const Point p{400, 300};
    xdotool({"sleep 0.6 key Escape"});
    dismissed = menu.TrackPopupMenu(0, p.x, p.y, this);
    xdotool({"sleep 0.6 mousemove " + at({p.x + 30, p.y + 12}) + " sleep 0.3 click 1"});
    chosen = menu.TrackPopupMenu(0, p.x, p.y, this);
    return 0;
  }
  bool OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(static_cast<UINT>(wParam));
    if (wParam == 11) EndDialog(IDOK);
    return Dialog::OnCommand(wParam, lParam);
  }
  void OnTimer(UINT_PTR) override { EndDialog(-2); }
};

TEST(GtkControls, APopupMenuChoiceMadeWithThePointerComesBack) {
  if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
  MenuDialog d;
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.dismissed, 0u);
  EXPECT_EQ(d.chosen, 11u);
  EXPECT_EQ(d.commands, (std::vector<UINT>{11}));
}

}  // namespace
