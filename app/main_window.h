#pragma once
// CRixDlg: the main window. Opening it opens the keyboard; it shows the
// keyboard picture with a mark on every assigned key of the current layer,
// the text panel and the command buttons.
#include <string>

#include "app/skinned_dialog.h"
#include "layout/main_window_layout.h"
#include "platform/ui/tray_icon.h"

// The notification-area icon's id.
constexpr UINT IDI_TRAY_ICON = 128;
// The user's guide, beside the program.
inline constexpr const char* kHelpFileName = "pavo-help.html";

// Id of the panel edit.
constexpr int IDC_INFO_EDIT = 1001;

class CRixDlg : public CSkinnedDialog {
 public:
  static constexpr int kItemCount = pavo::layout::kMainItemCount;
  // Timers: the input lock after an open, the wait for a transfer to end
  // before a lost keyboard ends the program.
  static constexpr pavo::ui::UINT_PTR kInputLockTimer = 1;
  static constexpr UINT kInputLockMs = 500;
  static constexpr pavo::ui::UINT_PTR kKeyboardLostTimer = 2;
  static constexpr UINT kKeyboardLostPollMs = 100;
  // The hover picture is drawn once the window is on the screen.
  static constexpr pavo::ui::UINT_PTR kHoverPictureTimer = 3;
  static constexpr UINT kHoverPictureMs = 500;
  // The colour of the pictures that is no part of the window.
  static constexpr pavo::ui::COLORREF kColourKey = pavo::ui::RGB(0, 0, 255);
  // The window's scale on this screen: its height over 1080, at least 1.
  static float ScreenScale();

  CRixDlg();

  bool OnInitDialog() override;
  void OnLButtonUp(UINT flags, pavo::ui::Point p) override;
  bool PreTranslateMessage(pavo::ui::MSG& msg) override;
  void OnClose() override;
  // The icon menu's Exit: ends without the questions.
  void OnCancel() override;
  void OnTimer(pavo::ui::UINT_PTR id) override;
  pavo::ui::LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The command of a clicked item (-1: none).
  void OnItemCommand(int id);
  pavo::ui::LRESULT OnTrayNotify(WPARAM iconId, LPARAM mouseMessage);
  pavo::ui::LRESULT OnDeviceChange();

  // The panel's text for the state of the model and the key under the
  // pointer (0: none).
  std::u16string PanelText(int hoveredKey);

  pavo::ui::COLORREF modeColors[9] = {};
  pavo::ui::NotifyIconData trayIconData;
  pavo::ui::Edit infoEdit;

 protected:
  // The backlight settings dialog (item 94) and the key assignment dialog
  // of a key 1..87 open from here.
  virtual void OnBacklight();
  virtual void OnKeyItem(int key);

  // Runs the progress dialog with an operation and tells a failed transfer;
  // returns the dialog's result.
  int RunProgress(int operation);
  void ShowSuccess();

  void UpdateItems() override;
  void DrawItem(pavo::ui::Canvas& mem, CSkinItem& item) override;
  // Every item's drawing starts with its standard look.
  bool DrawsStandardLookFirst(const CSkinItem&) const override { return true; }
  void AfterItems(pavo::ui::Canvas& mem) override;
  void OnFramed() override;
  // The panel follows the key under the pointer, whatever the key looks like.
  bool HoverChangesLook(const CSkinItem&) const override { return true; }

 private:
  class DeviceCommand;

  void OnLanguage();
  void OnHelp();
  void OnHide();
  void OnExit();
  void OnSaveProfile();
  void OnOpenProfile();
  void OnLayer();
  void OnFirmware();
  // The profile file dialog; true and the path on OK.
  bool PromptProfile(bool open, std::u16string& path);
  // Saves to a path; false (and told) when the file was not written.
  bool SaveProfileTo(const std::u16string& path);
  void TellDeviceFailure(const char16_t* text);
  // A lost keyboard ends the program once no transfer or download runs.
  void EndForLostKeyboard();
  void AddTrayIcon();
  void RemoveTrayIcon();

  // The first item of an id, or nullptr.
  CSkinItem* FindItem(int id);
  std::u16string KeyName(int key);

  std::u16string panel_;
  int hoveredKey_ = 0;
  bool keyboardLost_ = false;
  // A command that talks to the keyboard runs (with its boxes).
  int deviceCommands_ = 0;
  class CRixDialogProgress* runningProgress_ = nullptr;
};
