#include "app/main_window.h"

#include <mutex>

#include "app/firmware_dialog.h"
#include "app/progress_dialog.h"
#include "app/rix_app.h"
#include "app/transfer_worker.h"
#include "backlight/bklight_settings_dialog.h"
#include "keymap/keymap_settings_dialog.h"
#include "model/keyboard_config.h"
#include "platform/strings/u16.h"
#include "platform/ui/device_notice.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/input_state.h"
#include "platform/ui/menu.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

CRixDlg::CRixDlg() : CSkinnedDialog(kItemCount, kColourKey) {}

float CRixDlg::ScreenScale() {
  const float scale = static_cast<float>(GetSystemMetrics(SM_CYSCREEN) / 1080.0);
  return scale < 1.0f ? 1.0f : scale;
}

bool CRixDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  CRixHWI& device = theConfig.device;
  if (!device.__createDev()) {
    MessageBox(u"Keyboard is not connected!");
    OnOK();
    return true;
  }
  {
    char16_t version[64] = {};
    CExchangeScope exchange;
    if (!exchange.owned() || !device.ReadKeyboardVersion(version)) {
      MessageBox(u"Keyboard has be occupied!");
      OnOK();
      return true;
    }
  }

  // The first paint shows the background and the pressed look of the
  // assigned keys, which the start's workers may still be drawing while the
  // window is made; the hover look follows when the window is shown.
  SetBitmaps(theApp.mainBitmaps[0], theApp.mainBitmaps[1], theApp.mainBitmaps[2], Drawing::WhenUsed);
  SetTimer(kHoverPictureTimer, kHoverPictureMs);
  theConfig.uiScale = ScreenScale();
  Bitmap framed[2];
  if (theApp.preparation.TakeFramed(theApp.mainBitmaps[0], theApp.mainBitmaps[2], Scale(), framed[0], framed[1]))
    UseFramedPictures(framed[0], framed[1]);
  OpenFrame(false);

  const auto specs = layout::mainWindowItems(theConfig.deviceType, theConfig.language);
  for (std::size_t i = 0; i < specs.size(); ++i)
    if (specs[i].id > 0) Items()[i].Assign(specs[i]);
  ScaleItems();

  theConfig.currentLayer = LAYER_TOP;
  theConfig.ResetToDefaults();
  theConfig.configDirty = 0;
  theConfig.inputLocked = 0;
  trayIconData = NotifyIconData{GetSafeHwnd(), IDI_TRAY_ICON, WM_TRAY_NOTIFY, u"Pavo"};
  RegisterDeviceNotification(GetSafeHwnd());

  const float s = Scale();
  EditStyle style;
  style.multiLine = true;
  style.readOnly = true;
  style.caret = false;
  // Its place, font and colours first: the toolkit's view is made with them
  // and lays its text out once, not again in each font it passed through.
  const int x = ScaleValue(layout::kMainPanel.left, s), y = ScaleValue(layout::kMainPanel.top, s);
  infoEdit.MoveWindow(x, y, ScaleValue(layout::kMainPanel.right, s) - x, ScaleValue(layout::kMainPanel.bottom, s) - y);
  infoEdit.SetFont(ScaledFontIndex(layout::kMainEditFont, s));
  infoEdit.SetColors(RGB(255, 111, 0), theApp.ctlBrush.color);
  infoEdit.Create(*this, IDC_INFO_EDIT, style);

  for (int m = 0; m < 9; ++m) {
    const layout::Colour c = layout::kModeColours[m];
    modeColors[m] = m < KEY_MODE_COMBO ? 0 : RGB(c.r, c.g, c.b);
  }
  return true;
}

CSkinItem* CRixDlg::FindItem(int id) {
  for (CSkinItem& item : Items())
    if (item.id == id) return &item;
  return nullptr;
}

std::u16string CRixDlg::KeyName(int key) {
  if (key < 1 || key > KEY_COUNT) return u"     ";
  for (CSkinItem& item : Items())
    if (item.value == key) return item.Caption(LANG_EN_US) + u" ";
  return u"     ";
}

