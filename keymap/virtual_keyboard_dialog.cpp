/*
 * Runs the on-screen keyboard as a skinned dialog. OnInitDialog builds the items from the layout
 * tables, marks the opener's single key or empties the combo, and creates the read-only result
 * edit. Releases on keys go through PickKey, which toggles the item and rewrites the single key or
 * the combo in theConfig; releases on the command items end the dialog. Each repaint ends in
 * AfterItems, which refreshes the edit from ResultText. The click handlers pump messages while
 * they wait for a double click or a release, so Ended is checked after every wait.
 */
#include "keymap/virtual_keyboard_dialog.h"

#include "app/rix_app.h"
#include "model/keyboard_config.h"
#include "platform/ui/input_state.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

// How long a release waits for the press of a double click, and a double
// click for its release.
constexpr std::uint32_t kClickWaitMs = 100;
constexpr std::uint32_t kReleaseWaitMs = 300;

// Only the id separates key items from command and label items: every id from ID_VK_FIRST_KEY
// upward is a key.
bool IsKey(const CSkinItem& item) { return item.id >= layout::ID_VK_FIRST_KEY; }

}  // namespace

CVirtualKeyboardDlg::CVirtualKeyboardDlg()
    : CSkinnedDialog(kItemCount, RGB(layout::kVirtualKeyboardColourKey.r, layout::kVirtualKeyboardColourKey.g,
                                     layout::kVirtualKeyboardColourKey.b)) {}

bool CVirtualKeyboardDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // Reset on each open, so a dialog object shown again does not start out ended and ignore every
  // click.
  ended_ = false;
  SetBitmaps(theApp.virtualKeyboardBitmaps[0], theApp.virtualKeyboardBitmaps[1], theApp.virtualKeyboardBitmaps[2]);
  OpenFrame(true);

  const auto specs = layout::virtualKeyboardItems();
  for (std::size_t i = 0; i < specs.size(); ++i) Items()[i].Assign(specs[i]);
  for (int i = 0; i < layout::kVirtualKeyboardFirstKeyItem; ++i) Items()[i].tip[LANG_ZH_CN] = u"tip";
  for (std::size_t i = 0; i < layout::kVirtualKeys.size(); ++i) {
    const layout::VirtualKey& k = layout::kVirtualKeys[i];
    // Tips are set by position, so kVirtualKeys must list the keys in the same order as their
    // items, starting at kVirtualKeyboardFirstKeyItem; a key without its own tip shows its name.
    Items()[layout::kVirtualKeyboardFirstKeyItem + i].tip[LANG_ZH_CN] = k.tip != nullptr ? k.tip : k.name;
  }

  if (pickMode == PICK_SINGLE_KEY) {
    const int index = FindKeyItem(theConfig.virtualKeySingle);
    // Index 0 is FindKeyItem's not-found value, so an opener's -1 or 0 marks no key.
    if (index > 0) Items()[index].selected = true;
  } else if (pickMode == PICK_KEY_COMBO) {
    // A combo always starts empty; the opener's previous combo is not shown.
    for (int& code : theConfig.virtualKeyCombo) code = 0;
    theConfig.virtualKeyComboCount = 0;
  }

  const float s = Scale();
  EditStyle style;
  style.multiLine = true;
  style.readOnly = true;
  style.caret = false;
  resultEdit.Create(*this, layout::IDC_VK_RESULT_EDIT, style);
  const layout::Box& e = layout::kVkResultEdit;
  resultEdit.MoveWindow(ScaleValue(e.left, s), ScaleValue(e.top, s), ScaleValue(e.width(), s),
                        ScaleValue(e.height(), s));
  // Kept within the font cache however tall the screen.
  resultEdit.SetFont(ScaledFontIndex(layout::kVkResultEditFont, s));
  resultEdit.SetColors(RGB(255, 111, 0), theApp.ctlBrush.color);

  ScaleItems();
  return true;
}

int CVirtualKeyboardDlg::FindKeyItem(int hwCode) const {
  const auto& items = Items();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (IsKey(items[i]) && items[i].value == hwCode) return static_cast<int>(i);
  return 0;
}

bool CVirtualKeyboardDlg::Ended() const { return ended_ || !IsAlive() || QuitRequested(); }

void CVirtualKeyboardDlg::OnOK() {
  // Set before the base call so that a click handler still pumping messages sees the end once its
  // wait returns.
  ended_ = true;
  CSkinnedDialog::OnOK();
}

void CVirtualKeyboardDlg::OnCancel() {
  ended_ = true;
  CSkinnedDialog::OnCancel();
}

CSkinItem* CVirtualKeyboardDlg::KeyAt(Point p) {
  CSkinItem* item = ItemAt(p);
  return item != nullptr && IsKey(*item) ? item : nullptr;
}

