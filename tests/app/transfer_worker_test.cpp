// The progress dialog's workers against the simulated keyboard.
#include "app/transfer_worker.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "tests/simulator/keyboard_choice.h"

namespace {

// One message that a worker sent through the sink, as captured by capture; lParam is dropped
// because no test reads it.
struct Posted {
  HWND window;
  UINT message;
  WPARAM wParam;
};

// g_mutex guards g_posted, g_pauses and g_hold, because workers post from their own threads while
// the test reads. g_changed is notified on every capture so that waiters can re-check their
// conditions.
std::mutex g_mutex;
std::condition_variable g_changed;
std::vector<Posted> g_posted;
std::vector<int> g_pauses;

// Installed as the message sink in SetUp. It records each message, wakes all waiters and returns
// true for every message.
bool capture(HWND window, UINT message, WPARAM wParam, LPARAM) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_posted.push_back({window, message, wParam});
  g_changed.notify_all();
  return true;
}

// Replaces the worker's pause: it records the requested milliseconds and returns at once, so tests
// do not sit through the pause and can compare the list of pauses, such as {2000} for OP_READ_ALL.
// The stop flag is ignored.
void recordPause(int ms, const std::atomic<bool>&) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pauses.push_back(ms);
}

class Workers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory name carries the process id so that separate test processes do not share a
    // simulated keyboard state file.
    dir_ = std::filesystem::temp_directory_path() / ("pavo-app-workers-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    setenv("PAVO_HID_TIMEOUT_MS", "300", 1);
    setenv("PAVO_KEYBOARD", "simulated:503a", 1);
    setenv("PAVO_KEYBOARD_STATE", (dir_ / "state").c_str(), 1);
    // Tests that set faults never unset them in TearDown, so they are cleared here before the next
    // keyboard is made.
    unsetenv("PAVO_SIM_FAULTS");
    pavo::testing::useSimulatedKeyboards();
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_posted.clear();
      g_pauses.clear();
    }
    // The previous sink and pause are kept so that TearDown can put them back in reverse order.
    previousSink_ = pavo::msg::setSink(capture);
    previousPause_ = CTransferWorker::SetPauseFunction(recordPause);
    config_ = std::make_unique<CKeyboardConfig>();
    config_->deviceType = 1;
    config_->InitTables();
    config_->ResetToDefaults();
    ASSERT_TRUE(config_->device.__createDev());
  }
  void TearDown() override {
    // The config, which holds the device, is destroyed first, while the capturing sink and the
    // simulated keyboards are still in place.
    config_.reset();
    CTransferWorker::SetPauseFunction(previousPause_);
    pavo::msg::setSink(previousSink_);
    pavo::testing::forgetSimulatedKeyboards();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Waits for the worker's WM_DEVICE_DONE and gives its wParam.
  WPARAM waitDone(HWND window) {
    std::unique_lock<std::mutex> lock(g_mutex);
    WPARAM result = 0;
    // The condition scans all of g_posted on every wake, so a done message posted before this call
    // is found at once. After 20 s the test fails and 0 is returned.
    bool got = g_changed.wait_for(lock, std::chrono::seconds(20), [&] {
      for (const Posted& p : g_posted)
        if (p.window == window && p.message == WM_DEVICE_DONE) {
          result = p.wParam;
          return true;
        }
      return false;
    });
    EXPECT_TRUE(got);
    return result;
  }

  // Returns every progress wParam posted to the window, in posting order.
  std::vector<WPARAM> progressTo(HWND window) {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<WPARAM> v;
    for (const Posted& p : g_posted)
      if (p.window == window && p.message == WM_DEVICE_PROGRESS) v.push_back(p.wParam);
    return v;
  }

  std::filesystem::path dir_;
  pavo::msg::Sink previousSink_ = nullptr;
  CTransferWorker::PauseFunction previousPause_ = nullptr;
  std::unique_ptr<CKeyboardConfig> config_;
};

// pauses lists the pause lengths the operation is expected to ask the pause function for.
struct OperationCase {
  int operation;
  std::vector<int> pauses;
  bool tableProgress;  // progress from the library per key, else one 150
};

