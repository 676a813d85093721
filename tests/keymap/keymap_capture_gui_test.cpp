// Macro recording in the key dialog on a virtual X server: keys typed with
// xdotool while the recording runs reach the dialog and no other window,
// and the keyboard is free again once the dialog has ended.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
#include "platform/ui/gtk/gtk_backend.h"
#include "tests/simulator/keyboard_choice.h"
#include "x_client.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

constexpr UINT_PTR kStepTimer = 61;

int xdotool(const std::string& args) { return std::system(("xdotool " + args).c_str()); }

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
      typed = xdotool("mousemove 160 140") == 0 && xdotool("key a b") == 0;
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
    setenv("PAVO_KEYBOARD", "simulated:503a", 1);
    setenv("PAVO_KEYBOARD_STATE", (dir_ / "state").c_str(), 1);
    pavo::testing::useSimulatedKeyboards();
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
    unsetenv("PAVO_KEYBOARD");
    unsetenv("PAVO_KEYBOARD_STATE");
    pavo::testing::resetKeyboards();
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
  ASSERT_EQ(xdotool("mousemove 160 140"), 0);
  pumpUntil([] { return false; }, 200);
  ASSERT_EQ(xdotool("key c"), 0);
  EXPECT_TRUE(pumpUntil([&] { return other.keys == 1; })) << other.keys;
  other.DestroyWindow();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!gtk::init(&argc, &argv)) {
    std::fprintf(stderr, "no display to open\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
