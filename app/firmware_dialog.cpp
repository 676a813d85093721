/*
 * Runs the firmware update dialog: on init it lays out its skin items and two read-only edits,
 * then reads the keyboard version inside an exchange scope. Clicks go to reading the version,
 * choosing a file, starting the worker or closing, and each click is ignored while downloading_ is
 * set. The worker's WM_DEVICE_PROGRESS sets downloadPercent and repaints the bar that AfterItems
 * draws, and its WM_DEVICE_DONE clears downloading_, shows the result and joins the worker once
 * the box is closed. updateAllowed gates OnUpdate: a start clears it, and a result or a newly
 * opened file sets it again.
 */
#include "app/firmware_dialog.h"

#include <algorithm>

#include "app/rix_app.h"
#include "model/keyboard_config.h"
#include "platform/ui/file_dialog.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

// Scales each edge of a layout box by s, giving a window rectangle in scaled pixels.
Rect scaled(const layout::Box& b, float s) {
  return {ScaleValue(b.left, s), ScaleValue(b.top, s), ScaleValue(b.right, s), ScaleValue(b.bottom, s)};
}

// Moves the edit to the scaled box, then gives it the scaled edit font and its text and background
// colours.
void place(Edit& edit, const layout::Box& box, float s) {
  const Rect r = scaled(box, s);
  edit.MoveWindow(r.left, r.top, r.Width(), r.Height(), true);
  edit.SetFont(ScaledFontIndex(layout::kFirmwareEditFont, s));
  edit.SetColors(RGB(255, 111, 0), theApp.ctlBrush.color);
}

}  // namespace

CRixDialogFirmwareUpdate::CRixDialogFirmwareUpdate() : CSkinnedDialog(kItemCount, RGB(255, 0, 0)) {}

// The worker member waits for a download still running.
CRixDialogFirmwareUpdate::~CRixDialogFirmwareUpdate() = default;

bool CRixDialogFirmwareUpdate::OnInitDialog() {
  Dialog::OnInitDialog();
  SetBitmaps(theApp.firmwareBitmaps[0], theApp.firmwareBitmaps[1], theApp.firmwareBitmaps[2]);
  OpenFrame(true);
  const auto specs = layout::firmwareItems();
  for (std::size_t i = 0; i < specs.size(); ++i) {
    Items()[i].Assign(specs[i]);
    // Every item gets the same tip, stored only under the LANG_ZH_CN key.
    Items()[i].tip[LANG_ZH_CN] = u"tip";
  }
  ScaleItems();
  // Resets the gating state, and names this window as the one theConfig reports progress to.
  updateAllowed = true;
  downloadPercent = 0;
  theConfig.progressWnd = GetSafeHwnd();

  const float s = Scale();
  EditStyle style;
  style.multiLine = false;
  style.readOnly = true;
  style.wordWrap = false;
  style.caret = false;
  // One style makes both edits; showEnd is set only after the version edit exists, so only the
  // path edit gets it.
  versionEdit.Create(*this, IDC_FIRMWARE_VERSION_EDIT, style);
  // A long path shows its end, the chosen file's name.
  style.showEnd = true;
  pathEdit.Create(*this, IDC_FIRMWARE_PATH_EDIT, style);
  place(versionEdit, layout::kFirmwareVersionEdit, s);
  place(pathEdit, layout::kFirmwarePathEdit, s);

  ReadVersion();
  return true;
}

// Any language other than zh-CN or en-US gets the Korean text.
void CRixDialogFirmwareUpdate::Tell(const char16_t* zhCn, const char16_t* enUs, const char16_t* korea) {
  const std::string& lang = theConfig.language;
  MessageBox(lang == LANG_ZH_CN ? zhCn : lang == LANG_EN_US ? enUs : korea);
}

void CRixDialogFirmwareUpdate::ReadVersion() {
  char16_t buffer[66] = {};
  bool ok = false;
  {
    // The exchange is held only inside this block, so it is released before any box is shown; an
    // exchange not owned counts as a failed read.
    CExchangeScope exchange;
    ok = exchange.owned() && theConfig.device.ReadKeyboardVersion(buffer, 66);
  }
  if (!ok) {
    Tell(u"读取键盘版本失败", u"Failed on reading keyboard version infomation", u"키보드 버전 읽기 실패");
    return;
  }
  // The reply holds 62 units; the text ends at the first zero among them.
  versionEdit.SetWindowText(std::u16string(buffer, std::find(buffer, buffer + 62, u'\0')));
}

void CRixDialogFirmwareUpdate::OnOpen() {
  CFileDialog dialog(true, u"bin", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"bin(*.bin)|*.bin");
  if (dialog.DoModal() != IDOK) return;
  if (dialog.GetPathName().empty()) {
    // A file name that is not UTF-8 has no wide name to be opened by.
    Tell(u"无法使用该文件名：它不是 UTF-8 文本", u"The file name is not UTF-8 text and can't be used.",
         u"파일 이름이 UTF-8 텍스트가 아니어서 사용할 수 없습니다");
    return;
  }
  // A newly chosen file enables Update again, even after a file that could not be read.
  firmwareFile = dialog.GetPathName();
  pathEdit.SetWindowText(firmwareFile);
  updateAllowed = true;
}

