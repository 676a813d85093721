#pragma once
// Opening a file with the desktop's handler for its type (the help file).
// Whether a handler ran is not reported.
#include <string>

namespace pavo::ui {

// The toolkit side: opens an absolute path (file-system bytes).
class ShellService {
 public:
  virtual ~ShellService() = default;
  virtual void openFile(const std::string& path) = 0;
};

// Installs the service (nullptr removes it) and returns the previous one.
ShellService* setShellService(ShellService* service);

// Opens the file; a relative path is taken from the current folder.
void ShellOpenFile(const std::string& path);

// The program's folder joined with the file name (no '/' allowed in it:
// the help file is always beside the program).
std::string ProgramFilePath(const std::string& fileName);

// Opens the file of that name in the program's folder.
void OpenProgramFile(const std::string& fileName);

}  // namespace pavo::ui