TEST_F(Workers, EachOperationReportsAndSucceeds) {
  const OperationCase cases[] = {
      {OP_WRITE_KEYS, {1000}, true},  {OP_IDLE, {1000}, false},         {OP_READ_ALL, {2000}, true},
      {OP_WRITE_LIGHT, {1000}, false}, {OP_READ_COUNTERS, {1000}, false}, {OP_READ_LIGHT, {1000}, false},
  };
  // g_posted is not cleared between cases (only g_pauses is), so each case uses a fresh window
  // number, starting at 501, to keep its messages apart.
  HWND window = 500;
  for (const OperationCase& c : cases) {
    ++window;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_pauses.clear();
    }
    CTransferWorker worker;
    ASSERT_TRUE(worker.Start(c.operation, window, *config_)) << c.operation;
    EXPECT_EQ(waitDone(window), DEVICE_DONE_OK) << c.operation;
    worker.Join();
    EXPECT_EQ(g_pauses, c.pauses) << c.operation;
    std::vector<WPARAM> progress = progressTo(window);
    if (c.tableProgress) {
      ASSERT_FALSE(progress.empty()) << c.operation;
      EXPECT_LE(progress.back(), 173u);
    } else {
      EXPECT_EQ(progress, std::vector<WPARAM>{150}) << c.operation;
    }
    // The exchange must be free after each job, or the next case's Start would be refused as in
    // OneExchangeAtATime.
    EXPECT_FALSE(ExchangeRunning());
  }
}

TEST_F(Workers, AFailedTransferIsReportedAsFailed) {
  // The fault is set before config_ and its device are made again, replacing the ones built by
  // SetUp.
  setenv("PAVO_SIM_FAULTS", "unplug_after:20", 1);
  config_ = std::make_unique<CKeyboardConfig>();
  config_->deviceType = 1;
  config_->InitTables();
  config_->ResetToDefaults();
  ASSERT_TRUE(config_->device.__createDev());
  CTransferWorker worker;
  ASSERT_TRUE(worker.Start(OP_WRITE_KEYS, 77, *config_));
  EXPECT_EQ(waitDone(77), DEVICE_DONE_FAILED);
  worker.Join();
  // A second job on the same config also reports failure.
  CTransferWorker second;
  ASSERT_TRUE(second.Start(OP_READ_ALL, 78, *config_));
  EXPECT_EQ(waitDone(78), DEVICE_DONE_FAILED);
}

// Read all takes the keys and the colours together: a colour read that fails,
// or a stop in the pause between the two, leaves the keys as they were too.
CTransferWorker* g_stopInPause = nullptr;
// Records the pause like recordPause, then stops the worker of the current case, so the stop
// arrives inside the pause between reading the keys and reading the colours.
void stopInPause(int ms, const std::atomic<bool>& stop) {
  recordPause(ms, stop);
  if (g_stopInPause != nullptr) g_stopInPause->RequestStop();
}

TEST_F(Workers, ReadAllTakesKeysAndColoursTogetherOrNeither) {
  struct Case {
    const char* name;
    const char* faults;
    bool stopInPause;
    WPARAM done;
    bool taken;
  };
  const Case cases[] = {
      {"colours cut short", "short_table", false, DEVICE_DONE_FAILED, false},
      {"stopped between", "", true, DEVICE_DONE_STOPPED, false},
      {"both read", "", false, DEVICE_DONE_OK, true},
  };
  constexpr int kKey = 30 * 2;
  // The keyboard holds the defaults and one colour.
  config_->areaColor[5][0] = 10;
  config_->areaColor[5][1] = 20;
  config_->areaColor[5][2] = 30;
  // The keyboard is written once with the defaults plus the colour (10, 20, 30) for area 5. Each
  // case then starts from a config holding KEY_MODE_NONE and (1, 1, 1), so the values read
  // afterwards show whether the read was taken.
  ASSERT_TRUE(config_->WriteKeysToDevice(0));
  ASSERT_TRUE(config_->WriteLightToDevice());
  const int storedMode = config_->keyMode[kKey];
  // If the stored mode were KEY_MODE_NONE, a taken read and an untaken one would look the same.
  ASSERT_NE(storedMode, KEY_MODE_NONE);
  HWND window = 700;
  for (const Case& c : cases) {
    // The old config and its device are released before the fault setting changes and the new
    // device is made.
    config_.reset();
    if (*c.faults != 0)
      setenv("PAVO_SIM_FAULTS", c.faults, 1);
    else
      unsetenv("PAVO_SIM_FAULTS");
    config_ = std::make_unique<CKeyboardConfig>();
    config_->deviceType = 1;
    config_->InitTables();
    config_->ResetToDefaults();
    ASSERT_TRUE(config_->device.__createDev()) << c.name;
    config_->keyMode[kKey] = KEY_MODE_NONE;
    config_->areaColor[5][0] = config_->areaColor[5][1] = config_->areaColor[5][2] = 1;

    CTransferWorker worker;
    // Cleared after Join so that no later pause calls a destroyed worker.
    g_stopInPause = c.stopInPause ? &worker : nullptr;
    CTransferWorker::SetPauseFunction(c.stopInPause ? stopInPause : recordPause);
    ASSERT_TRUE(worker.Start(OP_READ_ALL, ++window, *config_)) << c.name;
    EXPECT_EQ(waitDone(window), c.done) << c.name;
    worker.Join();
    g_stopInPause = nullptr;
    EXPECT_EQ(config_->keyMode[kKey], c.taken ? storedMode : KEY_MODE_NONE) << c.name;
    // Keys and colour are checked together: both take the keyboard's values, or both keep the
    // starting ones.
    EXPECT_EQ(config_->areaColor[5][1], c.taken ? 20 : 1) << c.name;
  }
  // Cases may have left stopInPause installed; recordPause is put back before TearDown restores
  // the previous pause.
  CTransferWorker::SetPauseFunction(recordPause);
}

