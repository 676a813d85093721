/*
 * Edits per-key backlight colours in workColors, a working copy taken from theConfig.areaColor
 * when the dialog opens. Key clicks, Set All, Default and the multi-key panel change only the copy
 * and repaint; OK and Write copy it back into areaColor, Read replaces it from the model after a
 * progress-dialog transfer, and Cancel or the close box discard it. Every access to theConfig
 * holds modelMutex, and the lock is always released before a modal dialog opens. The multi-key
 * panel is fed through theConfig, and its ticks and colour come back as areaSelected and
 * pickedColor.
 */
#include "backlight/bklight_settings_dialog.h"

#include <cstring>
#include <mutex>

#include "app/progress_dialog.h"
#include "app/rix_app.h"
#include "backlight/bklight_multi_select_dialog.h"
#include "backlight/light_colour.h"
#include "model/keyboard_config.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

// workColors and areaColor are copied whole with memcpy, so both need one entry per light index.
static_assert(layout::kLightIndexCount == KEY_INDEX_COUNT);

namespace {

constexpr const char16_t* kTransferFailed = u"Keyboard transfer failed!";

void SetColour(int (&entry)[3], COLORREF c) {
  entry[0] = GetRValue(c);
  entry[1] = GetGValue(c);
  entry[2] = GetBValue(c);
}

}  // namespace

CRixDialogBkLightSettings::CRixDialogBkLightSettings()
    : CSkinnedDialog(kItemCount, RGB(layout::kBacklightColourKey.r, layout::kBacklightColourKey.g,
                                     layout::kBacklightColourKey.b)) {}

bool CRixDialogBkLightSettings::OnInitDialog() {
  Dialog::OnInitDialog();
  SetBitmaps(theApp.lightSettingsBitmaps[0], theApp.lightSettingsBitmaps[1], Bitmap());
  OpenFrame(true);
  const auto specs = layout::lightSettingsItems();
  for (std::size_t i = 0; i < specs.size(); ++i) Items()[i].Assign(specs[i]);
  ScaleItems();

  hiddenEdit.Create(*this, layout::IDC_LIGHT_HIDDEN_EDIT);
  hiddenEdit.ShowWindow(SW_HIDE);
  hiddenEdit.SetFont(layout::kLightSettingsEditFont);

  std::lock_guard<std::mutex> lock(theConfig.modelMutex);
  std::memcpy(workColors, theConfig.areaColor, sizeof workColors);
  return true;
}

void CRixDialogBkLightSettings::OnLButtonUp(UINT, Point p) {
  if (CSkinItem* item = ItemAt(p)) OnItemCommand(item->id);
}

void CRixDialogBkLightSettings::OnItemCommand(int id) {
  if (id >= layout::ID_LIGHT_FIRST_KEY && id <= layout::ID_LIGHT_LAST_KEY) {
    // Key ids map to light indices from 1: ID_LIGHT_FIRST_KEY gives 1, the next id 2.
    PickKeyColour(id - (layout::ID_LIGHT_FIRST_KEY - 1));
    return;
  }
  switch (id) {
    case layout::ID_LIGHT_CLOSE:
    case layout::ID_LIGHT_CANCEL: OnCancel(); break;
    case layout::ID_LIGHT_READ: Read(); break;
    case layout::ID_LIGHT_DEFAULT:
      // Default makes every entry black, index 0 included, and touches only the copy until OK or
      // Write.
      std::memset(workColors, 0, sizeof workColors);
      Invalidate(false);
      break;
    case layout::ID_LIGHT_WRITE: Write(); break;
    case layout::ID_LIGHT_OK:
      StoreWorkColors();
      OnOK();
      break;
    case layout::ID_LIGHT_SET_ALL: SetAll(); break;
    case layout::ID_LIGHT_MULTI_KEY: MultiKey(); break;
    default: break;
  }
}

void CRixDialogBkLightSettings::PickKeyColour(int lightIndex) {
  // Index 0 and out-of-range indices are never picked.
  if (lightIndex < 1 || lightIndex >= layout::kLightIndexCount) return;
  int (&entry)[3] = workColors[lightIndex];
  const COLORREF initial = pavo::backlight::LightColour(entry);
  const std::optional<COLORREF> picked = pavo::backlight::ChooseLightColour(*this, initial);
  // Cancelling or picking the same colour skips the repaint.
  if (!picked || *picked == initial) return;
  SetColour(entry, *picked);
  Invalidate(false);
}