std::u16string CRixDlg::PanelText(int hoveredKey) {
  const std::string& lang = theConfig.language;
  std::unique_lock<std::mutex> lock(theConfig.modelMutex);
  const std::u16string high = KeyName(theConfig.highestKey), low = KeyName(theConfig.lowestKey);
  std::u16string text;
  if (lang == LANG_ZH_CN)
    text = u"Pavo 编程软件 [版本 1.0.3]\r\n\r\n高频键：" + high + u" 低频键：" + low + u"\r\n敲击次数：";
  else if (lang == LANG_EN_US)
    text = u"Pavo Programming Software [Ver. 1.0.3]\r\n\r\nHighest: " + high + u" Lowest: " + low + u"\r\nCounter: ";
  else if (lang == LANG_KOREA)
    text = u"Pavo 설정 프로그램 [Ver. 1.0.3]\r\n\r\n사용 빈도가 가장 높은 키: " + high + u" 사용 빈도가 가장 낮은 키: " +
           low + u"\r\n입력 횟수: ";
  if (hoveredKey < 1 || hoveredKey > KEY_COUNT) return text;

  const int count = theConfig.pressCount[hoveredKey];
  if (count >= 0) text += pavo::str::formatInt(count);
  int row = lang == LANG_ZH_CN ? 1 : lang == LANG_EN_US ? 2 : 0;
  auto modeName = [&](int layer) {
    int m = theConfig.keyMode[hoveredKey * 2 + layer];
    return (m >= 0 && m < 9) ? theConfig.modeNames[row][m] : std::u16string();
  };
  const std::u16string topMode = modeName(0), fnMode = modeName(1);
  const std::u16string top = theConfig.GetAssignmentText(hoveredKey, 0);
  const std::u16string fn = theConfig.GetAssignmentText(hoveredKey, 1);
  if (lang == LANG_ZH_CN)
    text += u"\r\n\r\n顶层键：" + topMode + u" " + top + u"\r\n\r\nFN组合键：" + fnMode + u" " + fn + u"\r\n\r\n";
  else if (lang == LANG_EN_US)
    text += u"\r\n\r\nTop layer Key: " + topMode + u" " + top + u"\r\n\r\nFn layer Key: " + fnMode + u" " + fn +
            u"\r\n\r\n";
  else if (lang == LANG_KOREA)
    text += u"\r\n\r\n기본키 설정：" + topMode + u" " + top + u"\r\n\r\nFN조합키 설정：" + fnMode + u" " + fn +
            u"\r\n\r\n";
  return text;
}

void CRixDlg::UpdateItems() {
  hoveredKey_ = 0;
  std::lock_guard<std::mutex> lock(theConfig.modelMutex);
  const int layer = theConfig.currentLayer == LAYER_FN ? LAYER_FN : LAYER_TOP;
  for (CSkinItem& item : Items())
    if (item.id >= layout::ID_FIRST_KEY && item.value >= 1 && item.value <= KEY_COUNT)
      item.selected = theConfig.keyMode[item.value * 2 + layer] > 0;
  CSkinItem* toggle = FindItem(layout::ID_LAYER);
  const bool fn = toggle != nullptr && toggle->selected;
  if (CSkinItem* top = FindItem(layout::ID_LABEL_TOP_LAYER)) top->selected = !fn;
  if (CSkinItem* fnLabel = FindItem(layout::ID_LABEL_FN_LAYER)) fnLabel->selected = fn;
}

void CRixDlg::DrawItem(Canvas& mem, CSkinItem& item) {
  DrawStandardItem(mem, item);
  const float s = Scale();
  if (item.value > 0 && item.value <= KEY_COUNT) {
    int mode;
    {
      std::lock_guard<std::mutex> lock(theConfig.modelMutex);
      const int layer = theConfig.currentLayer == LAYER_FN ? LAYER_FN : LAYER_TOP;
      mode = theConfig.keyMode[item.value * 2 + layer];
    }
    if (mode > 1 && mode < 9) {
      const Rect& r = item.rect;
      const int kw = static_cast<int>((r.right - r.left) / s);
      const int u = (kw - 14) / 2;
      auto oldPen = mem.SelectPen(Pen{modeColors[mode], 1});
      auto oldBrush = mem.SelectBrush(Brush{modeColors[mode]});
      mem.SetBkMode(TRANSPARENT);
      mem.Rectangle(static_cast<int>(r.left / s + u), static_cast<int>(r.bottom / s - 4.0f),
                    static_cast<int>(r.right / s - u), static_cast<int>(r.bottom / s));
      mem.SelectPen(oldPen);
      mem.SelectBrush(oldBrush);
    }
  }
  if (!item.isLabel && item.id >= layout::ID_FIRST_KEY && item.rect.PtInRect(mousePoint) && hoveredKey_ == 0)
    hoveredKey_ = item.value;
}

