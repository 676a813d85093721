/*
 * Stands in for the desktop's standard windows in tests. The constructor installs this object as
 * the file, colour, tray and shell service, keeping each one it replaced, and the destructor puts
 * those back. Dialogs take their answers from queues filled by the script methods. The
 * notification area keeps icons only while a host is present, and restore brings back a window
 * iconified for lack of one, reporting a double click on its first icon. Typed keys reach the
 * listener only while a window holds the grab.
 */
#include "platform/ui/headless/desktop.h"

#include <algorithm>

#include "platform/ui/device_notice.h"
#include "platform/ui/window.h"

namespace pavo::ui::headless {

HeadlessDesktop::HeadlessDesktop()
    : prevFiles_(setFileDialogService(this)),
      prevColors_(setColorDialogService(this)),
      prevTray_(setTrayService(this)),
      prevShell_(setShellService(this)) {
  // Clears icons and device notices an earlier test may have left.
  ResetNotifyIcons();
  ResetDeviceNotifications();
  ForwardHidDeviceChanges(true);
}

HeadlessDesktop::~HeadlessDesktop() {
  ForwardHidDeviceChanges(false);
  ResetDeviceNotifications();
  ResetNotifyIcons();
  setFileDialogService(prevFiles_);
  setColorDialogService(prevColors_);
  setTrayService(prevTray_);
  setShellService(prevShell_);
}

// Replaces any answers still unused.
void HeadlessDesktop::scriptFiles(std::vector<std::optional<std::string>> answers) {
  fileAnswers_.assign(answers.begin(), answers.end());
}

std::optional<std::string> HeadlessDesktop::chooseFile(const FileDialogRequest& request) {
  fileDialogs_.push_back(request);
  // Scripted answers come first, then the handler; every request is recorded either way.
  if (!fileAnswers_.empty()) {
    std::optional<std::string> a = fileAnswers_.front();
    fileAnswers_.pop_front();
    return a;
  }
  if (fileHandler_) return fileHandler_(request);
  return std::nullopt;
}

void HeadlessDesktop::scriptColors(std::vector<std::optional<COLORREF>> answers) {
  colorAnswers_.assign(answers.begin(), answers.end());
}

std::optional<COLORREF> HeadlessDesktop::chooseColor(HWND owner, COLORREF initial, UINT flags) {
  colorDialogs_.push_back({owner, initial, flags});
  if (colorAnswers_.empty()) return std::nullopt;
  std::optional<COLORREF> a = colorAnswers_.front();
  colorAnswers_.pop_front();
  // kUnchanged becomes the colour the dialog opened with, so a test can confirm without knowing
  // that colour.
  if (a && *a == kUnchanged) return initial;
  return a;
}

const NotifyIconData* HeadlessDesktop::trayIcon(HWND window, UINT id) const {
  for (const NotifyIconData& d : shownIcons_)
    if (d.window == window && d.id == id) return &d;
  return nullptr;
}

void HeadlessDesktop::addIcon(const NotifyIconData& icon) {
  // Without a host the icon is dropped, so trayIcon finds nothing for it.
  if (trayHost_) shownIcons_.push_back(icon);
}

void HeadlessDesktop::changeTip(const NotifyIconData& icon) {
  for (NotifyIconData& d : shownIcons_)
    if (d.window == icon.window && d.id == icon.id) d.tip = icon.tip;
}

void HeadlessDesktop::removeIcon(HWND window, UINT id) {
  std::erase_if(shownIcons_, [&](const NotifyIconData& d) { return d.window == window && d.id == id; });
  iconified_.erase(window);
}

bool HeadlessDesktop::iconifyInsteadOfHide(HWND window) {
  if (trayHost_) return false;  // the icon is shown: hiding loses nothing
  iconified_.insert(window);
  return true;
}

// Does nothing for a window that was not iconified.
void HeadlessDesktop::restore(HWND window) {
  if (iconified_.erase(window) == 0) return;
  // Brought back from the task bar: as a double click on its icon.
  std::vector<UINT> ids = NotifyIconIds(window);
  if (!ids.empty()) NotifyTrayMouse(window, ids.front(), WM_LBUTTONDBLCLK);
}

bool HeadlessDesktop::openFile(const std::string& path) {
  if (!handlerFound_) return false;
  opened_.push_back(path);
  return true;
}

bool HeadlessDesktop::grab(HWND window) {
  if (refuseGrabs_ || FromHandle(window) == nullptr) return false;
  grabbed_ = window;
  // Counts every successful grab, including one by the window already holding it.
  ++grabs_;
  return true;
}

void HeadlessDesktop::ungrab(HWND window) {
  if (window == grabbed_) grabbed_ = 0;
}

bool HeadlessDesktop::typeKey(unsigned evdevCode, bool release, std::uint32_t time) {
  if (grabbed_ == 0 || listener_ == nullptr) return false;
  listener_->grabbedKey(grabbed_, evdevCode, release, time);
  return true;
}

void HeadlessDesktop::loseGrab() {
  HWND w = grabbed_;
  if (w == 0) return;
  // Cleared before the listener is told, so it sees no window holding the grab.
  grabbed_ = 0;
  if (listener_ != nullptr) listener_->grabLost(w);
}

}  // namespace pavo::ui::headless
