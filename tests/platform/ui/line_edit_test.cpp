#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/headless/headless.h"
#include "platform/ui/input_state.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/tooltip.h"

using namespace pavo::ui;
using pavo::ui::headless::HeadlessBackend;

namespace {

struct Notice {
  int id;
  int code;
  std::u16string text;  // the edit's text when the notice came
  friend bool operator==(const Notice&, const Notice&) = default;
};

// A dialog with a count edit (1..255, clamped and written back as the key
// dialog does), a free edit, and Enter taken in the count edit only.
class EditDialog : public Dialog {
 public:
  LineEdit count;
  LineEdit name;
  std::vector<Notice> notices;
  bool closed = false;

  bool OnInitDialog() override {
    MoveWindow(100, 100, 300, 200);
    count.Create(*this, 1001, {.digitsOnly = true});
    count.MoveWindow(10, 10, 36, 18);
    name.Create(*this, 1003, {.centered = true});
    name.MoveWindow(10, 40, 140, 13);
    return true;
  }
  bool PreTranslateMessage(MSG& msg) override {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && msg.hwnd == count.GetSafeHwnd()) return true;
    return Dialog::PreTranslateMessage(msg);
  }
  bool OnCommand(WPARAM wParam, LPARAM lParam) override {
    int code = HIWORD(wParam), id = LOWORD(wParam);
    if (code == 0) {
      closed = true;
      return Dialog::OnCommand(wParam, lParam);
    }
    LineEdit* e = LineEdit::FromHandle(static_cast<HWND>(lParam));
    notices.push_back({id, code, e != nullptr ? e->GetWindowText() : u"?"});
    if (id == 1001 && code == EN_CHANGE) {
      std::u16string t = count.GetWindowText();
      int v = t.empty() ? 0 : std::stoi(std::string(t.begin(), t.end()));
      if (v > 255 || v < 1) count.SetWindowText(v > 255 ? u"255" : u"1");
    }
    return true;
  }
};

class LineEditTest : public ::testing::Test {
 protected:
  // Runs the dialog; body drives it once it is shown. Returns the result.
  INT_PTR run(const std::function<void()>& body) {
    ui.onModal([&](Dialog&) {
      body();
      if (!d.closed) d.EndDialog(-5);
    });
    return d.DoModal();
  }
  HeadlessBackend ui;
  EditDialog d;
};

TEST_F(LineEditTest, ProgramTextSendsTheChangeAtOnceEvenWhenUnchanged) {
  run([&] {
    d.notices.clear();
    d.count.SetWindowText(u"12");
    ASSERT_EQ(d.notices.size(), 1u);  // before SetWindowText returned
    d.count.SetWindowText(u"12");
    EXPECT_EQ(d.notices, (std::vector<Notice>{{1001, EN_CHANGE, u"12"}, {1001, EN_CHANGE, u"12"}}));
    // A value out of range is clamped inside the notice: a second notice follows it.
    d.notices.clear();
    d.count.SetWindowText(u"0");
    EXPECT_EQ(d.notices, (std::vector<Notice>{{1001, EN_CHANGE, u"0"}, {1001, EN_CHANGE, u"1"}}));
    EXPECT_EQ(d.count.GetWindowText(), u"1");
  });
}

TEST_F(LineEditTest, EachTypedCharacterIsOneChangeAndDigitsOnlyRefusesOthers) {
  run([&] {
    d.count.SetWindowText(u"");  // clamped to 1 in its notice
    ASSERT_TRUE(d.count.SetFocus());
    d.notices.clear();
    ui.type(d.count.GetSafeHwnd(), u"3a00");
    ui.runUntilIdle();
    EXPECT_EQ(ui.refusedInput(), 1);  // the letter
    // 1300 is clamped to 255 in the notice of the last key.
    EXPECT_EQ(d.notices, (std::vector<Notice>{{1001, EN_CHANGE, u"13"},
                                              {1001, EN_CHANGE, u"130"},
                                              {1001, EN_CHANGE, u"1300"},
                                              {1001, EN_CHANGE, u"255"}}));
    EXPECT_EQ(ui.lineEdit(d.count.GetSafeHwnd())->text, u"255");
    d.notices.clear();
    ui.key(d.count.GetSafeHwnd(), VK_BACK, true);
    ui.paste(d.count.GetSafeHwnd(), u"-5");  // refused as a whole
    ui.paste(d.count.GetSafeHwnd(), u"42");
    ui.runUntilIdle();
    EXPECT_EQ(d.notices, (std::vector<Notice>{{1001, EN_CHANGE, u"25"}, {1001, EN_CHANGE, u"42"}}));
    EXPECT_EQ(ui.refusedInput(), 2);
  });
}

