/*
 * Tests the key-capture hook. InstallHook starts a capture for a window through the capture
 * service set with setCaptureService. Keys then reach it through service.key, service.press or
 * deliverKey, and each key becomes one WM_HOOKED_KEY post to that window. Posts go through the
 * sink set with pavo::msg::setSink into recordPost, which stores them under a mutex, so takePosts
 * can drain them while another thread posts. The fixture clears old posts and sets the sink and
 * service before each test, and undoes this in reverse order after it.
 */
#include "device/hook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/test_capture.h"

namespace {

using namespace pavo::keys;

// One recorded post; the defaulted == lets whole vectors of posts be compared in one EXPECT_EQ.
struct Post {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Post&) const = default;
};

std::mutex g_postsMutex;
std::vector<Post> g_posts;

// Sink for pavo::msg posts; it returns true, so every post counts as delivered.
bool recordPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(g_postsMutex);
  g_posts.push_back({window, message, wParam, lParam});
  return true;
}

std::vector<Post> takePosts() {
  std::lock_guard lock(g_postsMutex);
  // Swaps in an empty vector under the lock, so each call returns only the posts made since the
  // last call.
  return std::exchange(g_posts, {});
}

// evdev codes
constexpr unsigned kA = 30, kTab = 15, kLeftAlt = 56, kRightAlt = 100, kLeftCtrl = 29,
                   kRightCtrl = 97, kRight = 106, kKeypad6 = 77, kKeypadEnter = 96, kEnter = 28,
                   kPower = 116;

class Hook : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops posts left over from an earlier test before this one starts recording.
    takePosts();
    pavo::msg::setSink(&recordPost);
    setCaptureService(&service);
  }
  void TearDown() override {
    // Uninstalls while the service is still set, so any capture is ended before the service is
    // removed.
    UninstallHook();
    setCaptureService(nullptr);
    pavo::msg::setSink(nullptr);
  }
  TestCaptureService service;
};

// KeyBoardProc reads the KeyEventRecord whose address is passed as the last argument. It posts the
// record's vk in wParam, with the up and Alt bits given by each case's message and flags, and puts
// the extended bit in lParam.
TEST_F(Hook, KeyBoardProcBuildsTheMessage) {
  InstallHook(7);
  // Drops any posts made by the install itself.
  takePosts();
  struct Case {
    UINT message;
    std::uint32_t vk, flags;
    WPARAM wParam;
    LPARAM lParam;
  } cases[] = {
      {WM_KEYDOWN, 65, 0, 65, 0},
      {WM_KEYUP, 65, KEY_EVENT_UP, 65 | 0x80000000u, 0},
      {WM_SYSKEYDOWN, 9, KEY_EVENT_ALT_DOWN, 9 | 0x40000000u, 0},
      {WM_SYSKEYUP, 9, KEY_EVENT_ALT_DOWN | KEY_EVENT_UP, 9 | 0xC0000000u, 0},
      {WM_KEYDOWN, 39, KEY_EVENT_EXTENDED, 39, 0x01000000},
      {WM_SYSKEYUP, 165, 0xFF, 165 | 0xC0000000u, 0x01000000},
      {0x0102, 65, 0, 65, 0},  // any other message: the bare code
  };
  for (const Case& c : cases) {
    KeyEventRecord record{c.vk, 0, c.flags, 0};
    // KeyBoardProc returns 1 for every call, whether it posted or not.
    EXPECT_EQ(KeyBoardProc(HC_ACTION, c.message, reinterpret_cast<long>(&record)), 1);
    EXPECT_EQ(takePosts(), (std::vector<Post>{{7, WM_HOOKED_KEY, c.wParam, c.lParam}}))
        << c.message << " " << c.vk;
  }
  // Not a key event, or no record: nothing posted, still 1.
  KeyEventRecord record{65, 0, 0, 0};
  EXPECT_EQ(KeyBoardProc(-1, WM_KEYDOWN, reinterpret_cast<long>(&record)), 1);
  EXPECT_EQ(KeyBoardProc(HC_ACTION, WM_KEYDOWN, 0), 1);
  EXPECT_TRUE(takePosts().empty());
}

// Keys are fed by evdev code through the service and come out with their vk and HOOK_ flags. The
// hook tracks Alt itself: keys pressed while either Alt is down, and that Alt's own release, carry
// HOOK_SYS_KEY. Enter and Keypad Enter differ only by HOOK_EXTENDED.
TEST_F(Hook, CapturedKeysArriveAsHookedKeys) {
  InstallHook(7);
  struct Step {
    unsigned evdev;
    bool up;
    WPARAM wParam;
    LPARAM lParam;
  } steps[] = {
      {kA, false, 65, 0},
      {kA, true, 65 | HOOK_KEY_UP, 0},
      // Alt+Tab: every event a system key
      {kLeftAlt, false, 164 | HOOK_SYS_KEY, 0},
      {kTab, false, 9 | HOOK_SYS_KEY, 0},
      {kTab, true, 9 | HOOK_SYS_KEY | HOOK_KEY_UP, 0},
      {kLeftAlt, true, 164 | HOOK_SYS_KEY | HOOK_KEY_UP, 0},
      // Alt released: plain keys again
      {kTab, false, 9, 0},
      {kRightAlt, false, 165 | HOOK_SYS_KEY, HOOK_EXTENDED},
      {kA, false, 65 | HOOK_SYS_KEY, 0},
      {kRightAlt, true, 165 | HOOK_SYS_KEY | HOOK_KEY_UP, HOOK_EXTENDED},
      {kA, true, 65 | HOOK_KEY_UP, 0},
      {kRight, false, 39, HOOK_EXTENDED},
      {kKeypad6, false, 102, 0},
      {kRightCtrl, false, 163, HOOK_EXTENDED},
      {kLeftCtrl, false, 162, 0},
      {kKeypadEnter, false, 13, HOOK_EXTENDED},
      {kKeypadEnter, true, 13 | HOOK_KEY_UP, HOOK_EXTENDED},
      {kEnter, false, 13, 0},
  };
  for (const Step& s : steps) {
    // service.key returns true for each of these keys, because the capture takes it.
    EXPECT_TRUE(service.key(s.evdev, s.up, 0));
    EXPECT_EQ(takePosts(), (std::vector<Post>{{7, WM_HOOKED_KEY, s.wParam, s.lParam}}))
        << s.evdev << (s.up ? " up" : " down");
  }
  // A key without a code is taken but posts nothing.
  EXPECT_TRUE(service.press(kPower));
  EXPECT_TRUE(takePosts().empty());
}

