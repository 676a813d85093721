/*
 * Runs one device operation in a modal skinned dialog. OnInitDialog loads the progress pictures
 * and items, hands its window to theConfig and starts the worker, which then posts
 * WM_DEVICE_PROGRESS and WM_DEVICE_DONE back to this window. Progress messages set percent and
 * repaint, and AfterItems shows that share of the pressed picture as the bar. Cancel only asks the
 * worker to stop; the dialog ends in OnDeviceDone once the worker has been joined.
 */
#include "app/progress_dialog.h"

#include <algorithm>

#include "app/rix_app.h"
#include "model/keyboard_config.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

CRixDialogProgress::CRixDialogProgress() : CSkinnedDialog(kItemCount, RGB(255, 0, 0)) {}

bool CRixDialogProgress::OnInitDialog() {
  Dialog::OnInitDialog();
  SetBitmaps(theApp.progressBitmaps[0], theApp.progressBitmaps[1], theApp.progressBitmaps[2]);
  OpenFrame(true);
  const auto specs = layout::progressItems();
  for (std::size_t i = 0; i < specs.size(); ++i) {
    Items()[i].Assign(specs[i]);
    Items()[i].tip[LANG_ZH_CN] = u"tip";
  }
  ScaleItems();
  percent = 1;
  theConfig.progressWnd = GetSafeHwnd();

  // OP_NONE leaves the dialog open as a bare picture with no worker behind it.
  if (operation == OP_NONE) return true;
  if (!IsWorkerOperation(operation)) {
    EndDialog(IDCANCEL);
    return true;
  }
  SetTimer(1, 1000);
  if (!worker_.Start(operation, GetSafeHwnd(), theConfig)) {
    // Another exchange with the keyboard runs.
    EndDialog(PROGRESS_FAILED);
    return true;
  }
  workerRunning_ = true;
  return true;
}

LRESULT CRixDialogProgress::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DEVICE_PROGRESS) {
    OnDeviceProgress(wParam);
    return 0;
  }
  if (message == WM_DEVICE_DONE) {
    OnDeviceDone(wParam);
    return 0;
  }
  return CSkinnedDialog::OnMessage(message, wParam, lParam);
}

void CRixDialogProgress::OnDeviceProgress(WPARAM wParam) {
  if (cancelling) return;
  // Example: a report of 75 gives 75*100/150 = 50 percent for OP_WRITE_KEYS or OP_READ_ALL and
  // 75*200/150 = 100 for the others; every result is clamped to 0..100.
  const long long base = (operation == OP_WRITE_KEYS || operation == OP_READ_ALL) ? 100 : 200;
  const long long value = static_cast<long long>(std::min<WPARAM>(wParam, 100000)) * base / 150;
  percent = static_cast<int>(std::clamp<long long>(value, 0, 100));
  Invalidate(false);
}

void CRixDialogProgress::OnDeviceDone(WPARAM wParam) {
  // The flag lets the end run once, so the worker is joined only once even if a second done
  // message arrives.
  if (!workerRunning_) return;
  workerRunning_ = false;
  worker_.Join();
  KillTimer(1);
  if (cancelling || wParam == DEVICE_DONE_STOPPED)
    EndDialog(IDCANCEL);
  else
    EndDialog(wParam == DEVICE_DONE_OK && !keyboardLost_ ? IDOK : PROGRESS_FAILED);
}

void CRixDialogProgress::OnCancel() {
  percent = 0;
  Invalidate(false);
  if (!workerRunning_) {
    EndDialog(IDCANCEL);
    return;
  }
  // The dialog ends when the worker has.
  cancelling = true;
  worker_.RequestStop();
}

void CRixDialogProgress::OnLButtonUp(UINT, Point p) {
  CSkinItem* item = ItemAt(p);
  if (item != nullptr && (item->id == layout::ID_PROGRESS_CLOSE || item->id == layout::ID_PROGRESS_CANCEL)) OnCancel();
}

bool CRixDialogProgress::PreTranslateMessage(MSG& msg) { return TakeEnterAndEscape(msg); }

void CRixDialogProgress::OnClose() { OnCancel(); }

COLORREF CRixDialogProgress::CaptionColor(const CSkinItem& item) const {
  return item.selected ? RGB(0, 0, 190) : RGB(200, 200, 200);
}

int CRixDialogProgress::CaptionFormat(const CSkinItem&) const { return DT_CENTER; }

void CRixDialogProgress::AfterItems(Canvas& mem) {
  const Bitmap& bar = Pressed();
  if (!bar.valid()) return;
  // Example: percent 50 on a 300-pixel bar uncovers its left 150 pixels.
  const int width = percent * layout::kProgressBar.width() / 100;
  if (width > 0)
    mem.BitBlt(layout::kProgressBar.left, layout::kProgressBar.top, width, layout::kProgressBar.height(), bar,
               layout::kProgressBar.left, layout::kProgressBar.top);
}