// The module's background and pressed pictures are not read any more: they
// are given back, and stand-ins of their size take their place (drawn again
// only if something asks for their pixels, as a language switch does).
void CRixDlg::OnFramed() {
  if (theApp.StandInMainPictures(theConfig.deviceType, theConfig.language) &&
      StandInOriginals(theApp.mainBitmaps[0], theApp.mainBitmaps[2]))
    theApp.ReleaseMainPictures(theConfig.deviceType, theConfig.language);
}

void CRixDlg::AfterItems(Canvas&) {
  std::u16string text = PanelText(hoveredKey_);
  if (text != infoEdit.GetWindowText()) infoEdit.SetWindowText(text);
}

// ---- commands ----

namespace {

// The text of the current language, tested in the order zh-CN, en-US, Korean.
const char16_t* InLanguage(const char16_t* zhCn, const char16_t* enUs, const char16_t* korea) {
  const std::string& lang = theConfig.language;
  return lang == LANG_ZH_CN ? zhCn : lang == LANG_EN_US ? enUs : korea;
}

constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION;

const char16_t* SaveQuestion() {
  return InLanguage(u"是否保存按键配置文件?", u"Save configuration file of key??", u"설정한 키를 저장하시겠습니까?");
}

}  // namespace

// Counts the commands that talk to the keyboard, so that a lost keyboard
// waits until the command has told its result.
class CRixDlg::DeviceCommand {
 public:
  explicit DeviceCommand(CRixDlg& dlg) : dlg_(dlg) { ++dlg_.deviceCommands_; }
  ~DeviceCommand() {
    if (--dlg_.deviceCommands_ == 0 && dlg_.keyboardLost_) dlg_.EndForLostKeyboard();
  }
  DeviceCommand(const DeviceCommand&) = delete;
  DeviceCommand& operator=(const DeviceCommand&) = delete;

 private:
  CRixDlg& dlg_;
};

void CRixDlg::OnLButtonUp(UINT, Point p) {
  CSkinItem* item = ItemAt(p);
  const int id = item != nullptr ? item->id : -1;
  // Just after an open no click counts.
  if (theConfig.inputLocked != 0) return;
  OnItemCommand(id);
}

void CRixDlg::OnItemCommand(int id) {
  switch (id) {
    case -1: break;
    case layout::ID_LANGUAGE: OnLanguage(); break;
    case layout::ID_READ_COUNTERS: {
      DeviceCommand command(*this);
      if (RunProgress(OP_READ_COUNTERS) == IDOK) ShowSuccess();
      Invalidate(false);
      break;
    }
    case layout::ID_HELP_BUTTON: OnHelp(); break;
    case layout::ID_HIDE: OnHide(); break;
    case layout::ID_EXIT: OnExit(); break;
    case layout::ID_SAVE: OnSaveProfile(); break;
    case layout::ID_OPEN: OnOpenProfile(); break;
    case layout::ID_CLEAR:
      // No question, and the changed flag stays as it is.
      theConfig.ResetToDefaults();
      Invalidate(false);
      break;
    case layout::ID_WRITE_KEYS: {
      DeviceCommand command(*this);
      if (RunProgress(OP_WRITE_KEYS) == IDOK) {
        theConfig.configDirty = 0;
        ShowSuccess();
      }
      break;
    }
    case layout::ID_BACKLIGHT: OnBacklight(); break;
    case layout::ID_READ_ALL: {
      DeviceCommand command(*this);
      if (RunProgress(OP_READ_ALL) == IDOK) ShowSuccess();
      Invalidate(false);
      break;
    }
    case layout::ID_FIRMWARE: OnFirmware(); break;
    case layout::ID_LAYER: OnLayer(); break;
    default:
      if (id >= layout::ID_FIRST_KEY && id < layout::ID_FIRST_KEY + KEY_COUNT) OnKeyItem(id - layout::ID_FIRST_KEY + 1);
      break;
  }
}

int CRixDlg::RunProgress(int operation) {
  CRixDialogProgress progress;
  progress.operation = operation;
  runningProgress_ = &progress;
  if (keyboardLost_) progress.KeyboardLost();
  const int result = static_cast<int>(progress.DoModal());
  runningProgress_ = nullptr;
  // Captioned as the success box it stands in for, so that it is not taken
  // for the main window (whose title is the program's name).
  if (result == PROGRESS_FAILED) MessageBox(u"Keyboard transfer failed!", u"Pavo", MB_OK);
  return result;
}

