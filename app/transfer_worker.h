#pragma once
// The worker of the progress dialog: one device transfer (key table, lights,
// counters) on its own thread.
#include "app/worker.h"
#include "model/keyboard_config.h"

// Progress operations.
constexpr int OP_WRITE_KEYS = 1;
constexpr int OP_IDLE = 2;
constexpr int OP_READ_ALL = 3;
constexpr int OP_WRITE_LIGHT = 4;
constexpr int OP_READ_COUNTERS = 5;
constexpr int OP_READ_LIGHT = 6;
constexpr int OP_NONE = 20000;

constexpr bool IsWorkerOperation(int operation) { return operation >= OP_WRITE_KEYS && operation <= OP_READ_LIGHT; }

// Posts WM_DEVICE_PROGRESS and WM_DEVICE_DONE (DEVICE_DONE_OK, _FAILED or
// _STOPPED) to the window it was started for, and always ends with
// WM_DEVICE_DONE.
class CTransferWorker : public CWorker {
 public:
  CTransferWorker() = default;
  ~CTransferWorker() override;

  // Starts the job of a worker operation, with the exchange claimed for
  // its length. False (nothing started) for another operation, while this
  // worker runs or while another exchange runs.
  bool Start(int operation, HWND target, CKeyboardConfig& config);

 private:
  WPARAM Run(int operation, CKeyboardConfig& config);

  // The jobs; each returns what WM_DEVICE_DONE carries.
  WPARAM WriteKeysThreadProc(CKeyboardConfig& config);
  WPARAM IdleThreadProc(CKeyboardConfig& config);
  WPARAM ReadAllThreadProc(CKeyboardConfig& config);
  WPARAM WriteLightThreadProc(CKeyboardConfig& config);
  WPARAM ReadCountersThreadProc(CKeyboardConfig& config);
  WPARAM ReadLightThreadProc(CKeyboardConfig& config);
};
