#pragma once
// CWorker: the base of every background job (the progress dialog's
// transfers, the firmware download). One thread per job, a stop request the
// job may honour, posts to the window the job was started for, and the
// claim on the one exchange with the keyboard that the job holds from its
// start until just before its WM_DEVICE_DONE.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/msg/post.h"

// End of a worker's job; wParam tells how it went. One table for every
// worker, so that a code means the same to whichever window receives it.
constexpr UINT WM_DEVICE_DONE = WM_USER + 104;
constexpr WPARAM DEVICE_DONE_NO_MEMORY = 0;      // the firmware file could not be held in memory
constexpr WPARAM DEVICE_DONE_OK = 1;             // the whole job succeeded
constexpr WPARAM DEVICE_DONE_FAILED = 2;         // the keyboard failed or refused
constexpr WPARAM DEVICE_DONE_FILE_NOT_READ = 3;  // the firmware file could not be opened or read
constexpr WPARAM DEVICE_DONE_STOPPED = 4;        // the job ended on a stop request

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

class CWorker {
 public:
  // The pause between the steps of a job; replaceable for tests. It ends
  // early once stop is set: the real one waits on the worker's stop signal.
  using PauseFunction = void (*)(int ms, const std::atomic<bool>& stop);
  static PauseFunction SetPauseFunction(PauseFunction pause);

  CWorker() = default;
  // Asks to stop and joins. A derived worker whose job uses its own members
  // does the same in its own destructor, before those members go.
  virtual ~CWorker();
  CWorker(const CWorker&) = delete;
  CWorker& operator=(const CWorker&) = delete;

  // Asks the job to stop before its next step (a job may go on regardless).
  void RequestStop();
  bool StopRequested() const { return stop_.load(); }
  // Waits for the thread's end.
  void Join();
  bool Joinable() const { return thread_.joinable(); }
  // Workers started and not joined yet: jobs whose window has not yet
  // taken in their end.
  static int Unjoined();

 protected:
  // Runs job on a new thread with the exchange claimed; its result is
  // posted to target as WM_DEVICE_DONE once the exchange is free again.
  // False (nothing started) while this worker runs or another exchange does.
  bool Launch(HWND target, std::function<WPARAM()> job);
  // Pauses; false when asked to stop.
  bool Pause(int ms);
  // Posts to the job's window (none: nothing is posted).
  void Post(UINT message, WPARAM wParam) const;
  HWND Target() const { return target_; }
  const std::atomic<bool>& StopFlag() const { return stop_; }

 private:
  std::thread thread_;
  HWND target_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
};
