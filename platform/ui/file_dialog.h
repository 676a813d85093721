#pragma once
// Open and save dialogs. The toolkit shows its own file chooser; this layer
// adds what the dialogs expect of it: the default extension appended to a
// name that has none, and the overwrite question asked for the name as it
// will be saved. A path only comes back when the user confirmed it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/types.h"

namespace pavo::ui {

class Window;

// Flags (the values the dialogs pass).
constexpr UINT OFN_OVERWRITEPROMPT = 0x00000002;
constexpr UINT OFN_HIDEREADONLY = 0x00000004;

// One entry of a filter text: "pro(*.pro)" with its patterns {"*.pro"}.
struct FileFilter {
  std::u16string name;
  std::vector<std::u16string> patterns;
  friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// "name|pattern;pattern|name|pattern||" into its entries; an empty part
// ends the list, and a trailing name without its patterns is left out.
std::vector<FileFilter> ParseFileFilter(std::u16string_view filter);

// What the toolkit is asked to show.
struct FileDialogRequest {
  bool open = true;
  HWND owner = 0;               // 0: no owner window
  std::u16string title;
  std::vector<FileFilter> filters;
  std::string folder;           // file-system bytes; empty: the toolkit's choice
  std::string fileName;         // file-system bytes, shown in the name field
};

// The toolkit side: shows the chooser and returns the file the user
// confirmed (absolute, file-system bytes), nullopt when cancelled.
class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  virtual std::optional<std::string> chooseFile(const FileDialogRequest& request) = 0;
};

// Installs the service (nullptr removes it) and returns the previous one.
// Without a service every dialog is cancelled.
FileDialogService* setFileDialogService(FileDialogService* service);

// "name" + "." + ext unless the name after the last '/' has an extension
// (a dot that is neither its first nor its last character).
std::string AppendDefaultExtension(const std::string& path, const std::string& ext);

class CFileDialog {
 public:
  // filter: "pro(*.pro)|*.pro|All Files(*.*)|*.*||". parent null: the
  // active modal dialog owns the chooser.
  explicit CFileDialog(bool openFileDialog, std::u16string defaultExt = {}, std::u16string fileName = {},
                       UINT flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, std::u16string filter = {},
                       Window* parent = nullptr);

  // Empty: "Open" or "Save As".
  void SetTitle(std::u16string title) { title_ = std::move(title); }

  // IDOK with the chosen path, IDCANCEL when the user cancelled (or a quit
  // request ended the chooser).
  INT_PTR DoModal();

  // The chosen path as the file system names it (bytes, not necessarily
  // UTF-8); empty before IDOK.
  const std::string& GetPathBytes() const { return path_; }
  // The chosen path as wide text; empty when its bytes are not UTF-8, so a
  // caller never opens a file under another name.
  std::u16string GetPathName() const;
  std::u16string GetFileName() const;
  std::u16string GetFileExt() const;

 private:
  bool open_;
  std::u16string defaultExt_;
  std::u16string fileName_;
  UINT flags_;
  std::u16string filter_;
  Window* parent_;
  std::u16string title_;
  std::string path_;
};

}  // namespace pavo::ui
