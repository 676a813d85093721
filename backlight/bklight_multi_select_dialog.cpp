/*
 * Ticks keys and picks one colour for them, trading with the opener only through theConfig under
 * modelMutex. OnInitDialog loads the skin pictures and items and copies multiSelectColors for
 * display. Each key click toggles the key and mirrors the tick into areaSelected; Set Color stores
 * the chosen colour in pickedColor and ends with OK, while the Close item and the close box end
 * with Cancel. Keys are drawn with their colour frame and, when ticked, the pressed picture.
 */
#include "backlight/bklight_multi_select_dialog.h"

#include <cstring>
#include <mutex>

#include "app/rix_app.h"
#include "backlight/light_colour.h"
#include "model/keyboard_config.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

CRixDialogBkLightMultiSelect::CRixDialogBkLightMultiSelect()
    : CSkinnedDialog(kItemCount, RGB(layout::kBacklightColourKey.r, layout::kBacklightColourKey.g,
                                     layout::kBacklightColourKey.b)) {}

bool CRixDialogBkLightMultiSelect::OnInitDialog() {
  Dialog::OnInitDialog();
  // The active picture serves for hover and for ticked keys.
  SetBitmaps(theApp.multiSelectBitmaps[0], theApp.multiSelectBitmaps[1], theApp.multiSelectBitmaps[1]);
  OpenFrame(true);
  const auto specs = layout::multiSelectItems();
  for (std::size_t i = 0; i < specs.size(); ++i) Items()[i].Assign(specs[i]);
  ScaleItems();
  std::lock_guard<std::mutex> lock(theConfig.modelMutex);
  // Painting reads this copy, so drawing never takes modelMutex.
  std::memcpy(shownColors, theConfig.multiSelectColors, sizeof shownColors);
  return true;
}

void CRixDialogBkLightMultiSelect::OnLButtonUp(UINT, Point p) {
  if (CSkinItem* item = ItemAt(p)) OnItemCommand(*item);
}

void CRixDialogBkLightMultiSelect::OnItemCommand(CSkinItem& item) {
  if (item.id >= layout::ID_LIGHT_FIRST_KEY && item.id <= layout::ID_LIGHT_LAST_KEY) {
    // The tick toggles on screen for any key id; only values in 1..kLightIndexCount-1 reach
    // areaSelected.
    item.selected = !item.selected;
    if (item.value >= 1 && item.value < layout::kLightIndexCount) {
      std::lock_guard<std::mutex> lock(theConfig.modelMutex);
      theConfig.areaSelected[item.value] = item.selected;
    }
    Invalidate(false);
    return;
  }
  if (item.id == layout::ID_MULTI_CLOSE) {
    OnCancel();
  } else if (item.id == layout::ID_MULTI_SET_COLOR) {
    // The chooser opens on black, not on any key's colour.
    const std::optional<COLORREF> picked = pavo::backlight::ChooseLightColour(*this, RGB(0, 0, 0));
    // Cancelling the colour dialog leaves the panel open with its ticks.
    if (!picked) return;
    {
      std::lock_guard<std::mutex> lock(theConfig.modelMutex);
      theConfig.pickedColor[0] = GetRValue(*picked);
      theConfig.pickedColor[1] = GetGValue(*picked);
      theConfig.pickedColor[2] = GetBValue(*picked);
    }
    // OK tells the opener to give pickedColor to the ticked keys.
    OnOK();
  }
}

// Enter would give the ticked keys a colour never picked: it does nothing.
bool CRixDialogBkLightMultiSelect::PreTranslateMessage(MSG& msg) { return TakeEnterAndEscape(msg); }

void CRixDialogBkLightMultiSelect::OnClose() { OnCancel(); }

COLORREF CRixDialogBkLightMultiSelect::CaptionColor(const CSkinItem&) const { return RGB(200, 200, 200); }

int CRixDialogBkLightMultiSelect::CaptionFormat(const CSkinItem&) const { return DT_CENTER; }

void CRixDialogBkLightMultiSelect::DrawItem(Canvas& mem, CSkinItem& item) {
  // Values above 0 are keys; 0 or less are commands drawn the standard way.
  if (item.value > 0) {
    if (item.value < layout::kLightIndexCount) {
      const int(&c)[3] = shownColors[item.value];
      // Pure red is drawn as RGB(255, 1, 0).
      const COLORREF colour =
          (c[0] == 255 && c[1] == 0 && c[2] == 0) ? RGB(255, 1, 0) : pavo::backlight::LightColour(c);
      pavo::backlight::DrawLightFrame(mem, item.rect, Scale(), colour);
    }
    // A ticked key shows its active picture; keys get no hover picture.
    if (item.selected) {
      Rect b = ToBitmap(item.rect);
      // Copies the same rectangle out of the pressed picture, in bitmap coordinates from ToBitmap
      // rather than window ones.
      if (Pressed().valid()) mem.BitBlt(b.left, b.top, b.Width(), b.Height(), Pressed(), b.left, b.top);
    }
    return;
  }
  DrawStandardItem(mem, item);
}
