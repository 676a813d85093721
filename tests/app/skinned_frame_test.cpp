// The frame every skinned dialog shares: its pictures at scale 1 stay as
// they were drawn before, its window shape keeps the key colour out at every
// scale, and a hover change repaints only what changed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/firmware_dialog.h"
#include "app/main_window.h"
#include "app/progress_dialog.h"
#include "backlight/bklight_multi_select_dialog.h"
#include "backlight/bklight_settings_dialog.h"
#include "keymap/keymap_settings_dialog.h"
#include "keymap/virtual_keyboard_dialog.h"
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

// The items' rectangles were repainted, and at most the pixel beside them
// where a rectangle scaled back by truncation puts their picture.
void expectRepaintedItems(const Rect& painted, const Rect& items) {
  auto holds = [](const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
  };
  EXPECT_TRUE(holds(painted, items));
  EXPECT_TRUE(holds({items.left - 1, items.top - 1, items.right + 1, items.bottom + 1}, painted));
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
      expectRepaintedItems(ui.lastPainted(h), both);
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

// Moving onto an item repaints only the items there whose look the pointer
// changes: those drawn from the hover picture. A key of the backlight
// dialogs (no hover picture) and an item drawn selected repaint nothing. The
// partial paint shows what a full one shows, at every scale.
template <class D>
void expectHoverRepaintsOnlyChangedLooks(pavo::ui::headless::HeadlessBackend& ui, D& d,
                                         const std::function<bool(const CSkinItem&)>& active, bool lightKeys) {
  SCOPED_TRACE(typeid(D).name());
  const HWND h = d.GetSafeHwnd();
  ui.runUntilIdle();
  std::vector<const CSkinItem*> items;
  for (const CSkinItem& item : d.Items())
    if (item.id > 0 && !item.isLabel && active(item)) items.push_back(&item);
  ASSERT_FALSE(items.empty());
  // A point of the window (inside its shape) over no item.
  const std::vector<Rect>* shape = ui.shape(h);
  ASSERT_NE(shape, nullptr);
  Point away{-1, -1};
  for (const Rect& r : *shape) {
    for (int y = r.top; y < r.bottom && away.x < 0; ++y) {
      for (int x = r.left; x < r.right && away.x < 0; ++x) {
        if (std::none_of(items.begin(), items.end(), [&](const CSkinItem* i) { return i->rect.PtInRect({x, y}); }))
          away = {x, y};
      }
    }
  }
  ASSERT_GE(away.x, 0);
  int changing = 0, unchanged = 0;
  for (const CSkinItem* target : items) {
    const Point p{(target->rect.left + target->rect.right) / 2, (target->rect.top + target->rect.bottom) / 2};
    if (!target->rect.PtInRect(p)) continue;
    SCOPED_TRACE(target->id);
    ui.mouse(h, MouseInput::Move, away);
    ui.runUntilIdle();
    const int paints = ui.paintCount(h);
    Rect expected;
    for (const CSkinItem* i : items) {
      if (!i->rect.PtInRect(p) || i->selected || (lightKeys && i->value > 0)) continue;
      expected = expected.IsEmpty() ? i->rect
                                    : Rect{std::min(expected.left, i->rect.left), std::min(expected.top, i->rect.top),
                                           std::max(expected.right, i->rect.right),
                                           std::max(expected.bottom, i->rect.bottom)};
    }
    ui.mouse(h, MouseInput::Move, p);
    ui.runUntilIdle();
    if (expected.IsEmpty()) {
      ++unchanged;
      EXPECT_EQ(ui.paintCount(h), paints);
      continue;
    }
    ++changing;
    ASSERT_GT(ui.paintCount(h), paints);
    expectRepaintedItems(ui.lastPainted(h), expected);
    if (changing % 7 != 1) continue;  // now and then a full paint checks the partial ones
    const Bitmap partial = ui.picture(h).clone();
    d.Invalidate();
    ui.runUntilIdle();
    EXPECT_EQ(pavo::testing::differingPixels(partial, ui.picture(h)), 0);
  }
  EXPECT_GT(changing, 0);
  if (lightKeys) {
    EXPECT_GT(unchanged, 0);
  }
}

// Opens the dialog, checks its hover repaints over every item, closes it.
template <class D>
void checkHoverOf(pavo::ui::headless::HeadlessBackend& ui, D& dlg, bool lightKeys) {
  ui.onModal([&](Dialog& d) {
    expectHoverRepaintsOnlyChangedLooks(ui, dlg, [](const CSkinItem&) { return true; }, lightKeys);
    d.EndDialog(IDCANCEL);
  });
  dlg.DoModal();
}

TEST_F(SkinnedFrame, EveryDialogsHoverRepaintsOnlyTheItemsWhoseLookChanges) {
  prepare(1);
  theConfig.virtualKeySingle = 30;  // one key drawn selected
  for (float scale : {1.0f, 1.5f}) {
    SCOPED_TRACE(scale);
    theConfig.uiScale = scale;
    for (int page = 1; page <= 7; page += 3) {
      SCOPED_TRACE(page);
      CRixDialogKeyMapSettings dlg;
      ui.onModal([&](Dialog&) {
        dlg.SelectPage(page - 1);
        expectHoverRepaintsOnlyChangedLooks(ui, dlg, [&](const CSkinItem& i) { return dlg.IsOnPage(i); }, false);
        dlg.OnItemCommand(layout::ID_KM_CANCEL);
      });
      dlg.DoModal();
    }
    CVirtualKeyboardDlg keyboard;
    keyboard.pickMode = PICK_SINGLE_KEY;
    checkHoverOf(ui, keyboard, false);
    CRixDialogBkLightSettings settings;
    checkHoverOf(ui, settings, true);
    CRixDialogBkLightMultiSelect panel;
    checkHoverOf(ui, panel, true);
    CRixDialogFirmwareUpdate firmware;
    checkHoverOf(ui, firmware, false);
    CRixDialogProgress progress;
    progress.operation = OP_NONE;
    checkHoverOf(ui, progress, false);
  }
  ui.onModal(nullptr);
  theConfig.uiScale = 1.0f;
}

}  // namespace
