// The key dialog's tabs clicked on a virtual X server: whatever page comes
// before, the screen shows the dialog's picture around its controls, with
// no part of a control left where it stood on an earlier page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/rix_app.h"
#include "keymap/keymap_settings_dialog.h"
#include "layout/keymap_layout.h"
#include "model/keyboard_config.h"
#include "tests/support/xvfb_helpers.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

using pavo::testing::xdotool;

// Clicks its tabs one at a tick (so that no two clicks make a double
// click), then takes screenshots until the window shows its picture.
class TabClicks : public pavo::testing::ScreenshotDialog<CRixDialogKeyMapSettings> {
 public:
  std::vector<int> tabs;   // tab ids to click, in order
  bool clicked = true;     // every click reached the server
  int staleBlack = -1;     // pure black pixels on the screen where the picture has none
  std::string where;       // the first of them

 protected:
  bool readyForShot() override {
    // Each click waits until the one before has shown its page.
    if (next_ > 0 && currentPage != tabs[next_ - 1] - layout::ID_KM_FIRST_TAB + 1 && ++waited_ < 20) return false;
    if (next_ < tabs.size()) {
      const Rect& r = FindItem(tabs[next_++])->rect;
      const Rect w = GetWindowRect();
      const int x = w.left + (r.left + r.right) / 2, y = w.top + (r.top + r.bottom) / 2;
      clicked = clicked && xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
      waited_ = 0;
      return false;
    }
    // The pointer away from the items, so that no hover look is missed.
    if (!parked_) parked_ = xdotool("mousemove 5 5");
    return true;
  }
  Rect covered() const override { return comboTextEdit.GetWindowRect(); }
  void taken(const Bitmap& screen) override {
    const Rect w = GetWindowRect();
    const Bitmap& painted = Picture();
    std::vector<Rect> controls;
    for (const CSkinScrollBar* bar : {&nameScrollBar, &listScrollBar})
      if (bar->IsWindowVisible()) controls.push_back(bar->GetWindowRect());
    controls.push_back(comboTextEdit.GetWindowRect());
    staleBlack = 0;
    where.clear();
    for (int y = 0; y < painted.height(); ++y)
      for (int x = 0; x < painted.width(); ++x) {
        bool onControl = false;
        for (const Rect& c : controls) onControl = onControl || c.PtInRect({x, y});
        // The colour key lets the screen behind show.
        const COLORREF p = painted.colorAt(x, y);
        if (onControl || p == RGB(0, 0, 0) || p == RGB(layout::kKeyMapColourKey.r, layout::kKeyMapColourKey.g, layout::kKeyMapColourKey.b)) continue;
        if (screen.colorAt(w.left + x, w.top + y) != RGB(0, 0, 0)) continue;
        if (staleBlack++ == 0) where = std::to_string(x) + "," + std::to_string(y);
      }
  }

 private:
  std::size_t next_ = 0;
  bool parked_ = false;
  int waited_ = 0;
};

struct Case {
  const char* name;
  float scale;
  std::vector<int> tabs;
};

class KeyMapPagesGui : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
    theConfig.InitTables();
    theConfig.deviceType = 1;
    theConfig.uiScale = GetParam().scale;
    theConfig.language = LANG_EN_US;
    theConfig.currentKey = 5;
    theConfig.currentLayer = 0;
    ASSERT_TRUE(theApp.LoadSkin(1));
  }
  void TearDown() override {
    theApp.FreeSkin();
    theConfig.Reset();
  }
};

TEST_P(KeyMapPagesGui, NoControlLeavesAStaleAreaBehind) {
  ASSERT_TRUE(pavo::testing::xdotoolInstalled());
  const Case& c = GetParam();
  TabClicks dlg;
  dlg.tabs = c.tabs;
  dlg.path = std::string(PAVO_ARTIFACT_DIR) + "/keymap_pages_" + c.name + "_xvfb.png";
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(dlg.clicked);
  EXPECT_EQ(dlg.currentPage, c.tabs.back() - layout::ID_KM_FIRST_TAB + 1);
  EXPECT_GT(dlg.share, 0.97);
  EXPECT_EQ(dlg.staleBlack, 0) << "first at " << dlg.where;
}

// The bars are moved and sized while the page between hides them.
const int kSingle = layout::ID_KM_FIRST_TAB, kMacro = layout::ID_KM_FIRST_TAB + 1,
          kEmulate = layout::ID_KM_FIRST_TAB + 2, kMouse = layout::ID_KM_FIRST_TAB + 4;

INSTANTIATE_TEST_SUITE_P(Tabs, KeyMapPagesGui,
                         testing::Values(Case{"macro_mouse_single", 1.0f, {kMacro, kMouse, kSingle}},
                                         Case{"macro_mouse_single_scale2", 2.0f, {kMacro, kMouse, kSingle}},
                                         Case{"emulate_mouse_single", 1.0f, {kEmulate, kMouse, kSingle}}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
