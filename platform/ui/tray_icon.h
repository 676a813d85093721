#pragma once
// The notification-area icon. A window adds an icon with a tip; mouse
// actions on it reach the window as its callback message with wParam the
// icon id and lParam the mouse message (WM_LBUTTONDBLCLK, WM_RBUTTONUP...).
//
// Where the desktop shows no notification area, hiding a window that has an
// icon iconifies it instead, so it stays reachable from the task bar; when
// the user brings it back, the window gets the notice of a double click on
// its icon, as if the icon had been used.
#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace pavo::ui {

// The main window's callback message.
constexpr UINT WM_TRAY_NOTIFY = WM_USER + 101;

constexpr UINT NIM_ADD = 0;
constexpr UINT NIM_MODIFY = 1;
constexpr UINT NIM_DELETE = 2;

struct NotifyIconData {
  HWND window = 0;
  UINT id = 0;
  UINT callbackMessage = WM_TRAY_NOTIFY;
  std::u16string tip;
};

// The toolkit side.
class TrayService {
 public:
  virtual ~TrayService() = default;
  virtual void addIcon(const NotifyIconData& icon) = 0;
  virtual void changeTip(const NotifyIconData& icon) = 0;
  virtual void removeIcon(HWND window, UINT id) = 0;
  // The window, which has an icon, is being hidden. True when hiding it
  // would lose it (no notification area shows the icon) and the service has
  // iconified it instead.
  virtual bool iconifyInsteadOfHide(HWND window) = 0;
};

// Installs the service (nullptr removes it) and returns the previous one;
// icons already added stay listed but are not shown by the new service.
TrayService* setTrayService(TrayService* service);

// NIM_ADD (false when the window already has an icon of that id or is gone),
// NIM_MODIFY (the tip; false without that icon), NIM_DELETE (false without
// that icon; harmless). A window's icons go with it.
bool Shell_NotifyIcon(UINT message, const NotifyIconData& data);

// The icon's current data, or nullptr.
const NotifyIconData* FindNotifyIcon(HWND window, UINT id);
// The ids of the window's icons, in the order added.
std::vector<UINT> NotifyIconIds(HWND window);

// From the toolkit: a mouse message on an icon. Posted to its window as the
// callback message; dropped when the icon or the window is gone.
void NotifyTrayMouse(HWND window, UINT id, UINT mouseMessage);

// Forgets every icon without telling the service (test isolation).
void ResetNotifyIcons();

// Called by the window layer before it hides a window: true when the tray
// service iconified it instead.
bool IconifyInsteadOfHide(HWND window);

}  // namespace pavo::ui
