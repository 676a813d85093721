/*
 * Implements open and save dialogs over an installed chooser service. It parses the filter text,
 * asks the service for a file and appends the default extension where allowed. For saves it asks
 * before replacing an existing name, returning to the chooser on a no. The path is kept as bytes
 * and given as wide text only when it round-trips.
 */
#include "platform/ui/file_dialog.h"

#include <sys/stat.h>

#include <atomic>

#include "platform/text/codepage.h"
#include "platform/ui/window.h"

namespace pavo::ui {
namespace {

std::atomic<FileDialogService*> g_service{nullptr};

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// A name that is there, a dangling link or a link loop included: a save
// replaces it.
bool named(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string::size_type nameStart(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

FileDialogService* setFileDialogService(FileDialogService* service) { return g_service.exchange(service); }

std::vector<FileFilter> ParseFileFilter(std::u16string_view filter) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  // Splits on '|': "a|b||" gives parts "a", "b" and "", since a final bar adds no part but "||"
  // leaves an empty one.
  while (start < filter.size()) {
    std::size_t bar = filter.find(u'|', start);
    if (bar == std::u16string_view::npos) bar = filter.size();
    parts.emplace_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<FileFilter> out;
  // Parts are taken in name and pattern pairs; a last name with no pattern part fails i + 1 < size
  // and is dropped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() || parts[i + 1].empty()) break;  // "||" ends the list
    FileFilter f{parts[i], {}};
    std::u16string_view list = parts[i + 1];
    std::size_t p = 0;
    // Using <= also takes the text after the last ';'. For example, "*.a; *.b" gives "*.a" and "
    // *.b", the latter trimmed to "*.b".
    while (p <= list.size()) {
      std::size_t semi = list.find(u';', p);
      if (semi == std::u16string_view::npos) semi = list.size();
      std::u16string_view pattern = list.substr(p, semi - p);
      while (!pattern.empty() && pattern.front() == u' ') pattern.remove_prefix(1);
      while (!pattern.empty() && pattern.back() == u' ') pattern.remove_suffix(1);
      if (!pattern.empty()) f.patterns.emplace_back(pattern);
      p = semi + 1;
    }
    // An entry whose patterns are all blank is skipped, but parsing goes on.
    if (!f.patterns.empty()) out.push_back(std::move(f));
  }
  return out;
}

std::string AppendDefaultExtension(const std::string& path, const std::string& ext) {
  if (ext.empty()) return path;
  auto start = nameStart(path);
  auto dot = path.rfind('.');
  // "dir/a.txt" is kept. "dir/.profile" has its dot at the name's start, so it becomes
  // "dir/.profile.pro", and "name." becomes "name.pro".
  if (dot != std::string::npos && dot > start && dot + 1 < path.size()) return path;
  if (start == path.size()) return path;  // no name at all
  if (path.back() == '.') return path + ext;
  return path + "." + ext;
}

CFileDialog::CFileDialog(bool openFileDialog, std::u16string defaultExt, std::u16string fileName, UINT flags,
                         std::u16string filter, Window* parent)
    : open_(openFileDialog),
      defaultExt_(std::move(defaultExt)),
      fileName_(std::move(fileName)),
      flags_(flags),
      filter_(std::move(filter)),
      parent_(parent) {}

INT_PTR CFileDialog::DoModal() {
  path_.clear();
  FileDialogRequest request;
  request.open = open_;
  if (parent_ != nullptr) {
    request.owner = parent_->GetSafeHwnd();
  } else if (Dialog* d = ActiveModal()) {
    request.owner = d->GetSafeHwnd();
  }
  request.title = !title_.empty() ? title_ : open_ ? u"Open" : u"Save As";
  request.filters = ParseFileFilter(filter_);
  request.fileName = text::encodeUtf8(fileName_);
  std::string ext = text::encodeUtf8(defaultExt_);
  while (!ext.empty() && ext.front() == '.') ext.erase(0, 1);

  for (;;) {
    FileDialogService* service = g_service.load();
    if (service == nullptr || QuitRequested()) return IDCANCEL;
    std::optional<std::string> chosen = service->chooseFile(request);
    if (!chosen || chosen->empty() || QuitRequested()) return IDCANCEL;
    std::string path = *chosen;
    if (!ext.empty()) {
      std::string withExt = AppendDefaultExtension(path, ext);
      // An open dialog only takes the extension when that names the file.
      if (!open_ || (!exists(path) && exists(withExt))) path = withExt;
    }
    if (!open_ && (flags_ & OFN_OVERWRITEPROMPT) != 0 && named(path)) {
      std::string name = path.substr(nameStart(path));
      std::u16string question = text::decodeUtf8(name) + u" already exists.\r\nDo you want to replace it?";
      // The question is owned by the owner only if it is still a live window.
      HWND owner = FromHandle(request.owner) != nullptr ? request.owner : 0;
      if (MessageBox(owner, question, u"Confirm Save As", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        // Back to the chooser, on the name the user gave.
        auto start = nameStart(path);
        // The folder is everything before the last slash, but "/x" keeps "/" and a name without a
        // slash gives an empty folder.
        request.folder = path.substr(0, start > 1 ? start - 1 : start);
        request.fileName = path.substr(start);
        continue;
      }
    }
    path_ = std::move(path);
    return IDOK;
  }
}

std::u16string CFileDialog::GetPathName() const {
  std::u16string wide = text::decodeUtf8(path_);
  bool lost = false;
  // Decoding and re-encoding must reproduce the bytes exactly with nothing lost; otherwise the
  // result is empty rather than a different name.
  if (text::encodeUtf8(wide, &lost) != path_ || lost) return {};
  return wide;
}

std::u16string CFileDialog::GetFileName() const {
  std::u16string full = GetPathName();
  auto slash = full.rfind(u'/');
  return slash == std::u16string::npos ? full : full.substr(slash + 1);
}

std::u16string CFileDialog::GetFileExt() const {
  std::u16string name = GetFileName();
  auto dot = name.rfind(u'.');
  // A leading dot, as in ".profile", counts as no extension.
  if (dot == std::u16string::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

}  // namespace pavo::ui