TEST_F(Hook, InstallAndUninstallThroughTheService) {
  InstallHook(7);
  // The service records every window whose capture it started.
  EXPECT_EQ(service.started, std::vector<HWND>{7});
  EXPECT_EQ(captureWindow(), 7u);
  // deliverKey delivers only to the window that holds the capture, and returns false for any other
  // window.
  EXPECT_FALSE(deliverKey(8, kA, false, 0));  // another window's keys are not captured

  InstallHook(9);  // replaces the first capture
  // The old window's capture is stopped when the new one starts, so keys for window 7 are refused
  // from then on.
  EXPECT_EQ(service.stopped, std::vector<HWND>{7});
  EXPECT_FALSE(deliverKey(7, kA, false, 0));
  EXPECT_TRUE(service.press(kA));
  EXPECT_EQ(takePosts(), (std::vector<Post>{{9, WM_HOOKED_KEY, 65, 0}}));

  UninstallHook();
  EXPECT_EQ(service.stopped, (std::vector<HWND>{7, 9}));
  EXPECT_EQ(captureWindow(), 0u);
  EXPECT_FALSE(deliverKey(9, kA, false, 0));
  UninstallHook();  // twice is harmless
  // The second uninstall makes no further stop call.
  EXPECT_EQ(service.stopped.size(), 2u);
  EXPECT_TRUE(takePosts().empty());
}

// When the service refuses the grab, no capture window is recorded, so UninstallHook has nothing
// to stop.
TEST_F(Hook, RefusedGrabCapturesNothing) {
  service.refuse = true;
  InstallHook(7);
  EXPECT_EQ(captureWindow(), 0u);
  EXPECT_FALSE(deliverKey(7, kA, false, 0));
  UninstallHook();
  EXPECT_TRUE(service.stopped.empty());

  setCaptureService(nullptr);  // no service at all
  InstallHook(7);
  EXPECT_EQ(captureWindow(), 0u);
  EXPECT_TRUE(takePosts().empty());
}

TEST_F(Hook, CaptureEndsWhenTheWindowGoesAway) {
  InstallHook(7);
  windowDestroyed(8);  // some other window
  EXPECT_EQ(captureWindow(), 7u);

  windowDestroyed(7);
  // Destroying the captured window stops its capture and leaves the service with no grab.
  EXPECT_EQ(service.stopped, std::vector<HWND>{7});
  EXPECT_EQ(service.grabbed, 0u);
  EXPECT_FALSE(deliverKey(7, kA, false, 0));
  UninstallHook();  // the dialog's late stop changes nothing
  EXPECT_EQ(service.stopped.size(), 1u);

  InstallHook(9);  // a new capture works
  EXPECT_TRUE(service.press(kA));
  EXPECT_EQ(takePosts(), (std::vector<Post>{{9, WM_HOOKED_KEY, 65, 0}}));
}

// setCaptureService returns the service it replaces and stops that service's capture, so a later
// UninstallHook makes no call on the new service.
TEST_F(Hook, ReplacingTheServiceReleasesTheCapture) {
  InstallHook(7);
  TestCaptureService other;
  EXPECT_EQ(setCaptureService(&other), &service);
  EXPECT_EQ(service.stopped, std::vector<HWND>{7});
  EXPECT_EQ(captureWindow(), 0u);
  UninstallHook();
  EXPECT_TRUE(other.stopped.empty());
}

// Starts and stops the capture 200 times while another thread keeps delivering A to window 7. A
// key may land inside or outside a capture, so only the form of the posts is checked, not their
// count.
TEST_F(Hook, KeysFromAnotherThreadWhileCaptureStartsAndStops) {
  std::atomic<bool> done{false};
  std::thread typist([&] {
    while (!done) {
      deliverKey(7, kA, false, 0);
      deliverKey(7, kA, true, 0);
    }
  });
  for (int i = 0; i < 200; ++i) {
    InstallHook(7);
    UninstallHook();
  }
  done = true;
  typist.join();
  for (const Post& p : takePosts()) {
    EXPECT_EQ(p.window, 7u);
    // The low byte holds the vk, and masking drops the higher flag bits, such as key-up.
    EXPECT_EQ(p.wParam & 0xFF, 65u);
  }
}

}  // namespace