TEST_F(LineEditTest, EnterTakenByTheOwnerInOneEditEndsTheDialogFromTheOther) {
  INT_PTR result = run([&] {
    d.count.SetFocus();
    ui.key(d.count.GetSafeHwnd(), VK_RETURN, true);
    ui.key(d.count.GetSafeHwnd(), VK_RETURN, false);
    ui.advance(10);
    EXPECT_TRUE(d.IsModalRunning());  // the owner took it
    d.name.SetFocus();
    ui.type(d.name.GetSafeHwnd(), u"ab");
    ui.key(d.name.GetSafeHwnd(), VK_RETURN, true);
    ui.advance(10);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(d.name.GetWindowText(), u"ab");
}

TEST_F(LineEditTest, EscapeInAnEditCancelsTheDialog) {
  INT_PTR result = run([&] {
    d.name.SetFocus();
    ui.key(d.name.GetSafeHwnd(), VK_ESCAPE, true);
    ui.advance(10);
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(LineEditTest, AReadOnlyBoxTakesTheFocusAndPassesEnterOnButKeepsItsText) {
  LineEdit box;
  INT_PTR result = run([&] {
    ASSERT_TRUE(box.Create(d, 1005, {.readOnly = true, .multiLine = true}));
    box.SetWindowText(u"Left Ctrl + A");  // the program's text goes in
    ui.focusEdit(box.GetSafeHwnd());      // the user clicks into it
    ui.runUntilIdle();
    EXPECT_TRUE(box.HasFocus());
    d.notices.clear();
    ui.type(box.GetSafeHwnd(), u"xy");
    ui.paste(box.GetSafeHwnd(), u"z");
    ui.key(box.GetSafeHwnd(), VK_BACK, true);
    ui.runUntilIdle();
    EXPECT_EQ(ui.refusedInput(), 3);
    EXPECT_TRUE(d.notices.empty());
    EXPECT_EQ(box.GetWindowText(), u"Left Ctrl + A");
    EXPECT_TRUE(d.IsModalRunning());
    ui.key(box.GetSafeHwnd(), VK_RETURN, true);
    ui.advance(10);
  });
  EXPECT_EQ(result, IDOK);
}

TEST_F(LineEditTest, FocusMovesWithNoticesToTheLoserFirst) {
  run([&] {
    HWND count = d.count.GetSafeHwnd(), name = d.name.GetSafeHwnd();
    ui.type(count, u"7");  // no focus yet: refused
    ui.runUntilIdle();
    EXPECT_EQ(ui.refusedInput(), 1);
    d.notices.clear();
    d.count.SetFocus();
    ui.key(count, VK_TAB, true);  // Tab moves on to the next edit
    ui.runUntilIdle();
    EXPECT_EQ(LineEdit::GetFocus(), name);
    EXPECT_TRUE(ui.lineEdit(name)->focused);
    d.name.ShowWindow(SW_HIDE);  // a hidden edit loses the focus
    ui.focusEdit(count);         // the user clicks into the count edit
    ui.blurEdit(count);          // and the window loses the focus
    ui.runUntilIdle();
    EXPECT_EQ(d.notices, (std::vector<Notice>{{1001, EN_SETFOCUS, u""},
                                              {1001, EN_KILLFOCUS, u""},
                                              {1003, EN_SETFOCUS, u""},
                                              {1003, EN_KILLFOCUS, u""},
                                              {1001, EN_SETFOCUS, u""},
                                              {1001, EN_KILLFOCUS, u""}}));
    EXPECT_EQ(LineEdit::GetFocus(), 0u);
    EXPECT_FALSE(d.name.SetFocus());  // hidden
    d.name.ShowWindow(SW_SHOW);
    d.name.EnableWindow(false);
    EXPECT_FALSE(d.name.SetFocus());
  });
}

TEST_F(LineEditTest, PlacementFontColoursAndStateReachTheToolkit) {
  run([&] {
    d.name.MoveWindow(Rect{213, 114, 355, 127});
    d.name.SetFont(13);
    d.name.SetColors(RGB(255, 111, 0), RGB(20, 20, 20));
    d.name.EnableWindow(false);
    d.name.HideCaret();
    const auto* s = ui.lineEdit(d.name.GetSafeHwnd());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent, d.GetSafeHwnd());
    EXPECT_EQ(s->rect, (Rect{213, 114, 355, 127}));
    EXPECT_EQ(d.name.GetWindowRect(), s->rect);
    EXPECT_EQ(s->font, 13);
    EXPECT_EQ(s->textColor, RGB(255, 111, 0));
    EXPECT_EQ(s->background, RGB(20, 20, 20));
    EXPECT_FALSE(s->enabled);
    EXPECT_FALSE(s->caret);
    EXPECT_TRUE(s->style.centered);
    EXPECT_EQ(ui.lineEdits(d.GetSafeHwnd()).size(), 2u);
  });
  // The edits end with their window.
  EXPECT_FALSE(d.count.IsAlive());
  EXPECT_EQ(LineEdit::FromHandle(d.count.GetSafeHwnd()), nullptr);
  d.count.SetWindowText(u"1");  // harmless
  EXPECT_EQ(d.count.GetWindowText(), u"");
}

}  // namespace

namespace {

// A dialog made before the backend ends after it: its edit must not reach
// the backend that is gone.
TEST(LineEditLifetime, AnEditThatOutlivesItsBackendEndsQuietly) {
  struct Panel : Window {
    LineEdit edit;
    pavo::ui::ToolTip tip;
  } w;
  {
    HeadlessBackend ui;
    ASSERT_TRUE(w.Create(nullptr));
    ASSERT_TRUE(w.edit.Create(w, 1));
    ASSERT_TRUE(w.tip.Create(w));
  }
  EXPECT_FALSE(w.edit.IsAlive());
  EXPECT_EQ(LineEdit::GetFocus(), 0u);
}

}  // namespace
