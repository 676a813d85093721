// The frame every skinned dialog shares: its pictures at scale 1 stay as
// they were drawn before, its window shape keeps the key colour out at every
// scale, and a hover change repaints only what changed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include "app/main_window.h"
#include "app/progress_dialog.h"
#include "app_fixture.h"
#include "layout/main_window_layout.h"
#include "tests/support/picture_compare.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

using SkinnedFrame = AppTest;

// The picture as the frame drew it before composing moved to window
// resolution, kept in tests/app/data.
void expectUnchanged(const Bitmap& shown, const std::string& name) {
  pavo::testing::expectUnchangedPicture(shown, PAVO_TEST_DATA, name);
}

TEST_F(SkinnedFrame, PicturesAtScaleOneAreTheOnesDrawnBefore) {
  for (int type : {1, 2}) {
    prepare(type);
    theConfig.ResetToDefaults();
    CRixDlg dlg;
    ui.onModal([&](Dialog& d) {
      theConfig.keyMode[30 * 2] = KEY_MODE_MACRO;
      theConfig.keyMode[31 * 2] = KEY_MODE_SINGLE;
      theConfig.keyMode[40 * 2] = KEY_MODE_COMBO;
      ui.mouse(d.GetSafeHwnd(), MouseInput::Move, {240, 190});  // over Esc
      d.Invalidate();
      ui.runUntilIdle();
      expectUnchanged(ui.picture(d.GetSafeHwnd()), "main_window_" + std::to_string(type) + ".png");
      d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    theConfig.device.__closeDev();
    theApp.FreeSkin();
  }
  prepare(1);
  CRixDialogProgress progress;
  progress.operation = OP_NONE;
  ui.onModal([&](Dialog& d) {
    progress.percent = 50;
    ui.mouse(d.GetSafeHwnd(), MouseInput::Move, {280, 215});  // over Cancel
    d.Invalidate();
    ui.runUntilIdle();
    expectUnchanged(ui.picture(d.GetSafeHwnd()), "progress.png");
    d.EndDialog(IDOK);
  });
  EXPECT_EQ(progress.DoModal(), IDOK);
  theConfig.ResetToDefaults();
}

constexpr COLORREF kKey = RGB(0, 0, 255);

// A rounded panel on the key colour, drawn pixel-exact, whose own colours
// hold no blue at all: any blue inside the window's shape came from the key.
Bitmap roundedPanel() {
  constexpr int w = 200, h = 120, radius = 24;
  Bitmap b = Bitmap::create(w, h, kKey);
  Canvas dc(b);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int cx = std::clamp(x, radius, w - 1 - radius), cy = std::clamp(y, radius, h - 1 - radius);
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
        dc.FillSolidRect({x, y, x + 1, y + 1}, RGB(55 + x, 40 + y * 2, 0));
    }
  }
  return b;
}

class Panel : public CSkinnedDialog {
 public:
  explicit Panel(const Bitmap& picture) : CSkinnedDialog(0, kKey) { SetBitmaps(picture, picture, picture); }
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    OpenFrame(false);
    return true;
  }
};

TEST_F(SkinnedFrame, NoKeyColourShowsInsideTheShapeAtAnyScale) {
  const Bitmap picture = roundedPanel();
  for (float scale : {1.0f, 1.3333334f, 1.5f, 2.0f, 2.6666667f}) {
    SCOPED_TRACE(scale);
    theConfig.uiScale = scale;
    Panel dlg(picture);
    ui.onModal([&](Dialog& d) {
      ui.runUntilIdle();
      const Bitmap& shown = ui.picture(d.GetSafeHwnd());
      const std::vector<Rect>* shape = ui.shape(d.GetSafeHwnd());
      ASSERT_NE(shape, nullptr);
      ASSERT_EQ(shown.width(), static_cast<int>(200 * scale));
      // The shape is exactly the pixels that are not the key...
      EXPECT_EQ(*shape, colorKeyShape(shown, kKey));
      // ...and none of them holds any of the key's blue.
      int blue = 0;
      for (const Rect& r : *shape)
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; ++x) blue += GetBValue(shown.colorAt(x, y)) != 0;
      EXPECT_EQ(blue, 0);
      // The corners stay out, the middle in.
      EXPECT_EQ(shown.colorAt(1, 1), kKey);
      EXPECT_NE(shown.colorAt(shown.width() / 2, shown.height() / 2), kKey);
      d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  theConfig.uiScale = 1.0f;
}

TEST_F(SkinnedFrame, HoverRepaintsOnlyTheItemsItChangesAndMatchesAFullPaint) {
  prepare(1);
  for (float height : {1080.0f, 1440.0f}) {
    SCOPED_TRACE(height);
    ui.setScreenSize({2560, static_cast<int>(height)});
    CRixDlg dlg;
    ui.onModal([&](Dialog& d) {
      const HWND h = d.GetSafeHwnd();
      const float s = theConfig.uiScale;
      auto at = [&](int x, int y) { return Point{static_cast<int>(x * s), static_cast<int>(y * s)}; };
      ui.mouse(h, MouseInput::Move, at(240, 190));  // Esc
      ui.runUntilIdle();
      ui.mouse(h, MouseInput::Move, at(335, 190));  // F1
      ui.runUntilIdle();
      const Rect esc = dlg.Items()[13].rect, f1 = dlg.Items()[14].rect;
      ASSERT_TRUE(esc.PtInRect(at(240, 190)));
      ASSERT_TRUE(f1.PtInRect(at(335, 190)));
      const Rect both{std::min(esc.left, f1.left), std::min(esc.top, f1.top), std::max(esc.right, f1.right),
                      std::max(esc.bottom, f1.bottom)};
      EXPECT_EQ(ui.lastPainted(h), both);
      const Bitmap partial = ui.picture(h).clone();
      d.Invalidate();
      ui.runUntilIdle();
      EXPECT_EQ(ui.lastPainted(h), d.GetClientRect());
      EXPECT_EQ(pavo::testing::differingPixels(partial, ui.picture(h)), 0);
      d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
}

}  // namespace