void CRixDlg::ShowSuccess() { MessageBox(u"OK!!", u"Pavo", MB_OK | MB_ICONEXCLAMATION); }

// English only, with the program's name as caption.
void CRixDlg::TellDeviceFailure(const char16_t* text) { MessageBox(text); }

void CRixDlg::OnLanguage() {
  theConfig.language = theConfig.language == LANG_EN_US ? LANG_KOREA : LANG_EN_US;
  // The captions of the other language are not drawn again soon.
  DropTextLayouts();
  // The pictures carry words of their own, and some captions have other
  // places in some languages.
  if (theApp.LoadMainBitmaps(theConfig.deviceType, theConfig.language))
    SetBitmaps(theApp.mainBitmaps[0], theApp.mainBitmaps[1], theApp.mainBitmaps[2]);
  const auto specs = layout::mainWindowItems(theConfig.deviceType, theConfig.language);
  for (std::size_t i = 0; i < specs.size(); ++i)
    if (specs[i].kind == layout::Kind::Label && Items()[i].id == specs[i].id) Items()[i].Assign(specs[i]);
  Invalidate(false);
}

void CRixDlg::OnHelp() {
  if (OpenProgramFile(kHelpFileName)) return;
  // Without a viewer the guide can still be read: where it is.
  const std::string path = ProgramFilePath(kHelpFileName);
  MessageBox(std::u16string(InLanguage(u"打开帮助文件失败", u"Can't open help file", u"도움말 파일을 열지 못했습니다")) +
             u"\r\n" + fromUtf8(path));
}

void CRixDlg::OnHide() {
  AddTrayIcon();
  ShowWindow(SW_HIDE);
}

void CRixDlg::AddTrayIcon() { Shell_NotifyIcon(NIM_ADD, trayIconData); }

// Harmless when there is none.
void CRixDlg::RemoveTrayIcon() { Shell_NotifyIcon(NIM_DELETE, trayIconData); }

bool CRixDlg::PromptProfile(bool open, std::u16string& path) {
  CFileDialog dialog(open, u"pro", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     u"pro(*.pro)|*.pro|All Files(*.*)|*.*||");
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}

namespace {

// The chooser gives no wide name for a file name that is not UTF-8 (empty):
// the profile cannot be opened or saved under it.
std::u16string ProfileFailure(const char16_t* text, const std::u16string& path) {
  return path.empty() ? text + std::u16string(u"\r\nThe file name is not UTF-8 text and can't be used.") : text;
}

}  // namespace

bool CRixDlg::SaveProfileTo(const std::u16string& path) {
  if (!path.empty() && theConfig.SaveProfile(path)) return true;
  TellDeviceFailure(ProfileFailure(u"Can't save the profile file!", path).c_str());
  return false;
}

void CRixDlg::OnSaveProfile() {
  std::u16string path;
  if (PromptProfile(false, path)) SaveProfileTo(path);
  Invalidate(false);
}

void CRixDlg::OnOpenProfile() {
  std::u16string path;
  // A refused profile leaves the model as it was.
  if (PromptProfile(true, path) && (path.empty() || !theConfig.LoadProfile(path)))
    TellDeviceFailure(ProfileFailure(u"Can't open the profile file!", path).c_str());
  Invalidate(false);
  // The lock counts from the end of the command, box included.
  theConfig.inputLocked = 1;
  SetTimer(kInputLockTimer, kInputLockMs);
}

void CRixDlg::OnExit() {
  if (theConfig.configDirty != 0 &&
      MessageBox(InLanguage(u"配置未写入，是否继续退出?", u"Configuration don't be writted,continue to exit??",
                            u"해당 설정을 저장하지 않고 종료하시겠습니까?"),
                 u"Pavo", kQuestion) != IDYES)
    return;
  if (MessageBox(SaveQuestion(), u"Pavo", kQuestion) == IDYES) {
    std::u16string path;
    const bool saved = !PromptProfile(false, path) || SaveProfileTo(path);
    Invalidate(false);
    // A save that failed keeps the program running, so nothing is lost.
    if (!saved) return;
  }
  RemoveTrayIcon();
  EndDialog(IDOK);
}

