#include "platform/ui/help.h"

#include <unistd.h>

#include <atomic>

#include "platform/ui/window.h"

namespace pavo::ui {
namespace {
std::atomic<ShellService*> g_service{nullptr};
}

ShellService* setShellService(ShellService* service) { return g_service.exchange(service); }

void ShellOpenFile(const std::string& path) {
  ShellService* s = g_service.load();
  if (s == nullptr || path.empty()) return;
  if (path.front() == '/') {
    s->openFile(path);
    return;
  }
  char buf[4096];
  if (getcwd(buf, sizeof buf) == nullptr) return;
  std::string dir = buf;
  s->openFile(dir == "/" ? "/" + path : dir + "/" + path);
}

std::string ProgramFilePath(const std::string& fileName) {
  if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos) return {};
  std::string dir = ProgramDirectory();
  return dir == "/" ? "/" + fileName : dir + "/" + fileName;
}

void OpenProgramFile(const std::string& fileName) {
  std::string path = ProgramFilePath(fileName);
  if (!path.empty()) ShellOpenFile(path);
}

}  // namespace pavo::ui
