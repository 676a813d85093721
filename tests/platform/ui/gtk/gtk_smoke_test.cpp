/*
 * Runs GTK backend dialogs under a real X display and checks what reaches the server and the
 * screen. Each dialog sets itself up in OnInitDialog, does its work from timers or posted
 * messages, copies what it saw into public fields and ends itself, so each test reads those fields
 * after DoModal returns. A skinned dialog covers a colour-keyed shape, a post from another thread,
 * a nested modal loop and a screenshot. Other dialogs cover message box placement, edit rectangles
 * at three scales, controls resized while hidden, and path fields that keep the end of their text
 * in view.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/ui/clock.h"
#include "platform/ui/gtk/gtk_backend.h"
#include "platform/ui/skin_module.h"
#include "platform/ui/window.h"
#include "res/test_bitmaps.h"

using namespace pavo::ui;
using namespace pavo::res;

namespace pavo::ui {
// GoogleTest finds PrintTo through argument-dependent lookup, so it has to sit in Rect's
// namespace; failed Rect comparisons then print as {left, top, right, bottom} instead of raw
// bytes.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace pavo::ui

namespace {

const std::string kShot = std::string(PAVO_ARTIFACT_DIR) + "/ui_gtk_smoke.png";
constexpr Point kOrigin{100, 100};
constexpr Rect kPanel{12, 42, 108, 68};
constexpr COLORREF kPanelText = RGB(255, 111, 0);
constexpr COLORREF kPanelBack = RGB(20, 20, 20);
constexpr Rect kChild{60, 15, 100, 25};
constexpr COLORREF kChildColor = RGB(0, 0, 200);

// Opened from inside Skinned's message handler, so its loop runs nested in the outer one; its one
// timer closes it after 200 ms with IDOK.
class Inner : public Dialog {
 public:
  bool OnInitDialog() override {
    MoveWindow(400, 400, 60, 40);
    SetTimer(2, 200);
    return true;
  }
  void OnPaint(Canvas& dc) override { dc.FillSolidRect(GetClientRect(), RGB(0, 0, 200)); }
  void OnTimer(UINT_PTR) override { EndDialog(IDOK); }
};

class Skinned : public Dialog {
 public:
  explicit Skinned(SkinModule& skin) : skin_(skin) {}
  bool OnInitDialog() override {
    // The window takes the bitmap's size, and pixels of kTestKey are meant to fall outside its
    // shape, as the test's covers() checks show.
    background_ = skin_.bitmap(kTestBackgroundId);
    SetColorKey(kTestKey);
    MoveWindow(kOrigin.x, kOrigin.y, background_.width(), background_.height());
    SetTimer(9, 20000);  // the test gives up after this
    child_.CreateChild(*this, kChild);
    panel_.Create(*this, 1001);
    panel_.MoveWindow(kPanel.left, kPanel.top, kPanel.Width(), kPanel.Height());
    panel_.SetFont(11);
    panel_.SetColors(kPanelText, kPanelBack);
    panel_.SetWindowText(u"Counter: 12\r\n\uD55C\uAE00 \u8BFB\u5199");
    HWND h = GetSafeHwnd();
    // The handle is captured by value and the post comes 300 ms later from this thread, so
    // OnMessage can only see wp 7 if a post from a non-UI thread reaches the dialog's loop.
    worker_ = std::thread([h] {
      Sleep(300);
      pavo::ui::PostMessage(h, WM_USER + 1, 7, 0);
    });
    return true;
  }
  void OnPaint(Canvas& dc) override { dc.DrawBitmap(background_, 0, 0); }
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM) override {
    if (msg == WM_USER + 1) {
      posted = wp;
      Inner inner;
      // DoModal blocks here until Inner ends; timer 3 is only started afterwards, so the shapes
      // and the screenshot come 700 ms after the nested loop is over.
      innerResult = inner.DoModal();
      SetTimer(3, 700);
    }
    return 0;
  }
  void OnTimer(UINT_PTR id) override {
    // Killing each timer as it fires keeps it to one shot. Only id 3 ends with IDOK; the give-up
    // timer 9 ends with -2, and the test's ASSERT_EQ on DoModal then fails.
    KillTimer(id);
    if (id == 3) {
      bounding = gtk::serverShape(GetSafeHwnd(), false);
      input = gtk::serverShape(GetSafeHwnd(), true);
      std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
      shot = gtk::saveScreenshot(kShot);
      EndDialog(IDOK);
    } else {
      EndDialog(-2);
    }
  }
  // A std::thread destroyed while still joinable calls std::terminate, so the worker is joined
  // even if the dialog ended before it posted.
  ~Skinned() override {
    if (worker_.joinable()) worker_.join();
  }

  WPARAM posted = 0;
  INT_PTR innerResult = 0;
  std::vector<Rect> bounding, input;
  bool shot = false;

 private:
  SkinModule& skin_;
  Bitmap background_;
  Edit panel_;
  struct Child : Window {
    void OnPaint(Canvas& dc) override { dc.FillSolidRect(GetClientRect(), kChildColor); }
  } child_;
  std::thread worker_;
};

// An empty shape covers no point.
bool covers(const std::vector<Rect>& shape, Point p) {
  for (const Rect& r : shape) {
    if (r.PtInRect(p)) return true;
  }
  return false;
}

TEST(GtkSmoke, SkinnedWindowShapePostsNestedDialogAndScreenshot) {
  SkinModule skin;
  ASSERT_TRUE(skin.load()) << skin.error();
  Skinned d(skin);
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.posted, 7u);  // from the worker thread
  EXPECT_EQ(d.innerResult, IDOK);

  // Key-coloured pixels are outside the shape, for drawing and for input.
  for (const auto* shape : {&d.bounding, &d.input}) {
    ASSERT_FALSE(shape->empty());
    EXPECT_FALSE(covers(*shape, {2, 2}));
    EXPECT_FALSE(covers(*shape, {115, 75}));
    EXPECT_TRUE(covers(*shape, {30, 30}));
    EXPECT_TRUE(covers(*shape, {kTestPanel.left, kTestPanel.top}));
    EXPECT_FALSE(covers(*shape, {kTestPanel.left - 1, kTestPanel.top}));
  }

  ASSERT_TRUE(d.shot);
  Bitmap screen = Bitmap::loadPng(kShot);
  ASSERT_TRUE(screen.valid());
  // Client point (30, 30) lies at screen (130, 130) because the window was moved to kOrigin.
  EXPECT_EQ(screen.colorAt(kOrigin.x + 30, kOrigin.y + 30), kTestBlockColor);
  EXPECT_EQ(screen.colorAt(kOrigin.x + 80, kOrigin.y + 30), kTestPanelColor);
  // Where the key colour was drawn, whatever lies beneath shows through instead.
  EXPECT_NE(screen.colorAt(kOrigin.x + 2, kOrigin.y + 2), kTestKey);
  EXPECT_EQ(screen.colorAt(kOrigin.x + 80, kOrigin.y + 20), kChildColor);
  // The read-only panel over the picture: its background, and text in its colour.
  EXPECT_EQ(screen.colorAt(kOrigin.x + kPanel.right - 2, kOrigin.y + kPanel.bottom - 2), kPanelBack);
  // The text colour RGB(255, 111, 0) passes this test and the background RGB(20, 20, 20) fails it.
  // More than 20 such pixels inside the panel means its text was drawn in the text colour,
  // whatever the glyph edges blend to.
  int reddish = 0;
  for (int y = kPanel.top; y < kPanel.bottom; ++y) {
    for (int x = kPanel.left; x < kPanel.right; ++x) {
      COLORREF c = screen.colorAt(kOrigin.x + x, kOrigin.y + y);
      reddish += GetRValue(c) > 150 && GetBValue(c) < 60;
    }
  }
  EXPECT_GT(reddish, 20);
}

// Opens a box owned by a window at `where` (shown or not) and reads where
// the box appeared before answering it.
struct BoxOwner : Window {
  Rect box;
  // Timer 1 polls every 100 ms until the box has a rectangle; timer 2 gives up after 5 s. Either
  // way both timers stop and the box is answered, so MessageBox returns, and an empty box then
  // fails the ASSERT below.
  void OnTimer(UINT_PTR id) override {
    box = gtk::messageBoxRect();
    if (!box.IsEmpty() || id == 2) {
      KillTimer(1);
      KillTimer(2);
      gtk::answerMessageBox(IDOK);
    }
  }
};

TEST(GtkSmoke, MessageBoxCentresOnAShownOwnerElseOnTheScreen) {
  const Size screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  struct Case {
    bool shown;
    Rect owner;
  };
  // A hidden owner does not count: the first box should centre on the screen. The shown owner
  // spans 100..700 by 100..500, so its box should centre near (400, 300), within 2 px for
  // rounding.
  for (const Case c : {Case{false, {900, 700, 1200, 900}}, Case{true, {100, 100, 700, 500}}}) {
    SCOPED_TRACE(c.shown);
    BoxOwner w;
    ASSERT_TRUE(w.Create(nullptr));
    w.MoveWindow(c.owner);
    if (c.shown) w.ShowWindow(SW_SHOW);
    w.SetTimer(1, 100);
    w.SetTimer(2, 5000);  // gives up
    EXPECT_EQ(w.MessageBox(u"Keyboard is not connected!"), IDOK);
    ASSERT_FALSE(w.box.IsEmpty());
    const Rect area = c.shown ? c.owner : Rect{0, 0, screen.cx, screen.cy};
    EXPECT_NEAR(w.box.left + w.box.Width() / 2, area.left + area.Width() / 2, 2);
    EXPECT_NEAR(w.box.top + w.box.Height() / 2, area.top + area.Height() / 2, 2);
  }
}

// The main window's panel (933 x 144 at scale 1, font 13) at three scales,
// each holding nine lines: more than fits.
class Panels : public Dialog {
 public:
  static constexpr double kScales[] = {1.0, 4.0 / 3.0, 2.0};
  Rect expected[3];
  std::vector<Rect> laidOut;
  bool OnInitDialog() override {
    MoveWindow(0, 0, 1900, 1000);
    std::u16string nine;
    for (int i = 1; i <= 9; ++i) nine += u"Line " + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"\r\n";
    int top = 10;
    for (int i = 0; i < 3; ++i) {
      const double s = kScales[i];
      // Worked rectangles: scale 1 gives {10, 10, 943, 154}; scale 4/3 gives 1244 x 192, so {10,
      // 164, 1254, 356}; scale 2 gives 1866 x 288, so {10, 366, 1876, 654}, which still fits in
      // the 1900 x 1000 window.
      expected[i] = {10, top, 10 + static_cast<int>(933 * s), top + static_cast<int>(144 * s)};
      top = expected[i].bottom + 10;
      edits_[i].Create(*this, 1001 + i);
      edits_[i].MoveWindow(expected[i].left, expected[i].top, expected[i].Width(), expected[i].Height());
      // The fonts come to 13, 17 and 26; the cap of 49 is not reached at these scales.
      edits_[i].SetFont(std::min(49, static_cast<int>(13 * s)));
      edits_[i].SetWindowText(nine);
    }
    SetTimer(1, 400);
    return true;
  }
  void OnTimer(UINT_PTR) override {
    laidOut = gtk::editRects(GetSafeHwnd());
    EndDialog(IDOK);
  }

 private:
  Edit edits_[3];
};

TEST(GtkSmoke, EditKeepsItsRectangleWhateverItsText) {
  Panels d;
  ASSERT_EQ(d.DoModal(), IDOK);
  ASSERT_EQ(d.laidOut.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d.laidOut[i], d.expected[i]) << "scale " << Panels::kScales[i];
}

// A child window and an edit moved and sized while hidden show at their new
// place and size once shown: where they stood before, the parent's picture.
class HiddenResize : public Dialog {
 public:
  static constexpr COLORREF kParent = RGB(60, 120, 60);
  // The child shrinks from 40 x 160 to 40 x 60, and the edit from 160 x 160 to 60 x 40. Both keep
  // their top-left corners, so only the lower and right parts of their old areas are uncovered.
  static constexpr Rect kChildBefore{20, 20, 60, 180}, kChildAfter{20, 20, 60, 80};
  static constexpr Rect kEditBefore{100, 20, 260, 180}, kEditAfter{100, 20, 160, 60};
  std::vector<Rect> edits;
  bool shot = false;
  bool OnInitDialog() override {
    MoveWindow(kOrigin.x, kOrigin.y, 300, 200);
    child_.CreateChild(*this, kChildBefore);
    edit_.Create(*this, 1001);
    edit_.MoveWindow(kEditBefore.left, kEditBefore.top, kEditBefore.Width(), kEditBefore.Height());
    edit_.SetColors(kPanelText, kPanelBack);
    SetTimer(1, 400);
    return true;
  }
  void OnPaint(Canvas& dc) override { dc.FillSolidRect(GetClientRect(), kParent); }
  void OnTimer(UINT_PTR id) override {
    KillTimer(id);
    if (id == 1) {
      // The moves happen only while both are hidden, which is the case under test; the screenshot
      // comes 400 ms after they are shown again.
      child_.ShowWindow(SW_HIDE);
      edit_.ShowWindow(SW_HIDE);
      child_.MoveWindow(kChildAfter.left, kChildAfter.top, kChildAfter.Width(), kChildAfter.Height());
      edit_.MoveWindow(kEditAfter.left, kEditAfter.top, kEditAfter.Width(), kEditAfter.Height());
      child_.ShowWindow(SW_SHOW);
      edit_.ShowWindow(SW_SHOW);
      SetTimer(2, 400);
      return;
    }
    edits = gtk::editRects(GetSafeHwnd());
    std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
    shot = gtk::saveScreenshot(std::string(PAVO_ARTIFACT_DIR) + "/ui_gtk_hidden_resize.png");
    EndDialog(IDOK);
  }

 private:
  struct Child : Window {
    void OnPaint(Canvas& dc) override { dc.FillSolidRect(GetClientRect(), kChildColor); }
  } child_;
  Edit edit_;
};

TEST(GtkSmoke, ControlsSizedWhileHiddenShowTheirNewSize) {
  HiddenResize d;
  ASSERT_EQ(d.DoModal(), IDOK);
  ASSERT_EQ(d.edits.size(), 1u);
  EXPECT_EQ(d.edits[0], HiddenResize::kEditAfter);
  ASSERT_TRUE(d.shot);
  Bitmap screen = Bitmap::loadPng(std::string(PAVO_ARTIFACT_DIR) + "/ui_gtk_hidden_resize.png");
  ASSERT_TRUE(screen.valid());
  auto at = [&](int x, int y) { return screen.colorAt(kOrigin.x + x, kOrigin.y + y); };
  // (40, 50) lies inside the new child and (155, 55) inside the new edit. (40, 150), (200, 150)
  // and (130, 100) lie only in the old areas, so they should show the parent's fill.
  EXPECT_EQ(at(40, 50), kChildColor);
  EXPECT_EQ(at(40, 150), HiddenResize::kParent);
  EXPECT_EQ(at(155, 55), kPanelBack);
  EXPECT_EQ(at(200, 150), HiddenResize::kParent);
  EXPECT_EQ(at(130, 100), HiddenResize::kParent);
}

// A one-line edit that shows the end of a long text (a file's path, whose
// name is at its end), beside one that shows its start; each keeps its side
// after a second text.
class PathFields : public Dialog {
 public:
  static constexpr Rect kBox{112, 116, 255, 135};  // the firmware dialog's path field
  std::vector<gtk::EditScroll> first, second;
  bool OnInitDialog() override {
    MoveWindow(kOrigin.x, kOrigin.y, 300, 200);
    EditStyle style;
    style.multiLine = false;
    style.wordWrap = false;
    for (int i = 0; i < 2; ++i) {
      // The first field, showEnd, sits at kBox; the second, which shows the start, sits 30 px
      // lower.
      style.showEnd = i == 0;
      edits_[i].Create(*this, 1001 + i, style);
      edits_[i].MoveWindow(kBox.left, kBox.top + 30 * i, kBox.Width(), kBox.Height());
      edits_[i].SetFont(13);
      edits_[i].SetWindowText(u"/tmp/some/folder/with/firmware/files/keyboard-v2.05.bin");
    }
    SetTimer(1, 400);
    return true;
  }
  void OnTimer(UINT_PTR id) override {
    KillTimer(id);
    if (id == 1) {
      first = gtk::editScrolls(GetSafeHwnd());
      // Replacing the text tests that each field keeps its side for a new text, not only for the
      // first one.
      for (Edit& e : edits_) e.SetWindowText(u"/home/user/Downloads/pavo/another/folder/other.bin");
      SetTimer(2, 400);
      return;
    }
    second = gtk::editScrolls(GetSafeHwnd());
    EndDialog(IDOK);
  }

 private:
  Edit edits_[2];
};

TEST(GtkSmoke, APathFieldShowsTheEndOfItsPath) {
  PathFields d;
  ASSERT_EQ(d.DoModal(), IDOK);
  for (const auto* scrolls : {&d.first, &d.second}) {
    ASSERT_EQ(scrolls->size(), 2u);
    const gtk::EditScroll end = (*scrolls)[0], start = (*scrolls)[1];
    // For the end-showing field, offset should equal most within 1 px; for the start-showing
    // field, offset should be 0.
    EXPECT_GT(end.most, 50);  // the path is far wider than the box
    EXPECT_NEAR(end.offset, end.most, 1);
    EXPECT_GT(start.most, 50);
    EXPECT_EQ(start.offset, 0);
  }
}

}  // namespace
