#pragma once
// The standard windows of the desktop without a display, for tests: file and
// colour dialogs answered from a script, the notification area (with or
// without a host), files opened with the desktop, and a keyboard grab that
// test keys are typed into. Installs itself for all of them and forwards the
// simulated keyboard's device changes; the destructor removes everything.
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/color_dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/keyboard_grab.h"
#include "platform/ui/tray_icon.h"

namespace pavo::ui::headless {

struct ColorDialogRecord {
  HWND owner = 0;
  COLORREF initial = 0;
  UINT flags = 0;
};

class HeadlessDesktop final : public FileDialogService,
                              public ColorDialogService,
                              public TrayService,
                              public ShellService,
                              public KeyboardGrab {
 public:
  HeadlessDesktop();
  ~HeadlessDesktop() override;
  HeadlessDesktop(const HeadlessDesktop&) = delete;
  HeadlessDesktop& operator=(const HeadlessDesktop&) = delete;

  // ---- file dialogs: each answer is the path the user confirms, nullopt a
  // cancel; without answers (or handler) a dialog is cancelled ----
  void scriptFiles(std::vector<std::optional<std::string>> answers);
  void onFileDialog(std::function<std::optional<std::string>(const FileDialogRequest&)> handler) {
    fileHandler_ = std::move(handler);
  }
  const std::vector<FileDialogRequest>& fileDialogs() const { return fileDialogs_; }

  // ---- colour dialogs: kUnchanged confirms the colour the dialog opened
  // with, nullopt cancels; without answers a dialog is cancelled ----
  static constexpr COLORREF kUnchanged = 0xFFFFFFFFu;
  void scriptColors(std::vector<std::optional<COLORREF>> answers);
  const std::vector<ColorDialogRecord>& colorDialogs() const { return colorDialogs_; }

  // ---- notification area ----
  // Whether the desktop shows one (it does unless told otherwise).
  void setNotificationArea(bool present) { trayHost_ = present; }
  // The icons shown, in the order added.
  const std::vector<NotifyIconData>& trayIcons() const { return shownIcons_; }
  const NotifyIconData* trayIcon(HWND window, UINT id) const;
  // A mouse message on an icon, as the user makes it.
  void trayMouse(HWND window, UINT id, UINT mouseMessage) { NotifyTrayMouse(window, id, mouseMessage); }
  // Windows iconified in place of hiding, and the user bringing one back
  // from the task bar.
  bool iconified(HWND window) const { return iconified_.count(window) != 0; }
  void restore(HWND window);

  // ---- files opened with the desktop ----
  const std::vector<std::string>& openedFiles() const { return opened_; }
  // Whether a handler is found for what is opened (it is unless told otherwise).
  void setHandlerFound(bool found) { handlerFound_ = found; }

  // ---- keyboard grab ----
  void refuseGrabs(bool refuse) { refuseGrabs_ = refuse; }
  HWND grabbedWindow() const { return grabbed_; }
  int grabCount() const { return grabs_; }
  // Types into the grabbing window (evdev code); false when no window holds
  // the grab, so the key would reach the focused window.
  bool typeKey(unsigned evdevCode, bool release, std::uint32_t time = 0);
  // The window system ends the grab for good (the window was unmapped).
  void loseGrab();

  // FileDialogService
  std::optional<std::string> chooseFile(const FileDialogRequest& request) override;
  // ColorDialogService
  std::optional<COLORREF> chooseColor(HWND owner, COLORREF initial, UINT flags) override;
  // TrayService
  void addIcon(const NotifyIconData& icon) override;
  void changeTip(const NotifyIconData& icon) override;
  void removeIcon(HWND window, UINT id) override;
  bool iconifyInsteadOfHide(HWND window) override;
  // ShellService
  bool openFile(const std::string& path) override;
  // KeyboardGrab
  void setListener(Listener* listener) override { listener_ = listener; }
  bool grab(HWND window) override;
  void ungrab(HWND window) override;

 private:
  FileDialogService* prevFiles_;
  ColorDialogService* prevColors_;
  TrayService* prevTray_;
  ShellService* prevShell_;
  bool handlerFound_ = true;
  std::deque<std::optional<std::string>> fileAnswers_;
  std::function<std::optional<std::string>(const FileDialogRequest&)> fileHandler_;
  std::vector<FileDialogRequest> fileDialogs_;
  std::deque<std::optional<COLORREF>> colorAnswers_;
  std::vector<ColorDialogRecord> colorDialogs_;
  bool trayHost_ = true;
  std::vector<NotifyIconData> shownIcons_;
  std::set<HWND> iconified_;
  std::vector<std::string> opened_;
  Listener* listener_ = nullptr;
  bool refuseGrabs_ = false;
  HWND grabbed_ = 0;
  int grabs_ = 0;
};

}  // namespace pavo::ui::headless
