#pragma once
// CRixDlg: the main window. Opening it opens the keyboard; it shows the
// keyboard picture with a mark on every assigned key of the current layer,
// the text panel and the command buttons.
#include <string>

#include "app/skinned_dialog.h"
#include "layout/main_window_layout.h"

// The notification-area icon's callback to the main window.
constexpr UINT WM_TRAY_NOTIFY = WM_USER + 101;

// What the notification-area icon shows and where it reports.
struct CTrayIconData {
  HWND window = 0;
  UINT id = 128;
  UINT callbackMessage = WM_TRAY_NOTIFY;
  std::u16string tip = u"Pavo";
};

class CRixDlg : public CSkinnedDialog {
 public:
  static constexpr int kItemCount = pavo::layout::kMainItemCount;

  CRixDlg();

  bool OnInitDialog() override;
  void OnLButtonUp(UINT flags, pavo::ui::Point p) override;
  bool PreTranslateMessage(pavo::ui::MSG& msg) override;
  void OnClose() override;

  // A click on an active item; the commands are added by their handlers.
  virtual void OnItemCommand(int id);

  // The panel's text for the state of the model and the key under the
  // pointer (0: none).
  std::u16string PanelText(int hoveredKey);

  pavo::ui::COLORREF modeColors[9] = {};
  CTrayIconData trayIconData;
  pavo::ui::Edit infoEdit;

 protected:
  void BeforeItems(pavo::ui::Canvas& mem) override;
  void DrawItem(pavo::ui::Canvas& mem, CSkinItem& item) override;
  void AfterItems(pavo::ui::Canvas& mem) override;

 private:
  // The first item of an id, or nullptr.
  CSkinItem* FindItem(int id);
  std::u16string KeyName(int key);

  std::u16string panel_;
  int hoveredKey_ = 0;
};

// Ids of the panel edit.
constexpr int IDC_INFO_EDIT = 1001;
