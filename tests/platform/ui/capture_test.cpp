/*
 * Tests that installing the key hook on a dialog grabs the headless desktop's keyboard and turns
 * typed keys into WM_HOOKED_KEY messages for that dialog. They also check that the grab is
 * released however the capture ends. The fixture points the message sink at PostMessage, builds a
 * KeyboardCapture over the headless desktop, and undoes both in TearDown. Each test drives the
 * dialog from ui.onModal, so keys are typed while DoModal runs. Afterwards the test checks both
 * desk.grabbedWindow and pavo::keys::captureWindow.
 */
#include <gtest/gtest.h>

#include <optional>

#include "device/hook.h"
#include "platform/keys/capture.h"
#include "platform/msg/post.h"
#include "platform/ui/headless/desktop.h"
#include "platform/ui/headless/headless.h"
#include "platform/ui/keyboard_capture.h"

using namespace pavo::ui;
using pavo::ui::headless::HeadlessBackend;
using pavo::ui::headless::HeadlessDesktop;

namespace {

// Raw codes handed to typeKey; the expected list at the end of the first test shows kA arriving as
// 0x41, kRightCtrl as 163 with HOOK_EXTENDED and kLeftCtrl as 162 without it.
constexpr unsigned kA = 30, kRightCtrl = 97, kLeftCtrl = 29;

class CaptureDialog : public Dialog {
 public:
  bool OnInitDialog() override {
    MoveWindow(0, 0, 200, 100);
    return true;
  }
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Only hooked keys are kept, so the vector can be compared exactly with no other dialog
    // traffic mixed in.
    if (message == WM_HOOKED_KEY) keys.push_back({wParam, lParam});
    return 0;
  }
  std::vector<std::pair<WPARAM, LPARAM>> keys;
};

class Capture : public ::testing::Test {
 protected:
  void SetUp() override {
    // setSink hands back the sink it replaces; routing hooked keys through PostMessage makes them
    // queue for the dialog, and TearDown puts the old sink back.
    previousSink = pavo::msg::setSink(&PostMessage);
    // Held in an optional so the CaptureGone case can destroy the capture service in the middle of
    // a modal loop.
    capture.emplace(desk);
  }
  void TearDown() override {
    // Runs even after a failed assertion, so a grab left by one test never reaches the next.
    UninstallHook();
    pavo::msg::setSink(previousSink);
  }
  HeadlessBackend ui;
  HeadlessDesktop desk;
  std::optional<KeyboardCapture> capture;
  pavo::msg::Sink previousSink = nullptr;
};

TEST_F(Capture, GrabbedKeysReachTheDialogAsHookedKeys) {
  CaptureDialog dlg;
  ui.onModal([&](Dialog& d) {
    InstallHook(d.GetSafeHwnd());
    EXPECT_EQ(desk.grabbedWindow(), d.GetSafeHwnd());
    desk.typeKey(kA, false);
    desk.typeKey(kA, false);  // auto-repeat: a further press
    desk.typeKey(kA, true);
    desk.typeKey(kRightCtrl, false);
    desk.typeKey(kLeftCtrl, false);
    // Dispatches the posted WM_HOOKED_KEY messages to the dialog before EndDialog closes its loop.
    ui.runUntilIdle();
    d.EndDialog(IDOK);
  });
  dlg.DoModal();
  using K = std::pair<WPARAM, LPARAM>;
  // The repeated press gives a second plain down event, the release is the code ORed with
  // HOOK_KEY_UP, and only the right Ctrl carries HOOK_EXTENDED.
  EXPECT_EQ(dlg.keys, (std::vector<K>{{0x41, 0}, {0x41, 0}, {0x41 | HOOK_KEY_UP, 0}, {163, HOOK_EXTENDED}, {162, 0}}));
}

enum class Way { Stop, Destroyed, DialogEnded, Quit, GrabLost, CaptureGone };

class CaptureEnds : public Capture, public ::testing::WithParamInterface<Way> {};

TEST_P(CaptureEnds, ReleasesTheGrab) {
  CaptureDialog dlg;
  ui.onModal([&](Dialog& d) {
    InstallHook(d.GetSafeHwnd());
    ASSERT_EQ(desk.grabbedWindow(), d.GetSafeHwnd());
    ASSERT_EQ(pavo::keys::captureWindow(), d.GetSafeHwnd());
    switch (GetParam()) {
      case Way::Stop:
        UninstallHook();
        d.EndDialog(IDOK);
        break;
      case Way::Destroyed:
        d.DestroyWindow();
        break;
      case Way::DialogEnded:
        d.EndDialog(IDCANCEL);
        break;
      case Way::Quit:
        PostQuitMessage(0);
        break;
      case Way::GrabLost:
        desk.loseGrab();
        d.EndDialog(IDOK);
        break;
      case Way::CaptureGone:  // the capture service itself goes away
        capture.reset();
        d.EndDialog(IDOK);
        break;
    }
  });
  dlg.DoModal();
  // Whichever way the modal ended, the grab and the capture window must both be cleared.
  EXPECT_EQ(desk.grabbedWindow(), 0u);
  EXPECT_EQ(pavo::keys::captureWindow(), 0u);
  EXPECT_FALSE(desk.typeKey(kA, false));  // the keyboard types normally again
}

INSTANTIATE_TEST_SUITE_P(Ways, CaptureEnds,
                         ::testing::Values(Way::Stop, Way::Destroyed, Way::DialogEnded, Way::Quit, Way::GrabLost,
                                           Way::CaptureGone));

TEST_F(Capture, RefusedGrabLeavesTheCaptureEmpty) {
  CaptureDialog dlg;
  // With grabs refused, InstallHook gets no keyboard, so captureWindow stays 0 and a typed key is
  // not taken.
  desk.refuseGrabs(true);
  ui.onModal([&](Dialog& d) {
    InstallHook(d.GetSafeHwnd());
    EXPECT_EQ(pavo::keys::captureWindow(), 0u);
    EXPECT_FALSE(desk.typeKey(kA, false));
    d.EndDialog(IDOK);
  });
  dlg.DoModal();
  EXPECT_TRUE(dlg.keys.empty());
}

TEST_F(Capture, NoGrabForAWindowThatIsGone) {
  HWND gone;
  {
    CaptureDialog dlg;
    dlg.Create(nullptr);
    gone = dlg.GetSafeHwnd();
  }
  InstallHook(gone);
  // The dialog was destroyed at the end of the block, so InstallHook on its stale handle must not
  // even ask the desktop for a grab.
  EXPECT_EQ(desk.grabCount(), 0);
  EXPECT_EQ(pavo::keys::captureWindow(), 0u);
}

}  // namespace
