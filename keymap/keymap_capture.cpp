// The key assignment dialog's key capture, macro recording and the menu of
// the macro event list.
#include "keymap/keymap_settings_dialog.h"

using namespace pavo::ui;

int CRixDialogKeyMapSettings::lastLeftShiftState = 0;
int CRixDialogKeyMapSettings::lastRightShiftState = 0;

void CRixDialogKeyMapSettings::StartCapture(int) {}
bool CRixDialogKeyMapSettings::StopCapture(int) { return true; }
void CRixDialogKeyMapSettings::EndCapture() {}
LRESULT CRixDialogKeyMapSettings::OnHookedKey(WPARAM, LPARAM) { return 1; }
void CRixDialogKeyMapSettings::OnRButtonUp(UINT, Point) {}
bool CRixDialogKeyMapSettings::OnEventMenuCommand(int) { return false; }
