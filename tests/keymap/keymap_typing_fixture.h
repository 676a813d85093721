#pragma once
// The key assignment dialog with keys typed through a test capture service;
// the system hook is taken away again after each test.
#include "device/hook.h"
#include "keymap_fixture.h"
#include "platform/keys/capture.h"
#include "tests/support/test_capture.h"

class KeyTypingTest : public KeyMapTest {
 protected:
  void SetUp() override {
    KeyMapTest::SetUp();
    previous_ = pavo::keys::setCaptureService(&service);
  }
  void TearDown() override {
    UninstallHook();
    pavo::keys::setCaptureService(previous_);
    KeyMapTest::TearDown();
  }

  void press(unsigned evdev) {
    EXPECT_TRUE(service.press(evdev)) << evdev;
    ui.runUntilIdle();
  }
  void release(unsigned evdev) {
    EXPECT_TRUE(service.release(evdev)) << evdev;
    ui.runUntilIdle();
  }

  pavo::keys::TestCaptureService service;

 private:
  pavo::keys::CaptureService* previous_ = nullptr;
};
