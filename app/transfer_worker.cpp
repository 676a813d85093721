#include "app/transfer_worker.h"

#include <chrono>

namespace {

std::atomic<bool> g_exchange{false};
std::atomic<CTransferWorker::PauseFunction> g_pause{nullptr};

}  // namespace

bool TryBeginExchange() {
  bool expected = false;
  return g_exchange.compare_exchange_strong(expected, true);
}
void EndExchange() { g_exchange.store(false); }
bool ExchangeRunning() { return g_exchange.load(); }

CTransferWorker::PauseFunction CTransferWorker::SetPauseFunction(PauseFunction pause) {
  return g_pause.exchange(pause);
}

CTransferWorker::~CTransferWorker() {
  RequestStop();
  Join();
}

bool CTransferWorker::Start(int operation, HWND target, CKeyboardConfig& config) {
  if (!IsWorkerOperation(operation) || thread_.joinable()) return false;
  if (!TryBeginExchange()) return false;
  stop_.store(false);
  thread_ = std::thread([this, operation, target, &config] { Run(operation, target, config); });
  return true;
}

void CTransferWorker::RequestStop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true);
  }
  wake_.notify_all();
}

void CTransferWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

bool CTransferWorker::Pause(int ms) {
  if (stop_.load()) return false;
  if (PauseFunction pause = g_pause.load()) {
    pause(ms);
    return !stop_.load();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_.load(); });
}

void CTransferWorker::Post(HWND target, UINT message, WPARAM wParam) {
  if (target) pavo::msg::post(target, message, wParam, 0);
}

void CTransferWorker::Run(int operation, HWND target, CKeyboardConfig& config) {
  // Cancel reaches the library: the exchange under way ends at its next report.
  config.device.setStopFlag(&stop_);
  WPARAM result = DEVICE_DONE_FAILED;
  switch (operation) {
    case OP_WRITE_KEYS: result = WriteKeysThreadProc(config, target); break;
    case OP_IDLE: result = IdleThreadProc(config, target); break;
    case OP_READ_ALL: result = ReadAllThreadProc(config, target); break;
    case OP_WRITE_LIGHT: result = WriteLightThreadProc(config, target); break;
    case OP_READ_COUNTERS: result = ReadCountersThreadProc(config, target); break;
    case OP_READ_LIGHT: result = ReadLightThreadProc(config, target); break;
    default: break;
  }
  config.device.setStopFlag(nullptr);
  if (stop_.load()) result = DEVICE_DONE_STOPPED;
  // The keyboard is free before the dialog hears of the end.
  EndExchange();
  Post(target, WM_DEVICE_DONE, result);
}

namespace {
constexpr WPARAM resultOf(bool ok) { return ok ? DEVICE_DONE_OK : DEVICE_DONE_FAILED; }
}  // namespace

WPARAM CTransferWorker::WriteKeysThreadProc(CKeyboardConfig& config, HWND target) {
  bool ok = config.WriteKeysToDevice(target);
  Pause(1000);
  return resultOf(ok);
}

WPARAM CTransferWorker::IdleThreadProc(CKeyboardConfig&, HWND target) {
  Post(target, WM_DEVICE_PROGRESS, 150);
  Pause(1000);
  return DEVICE_DONE_OK;
}

WPARAM CTransferWorker::ReadAllThreadProc(CKeyboardConfig& config, HWND target) {
  if (!config.ReadKeysFromDevice(target)) return DEVICE_DONE_FAILED;
  if (!Pause(2000)) return DEVICE_DONE_STOPPED;
  return resultOf(config.ReadLightFromDevice());
}

WPARAM CTransferWorker::WriteLightThreadProc(CKeyboardConfig& config, HWND target) {
  if (stop_.load()) return DEVICE_DONE_STOPPED;
  bool ok = config.WriteLightToDevice();
  Post(target, WM_DEVICE_PROGRESS, 150);
  Pause(1000);
  return resultOf(ok);
}

WPARAM CTransferWorker::ReadCountersThreadProc(CKeyboardConfig& config, HWND target) {
  if (stop_.load()) return DEVICE_DONE_STOPPED;
  bool ok = config.ReadCountersFromDevice();
  Post(target, WM_DEVICE_PROGRESS, 150);
  Pause(1000);
  return resultOf(ok);
}

WPARAM CTransferWorker::ReadLightThreadProc(CKeyboardConfig& config, HWND target) {
  if (stop_.load()) return DEVICE_DONE_STOPPED;
  bool ok = config.ReadLightFromDevice();
  Post(target, WM_DEVICE_PROGRESS, 150);
  Pause(1000);
  return resultOf(ok);
}
