#pragma once
// CRixDialogProgress: runs one device operation on a worker thread and shows
// its progress. DoModal gives IDOK when the job succeeded, PROGRESS_FAILED
// when it failed or could not start, IDCANCEL when the user cancelled (once
// the worker has ended) or the operation is unknown.
#include "app/skinned_dialog.h"
#include "app/transfer_worker.h"
#include "layout/progress_layout.h"

constexpr int PROGRESS_FAILED = 3;

class CRixDialogProgress : public CSkinnedDialog {
 public:
  static constexpr int kItemCount = pavo::layout::kProgressItemCount;

  CRixDialogProgress();

  bool OnInitDialog() override;
  void OnLButtonUp(UINT flags, pavo::ui::Point p) override;
  bool PreTranslateMessage(pavo::ui::MSG& msg) override;
  void OnClose() override;
  void OnCancel() override;
  void OnOK() override {}
  pavo::ui::LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnDeviceProgress(WPARAM wParam);
  void OnDeviceDone(WPARAM wParam);
  // The keyboard is gone: the job ends as a failure, whatever it reports.
  void KeyboardLost() { keyboardLost_ = true; }

  int operation = OP_NONE;
  int percent = 0;
  // Whether Cancel waits for the worker's end.
  bool cancelling = false;

 protected:
  pavo::ui::COLORREF CaptionColor(const CSkinItem& item) const override;
  int CaptionFormat(const CSkinItem& item) const override;
  void AfterItems(pavo::ui::Canvas& mem) override;

 private:
  CTransferWorker worker_;
  bool workerRunning_ = false;
  bool keyboardLost_ = false;
};
