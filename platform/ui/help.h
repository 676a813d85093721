#pragma once
// Opening a file with the desktop's handler for its type (the help file).
#include <string>

namespace pavo::ui {

// The toolkit side: opens an absolute path (file-system bytes).
class ShellService {
 public:
  virtual ~ShellService() = default;
  // False when no handler could be started for it.
  virtual bool openFile(const std::string& path) = 0;
};

// Installs the service (nullptr removes it) and returns the previous one.
ShellService* setShellService(ShellService* service);

// Opens the file; a relative path is taken from the current folder. False
// when it could not be handed to a handler.
bool ShellOpenFile(const std::string& path);

// The program's folder joined with the file name (no '/' allowed in it:
// the help file is always beside the program).
std::string ProgramFilePath(const std::string& fileName);

// Opens the file of that name in the program's folder; false when it is not
// there or could not be opened.
bool OpenProgramFile(const std::string& fileName);

}  // namespace pavo::ui
