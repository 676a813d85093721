/*
 * Gives each dialog test a headless window layer, a test desktop, a temporary folder named after
 * the process id, and a simulated 503a keyboard whose state file lives in that folder. SetUp
 * points the environment, the message sink and both pause hooks at test versions. TearDown puts
 * each one back, clears the environment and removes the folder, so every test starts from the same
 * keyboard and configuration.
 */
#pragma once
// Headless window layer, the skin module and a simulated keyboard for the
// dialog tests.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/rix_app.h"
#include "app/transfer_worker.h"
#include "model/keyboard_config.h"
#include "platform/msg/post.h"
#include "platform/ui/clock.h"
#include "platform/ui/device_notice.h"
#include "platform/ui/headless/desktop.h"
#include "platform/ui/headless/headless.h"
#include "platform/ui/tray_icon.h"
#include "tests/simulator/keyboard_choice.h"

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    theConfig.Reset();
    dir_ = std::filesystem::temp_directory_path() / ("pavo-app-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    // A reply that never comes is given up after 300 ms instead of the default 2000.
    setenv("PAVO_HID_TIMEOUT_MS", "300", 1);
    unsetenv("PAVO_SIM_FAULTS");
    pavo::testing::useSimulatedKeyboards();
    useKeyboard("503a");
    theConfig.device.__closeDev();
    pavo::msg::setSink(&pavo::ui::PostMessage);
    // The worker's waits end early once its stop flag is set; the previous function is restored in
    // TearDown.
    previousPause_ = CTransferWorker::SetPauseFunction(
        [](int ms, const std::atomic<bool>& stop) { pavo::ui::SleepUnless(static_cast<std::uint32_t>(ms), stop); });
    previousAppPause_ = theApp.pause;
    // The app's own waits return at once and are only recorded in pauses, so a test can check the
    // delays asked for.
    theApp.pause = [this](int ms) { pauses.push_back(ms); };
    theConfig.InitTables();
    theConfig.uiScale = 1.0f;
  }
  void TearDown() override {
    pavo::ui::ResetNotifyIcons();
    pavo::ui::ResetDeviceNotifications();
    theApp.FreeSkin();
    theApp.pause = previousAppPause_;
    theApp.exitCode = 0;
    theConfig.Reset();
    CTransferWorker::SetPauseFunction(previousPause_);
    pavo::msg::setSink(nullptr);
    for (const char* v : {"PAVO_SIM_FAULTS", "PAVO_KEYBOARD", "PAVO_KEYBOARD_STATE", "PAVO_HID_TIMEOUT_MS"}) unsetenv(v);
    pavo::testing::resetKeyboards();
    std::error_code ec;
    // Because the error code is passed, a folder that cannot be removed does not throw out of
    // TearDown.
    std::filesystem::remove_all(dir_, ec);
  }

  void useKeyboard(const std::string& product) {
    setenv("PAVO_KEYBOARD", ("simulated:" + product).c_str(), 1);
    // Each product gets its own state file, and changing either variable makes the simulator build
    // fresh keyboards.
    setenv("PAVO_KEYBOARD_STATE", (dir_ / ("state-" + product)).c_str(), 1);
  }
  void noKeyboard() { pavo::testing::useNoKeyboard(); }
  void setFaults(const char* faults) { setenv("PAVO_SIM_FAULTS", faults, 1); }

  // Skin and tables of a device type, the keyboard open.
  void prepare(int deviceType) {
    theConfig.deviceType = deviceType;
    ASSERT_TRUE(theApp.LoadSkin(deviceType));
    ASSERT_TRUE(theConfig.device.__createDev());
  }

  pavo::ui::headless::HeadlessBackend ui{{1920, 1080}};
  // File dialogs cancelled unless a test answers them; a notification area.
  pavo::ui::headless::HeadlessDesktop desktop;
  std::vector<int> pauses;
  std::filesystem::path dir_;
  CTransferWorker::PauseFunction previousPause_ = nullptr;
  std::function<void(int)> previousAppPause_;
};
