// Message boxes, screen metrics and the program's name and folder.
#include <unistd.h>

#include "platform/ui/window_core.h"

namespace pavo::ui {

using detail::core;

int GetSystemMetrics(int index) {
  Backend* b = backend();
  // Without a backend the screen is taken as 1920 by 1080; any other index gives 0.
  Size s = b != nullptr ? b->screenSize() : Size{1920, 1080};
  if (index == SM_CXSCREEN) return s.cx;
  if (index == SM_CYSCREEN) return s.cy;
  return 0;
}

void SetAppName(const std::u16string& name) { core().appName = name; }
const std::u16string& AppName() { return core().appName; }

int MessageBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) {
  Backend* b = backend();
  if (b == nullptr) return 0;
  if (owner == 0) {
    if (Dialog* d = ActiveModal()) owner = d->GetSafeHwnd();
  }
  Window* o = FromHandle(owner);
  // The owner's disable count is raised while the box is open. It is lowered afterwards only if
  // the same window still lives behind the handle, since the owner may have ended meanwhile.
  if (o != nullptr) ++WindowAccess::disabledBy(*o);
  int result = b->messageBox(owner, text, caption.empty() ? AppName() : caption, type);
  if (Window* again = FromHandle(owner); again != nullptr && again == o) --WindowAccess::disabledBy(*o);
  return result;
}

int AfxMessageBox(const std::u16string& text, UINT type) { return MessageBox(0, text, {}, type); }

std::string ProgramDirectory() {
  char buf[4096];
  // readlink adds no terminating zero, so exactly n bytes are taken as the path. On failure, or
  // for a path without a slash, the folder is "."; a program at the root gives "/".
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<std::size_t>(n));
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace pavo::ui
