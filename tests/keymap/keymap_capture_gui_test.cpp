// Macro recording in the key dialog on a virtual X server: keys typed with
// xdotool while the recording runs reach the dialog and no other window,
// and the keyboard is free again once the dialog has ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/rix_app.h"
#include "keymap/keymap_settings_dialog.h"
#include "layout/keymap_layout.h"
#include "model/keyboard_config.h"
#include "platform/keys/capture.h"
#include "platform/msg/post.h"
#include "tests/simulator/keyboard_choice.h"
#include "tests/support/xvfb_helpers.h"
#include "x_client.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

using pavo::testing::xdotool;

constexpr UINT_PTR kStepTimer = 61;

// A window of another kind that counts the keys it is given.
class Other : public Window {
 public:
  void OnKeyDown(UINT, UINT, UINT) override { ++keys; }
  void OnPaint(Canvas& dc) override { dc.FillSolidRect(GetClientRect(), RGB(40, 40, 40)); }
  int keys = 0;
};

bool pumpUntil(const std::function<bool()>& done, int ms = 3000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    if (!PumpMessage(false)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// Starts a recording once shown, types into it, and ends without a stopping
// click once the keys are in (or after a few seconds).
class Recording : public CRixDialogKeyMapSettings {
 public:
  bool OnInitDialog() override {
    CRixDialogKeyMapSettings::OnInitDialog();
    SetTimer(kStepTimer, 300);
    return true;
  }
  void OnTimer(UINT_PTR id) override {
    if (id != kStepTimer) return CRixDialogKeyMapSettings::OnTimer(id);
    if (step++ == 0) {
      SelectPage(1);
      macroEvents.IsAutoInterval = true;
      StartCapture(layout::ID_KM_MACRO_RECORD);
      keyboardHeld = !pavo::test::keyboardFree();
      // The pointer over the other window, which would take the keys.
      typed = xdotool("mousemove 160 140") && xdotool("key a b");
      return;
    }
    if (macroEvents.Count() >= 4 || step > 20) {
      KillTimer(kStepTimer);
      EndDialog(IDCANCEL);
    }
  }
  int step = 0;
  bool keyboardHeld = false;
  bool typed = false;
};

class KeyCaptureGui : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = pavo::msg::setSink(&PostMessage);
    dir_ = std::filesystem::temp_directory_path() / ("pavo-keymap-capture-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    pavo::testing::useSimulatedKeyboard("503a", dir_ / "state");
    theConfig.InitTables();
    theConfig.deviceType = 1;
    theConfig.uiScale = 1.0f;
    theConfig.language = LANG_EN_US;
    theConfig.currentKey = 5;
    theConfig.currentLayer = 0;
    theConfig.predefinedMacros.SetItem(200000, u"m1");
    ASSERT_TRUE(theApp.LoadSkin(1));
    ASSERT_TRUE(theConfig.device.__createDev());
  }
  void TearDown() override {
    theConfig.device.__closeDev();
    theApp.FreeSkin();
    theConfig.Reset();
    pavo::testing::forgetSimulatedKeyboards();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    pavo::msg::setSink(previousSink_);
  }
  std::filesystem::path dir_;
  pavo::msg::Sink previousSink_ = nullptr;
};

TEST_F(KeyCaptureGui, TypedKeysAreRecordedAndReachNoOtherWindow) {
  Other other;
  ASSERT_TRUE(other.Create(nullptr));
  other.MoveWindow(100, 100, 120, 80);
  other.ShowWindow(SW_SHOW);
  pumpUntil([] { return false; }, 300);

  Recording dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(dlg.typed);
  EXPECT_TRUE(dlg.keyboardHeld);
  EXPECT_EQ(dlg.macroEvents.items, (std::vector<std::u16string>{u"A Down", u"A UP", u"B Down", u"B UP"}));
  pumpUntil([] { return false; }, 200);
  EXPECT_EQ(other.keys, 0);

  // The dialog ended while recording: the keyboard is free, and what is
  // typed now reaches the other window again.
  EXPECT_EQ(pavo::keys::captureWindow(), 0u);
  EXPECT_TRUE(pavo::test::keyboardFree());
  ASSERT_TRUE(xdotool("mousemove 160 140"));
  pumpUntil([] { return false; }, 200);
  ASSERT_TRUE(xdotool("key c"));
  EXPECT_TRUE(pumpUntil([&] { return other.keys == 1; })) << other.keys;
  other.DestroyWindow();
}

}  // namespace
