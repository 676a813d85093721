#pragma once
// Popup menus: built item by item (with submenus), shown at a screen point
// and run in a nested loop until the user chooses an item or dismisses the
// menu. Posts, paints and timers go on while it is open.
#include <string>
#include <vector>

#include "platform/ui/controls_backend.h"
#include "platform/ui/types.h"

namespace pavo::ui {

class Window;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

class Menu {
 public:
  // Starts an empty popup menu (also empties one in use).
  bool CreatePopupMenu();
  void DestroyMenu() { items_.clear(); }
  // MF_STRING (with MF_GRAYED, MF_DISABLED, MF_CHECKED) with a command id,
  // or MF_SEPARATOR.
  bool AppendMenu(UINT flags, UINT_PTR id = 0, const std::u16string& text = {});
  // MF_POPUP: a copy of popup becomes the submenu.
  bool AppendMenu(UINT flags, const Menu& popup, const std::u16string& text);
  int GetMenuItemCount() const { return static_cast<int>(items_.size()); }
  const std::vector<MenuItem>& Items() const { return items_; }

  // Shows the menu at the screen point (x, y) and returns when it closes:
  // the chosen command, 0 when dismissed. Unless TPM_RETURNCMD or
  // TPM_NONOTIFY is given, a chosen command is also posted to the owner as
  // WM_COMMAND (wParam the id, lParam 0). An empty menu shows nothing.
  UINT TrackPopupMenu(UINT flags, int x, int y, Window* owner);

  // Whether id is a command of an enabled string item, submenus included.
  static bool HasCommand(const std::vector<MenuItem>& items, UINT id);

 private:
  std::vector<MenuItem> items_;
};

}  // namespace pavo::ui
