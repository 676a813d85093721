/*
 * Opens files through an installed shell service held in an atomic pointer. Relative paths are
 * made absolute from the current folder, and program files are checked to be regular files before
 * they are handed over.
 */
#include "platform/ui/help.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "platform/ui/window.h"

namespace pavo::ui {
namespace {
std::atomic<ShellService*> g_service{nullptr};
}

ShellService* setShellService(ShellService* service) { return g_service.exchange(service); }

bool ShellOpenFile(const std::string& path) {
  ShellService* s = g_service.load();
  if (s == nullptr || path.empty()) return false;
  if (path.front() == '/') return s->openFile(path);
  char buf[4096];
  if (getcwd(buf, sizeof buf) == nullptr) return false;
  std::string dir = buf;
  // When the current folder is "/", joining with "/" again would give "//name".
  return s->openFile(dir == "/" ? "/" + path : dir + "/" + path);
}

std::string ProgramFilePath(const std::string& fileName) {
  // These names would escape the program's folder or name the folder itself, so they give an empty
  // path.
  if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos) return {};
  std::string dir = ProgramDirectory();
  return dir == "/" ? "/" + fileName : dir + "/" + fileName;
}

bool OpenProgramFile(const std::string& fileName) {
  std::string path = ProgramFilePath(fileName);
  // A missing file would reach a handler that shows nothing of it.
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return ShellOpenFile(path);
}

}  // namespace pavo::ui
