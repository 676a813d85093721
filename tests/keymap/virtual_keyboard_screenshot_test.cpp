// The on-screen keyboard on a virtual X server in both modes, keys picked by
// clicks: the screen must show the dialog's picture; the screenshots stay in
// the artefacts folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/rix_app.h"
#include "keymap/virtual_keyboard_dialog.h"
#include "layout/virtual_keyboard_layout.h"
#include "model/keyboard_config.h"
#include "platform/ui/gtk/gtk_backend.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

constexpr UINT_PTR kShotTimer = 77;

// Share of the window's pixels that the screen shows as painted, outside
// the edit that lies over the picture.
double shownShare(const Bitmap& screen, const Rect& where, const Bitmap& painted, const Rect& edit) {
  int same = 0, all = 0;
  for (int y = 0; y < painted.height(); ++y)
    for (int x = 0; x < painted.width(); ++x) {
      if (edit.PtInRect({x, y})) continue;
      ++all;
      same += screen.colorAt(where.left + x, where.top + y) == painted.colorAt(x, y);
    }
  return all ? static_cast<double>(same) / all : 0;
}

// Clicks its keys at the first tick, then takes screenshots until the window
// shows its picture, keeps the window's part of the last one and cancels.
class Shot : public CVirtualKeyboardDlg {
 public:
  std::vector<int> clicks;
  std::string path;
  double share = 0;
  int tries = 0;
  int pickedInShot = 0;  // keys shown picked in the last screenshot

 private:
  bool clicking_ = false;

 public:

  bool OnInitDialog() override {
    CVirtualKeyboardDlg::OnInitDialog();
    SetTimer(kShotTimer, 300);
    return true;
  }
  void OnTimer(UINT_PTR id) override {
    if (id != kShotTimer) return CVirtualKeyboardDlg::OnTimer(id);
    // The clicks wait for double clicks, and ticks come meanwhile: the
    // screenshots begin once every click is done.
    if (clicking_) return;
    if (!clicks.empty()) {
      clicking_ = true;
      for (int hw : clicks) {
        const Rect& r = Items()[static_cast<std::size_t>(FindKeyItem(hw))].rect;
        OnLButtonUp(0, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      }
      clicks.clear();
      clicking_ = false;
      Invalidate(false);
      return;
    }
    const std::string whole = path + ".screen.png";
    if (gtk::saveScreenshot(whole)) {
      Bitmap screen = Bitmap::loadPng(whole);
      const Rect r = GetWindowRect();
      share = shownShare(screen, r, Picture(), resultEdit.GetRect());
      pickedInShot = 0;
      for (const CSkinItem& item : Items()) pickedInShot += item.selected;
      Bitmap crop = Bitmap::create(r.Width(), r.Height());
      {
        Canvas c(crop);
        c.BitBlt(0, 0, r.Width(), r.Height(), screen, r.left, r.top);
      }
      crop.savePng(path);
      std::filesystem::remove(whole);
    }
    if (share > 0.97 || ++tries >= 20) {
      KillTimer(kShotTimer);
      EndDialog(IDCANCEL);
    }
  }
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

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!gtk::init(&argc, &argv)) {
    std::fprintf(stderr, "no display to open\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
