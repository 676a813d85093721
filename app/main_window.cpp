#include "app/main_window.h"

#include <mutex>

#include "app/rix_app.h"
#include "app/transfer_worker.h"
#include "backlight/bklight_settings_dialog.h"
#include "model/keyboard_config.h"
#include "platform/strings/u16.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

CRixDlg::CRixDlg() : CSkinnedDialog(kItemCount, RGB(0, 0, 255)) {}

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

  SetBitmaps(theApp.mainBitmaps[0], theApp.mainBitmaps[1], theApp.mainBitmaps[2]);
  float scale = static_cast<float>(GetSystemMetrics(SM_CYSCREEN) / 1080.0);
  if (scale < 1.0f) scale = 1.0f;
  theConfig.uiScale = scale;
  OpenFrame(false);

  const auto specs = layout::mainWindowItems(theConfig.deviceType);
  for (std::size_t i = 0; i < specs.size(); ++i)
    if (specs[i].id > 0) Items()[i].Assign(specs[i]);
  ScaleItems();

  theConfig.currentLayer = LAYER_TOP;
  theConfig.ResetToDefaults();
  theConfig.configDirty = 0;
  theConfig.inputLocked = 0;
  trayIconData.window = GetSafeHwnd();

  const float s = Scale();
  EditStyle style;
  style.multiLine = true;
  style.readOnly = true;
  style.caret = false;
  infoEdit.Create(*this, IDC_INFO_EDIT, style);
  const int x = ScaleValue(layout::kMainPanel.left, s), y = ScaleValue(layout::kMainPanel.top, s);
  infoEdit.MoveWindow(x, y, ScaleValue(layout::kMainPanel.right, s) - x, ScaleValue(layout::kMainPanel.bottom, s) - y);
  infoEdit.SetFont(ScaledFontIndex(layout::kMainEditFont, s));
  infoEdit.SetColors(RGB(255, 111, 0), theApp.ctlBrush.color);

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

void CRixDlg::BeforeItems(Canvas&) {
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

void CRixDlg::AfterItems(Canvas&) {
  std::u16string text = PanelText(hoveredKey_);
  if (text != infoEdit.GetWindowText()) infoEdit.SetWindowText(text);
}

void CRixDlg::OnLButtonUp(UINT, Point p) {
  if (CSkinItem* item = ItemAt(p)) OnItemCommand(item->id);
}

void CRixDlg::OnItemCommand(int id) {
  // The exit command; the others come with their handlers.
  if (id == layout::ID_EXIT) EndDialog(IDOK);
  if (id == layout::ID_BACKLIGHT && layout::hasBacklight(theConfig.deviceType)) {
    CRixDialogBkLightSettings dlg;
    dlg.DoModal();
  }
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

void CRixDlg::OnClose() { OnItemCommand(layout::ID_EXIT); }
