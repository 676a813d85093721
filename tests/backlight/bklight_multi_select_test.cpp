#include "backlight/bklight_multi_select_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "backlight_fixture.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

using Panel = BacklightTest;

TEST_F(Panel, TickingAndUnticking) {
  preparePlain();
  CRixDialogBkLightMultiSelect dlg;
  onPanel = [&](CRixDialogBkLightMultiSelect& p) {
    CSkinItem& esc = item(p, 100);
    CSkinItem& w = item(p, 99 + 30);
    clickItem(p, esc);
    clickItem(p, w);
    clickItem(p, w);
    EXPECT_TRUE(theConfig.areaSelected[1]);
    EXPECT_FALSE(theConfig.areaSelected[30]);
    EXPECT_FALSE(theConfig.areaSelected[0]);
    EXPECT_TRUE(esc.selected);
    EXPECT_FALSE(w.selected);
    // A ticked key shows the active picture; an unticked one does not.
    const Bitmap& shown = ui.picture(p.GetSafeHwnd());
    EXPECT_EQ(shown.colorAt(esc.rect.left + 3, esc.rect.top + 3), kActive);
    EXPECT_EQ(shown.colorAt(w.rect.left + 3, w.rect.top + 3), kBackground);
    // Enter does not end the panel; Escape does, as a cancel.
    key(p, VK_RETURN);
    EXPECT_TRUE(p.IsModalRunning());
    key(p, VK_ESCAPE);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(chooserInitial().empty());
}

// Each key ticks its own light index wherever inside it the button is let
// go, and shows its ticked picture there, at every scale.
TEST_F(Panel, EveryKeyTicksItself) {
  for (float scale : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    preparePlain();
    theConfig.uiScale = scale;
    std::memset(theConfig.areaSelected, 0, sizeof theConfig.areaSelected);
    CRixDialogBkLightMultiSelect dlg;
    onPanel = [&](CRixDialogBkLightMultiSelect& p) {
      for (const auto& key : layout::kLightKeys) {
        // The key's first and last window pixels, and its middle.
        const Rect r{ScaleValue(key.rect.left, scale), ScaleValue(key.rect.top, scale),
                     ScaleValue(key.rect.right, scale), ScaleValue(key.rect.bottom, scale)};
        const Point where[] = {{r.left, r.top}, {r.right - 1, r.bottom - 1}, {(r.left + r.right) / 2, r.top + 1}};
        for (int n = 0; n < 3; ++n) {
          click(p, where[n]);
          ASSERT_EQ(theConfig.areaSelected[key.index], n % 2 == 0) << key.index << " click " << n;
        }
        const Point mid{(key.rect.left + key.rect.right) / 2, (key.rect.top + key.rect.bottom) / 2};
        EXPECT_EQ(ui.picture(p.GetSafeHwnd()).colorAt(ScaleValue(mid.x, scale), ScaleValue(mid.y, scale)), kActive)
            << key.index;
      }
      int ticked = 0;
      for (bool t : theConfig.areaSelected) ticked += t;
      EXPECT_EQ(ticked, layout::kBacklightKeyCount);
      EXPECT_FALSE(theConfig.areaSelected[0]);
      clickItem(p, item(p, layout::ID_MULTI_CLOSE));
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    theConfig.device.__closeDev();
    theApp.FreeSkin();
  }
}

TEST_F(Panel, SetColor) {
  preparePlain();
  theConfig.pickedColor[0] = 77;
  CRixDialogBkLightMultiSelect dlg;
  onPanel = [&](CRixDialogBkLightMultiSelect& p) {
    // A cancelled chooser keeps the panel open and pickedColor as it was.
    desk.scriptColors({std::nullopt, RGB(1, 2, 3)});
    clickItem(p, item(p, layout::ID_MULTI_SET_COLOR));
    EXPECT_TRUE(p.IsModalRunning());
    EXPECT_EQ(theConfig.pickedColor[0], 77);
    // With no key ticked the panel still ends with IDOK.
    clickItem(p, item(p, layout::ID_MULTI_SET_COLOR));
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(chooserInitial(), (std::vector<COLORREF>{RGB(0, 0, 0), RGB(0, 0, 0)}));
  EXPECT_EQ(theConfig.pickedColor[0], 1);
  EXPECT_EQ(theConfig.pickedColor[1], 2);
  EXPECT_EQ(theConfig.pickedColor[2], 3);
  for (bool ticked : theConfig.areaSelected) EXPECT_FALSE(ticked);
}

// Pure red is drawn with green 1; anything else by its low 8 bits.
TEST_F(Panel, RedFrameRule) {
  preparePlain();
  struct Case {
    int key;
    int rgb[3];
    COLORREF drawn;
  };
  const Case cases[] = {
      {10, {255, 0, 0}, RGB(255, 1, 0)},   {11, {255, 0, 1}, RGB(255, 0, 1)},
      {12, {254, 0, 0}, RGB(254, 0, 0)},   {13, {255, 256, 0}, RGB(255, 0, 0)},
      {14, {0, 0, 0}, RGB(0, 0, 0)},       {15, {1, 3, 255}, RGB(1, 3, 255)},
  };
  for (const Case& c : cases)
    for (int i = 0; i < 3; ++i) theConfig.multiSelectColors[c.key][i] = c.rgb[i];
  CRixDialogBkLightMultiSelect dlg;
  onPanel = [&](CRixDialogBkLightMultiSelect& p) {
    ui.runUntilIdle();
    const Bitmap& shown = ui.picture(p.GetSafeHwnd());
    for (const Case& c : cases) {
      const auto r = layout::kLightKeys[c.key - 1].rect;
      EXPECT_EQ(shown.colorAt(r.left - 1, r.top + 4), c.drawn) << c.key;
      EXPECT_EQ(shown.colorAt(r.right + 1, r.bottom + 1), c.drawn) << c.key;
    }
    // Ticking leaves the frame in view.
    const auto r = layout::kLightKeys[10 - 1].rect;
    clickItem(p, item(p, 99 + 10));
    EXPECT_EQ(ui.picture(p.GetSafeHwnd()).colorAt(r.left - 1, r.top + 4), RGB(255, 1, 0));
    EXPECT_EQ(ui.picture(p.GetSafeHwnd()).colorAt(r.left + 1, r.top + 4), kActive);
    clickItem(p, item(p, layout::ID_MULTI_CLOSE));
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(Panel, LabelsTakeNoClicks) {
  for (float scale : {1.0f, 1.5f}) {
    SCOPED_TRACE(scale);
    preparePlain();
    theConfig.uiScale = scale;
    CRixDialogBkLightMultiSelect dlg;
    onPanel = [&](CRixDialogBkLightMultiSelect& p) {
      const CSkinItem& title = item(p, layout::ID_MULTI_CLOSE, true);
      const Point t{(title.rect.left + title.rect.right) / 2, (title.rect.top + title.rect.bottom) / 2};
      EXPECT_EQ(p.OnNcHitTest(t), HTCAPTION);
      click(p, t);
      EXPECT_TRUE(p.IsModalRunning());
      EXPECT_EQ(ui.drags().back().hitCode, HTCAPTION);
      if (scale != 1.0f) {
        // The Set Color caption stays in bitmap pixels, away from its button.
        const CSkinItem& label = item(p, layout::ID_MULTI_SET_COLOR, true);
        click(p, {label.rect.left + 2, label.rect.top + 2});
        EXPECT_TRUE(chooserInitial().empty());
      }
      clickItem(p, item(p, layout::ID_MULTI_CLOSE));
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    theConfig.device.__closeDev();
    theApp.FreeSkin();
  }
}

}  // namespace