TEST_F(Workers, StopEndsThePauseAndTheJob) {
  // With the real pause, OP_IDLE would wait 1000 ms, as the first test's table shows, so the stop
  // must cut that wait short.
  CTransferWorker::SetPauseFunction(nullptr);  // the real, interruptible pause
  CTransferWorker worker;
  ASSERT_TRUE(worker.Start(OP_IDLE, 90, *config_));
  {
    std::unique_lock<std::mutex> lock(g_mutex);
    // Waits for the first post so that the worker is running before it is stopped; a timeout here
    // is not checked.
    g_changed.wait_for(lock, std::chrono::seconds(10), [] { return !g_posted.empty(); });
  }
  worker.RequestStop();
  EXPECT_EQ(waitDone(90), DEVICE_DONE_STOPPED);
  worker.Join();
  EXPECT_FALSE(worker.Joinable());
}

// Holds the worker at the fifth progress post of its window while g_hold.
bool g_hold = false;
// A sink that captures the message and then, on the fifth progress post to that window (the count
// includes the message just captured), holds the posting worker thread until g_hold is cleared.
// wait_for releases g_mutex while it waits, so the test can still take the lock; the hold ends
// after at most 20 s.
bool holdAtFifthKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  capture(window, message, wParam, lParam);
  std::unique_lock<std::mutex> lock(g_mutex);
  int count = 0;
  for (const Posted& p : g_posted) count += p.window == window && p.message == WM_DEVICE_PROGRESS;
  if (message == WM_DEVICE_PROGRESS && count == 5)
    g_changed.wait_for(lock, std::chrono::seconds(20), [] { return !g_hold; });
  return true;
}

TEST_F(Workers, StopReachesATableTransferMidway) {
  // Writes the keys first so that OP_READ_ALL has a whole table to read back.
  ASSERT_TRUE(config_->WriteKeysToDevice(0));  // a whole table to read back
  pavo::msg::setSink(holdAtFifthKey);
  for (int operation : {OP_WRITE_KEYS, OP_READ_ALL}) {
    const HWND window = 600 + operation;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_hold = true;
    }
    CTransferWorker worker;
    ASSERT_TRUE(worker.Start(operation, window, *config_));
    {
      std::unique_lock<std::mutex> lock(g_mutex);
      // Once five progress posts are seen, the worker is held inside the sink, so the stop is
      // requested before any sixth post.
      g_changed.wait_for(lock, std::chrono::seconds(20), [&] {
        int count = 0;
        for (const Posted& p : g_posted) count += p.window == window && p.message == WM_DEVICE_PROGRESS;
        return count >= 5;
      });
    }
    worker.RequestStop();
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_hold = false;
    }
    // Notifies after releasing the lock, which wakes the held worker so it can see the stop.
    g_changed.notify_all();
    EXPECT_EQ(waitDone(window), DEVICE_DONE_STOPPED) << operation;
    worker.Join();
    // Exactly five posts shows the stop took effect before the next key's progress.
    EXPECT_EQ(progressTo(window).size(), 5u) << operation;  // of 174
  }
}

TEST_F(Workers, OneExchangeAtATime) {
  CTransferWorker::SetPauseFunction(nullptr);
  CTransferWorker first, second;
  ASSERT_TRUE(first.Start(OP_IDLE, 91, *config_));
  EXPECT_TRUE(ExchangeRunning());
  // The second worker is refused while the first holds the exchange, and a new scope cannot own it
  // either.
  EXPECT_FALSE(second.Start(OP_READ_COUNTERS, 92, *config_));
  EXPECT_FALSE(CExchangeScope().owned());
  // Starting a worker that is already running is refused as well.
  EXPECT_FALSE(first.Start(OP_IDLE, 91, *config_));
  first.RequestStop();
  EXPECT_EQ(waitDone(91), DEVICE_DONE_STOPPED);
  first.Join();
  // Once the first worker has been joined, a new scope can own the exchange again.
  EXPECT_TRUE(CExchangeScope().owned());
  // Nothing reached the refused worker's window.
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const Posted& p : g_posted) EXPECT_NE(p.window, 92u);
}

TEST_F(Workers, OnlyWorkerOperationsStart) {
  CTransferWorker worker;
  // Zero, 7, OP_NONE and -1 are all refused, and none of them leaves the exchange held.
  for (int op : {0, 7, OP_NONE, -1}) EXPECT_FALSE(worker.Start(op, 93, *config_)) << op;
  EXPECT_FALSE(ExchangeRunning());
}

}  // namespace
