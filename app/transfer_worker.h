#pragma once
// The worker threads that run one device operation of the progress dialog,
// and the rule that one exchange with the keyboard runs at a time.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "model/keyboard_config.h"
#include "platform/msg/post.h"

// Progress operations.
constexpr int OP_WRITE_KEYS = 1;
constexpr int OP_IDLE = 2;
constexpr int OP_READ_ALL = 3;
constexpr int OP_WRITE_LIGHT = 4;
constexpr int OP_READ_COUNTERS = 5;
constexpr int OP_READ_LIGHT = 6;
constexpr int OP_NONE = 20000;

// End of a worker's job; wParam tells how it went.
constexpr UINT WM_DEVICE_DONE = WM_USER + 104;
constexpr WPARAM DEVICE_DONE_OK = 1;
constexpr WPARAM DEVICE_DONE_FAILED = 2;
constexpr WPARAM DEVICE_DONE_STOPPED = 3;

constexpr bool IsWorkerOperation(int operation) { return operation >= OP_WRITE_KEYS && operation <= OP_READ_LIGHT; }

// Whether an exchange with the keyboard (transfer, download, version read)
// runs. TryBeginExchange claims it and fails while another holds it.
bool TryBeginExchange();
void EndExchange();
bool ExchangeRunning();

// Claims the exchange for a scope, if it is free.
class CExchangeScope {
 public:
  CExchangeScope() : owned_(TryBeginExchange()) {}
  ~CExchangeScope() {
    if (owned_) EndExchange();
  }
  CExchangeScope(const CExchangeScope&) = delete;
  CExchangeScope& operator=(const CExchangeScope&) = delete;
  bool owned() const { return owned_; }

 private:
  bool owned_;
};

// One worker thread. It posts WM_DEVICE_PROGRESS and WM_DEVICE_DONE to the
// window it was started for, and always ends with WM_DEVICE_DONE.
class CTransferWorker {
 public:
  // The pause between the steps of a job; replaceable for tests. The real
  // one waits on the worker's stop signal.
  using PauseFunction = void (*)(int ms);
  static PauseFunction SetPauseFunction(PauseFunction pause);

  CTransferWorker() = default;
  ~CTransferWorker();  // asks to stop and joins
  CTransferWorker(const CTransferWorker&) = delete;
  CTransferWorker& operator=(const CTransferWorker&) = delete;

  // Starts the job of a worker operation, with the exchange claimed for
  // its length. False (nothing started) for another operation, while this
  // worker runs or while another exchange runs.
  bool Start(int operation, HWND target, CKeyboardConfig& config);
  // Asks the job to stop before its next step or its next report.
  void RequestStop();
  bool StopRequested() const { return stop_.load(); }
  // Waits for the thread's end.
  void Join();
  bool Joinable() const { return thread_.joinable(); }

 private:
  void Run(int operation, HWND target, CKeyboardConfig& config);
  // Pauses; false when asked to stop.
  bool Pause(int ms);
  void Post(HWND target, UINT message, WPARAM wParam);

  // The jobs; each returns what WM_DEVICE_DONE carries.
  WPARAM WriteKeysThreadProc(CKeyboardConfig& config, HWND target);
  WPARAM IdleThreadProc(CKeyboardConfig& config, HWND target);
  WPARAM ReadAllThreadProc(CKeyboardConfig& config, HWND target);
  WPARAM WriteLightThreadProc(CKeyboardConfig& config, HWND target);
  WPARAM ReadCountersThreadProc(CKeyboardConfig& config, HWND target);
  WPARAM ReadLightThreadProc(CKeyboardConfig& config, HWND target);

  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
};
