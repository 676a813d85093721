#pragma once
// The key assignment dialog with keys typed through a test capture service;
// the system hook is taken away again after each test.
#include "app/progress_dialog.h"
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
  // Pressed, held for holdMs of the test clock, released.
  void tap(unsigned evdev, int holdMs = 0) {
    press(evdev);
    if (holdMs > 0) ui.advance(holdMs);
    release(evdev);
  }

  // A new entry of a list with its name, then its recording started: the
  // first click on Record commits the name, the second starts.
  void newEntry(CRixDialogKeyMapSettings& d, int newId, const char16_t* name, int recordId) {
    clickItem(d, newId);
    d.inplaceEdit.SetWindowText(name);
    clickItem(d, recordId);
    clickItem(d, recordId);
  }
  // Runs a transfer with the keyboard as the main window does.
  int transfer(int operation) {
    CRixDialogProgress dlg;
    dlg.operation = operation;
    return static_cast<int>(dlg.DoModal());
  }

  pavo::keys::TestCaptureService service;

 private:
  pavo::keys::CaptureService* previous_ = nullptr;
};
