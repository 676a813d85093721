/*
 * Keeps the notification-area icons in a list keyed by window and id, and mirrors each change to
 * the installed TrayService when one is set. Shell_NotifyIcon edits the list, and a window-gone
 * handler registered on add drops a destroyed window's icons. NotifyTrayMouse turns the service's
 * mouse reports into posted callback messages, and IconifyInsteadOfHide lets the service stand in
 * for hiding. Each call reads the service pointer once.
 */
#include "platform/ui/tray_icon.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/ui/window.h"
#include "platform/ui/window_gone.h"

namespace pavo::ui {
namespace {

std::atomic<TrayService*> g_service{nullptr};

// User-interface thread only.
std::vector<NotifyIconData>& icons() {
  static std::vector<NotifyIconData> v;
  return v;
}

NotifyIconData* find(HWND window, UINT id) {
  for (NotifyIconData& d : icons())
    if (d.window == window && d.id == id) return &d;
  return nullptr;
}

// Ids are collected before erasing so the service can be told of each removed icon.
void windowGone(HWND window) {
  auto& v = icons();
  std::vector<UINT> ids;
  for (const NotifyIconData& d : v)
    if (d.window == window) ids.push_back(d.id);
  std::erase_if(v, [window](const NotifyIconData& d) { return d.window == window; });
  if (TrayService* s = g_service.load())
    for (UINT id : ids) s->removeIcon(window, id);
}

}  // namespace

TrayService* setTrayService(TrayService* service) { return g_service.exchange(service); }

bool Shell_NotifyIcon(UINT message, const NotifyIconData& data) {
  TrayService* s = g_service.load();
  switch (message) {
    case NIM_ADD:
      // Fails for a window without a Window object or for a window and id already listed.
      if (FromHandle(data.window) == nullptr || find(data.window, data.id) != nullptr) return false;
      AddWindowGoneHandler(&windowGone);
      icons().push_back(data);
      if (s != nullptr) s->addIcon(data);
      return true;
    case NIM_MODIFY: {
      NotifyIconData* d = find(data.window, data.id);
      if (d == nullptr) return false;
      // Window and id are the key; only the tip and the callback message change.
      d->tip = data.tip;
      d->callbackMessage = data.callbackMessage;
      if (s != nullptr) s->changeTip(*d);
      return true;
    }
    case NIM_DELETE: {
      if (find(data.window, data.id) == nullptr) return false;
      std::erase_if(icons(), [&](const NotifyIconData& d) { return d.window == data.window && d.id == data.id; });
      if (s != nullptr) s->removeIcon(data.window, data.id);
      return true;
    }
    default:
      return false;
  }
}

void ResetNotifyIcons() { icons().clear(); }

const NotifyIconData* FindNotifyIcon(HWND window, UINT id) { return find(window, id); }

std::vector<UINT> NotifyIconIds(HWND window) {
  std::vector<UINT> ids;
  for (const NotifyIconData& d : icons())
    if (d.window == window) ids.push_back(d.id);
  return ids;
}

void NotifyTrayMouse(HWND window, UINT id, UINT mouseMessage) {
  const NotifyIconData* d = find(window, id);
  // A callback message of 0 silences the icon's mouse notices.
  if (d == nullptr || d->callbackMessage == 0) return;
  PostMessage(window, d->callbackMessage, id, static_cast<LPARAM>(mouseMessage));
}

bool IconifyInsteadOfHide(HWND window) {
  TrayService* s = g_service.load();
  if (s == nullptr) return false;
  // Only windows with a listed icon are offered to the service; otherwise the caller hides as
  // usual.
  bool hasIcon = std::any_of(icons().begin(), icons().end(), [window](const NotifyIconData& d) { return d.window == window; });
  return hasIcon && s->iconifyInsteadOfHide(window);
}

}  // namespace pavo::ui
