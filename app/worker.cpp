/*
 * Keeps the single keyboard exchange as a process-wide atomic flag, a replaceable pause hook and a
 * count of launched, unjoined workers. Launch claims the exchange before starting the thread, and
 * the thread frees it before posting WM_DEVICE_DONE. RequestStop sets the flag under the mutex, so
 * a Pause waiting on the condition variable cannot miss the wake-up.
 */
#include "app/worker.h"

#include <chrono>

namespace {

std::atomic<bool> g_exchange{false};
std::atomic<CWorker::PauseFunction> g_pause{nullptr};
std::atomic<int> g_unjoined{0};

}  // namespace

bool TryBeginExchange() {
  bool expected = false;
  return g_exchange.compare_exchange_strong(expected, true);
}
void EndExchange() { g_exchange.store(false); }
bool ExchangeRunning() { return g_exchange.load(); }

CWorker::PauseFunction CWorker::SetPauseFunction(PauseFunction pause) { return g_pause.exchange(pause); }

CWorker::~CWorker() {
  RequestStop();
  Join();
}

bool CWorker::Launch(HWND target, std::function<WPARAM()> job) {
  // A thread that finished but was not yet joined still counts as running.
  if (thread_.joinable()) return false;
  if (!TryBeginExchange()) return false;
  stop_.store(false);
  target_ = target;
  // Counted before the thread starts; only Join takes it back.
  ++g_unjoined;
  thread_ = std::thread([this, job = std::move(job)] {
    const WPARAM result = job();
    // The keyboard is free before the window hears of the end.
    EndExchange();
    Post(WM_DEVICE_DONE, result);
  });
  return true;
}

void CWorker::RequestStop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true);
  }
  wake_.notify_all();
}

void CWorker::Join() {
  if (!thread_.joinable()) return;
  thread_.join();
  --g_unjoined;
}

int CWorker::Unjoined() { return g_unjoined.load(); }

bool CWorker::Pause(int ms) {
  if (stop_.load()) return false;
  if (PauseFunction pause = g_pause.load()) {
    pause(ms, stop_);
    return !stop_.load();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns true on timeout, false when the stop predicate woke it.
  return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_.load(); });
}

void CWorker::Post(UINT message, WPARAM wParam) const {
  if (target_) pavo::msg::post(target_, message, wParam, 0);
}
