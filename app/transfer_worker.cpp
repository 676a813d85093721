/*
 * Runs one device transfer of the progress dialog on a worker thread. Start rejects operations
 * other than the six jobs and hands Run to the base Launch, which claims the keyboard exchange and
 * posts the result as WM_DEVICE_DONE. Run lends the worker's stop flag to the device library for
 * the job's length, dispatches to one job per operation and reports DEVICE_DONE_STOPPED whenever a
 * stop was asked. Five jobs pause 1000 ms after their step; the full read passes a 2000 ms pause
 * into the config.
 */
#include "app/transfer_worker.h"

// Stopping and joining here, before the derived part is gone, keeps the thread from calling Run or
// a job on a half-destroyed object.
CTransferWorker::~CTransferWorker() {
  RequestStop();
  Join();
}

bool CTransferWorker::Start(int operation, HWND target, CKeyboardConfig& config) {
  // OP_NONE and any value outside 1..6 start nothing and claim no exchange.
  if (!IsWorkerOperation(operation)) return false;
  // config is captured by reference, so it must outlive the job, which runs until Join.
  return Launch(target, [this, operation, &config] { return Run(operation, config); });
}

WPARAM CTransferWorker::Run(int operation, CKeyboardConfig& config) {
  // Cancel reaches the library: the exchange under way ends at its next report.
  config.device.setStopFlag(&StopFlag());
  WPARAM result = DEVICE_DONE_FAILED;
  switch (operation) {
    case OP_WRITE_KEYS: result = WriteKeysThreadProc(config); break;
    case OP_IDLE: result = IdleThreadProc(config); break;
    case OP_READ_ALL: result = ReadAllThreadProc(config); break;
    case OP_WRITE_LIGHT: result = WriteLightThreadProc(config); break;
    case OP_READ_COUNTERS: result = ReadCountersThreadProc(config); break;
    case OP_READ_LIGHT: result = ReadLightThreadProc(config); break;
    default: break;
  }
  // The library gets no pointer to this worker's flag once the job is over, since the worker may
  // then be destroyed.
  config.device.setStopFlag(nullptr);
  // A stop wins over any job result: a write that succeeded but whose 1000 ms pause was cut short
  // still reports DEVICE_DONE_STOPPED.
  if (StopRequested()) result = DEVICE_DONE_STOPPED;
  return result;
}

namespace {
// Turns the config calls' success into the WM_DEVICE_DONE code.
constexpr WPARAM resultOf(bool ok) { return ok ? DEVICE_DONE_OK : DEVICE_DONE_FAILED; }
}  // namespace

WPARAM CTransferWorker::WriteKeysThreadProc(CKeyboardConfig& config) {
  bool ok = config.WriteKeysToDevice(Target());
  // The pause's result is ignored here; Run turns a stop into DEVICE_DONE_STOPPED anyway.
  Pause(1000);
  return resultOf(ok);
}

// Touches no device; it only posts progress and pauses.
WPARAM CTransferWorker::IdleThreadProc(CKeyboardConfig&) {
  Post(WM_DEVICE_PROGRESS, 150);
  Pause(1000);
  return DEVICE_DONE_OK;
}

WPARAM CTransferWorker::ReadAllThreadProc(CKeyboardConfig& config) {
  // A colour read that fails, or a stop in the pause, leaves the keys as
  // they were too.
  return resultOf(config.ReadAllFromDevice(Target(), [this] { return Pause(2000); }));
}

WPARAM CTransferWorker::WriteLightThreadProc(CKeyboardConfig& config) {
  // A stop asked before the job began skips the device call entirely.
  if (StopRequested()) return DEVICE_DONE_STOPPED;
  bool ok = config.WriteLightToDevice();
  Post(WM_DEVICE_PROGRESS, 150);
  Pause(1000);
  return resultOf(ok);
}

WPARAM CTransferWorker::ReadCountersThreadProc(CKeyboardConfig& config) {
  if (StopRequested()) return DEVICE_DONE_STOPPED;
  bool ok = config.ReadCountersFromDevice();
  Post(WM_DEVICE_PROGRESS, 150);
  Pause(1000);
  return resultOf(ok);
}

WPARAM CTransferWorker::ReadLightThreadProc(CKeyboardConfig& config) {
  if (StopRequested()) return DEVICE_DONE_STOPPED;
  bool ok = config.ReadLightFromDevice();
  Post(WM_DEVICE_PROGRESS, 150);
  Pause(1000);
  return resultOf(ok);
}