void CVirtualKeyboardDlg::OnLButtonUp(UINT flags, Point p) {
  // A release followed at once by the press of a double click is not a
  // click: the double click decides.
  const bool doubleClick =
      DispatchMessagesFor(kClickWaitMs, [](const MSG& m) { return m.message == WM_LBUTTONDBLCLK; });
  // Any message pumped during the wait may have closed the dialog; in that case the release
  // changes nothing.
  if (!doubleClick && !Ended()) {
    if (CSkinItem* item = ItemAt(p)) {
      if (IsKey(*item)) {
        PickKey(*item);
      } else if (item->id == layout::ID_VK_CLOSE || item->id == layout::ID_VK_CANCEL) {
        OnCancel();
      } else if (item->id == layout::ID_VK_OK) {
        OnOK();
      }
    }
  }
  CSkinnedDialog::OnLButtonUp(flags, p);
}

void CVirtualKeyboardDlg::PickKey(CSkinItem& key) {
  // Toggled first, because the branches below read the new state.
  key.selected = !key.selected;
  if (pickMode == PICK_SINGLE_KEY) {
    // Example: A is selected and B is clicked, so B turns on, A's item is cleared and
    // virtualKeySingle holds B. A second click on a selected A toggles it off, the lookup finds A
    // itself, and virtualKeySingle becomes 0.
    const int old = FindKeyItem(theConfig.virtualKeySingle);
    if (old > 0) Items()[old].selected = false;
    theConfig.virtualKeySingle = key.selected ? key.value : 0;
  } else if (pickMode == PICK_KEY_COMBO) {
    int& count = theConfig.virtualKeyComboCount;
    int* combo = theConfig.virtualKeyCombo;
    if (key.selected) {
      // A seventh pick is refused by toggling the key back off, so count stays at six.
      if (count >= 0 && count < 6)
        combo[count++] = key.value;
      else
        key.selected = false;  // six keys at most
    } else if (count > 0) {
      // Removes the first matching entry, shifts the later ones left and zeroes the last slot;
      // e.g. {A,B,C} with count 3, deselect B, gives {A,C,0,…} with count 2.
      --count;
      for (int i = 0; i < 6; ++i) {
        if (combo[i] != key.value) continue;
        for (int j = i; j < 5; ++j) combo[j] = combo[j + 1];
        combo[5] = 0;
        break;
      }
    }
  }
  Invalidate(false);
}

void CVirtualKeyboardDlg::OnLButtonDblClk(UINT flags, Point p) {
  // Only the single-key mode acts on a double click.
  if (pickMode == PICK_SINGLE_KEY) {
    // The release of the second press comes as a click of its own first.
    DispatchMessagesFor(kReleaseWaitMs, [](const MSG& m) { return m.message == WM_LBUTTONUP; });
    if (!Ended()) {
      if (CSkinItem* key = KeyAt(p)) {
        // The value is stored outright, whatever the toggle left, and then the dialog closes with
        // IDOK.
        theConfig.virtualKeySingle = key->value;
        OnOK();
      }
    }
  }
  CSkinnedDialog::OnLButtonDblClk(flags, p);
}

COLORREF CVirtualKeyboardDlg::CaptionColor(const CSkinItem&) const { return RGB(200, 200, 200); }

int CVirtualKeyboardDlg::CaptionFormat(const CSkinItem&) const { return DT_CENTER; }

std::u16string CVirtualKeyboardDlg::ResultText() const {
  const std::string& lang = theConfig.language;
  std::u16string text;
  if (pickMode == PICK_SINGLE_KEY) {
    const std::u16string name = theConfig.GetHwCodeName(theConfig.virtualKeySingle);
    // With any other language the text stays empty in this mode.
    if (lang == LANG_ZH_CN)
      text = u"单键：" + name;
    else if (lang == LANG_EN_US)
      text = u"Single: " + name;
    else if (lang == LANG_KOREA)
      text = u"단일 매크로: " + name;
  } else if (pickMode == PICK_KEY_COMBO) {
    const std::u16string first = theConfig.GetHwCodeName(theConfig.virtualKeyCombo[0]);
    if (lang == LANG_ZH_CN)
      text = u"组合键：" + first;
    else if (lang == LANG_EN_US)
      text = u"Combo: " + first;
    else if (lang == LANG_KOREA)
      text = u"키 조합: " + first;
    // Entry 0's name is always added above; the loop adds the rest, capped at the combo's six
    // slots.
    for (int i = 1; i < theConfig.virtualKeyComboCount && i < 6; ++i)
      text += u"+" + theConfig.GetHwCodeName(theConfig.virtualKeyCombo[i]);
  }
  return text;
}

void CVirtualKeyboardDlg::AfterItems(Canvas&) {
  const std::u16string text = ResultText();
  // Only a changed text is written, so a repaint with the same pick leaves the edit as it is.
  if (text != resultEdit.GetWindowText()) resultEdit.SetWindowText(text);
}
