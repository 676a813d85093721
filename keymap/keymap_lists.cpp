// The key assignment dialog's named lists, in-place edit, number edits,
// macro options and scrolling.
#include "keymap/keymap_settings_dialog.h"

using namespace pavo::ui;

void CRixDialogKeyMapSettings::OnKillFocusInplaceEdit() {}
void CRixDialogKeyMapSettings::OnChangeLoopEdit() {}
void CRixDialogKeyMapSettings::OnChangeDelayEdit() {}
void CRixDialogKeyMapSettings::OnSetFocusComboText() {}
void CRixDialogKeyMapSettings::OnVScroll(int, int, CSkinScrollBar*) {}
void CRixDialogKeyMapSettings::OnNewEntry(int) {}
void CRixDialogKeyMapSettings::OnDeleteEntry(int) {}
void CRixDialogKeyMapSettings::OnNameRow(int) {}
void CRixDialogKeyMapSettings::OnSequenceRow(int) {}
void CRixDialogKeyMapSettings::OnPlayMode(int) {}
void CRixDialogKeyMapSettings::OnDelayMode(int) {}
