// The key assignment dialog's click dispatch and the commands of its pages.
#include "keymap/keymap_settings_dialog.h"
#include "model/keyboard_config.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

void CRixDialogKeyMapSettings::OnLButtonUp(UINT, Point p) {
  CSkinItem* item = ItemAt(p);
  const int id = item != nullptr ? item->id : -1;
  if (!StopCapture(id)) return;
  OnItemCommand(id);
}

void CRixDialogKeyMapSettings::OnItemCommand(int id) {
  if (id >= layout::ID_KM_FIRST_TAB && id <= layout::ID_KM_LAST_TAB) {
    SelectPage(id - layout::ID_KM_FIRST_TAB);
    return;
  }
  switch (id) {
    case layout::ID_KM_OK:
      StoreAssignment();
      EndDialog(IDOK);
      break;
    case layout::ID_KM_CANCEL:
    case layout::ID_KM_CLOSE: EndDialog(IDCANCEL); break;
    default: break;
  }
}

void CRixDialogKeyMapSettings::OnClose() { OnItemCommand(layout::ID_KM_CLOSE); }

void CRixDialogKeyMapSettings::StoreAssignment() {}
