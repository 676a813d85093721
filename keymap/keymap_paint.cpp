// The key assignment dialog's painting, hover and hit test, tooltips, edit
// colours and the keys Enter and Escape.
#include "app/rix_app.h"
#include "keymap/keymap_settings_dialog.h"
#include "model/keyboard_config.h"

using namespace pavo::ui;

void CRixDialogKeyMapSettings::OnPaint(Canvas& dc) { CSkinnedDialog::OnPaint(dc); }

int CRixDialogKeyMapSettings::OnNcHitTest(Point client) { return CSkinnedDialog::OnNcHitTest(client); }

bool CRixDialogKeyMapSettings::PreTranslateMessage(MSG& msg) { return CSkinnedDialog::PreTranslateMessage(msg); }

void CRixDialogKeyMapSettings::OnCtlColor() {
  const COLORREF text = RGB(255, 111, 0), back = RGB(20, 20, 20);
  for (LineEdit* e : {&loopEdit, &delayEdit, &inplaceEdit}) e->SetColors(text, back);
  comboTextEdit.SetColors(text, back);
}

// Only the items of the current page and of every page are drawn.
void CRixDialogKeyMapSettings::DrawItem(Canvas& mem, CSkinItem& item) {
  if (!IsOnPage(item)) return;
  if (!item.textVisible && item.isLabel) return;
  DrawStandardItem(mem, item);
}
