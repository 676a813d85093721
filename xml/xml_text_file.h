#pragma once
// A text file open for one whole transfer, with its encoding and its log.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "xml/xml_document.h"

struct stat;

class CXmlTextFile {
 public:
  explicit CXmlTextFile(int fileFlags) : flags(fileFlags) {}
  ~CXmlTextFile();
  CXmlTextFile(const CXmlTextFile&) = delete;
  CXmlTextFile& operator=(const CXmlTextFile&) = delete;

  // Reading unless XML_FILE_WRITE is set. A write goes to a file without a
  // name in the target's folder that CloseFile links in and renames over the
  // target; where the file system has no such files, to a hidden temporary
  // file there. Either way a write first removes the temporary files that
  // killed writes of the same target left behind.
  bool OpenFile(std::string_view path);
  // A UTF-16 path; one with a lone surrogate names no file.
  bool OpenFile(std::u16string_view path);
  bool ReadText(std::u16string& text);
  bool WriteText(std::u16string_view text);
  // Bytes already in the file's encoding, written as they stand.
  bool WriteBytes(std::string_view bytes);
  // Completes the transfer: syncs, closes, renames a written file into place
  // (or drops it when commit is false). False, with "file_error", on failure.
  bool CloseFile(bool commit = true);

  int flags;
  std::u16string encoding;  // empty: the ANSI code page
  int unitSize = 1;
  int64_t fileLength = 0;
  int64_t position = 0;
  std::u16string log;
  // A longer file is not opened for reading, and a write stops short of it
  // ("file_error", EFBIG).
  int64_t sizeLimit = XML_NO_SIZE_LIMIT;
  // Set by ReadText when the text was decoded from UTF-8, which never gives
  // a lone surrogate.
  bool decodedUtf8 = false;

  // False makes writes use named temporary files, as on file systems without
  // unnamed ones (for tests).
  static bool unnamedTemporaries;

  // Whether a save follows a link, by the kernel's rule for links in sticky
  // world-writable folders (fs.protected_symlinks): there a link is followed
  // only by its owner or when it belongs to the folder's owner.
  static bool MayFollowLink(mode_t folderMode, uid_t folderOwner, uid_t linkOwner, uid_t follower);

 private:
  bool ReadBlock(char* buffer, int64_t bytes, int64_t& got);
  bool ReadUtf8(int64_t bytes, std::u16string& out);
  bool WriteBlock(const char* data, size_t bytes, size_t units);
  void ReportFileError(int error);
  // replaced: the file that the write replaces, null for a new one.
  bool CreateTemporary(mode_t mode, const struct stat* replaced);
  bool LinkTemporary();

  int fd_ = -1;
  bool unnamed_ = false;  // fd_ is a file without a name yet
  std::string target_;
  std::string folder_;    // the target's folder, "" or ending in '/'
  std::string tempStem_;  // the start of its temporary files' names
  std::string temp_;
  std::string bytes_;  // the last text written, converted
};
