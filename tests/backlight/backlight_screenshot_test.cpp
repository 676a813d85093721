// Both backlight dialogs on a virtual X server with a simulated keyboard and
// a few colours set: each must show its own picture; the screenshots stay in
// the artefacts folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/rix_app.h"
#include "backlight/bklight_multi_select_dialog.h"
#include "backlight/bklight_settings_dialog.h"
#include "layout/backlight_layout.h"
#include "model/keyboard_config.h"
#include "tests/simulator/keyboard_choice.h"
#include "tests/support/xvfb_helpers.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

// Takes screenshots until the window shows its picture, keeps the window's
// part of the last one and ends the dialog; prepare runs once it is shown.
template <class Base>
class Shot : public pavo::testing::ScreenshotDialog<Base> {
 public:
  std::function<void(Base&)> prepare;

 protected:
  // Runs prepare, if one is set, once the dialog is shown; when it is empty, nothing is done.
  void shown() override {
    if (prepare) prepare(*this);
  }
};

class Screenshots : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("pavo-backlight-shot-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    // The artefacts folder is created because the screenshots are kept there after the test.
    std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
    pavo::testing::useSimulatedKeyboard("503a", dir_ / "state");
    theConfig.InitTables();
    theConfig.deviceType = 1;
    theConfig.uiScale = 1.0f;
    theConfig.language = GetParam();
    // The skin is loaded at scale 1 in the language under test before the device is created.
    ASSERT_TRUE(theApp.LoadSkin(1));
    ASSERT_TRUE(theConfig.device.__createDev());
    std::memset(theConfig.areaColor, 0, sizeof theConfig.areaColor);
    // Each row is a light index followed by red, green and blue; for example, {30, 0, 255, 0} sets
    // areaColor[30] to 0, 255, 0.
    const int lit[][4] = {{1, 255, 0, 0},   {30, 0, 255, 0},    {31, 0, 120, 255}, {32, 255, 200, 0},
                          {33, 255, 0, 0},  {70, 255, 0, 255},  {84, 0, 255, 255}, {54, 255, 255, 255},
                          {27, 255, 90, 0}, {42, 120, 60, 255}, {87, 0, 255, 120}};
    for (auto& l : lit)
      for (int c = 0; c < 3; ++c) theConfig.areaColor[l[0]][c] = l[c + 1];
  }
  void TearDown() override {
    // Undoes SetUp: the device is closed, the skin freed and the colours cleared before the
    // simulated keyboards are forgotten and the folder removed.
    theConfig.device.__closeDev();
    theApp.FreeSkin();
    std::memset(theConfig.areaColor, 0, sizeof theConfig.areaColor);
    pavo::testing::forgetSimulatedKeyboards();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string artefact(const char* dialog) const {
    // For example, the settings dialog in "KOREA" is saved as backlight_settings_KOREA_xvfb.png.
    return std::string(PAVO_ARTIFACT_DIR) + "/backlight_" + dialog + "_" + GetParam() + "_xvfb.png";
  }
  std::filesystem::path dir_;
};

TEST_P(Screenshots, SettingsDialog) {
  Shot<CRixDialogBkLightSettings> dlg;
  dlg.path = artefact("settings");
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_GT(dlg.share, 0.97);
  // At scale 1 the window is exactly as wide as the settings picture.
  EXPECT_EQ(dlg.GetWindowRect().Width(), layout::kLightSettingsWidth);
}

TEST_P(Screenshots, MultiSelectPanel) {
  // The panel is given the same colours as areaColor, so it shows the same lit keys.
  std::memcpy(theConfig.multiSelectColors, theConfig.areaColor, sizeof theConfig.areaColor);
  Shot<CRixDialogBkLightMultiSelect> dlg;
  dlg.path = artefact("panel");
  // Commands each item whose value is 30, 31 or 40 once the panel is shown, so the screenshot
  // includes ticked keys; the check on areaSelected[31] confirms that one of them took.
  dlg.prepare = [](CRixDialogBkLightMultiSelect& p) {
    for (CSkinItem& item : p.Items())
      if (item.value == 30 || item.value == 31 || item.value == 40) p.OnItemCommand(item);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_GT(dlg.share, 0.97);
  EXPECT_TRUE(theConfig.areaSelected[31]);
}

// gtest test names allow only letters, digits and underscores, so "en-US" becomes enUS, "zh-CN"
// becomes zhCN, and any other value becomes KOREA.
INSTANTIATE_TEST_SUITE_P(Languages, Screenshots, testing::Values("en-US", "KOREA", "zh-CN"),
                         [](const auto& test) { return std::string(test.param) == "en-US" ? std::string("enUS")
                                                       : std::string(test.param) == "zh-CN" ? std::string("zhCN")
                                                                                            : std::string("KOREA"); });

}  // namespace