void CRixDlg::OnLayer() {
  theConfig.currentLayer = 1 - theConfig.currentLayer;
  if (CSkinItem* toggle = FindItem(layout::ID_LAYER)) toggle->selected = !toggle->selected;
  Invalidate(false);
}

void CRixDlg::OnFirmware() {
  CRixDialogFirmwareUpdate dialog;
  dialog.DoModal();
}

LRESULT CRixDlg::OnTrayNotify(WPARAM iconId, LPARAM mouseMessage) {
  if (iconId != trayIconData.id) return 1;
  if (mouseMessage == WM_LBUTTONDBLCLK) {
    ShowWindow(SW_SHOWNORMAL);
    RemoveTrayIcon();
  } else if (mouseMessage == WM_RBUTTONUP) {
    Point at;
    GetCursorPos(&at);
    Menu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, IDCANCEL, theConfig.language == LANG_ZH_CN ? u"关闭" : u"Exit");
    // The choice reaches the window as IDCANCEL.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, this);
    menu.DestroyMenu();
  }
  return 0;
}

LRESULT CRixDlg::OnDeviceChange() {
  if (keyboardLost_ || theConfig.device.DetectDevice()) return 0;
  keyboardLost_ = true;
  // A transfer under way ends as a failure, whatever its last reports did.
  if (runningProgress_ != nullptr) runningProgress_->KeyboardLost();
  EndForLostKeyboard();
  return 0;
}

void CRixDlg::EndForLostKeyboard() {
  // A transfer or download runs to its end and its window tells the result
  // first; then the program ends.
  if (ExchangeRunning() || CWorker::Unjoined() > 0 || deviceCommands_ > 0) {
    SetTimer(kKeyboardLostTimer, kKeyboardLostPollMs);
    return;
  }
  KillTimer(kKeyboardLostTimer);
  MessageBox(u"Keyboard is not connected");
  // Changes not written to the keyboard would end with the program; a
  // profile can keep them.
  while (theConfig.configDirty != 0 && MessageBox(SaveQuestion(), u"Pavo", kQuestion) == IDYES) {
    std::u16string path;
    if (!PromptProfile(false, path) || SaveProfileTo(path)) break;
  }
  RemoveTrayIcon();
  PostQuitMessage(0);
}

void CRixDlg::OnTimer(UINT_PTR id) {
  if (id == kInputLockTimer) {
    theConfig.inputLocked = 0;
    KillTimer(kInputLockTimer);
  } else if (id == kKeyboardLostTimer) {
    EndForLostKeyboard();
  } else if (id == kHoverPictureTimer) {
    KillTimer(kHoverPictureTimer);
    (void)Hover().pixels();
  }
  CSkinnedDialog::OnTimer(id);
}

LRESULT CRixDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TRAY_NOTIFY) return OnTrayNotify(wParam, lParam);
  if (message == WM_DEVICECHANGE) return OnDeviceChange();
  return CSkinnedDialog::OnMessage(message, wParam, lParam);
}

void CRixDlg::OnBacklight() {
  // Device types without a backlight have no such button.
  if (!layout::hasBacklight(theConfig.deviceType)) return;
  CRixDialogBkLightSettings dlg;
  dlg.DoModal();
}

// The key assignment dialog for a key on the current layer; OK marks the
// configuration changed, even when nothing was.
void CRixDlg::OnKeyItem(int key) {
  theConfig.currentKey = key;
  CRixDialogKeyMapSettings dlg;
  if (dlg.DoModal() == IDOK) theConfig.configDirty = 1;
  Invalidate(false);
}

bool CRixDlg::PreTranslateMessage(MSG& msg) {
  if (msg.message == WM_KEYDOWN && msg.hwnd == GetSafeHwnd()) {
    // Enter does nothing; Escape goes the way of the exit button.
    if (msg.wParam == VK_RETURN) return true;
    if (msg.wParam == VK_ESCAPE) {
      OnItemCommand(layout::ID_EXIT);
      return true;
    }
  }
  return false;
}

// The window manager's close asks the exit questions; not while one of the
// program's dialogs is open over the window.
void CRixDlg::OnClose() {
  if (ActiveModal() == this) OnItemCommand(layout::ID_EXIT);
}

// The icon menu's Exit: no questions.
void CRixDlg::OnCancel() {
  RemoveTrayIcon();
  EndDialog(IDCANCEL);
}
