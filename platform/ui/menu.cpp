/*
 * Keeps a popup menu as a vector of items, where each popup item holds its own copy of its
 * submenu's items, so menus nest by value. TrackPopupMenu hands a copy to the controls backend,
 * which runs the nested loop. The returned id is accepted only if HasCommand finds it among the
 * enabled string items. Unless told not to, the id is then posted to the owner.
 */
#include "platform/ui/menu.h"

#include "platform/ui/window.h"

namespace pavo::ui {

bool Menu::CreatePopupMenu() {
  items_.clear();
  return true;
}

bool Menu::AppendMenu(UINT flags, UINT_PTR id, const std::u16string& text) {
  if ((flags & MF_POPUP) != 0) return false;  // a submenu comes as a Menu
  MenuItem item;
  item.flags = flags;
  // A separator stores id 0 and no text, whatever the caller passed.
  item.id = (flags & MF_SEPARATOR) != 0 ? 0 : static_cast<UINT>(id);
  if ((flags & MF_SEPARATOR) == 0) item.text = text;
  items_.push_back(std::move(item));
  return true;
}

bool Menu::AppendMenu(UINT flags, const Menu& popup, const std::u16string& text) {
  MenuItem item;
  item.flags = flags | MF_POPUP;
  item.text = text;
  // The submenu's items are copied as they are now, so later appends to popup do not reach this
  // menu.
  item.popup = popup.items_;
  items_.push_back(std::move(item));
  return true;
}

bool Menu::HasCommand(const std::vector<MenuItem>& items, UINT id) {
  for (const MenuItem& item : items) {
    // A grayed or disabled popup hides its whole submenu: none of its commands counts.
    if ((item.flags & (MF_GRAYED | MF_DISABLED)) != 0) continue;
    if ((item.flags & MF_POPUP) != 0) {
      if (HasCommand(item.popup, id)) return true;
    } else if ((item.flags & MF_SEPARATOR) == 0 && item.id == id && id != 0) {
      return true;
    }
  }
  return false;
}

UINT Menu::TrackPopupMenu(UINT flags, int x, int y, Window* owner) {
  ControlsBackend* c = controls();
  if (c == nullptr || items_.empty()) return 0;
  HWND ownerHwnd = owner != nullptr ? owner->GetSafeHwnd() : 0;
  // A copy: the handlers that run inside the loop may change this menu.
  std::vector<MenuItem> items = items_;
  UINT chosen = c->trackPopupMenu(items, {x, y}, ownerHwnd);
  // An id from the backend that is not an enabled command of the shown copy is turned into 0, as
  // if the menu were dismissed.
  if (chosen != 0 && !HasCommand(items, chosen)) chosen = 0;
  if (chosen != 0 && (flags & (TPM_RETURNCMD | TPM_NONOTIFY)) == 0) {
    ::pavo::ui::PostMessage(ownerHwnd, WM_COMMAND, chosen, 0);
  }
  return chosen;
}

}  // namespace pavo::ui
