// The on-screen keyboard on a virtual X server in both modes, keys picked by
// clicks: the screen must show the dialog's picture; the screenshots stay in
// the artefacts folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/rix_app.h"
#include "keymap/virtual_keyboard_dialog.h"
#include "layout/virtual_keyboard_layout.h"
#include "model/keyboard_config.h"
#include "tests/support/xvfb_helpers.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

// Clicks its keys at the first tick, then takes screenshots until the window
// shows its picture, keeps the window's part of the last one and cancels.
class Shot : public pavo::testing::ScreenshotDialog<CVirtualKeyboardDlg> {
 public:
  std::vector<int> clicks;
  int pickedInShot = 0;  // keys shown picked in the last screenshot

 protected:
  bool readyForShot() override {
    // The clicks wait for double clicks, and ticks come meanwhile: the
    // screenshots begin once every click is done.
    if (clicking_) return false;
    if (clicks.empty()) return true;
    clicking_ = true;
    for (int hw : clicks) {
      const Rect& r = Items()[static_cast<std::size_t>(FindKeyItem(hw))].rect;
      OnLButtonUp(0, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    clicks.clear();
    clicking_ = false;
    Invalidate(false);
    return false;
  }
  // The edit lies over the picture.
  Rect covered() const override { return resultEdit.GetRect(); }
  void taken(const Bitmap&) override {
    pickedInShot = 0;
    for (const CSkinItem& item : Items()) pickedInShot += item.selected;
  }

 private:
  bool clicking_ = false;
};

struct Case {
  const char* name;
  int mode;
  const char* language;
  std::vector<int> clicks;
  const char16_t* text;
};

class Screenshots : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
    theConfig.InitTables();
    theConfig.deviceType = 1;
    theConfig.uiScale = 1.0f;
    theConfig.language = GetParam().language;
    theConfig.virtualKeySingle = 0;
    ASSERT_TRUE(theApp.LoadSkin(1));
  }
  void TearDown() override {
    theApp.FreeSkin();
    theConfig.Reset();
  }
};

TEST_P(Screenshots, ShowsThePick) {
  const Case& c = GetParam();
  Shot dlg;
  dlg.pickMode = c.mode;
  dlg.clicks = c.clicks;
  dlg.path = std::string(PAVO_ARTIFACT_DIR) + "/virtual_keyboard_" + c.name + "_xvfb.png";
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_GT(dlg.share, 0.97);
  EXPECT_EQ(dlg.pickedInShot, static_cast<int>(c.clicks.size()));
  EXPECT_EQ(dlg.GetWindowRect().Width(), layout::kVirtualKeyboardWidth);
  EXPECT_EQ(dlg.ResultText(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Modes, Screenshots,
                         testing::Values(Case{"single_enUS", PICK_SINGLE_KEY, "en-US", {30}, u"Single: W"},
                                         Case{"combo_enUS", PICK_KEY_COMBO, "en-US", {67, 69, 84},
                                              u"Combo: LCTRL+LALT+DEL"},
                                         Case{"combo_KOREA", PICK_KEY_COMBO, "KOREA", {55, 43},
                                              u"키 조합: LSHIFT+A"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