void CRixDialogBkLightSettings::SetAll() {
  const std::optional<COLORREF> picked = pavo::backlight::ChooseLightColour(*this, RGB(0, 0, 0));
  if (!picked) return;
  // Unlike a key click, Set All covers every entry, index 0 included.
  for (auto& entry : workColors) SetColour(entry, *picked);
  Invalidate(false);
}

void CRixDialogBkLightSettings::MultiKey() {
  {
    std::lock_guard<std::mutex> lock(theConfig.modelMutex);
    // Old ticks are cleared so the panel's result holds only this visit's choices.
    std::memset(theConfig.areaSelected, 0, sizeof theConfig.areaSelected);
    // The panel shows the unsaved working colours, not areaColor.
    std::memcpy(theConfig.multiSelectColors, workColors, sizeof workColors);
  }
  CRixDialogBkLightMultiSelect panel;
  // Any end but OK leaves workColors as they were.
  if (panel.DoModal() == IDOK) {
    std::lock_guard<std::mutex> lock(theConfig.modelMutex);
    // Each ticked index takes the three picked components; unticked ones keep theirs.
    for (int j = 0; j < layout::kLightIndexCount; ++j)
      if (theConfig.areaSelected[j]) std::memcpy(workColors[j], theConfig.pickedColor, sizeof workColors[j]);
  }
  Invalidate(false);
}

void CRixDialogBkLightSettings::Read() {
  CRixDialogProgress progress;
  progress.operation = OP_READ_LIGHT;
  // Only IDOK and PROGRESS_FAILED are acted on; any other result leaves the copy without a
  // message.
  const INT_PTR result = progress.DoModal();
  if (result == IDOK) {
    // The transfer wrote the keyboard's colours into the model whole.
    {
      std::lock_guard<std::mutex> lock(theConfig.modelMutex);
      std::memcpy(workColors, theConfig.areaColor, sizeof workColors);
    }
    MessageBox(u"OK!");
  } else if (result == PROGRESS_FAILED) {
    MessageBox(kTransferFailed);
  }
  Invalidate(false);
}

void CRixDialogBkLightSettings::Write() {
  // The copy reaches the model before the transfer starts, not after it.
  StoreWorkColors();
  CRixDialogProgress progress;
  progress.operation = OP_WRITE_LIGHT;
  const INT_PTR result = progress.DoModal();
  if (result == IDOK)
    MessageBox(u"OK!");
  else if (result == PROGRESS_FAILED)
    MessageBox(kTransferFailed);
  // The model keeps the chosen colours whatever the keyboard took.
  OnOK();
}

void CRixDialogBkLightSettings::StoreWorkColors() {
  std::lock_guard<std::mutex> lock(theConfig.modelMutex);
  std::memcpy(theConfig.areaColor, workColors, sizeof workColors);
}

bool CRixDialogBkLightSettings::PreTranslateMessage(MSG& msg) {
  // Only keys sent to the dialog itself are taken; keys aimed at its child windows pass on.
  if (msg.message == WM_KEYDOWN && msg.hwnd == GetSafeHwnd()) {
    // Enter commits like the OK button; Escape goes the way of Cancel.
    if (msg.wParam == VK_RETURN) {
      OnItemCommand(layout::ID_LIGHT_OK);
      return true;
    }
    if (msg.wParam == VK_ESCAPE) {
      OnItemCommand(layout::ID_LIGHT_CANCEL);
      return true;
    }
  }
  return false;
}

// The close box drops the copy like Cancel.
void CRixDialogBkLightSettings::OnClose() { OnItemCommand(layout::ID_LIGHT_CANCEL); }

COLORREF CRixDialogBkLightSettings::CaptionColor(const CSkinItem&) const { return RGB(200, 200, 200); }

int CRixDialogBkLightSettings::CaptionFormat(const CSkinItem&) const { return DT_CENTER; }

void CRixDialogBkLightSettings::DrawItem(Canvas& mem, CSkinItem& item) {
  // A key gets its frame only for a valid index, and keys never fall through to DrawStandardItem.
  if (item.value > 0) {
    // A key: its colour frame, and no hover picture.
    if (item.value < layout::kLightIndexCount)
      pavo::backlight::DrawLightFrame(mem, item.rect, Scale(), pavo::backlight::LightColour(workColors[item.value]));
    return;
  }
  // Commands show their hover picture; nothing here is ever drawn selected.
  item.selected = false;
  DrawStandardItem(mem, item);
}
