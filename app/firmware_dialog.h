#pragma once
// CRixDialogFirmwareUpdate: reads the keyboard's firmware version, lets the
// user choose a firmware file and sends it to the keyboard on a worker of
// its own. While a download runs the dialog refuses every command and
// cannot be closed: it stays until the result box.
#include <string>

#include "layout/firmware_layout.h"
#include "app/firmware_worker.h"
#include "app/skinned_dialog.h"

class CRixDialogFirmwareUpdate : public CSkinnedDialog {
 public:
  static constexpr int kItemCount = pavo::layout::kFirmwareItemCount;

  CRixDialogFirmwareUpdate();
  ~CRixDialogFirmwareUpdate() override;

  bool OnInitDialog() override;
  void OnLButtonUp(UINT flags, pavo::ui::Point p) override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  pavo::ui::LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnDeviceProgress(WPARAM wParam);
  void OnDeviceDone(WPARAM wParam);
  // Reads the version into the version edit, or tells that it failed.
  void ReadVersion();

  bool Downloading() const { return downloading_; }

  std::u16string firmwareFile;
  int downloadPercent = 0;
  bool updateAllowed = true;
  pavo::ui::Edit versionEdit;
  pavo::ui::Edit pathEdit;

 protected:
  pavo::ui::COLORREF CaptionColor(const CSkinItem& item) const override;
  int CaptionFormat(const CSkinItem& item) const override;
  void DrawItem(pavo::ui::Canvas& mem, CSkinItem& item) override;
  void AfterItems(pavo::ui::Canvas& mem) override;

 private:
  void OnOpen();
  void OnUpdate();
  // A box in the current language.
  void Tell(const char16_t* zhCn, const char16_t* enUs, const char16_t* korea);

  CFirmwareWorker worker_;
  bool downloading_ = false;
};

// Ids of the two edits.
constexpr int IDC_FIRMWARE_VERSION_EDIT = 1001;
constexpr int IDC_FIRMWARE_PATH_EDIT = 1002;