void CRixDialogFirmwareUpdate::OnUpdate() {
  // A press while a start has been refused by the gate, or while a download runs, does nothing.
  if (!updateAllowed || downloading_) return;
  // Cleared before Start so a repeated press cannot start twice; it is set again only if Start
  // fails.
  updateAllowed = false;
  theConfig.firmwarePath = firmwareFile;
  theConfig.progressWnd = GetSafeHwnd();
  if (!worker_.Start(theConfig.firmwarePath, GetSafeHwnd(), theConfig)) {
    // Another exchange holds the keyboard.
    updateAllowed = true;
    Tell(u"固件下载失败!", u"Firmware download failed.", u"펌웨어 다운로드 실패!");
    return;
  }
  downloading_ = true;
  // The bar starts at 1 percent before the first progress report arrives.
  downloadPercent = 1;
  Invalidate(false);
}

void CRixDialogFirmwareUpdate::OnLButtonUp(UINT, Point p) {
  // Nothing may cut a download short or start a second exchange beside it.
  if (downloading_) return;
  CSkinItem* item = ItemAt(p);
  if (item == nullptr) return;
  switch (item->id) {
    case layout::ID_FIRMWARE_GET_VERSION: ReadVersion(); break;
    case layout::ID_FIRMWARE_OPEN: OnOpen(); break;
    case layout::ID_FIRMWARE_UPDATE: OnUpdate(); break;
    case layout::ID_FIRMWARE_CLOSE:
    case layout::ID_FIRMWARE_CANCEL: OnCancel(); break;
    default: break;
  }
}

void CRixDialogFirmwareUpdate::OnOK() {
  // OK is ignored while a download runs, as every other way out is.
  if (!downloading_) Dialog::OnOK();
}

void CRixDialogFirmwareUpdate::OnCancel() {
  if (downloading_) return;
  // Leaves the gate open and the bar empty for the next time the dialog opens.
  updateAllowed = true;
  downloadPercent = 0;
  EndDialog(IDCANCEL);
}

void CRixDialogFirmwareUpdate::OnClose() { OnCancel(); }

LRESULT CRixDialogFirmwareUpdate::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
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

void CRixDialogFirmwareUpdate::OnDeviceProgress(WPARAM wParam) {
  // wParam is capped at 150 and scaled to percent: 75 gives 75*100/150 = 50, and 300 gives 100.
  downloadPercent = static_cast<int>(std::min<WPARAM>(wParam, 150) * 100 / 150);
  updateAllowed = false;
  const Rect bar = scaled(layout::kFirmwareBar, Scale());
  // Only the bar's scaled rectangle is repainted.
  InvalidateRect(&bar, true);
}

void CRixDialogFirmwareUpdate::OnDeviceDone(WPARAM wParam) {
  // A done message with no download running is ignored, so a stray or repeated one shows no box.
  if (!downloading_) return;
  downloading_ = false;
  // Joined once the box is closed, so the job counts as running until the
  // user has read its result.
  struct JoinAfter {
    CWorker& worker;
    ~JoinAfter() { worker.Join(); }
  } joinAfter{worker_};
  switch (wParam) {
    case DEVICE_DONE_OK:
      updateAllowed = true;
      Tell(u"固件下载完成。\r\n请勿插拔USB直至更新完成，然后键盘重新启动。",
           u"The Firmware is downloaded successfully.\r\nPlease keep the USB plug in until Update complete\r\n"
           u"Keyboard will be restarted.",
           u"펌웨어 다운로드가 시작됩니다.\r\n모든 작업이 완료될 때까지 USB 연결을 끊지 마세요.\r\n"
           u"키보드가 다시 시작됩니다.");
      break;
    case DEVICE_DONE_FAILED:
    case DEVICE_DONE_NO_MEMORY:
      // A file too big to hold is a failed download too; another file may follow.
      updateAllowed = true;
      Tell(u"固件下载失败!", u"Firmware download failed.", u"펌웨어 다운로드 실패!");
      break;
    case DEVICE_DONE_FILE_NOT_READ:
      // Refused until another file is opened.
      updateAllowed = false;
      Tell(u"打开固件文件失败", u"Can't open firmware file", u"펌웨어 파일을 열지 못했습니다");
      break;
    default: break;
  }
}

COLORREF CRixDialogFirmwareUpdate::CaptionColor(const CSkinItem&) const { return RGB(200, 200, 200); }

int CRixDialogFirmwareUpdate::CaptionFormat(const CSkinItem&) const { return DT_CENTER; }

void CRixDialogFirmwareUpdate::DrawItem(Canvas& mem, CSkinItem& item) {
  if (item.id != layout::ID_FIRMWARE_LABEL_FILE) {
    DrawStandardItem(mem, item);
    return;
  }
  // The file label is drawn from a copy whose rect is the layout's caption box as it stands,
  // leaving the item's own rect unchanged.
  const layout::Box& b = layout::kFirmwareFileCaption;
  CSkinItem clear = item;
  clear.rect = {b.left, b.top, b.right, b.bottom};
  DrawStandardItem(mem, clear);
}

void CRixDialogFirmwareUpdate::AfterItems(Canvas& mem) {
  // The pressed bitmap holds the filled bar; without a valid one nothing is drawn.
  const Bitmap& bar = Pressed();
  if (!bar.valid()) return;
  const layout::Box& track = layout::kFirmwareBar;
  // The clamp keeps the fill within the track: a track 200 wide at 50 percent copies the left 100
  // pixels of the pressed bitmap onto the same place.
  const int width = std::clamp(downloadPercent, 0, 100) * track.width() / 100;
  if (width > 0) mem.BitBlt(track.left, track.top, width, track.height(), bar, track.left, track.top);
}
