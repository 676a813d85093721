// Reading and writing a text file in its encoding.
#include "xml/xml_text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/text/codepage.h"
#include "xml/xml_internal.h"

using namespace pavo::xml_detail;
namespace text = pavo::text;

// ---- conversions

namespace {

// The platform code page for an encoding name; unknown names are ANSI.
int PlatformCodePage(std::u16string_view encoding) {
  int cp = CodePageFromName(encoding);
  if (cp < 0) cp = 0;
  if (cp == XML_ENCODING_UTF32) cp = text::kCodePageUtf32LE;
  return cp;
}

bool IsWideCodePage(int cp) {
  return cp == text::kCodePageUtf16LE || cp == text::kCodePageUtf16BE || cp == text::kCodePageUtf32LE ||
         cp == text::kCodePageUtf32BE || cp == XML_ENCODING_UTF32;
}

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

void AddFileError(std::u16string& log, int error) {
  const char* msg = error ? strerror_l(error, CLocale()) : "";
  std::u16string m;
  for (const char* c = msg; *c && *c != '\r' && *c != '\n' && m.size() < 100; ++c)
    m.push_back(static_cast<unsigned char>(*c));
  AddResult(log, u"file_error", m, error, -1, XML_RESULT_MSG | XML_RESULT_N);
}

// Text in 16- or 32-bit units without a mark (as a declaration of UTF-16
// or UTF-32 is written) shows itself by the zero bytes beside its first "<".
const char16_t* WideByZeros(const unsigned char* h, int64_t n) {
  if (n >= 4 && h[0] == '<' && !h[1] && !h[2] && !h[3]) return u"utf-32le";
  if (n >= 4 && !h[0] && !h[1] && !h[2] && h[3] == '<') return u"utf-32be";
  if (n >= 2 && h[0] == '<' && !h[1]) return u"UTF-16LE";
  if (n >= 2 && !h[0] && h[1] == '<') return u"UTF-16BE";
  return nullptr;
}

bool WriteAll(int fd, const char* data, size_t bytes, int& error) {
  while (bytes) {
    ssize_t w = ::write(fd, data, std::min<size_t>(bytes, 1 << 30));
    if (w < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    if (w == 0) {
      error = EIO;
      return false;
    }
    data += w;
    bytes -= static_cast<size_t>(w);
  }
  return true;
}

// A large text is written whole as soon as it is made: in huge pages its
// memory comes in a few faults instead of one for every 4 KiB. Only the
// whole huge pages inside the buffer are asked for, and nothing depends on
// getting them.
void AdviseHugePages(const void* data, size_t bytes) {
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  if (bytes < 4 * kHuge) return;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHuge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// A write's temporary files: "." + the target's name + ".pavo-" + six
// random letters or digits; hidden, unique, and not a name a user gives.
constexpr std::string_view kTempTag = ".pavo-";
constexpr size_t kTempRandom = 6;

std::string TempStem(const std::string& base) {
  // A long name is cut, so that the temporary name still fits.
  constexpr size_t room = NAME_MAX - 1 - kTempTag.size() - kTempRandom;
  return "." + base.substr(0, room) + std::string(kTempTag);
}

std::string TempName(const std::string& stem) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char r[kTempRandom];
  if (::getrandom(r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r)) {
    static std::atomic<uint64_t> counter{0};
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    uint64_t x = (static_cast<uint64_t>(::getpid()) << 40) ^ static_cast<uint64_t>(t.tv_nsec) ^
                 (static_cast<uint64_t>(t.tv_sec) << 20) ^ counter++;
    for (unsigned char& b : r) {
      x = x * 6364136223846793005ull + 1442695040888963407ull;
      b = static_cast<unsigned char>(x >> 56);
    }
  }
  std::string name = stem;
  for (unsigned char b : r) name.push_back(kChars[b % (sizeof kChars - 1)]);
  return name;
}

bool IsTempName(std::string_view name, std::string_view stem) {
  if (name.size() != stem.size() + kTempRandom || name.substr(0, stem.size()) != stem) return false;
  for (char c : name.substr(stem.size()))
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Removes what killed writes of a target left in its folder. A live write
// holds a lock on its file until the file is in place, so a temporary file
// that nobody holds is left over.
void RemoveLeftovers(const std::string& folder, const std::string& stem) {
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return;
  const int dfd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    if (!IsTempName(e->d_name, stem)) continue;
    int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dfd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
      ::unlinkat(dfd, e->d_name, 0);
    ::close(fd);
  }
  ::closedir(d);
}

// Closes a folder handle when it goes.
struct FolderFd {
  int fd = -1;
  ~FolderFd() { reset(-1); }
  void reset(int next) {
    if (fd >= 0) ::close(fd);
    fd = next;
  }
};

// The names of a path or a link's text, without empty and "." parts, to be
// taken from the back. True when the text names a folder only ("a/", "a/.",
// "..").
bool PushParts(std::string_view path, std::vector<std::string>& parts) {
  std::vector<std::string> mine;
  size_t at = 0;
  std::string_view part;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    part = path.substr(at, slash - at);
    if (!part.empty() && part != ".") mine.emplace_back(part);
    at = slash + 1;
  }
  parts.insert(parts.end(), std::make_move_iterator(mine.rbegin()), std::make_move_iterator(mine.rend()));
  return part.empty() || part == "." || part == "..";
}

// The name a save replaces. The links on the way are followed as the kernel
// follows them, but a link that its rule for sticky world-writable folders
// refuses is refused here too (EACCES), whatever the machine's setting: such
// a link may be another user's trap. Without a link the path itself comes
// back. A name that is a link leading nowhere (a name or a folder not there,
// a loop, a folder that is a file) names the link, which is then replaced.
// 0 or the error.
int ResolveSaveName(const std::string& path, std::string& out) {
  out = path;
  std::vector<std::string> parts;
  const bool folderOnly = PushParts(path, parts);
  const bool absolute = !path.empty() && path[0] == '/';
  FolderFd folder;
  folder.reset(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd < 0) return errno;
  std::string folderName = absolute ? "/" : "";
  bool lastLinked = false;  // the name the user gave is a link
  bool linkToFolder = false;  // and its text names a folder only
  int links = 0;
  const auto nowhere = [&](int error) {
    return lastLinked && (error == ENOENT || error == ENOTDIR || error == ELOOP) ? 0 : error;
  };
  while (!parts.empty()) {
    const std::string part = std::move(parts.back());
    parts.pop_back();
    const bool last = parts.empty();
    struct stat st;
    if (::fstatat(folder.fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last) return nowhere(errno);
      return folderOnly && !lastLinked ? EISDIR : 0;
    }
    if (S_ISLNK(st.st_mode)) {
      struct stat held;
      if (::fstat(folder.fd, &held) != 0) return errno;
      if (!CXmlTextFile::MayFollowLink(held.st_mode, held.st_uid, st.st_uid, ::geteuid())) return EACCES;
      if (++links > 40) return nowhere(ELOOP);
      std::string text(PATH_MAX, '\0');
      const ssize_t n = ::readlinkat(folder.fd, part.c_str(), text.data(), text.size());
      if (n < 0) return errno;
      if (static_cast<size_t>(n) >= text.size()) return ENAMETOOLONG;
      text.resize(static_cast<size_t>(n));
      if (!text.empty() && text[0] == '/') {
        folder.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.fd < 0) return errno;
        folderName = "/";
      }
      const bool textFolderOnly = PushParts(text, parts);
      if (last) {
        lastLinked = true;
        linkToFolder = linkToFolder || textFolderOnly;
      }
      continue;
    }
    if (last) {
      if (!S_ISDIR(st.st_mode) && folderOnly) return ENOTDIR;
      if (!S_ISDIR(st.st_mode) && linkToFolder) return nowhere(ENOTDIR);
      if (lastLinked) out = folderName + part;
      return 0;
    }
    const int next = ::openat(folder.fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return nowhere(errno);
    folder.reset(next);
    folderName += part + "/";
  }
  // Only "." parts: a folder, not a file to replace.
  return 0;
}

// A file without a name is linked in through /proc.
bool CanLinkUnnamed() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

}  // namespace

// ---- the file

bool CXmlTextFile::unnamedTemporaries = true;

CXmlTextFile::~CXmlTextFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void CXmlTextFile::ReportFileError(int error) { AddFileError(log, error); }

bool CXmlTextFile::OpenFile(std::string_view pathView) {
  log.clear();
  unitSize = 1;
  encoding.clear();
  position = 0;
  fileLength = 0;
  std::string path(pathView);
  if (path.empty() || path.find('\0') != std::string::npos) {
    ReportFileError(ENOENT);
    return false;
  }
  const bool writing = flags & XML_FILE_WRITE;
  if (!writing) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
      ReportFileError(errno);
      return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > std::min<int64_t>(sizeLimit, INT_MAX - 1)) {
      int err = errno;
      if (fstat(fd, &st) == 0) err = S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? EFBIG : EINVAL;
      ::close(fd);
      ReportFileError(err);
      return false;
    }
    fd_ = fd;
    flags &= ~(XML_FLAG_UTF8_BOM | XML_FLAG_UTF16LE_BOM | XML_FLAG_UTF16BE_BOM);
    fileLength = st.st_size;
    if (fileLength == 0) return true;
    char head[1024];
    int64_t got;
    int64_t want = std::min<int64_t>(fileLength, sizeof head);
    if (!ReadBlock(head, want, got)) return false;
    const auto* h = reinterpret_cast<const unsigned char*>(head);
    int mark = 0;
    if (got >= 3 && h[0] == 0xEF && h[1] == 0xBB && h[2] == 0xBF) {
      flags |= XML_FLAG_UTF8_BOM;
      encoding = u"UTF-8";
      mark = 3;
    } else if (got >= 2 && h[0] == 0xFF && h[1] == 0xFE) {
      flags |= XML_FLAG_UTF16LE_BOM;
      encoding = u"UTF-16LE";
      unitSize = 2;
      mark = 2;
    } else if (got >= 2 && h[0] == 0xFE && h[1] == 0xFF) {
      flags |= XML_FLAG_UTF16BE_BOM;
      encoding = u"UTF-16BE";
      unitSize = 2;
      mark = 2;
    } else if (const char16_t* wide = WideByZeros(h, got)) {
      encoding = wide;
    } else {
      std::u16string headText = text::decodeUtf8(std::string_view(head, static_cast<size_t>(got)));
      encoding = EncodingFromDeclaration(headText);
      if (encoding.empty() && got > 0 && head[0] == '<') encoding = u"UTF-8";
      // A declaration legible as 8-bit text means 8-bit bytes.
      if (IsWideCodePage(CodePageFromName(encoding))) encoding = u"UTF-8";
    }
    position = mark;
    if (mark) AddResult(log, u"bom");
    return true;
  }

  // Writing.
  const bool append = flags & XML_FILE_APPEND;
  std::string name;
  if (const int err = ResolveSaveName(path, name)) {
    ReportFileError(err);
    return false;
  }
  struct stat st;
  bool exists = ::stat(name.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    ReportFileError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    return false;
  }
  // A file that could not be opened for writing is not replaced either.
  if (exists && ::access(name.c_str(), W_OK) != 0) {
    ReportFileError(errno);
    return false;
  }
  if (append) {
    // Never waits on a name that became a pipe since it was looked at.
    // The name is no link now (a link's target came back for it): one put
    // there since is not followed.
    int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW,
                    0666);
    if (fd < 0) {
      ReportFileError(errno == ENXIO ? EINVAL : errno);
      return false;
    }
    fd_ = fd;
    struct stat now;
    if (fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
      ReportFileError(EINVAL);
      return false;
    }
    fileLength = now.st_size;
  } else {
    // A link's target is replaced, not the link.
    target_ = std::move(name);
    size_t slash = target_.rfind('/');
    folder_ = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    tempStem_ = TempStem(slash == std::string::npos ? target_ : target_.substr(slash + 1));
    RemoveLeftovers(folder_, tempStem_);
    mode_t mode;
    if (exists) {
      mode = st.st_mode & 07777;
    } else {
      mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    if (!CreateTemporary(mode, exists ? &st : nullptr)) return false;
  }
  // The first mark in table order decides; the others are dropped.
  int markFlag = (flags & XML_FLAG_UTF8_BOM)      ? XML_FLAG_UTF8_BOM
                 : (flags & XML_FLAG_UTF16LE_BOM) ? XML_FLAG_UTF16LE_BOM
                 : (flags & XML_FLAG_UTF16BE_BOM) ? XML_FLAG_UTF16BE_BOM
                                                  : 0;
  flags = (flags & ~(XML_FLAG_UTF8_BOM | XML_FLAG_UTF16LE_BOM | XML_FLAG_UTF16BE_BOM)) | markFlag;
  const char* markBytes = nullptr;
  int mark = 0;
  if (markFlag == XML_FLAG_UTF8_BOM) {
    encoding = u"UTF-8";
    markBytes = "\xEF\xBB\xBF";
    mark = 3;
  } else if (markFlag == XML_FLAG_UTF16LE_BOM) {
    encoding = u"UTF-16LE";
    markBytes = "\xFF\xFE";
    mark = 2;
    unitSize = 2;
  } else if (markFlag == XML_FLAG_UTF16BE_BOM) {
    encoding = u"UTF-16BE";
    markBytes = "\xFE\xFF";
    mark = 2;
    unitSize = 2;
  }
  if (mark && !(append && fileLength > 0)) {
    int err;
    if (!WriteAll(fd_, markBytes, static_cast<size_t>(mark), err)) {
      ReportFileError(err);
      return false;
    }
  }
  position = append ? fileLength : mark;
  if (mark) AddResult(log, u"bom");
  return true;
}

bool CXmlTextFile::MayFollowLink(mode_t folderMode, uid_t folderOwner, uid_t linkOwner, uid_t follower) {
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  return (folderMode & kShared) != kShared || linkOwner == follower || linkOwner == folderOwner;
}

bool CXmlTextFile::CreateTemporary(mode_t mode, const struct stat* replaced) {
  int fd = -1;
  if (unnamedTemporaries && CanLinkUnnamed()) {
    fd = ::open(folder_.empty() ? "." : folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // File systems without such files refuse them (old kernels as a folder).
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      ReportFileError(errno);
      return false;
    }
    unnamed_ = fd >= 0;
  }
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    std::string name = folder_ + TempName(tempStem_);
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd >= 0)
      temp_ = std::move(name);
    else if (errno != EEXIST)
      break;
  }
  if (fd < 0) {
    ReportFileError(errno);
    return false;
  }
  // Held until the file is in place: a live write's file is never taken for
  // a leftover.
  ::flock(fd, LOCK_EX | LOCK_NB);
  fd_ = fd;
  // The file that is replaced keeps its owner and group where the system
  // lets the saver give them (root; a group of the saver's), and its mode,
  // which a change of owner may have cut, in any case.
  struct stat made;
  if (replaced && ::fstat(fd, &made) == 0 && (made.st_uid != replaced->st_uid || made.st_gid != replaced->st_gid)) {
    // Without the right to give the owner, the group may still be given.
    if (::fchown(fd, replaced->st_uid, replaced->st_gid) != 0 && made.st_gid != replaced->st_gid)
      (void)!::fchown(fd, static_cast<uid_t>(-1), replaced->st_gid);
  }
  ::fchmod(fd, mode);
  return true;
}

// Gives the unnamed file, whole and on disk, a fresh name beside the target.
bool CXmlTextFile::LinkTemporary() {
  char self[40];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
  for (int tries = 0; tries < 100; ++tries) {
    std::string name = folder_ + TempName(tempStem_);
    if (::linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp_ = std::move(name);
      unnamed_ = false;
      return true;
    }
    if (errno != EEXIST) break;
  }
  ReportFileError(errno);
  return false;
}

bool CXmlTextFile::ReadBlock(char* buffer, int64_t bytes, int64_t& got) {
  got = 0;
  while (got < bytes) {
    ssize_t r = ::pread(fd_, buffer + got, static_cast<size_t>(std::min<int64_t>(bytes - got, 1 << 30)),
                        position + got);
    if (r < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      ReportFileError(errno);
      return false;
    }
    if (r == 0) break;  // the file got shorter: use what is there
    got += r;
  }
  return true;
}

bool CXmlTextFile::ReadText(std::u16string& out) {
  log.clear();
  out.clear();
  decodedUtf8 = false;
  int64_t bytes = fileLength - position;
  if (bytes <= 0) {
    AddResult(log, u"read", encoding, 0, -1, XML_RESULT_ENCODING | XML_RESULT_LENGTH);
    return true;
  }
  if (unitSize == 2) {
    // Straight into the text; an odd last byte is dropped.
    out.reserve(static_cast<size_t>((bytes + 1) / 2));
    AdviseHugePages(out.data(), out.capacity() * sizeof(char16_t));
    out.resize(static_cast<size_t>((bytes + 1) / 2));
    int64_t got;
    if (!ReadBlock(reinterpret_cast<char*>(out.data()), bytes, got)) {
      out.clear();
      return false;
    }
    position += got;
    size_t units = static_cast<size_t>(got / 2);
    out.resize(units);
    AddResult(log, u"read", encoding, static_cast<int>(units), -1, XML_RESULT_ENCODING | XML_RESULT_LENGTH);
    size_t nulls = 0;
    if (std::find(out.begin(), out.end(), u'\0') != out.end()) {
      auto end = std::remove(out.begin(), out.end(), u'\0');
      nulls = static_cast<size_t>(out.end() - end);
      out.erase(end, out.end());
      AddResult(log, u"nulls_removed", {}, static_cast<int>(nulls), -1, XML_RESULT_COUNT);
    }
    const bool swap = (flags & XML_FLAG_UTF16BE_BOM) != (std::endian::native == std::endian::big);
    if (swap) {
      for (char16_t& c : out) c = static_cast<char16_t>((c >> 8) | (c << 8));
    }
    if (flags & XML_FLAG_UTF16BE_BOM) AddResult(log, u"endian_swap");
    return true;
  }
  if (!encoding.empty() && PlatformCodePage(encoding) == text::kCodePageUtf8) {
    decodedUtf8 = ReadUtf8(bytes, out);
    return decodedUtf8;
  }
  // Not zero-filled first: the read writes it.
  std::unique_ptr<char[]> storage(new char[static_cast<size_t>(bytes)]);
  int64_t got;
  if (!ReadBlock(storage.get(), bytes, got)) return false;
  position += got;
  size_t size = static_cast<size_t>(got);
  if (const int wideCp = PlatformCodePage(encoding); IsWideCodePage(wideCp)) {
    // Units without a mark: zero units are dropped after decoding.
    const int64_t unit = wideCp == text::kCodePageUtf32LE || wideCp == text::kCodePageUtf32BE ? 4 : 2;
    AddResult(log, u"read", encoding, static_cast<int>(got / unit), -1, XML_RESULT_ENCODING | XML_RESULT_LENGTH);
    out = text::toUnicode(wideCp, std::string_view(storage.get(), size));
    auto end = std::remove(out.begin(), out.end(), u'\0');
    if (end != out.end()) {
      AddResult(log, u"nulls_removed", {}, static_cast<int>(out.end() - end), -1, XML_RESULT_COUNT);
      out.erase(end, out.end());
    }
    AddResult(log, u"converted_to", u"UTF-16", static_cast<int>(out.size()), -1,
              XML_RESULT_ENCODING | XML_RESULT_LENGTH);
    return true;
  }
  AddResult(log, u"read", encoding, static_cast<int>(got), -1, XML_RESULT_ENCODING | XML_RESULT_LENGTH);
  if (std::memchr(storage.get(), 0, size)) {
    char* end = std::remove(storage.get(), storage.get() + size, '\0');
    size_t nulls = size - static_cast<size_t>(end - storage.get());
    size -= nulls;
    AddResult(log, u"nulls_removed", {}, static_cast<int>(nulls), -1, XML_RESULT_COUNT);
  }
  std::string_view buffer(storage.get(), size);
  if (encoding.empty()) {
    if (IsValidUtf8(reinterpret_cast<const unsigned char*>(buffer.data()), buffer.size())) {
      encoding = u"UTF-8";
      AddResult(log, u"read", encoding, -1, -1, XML_RESULT_ENCODING | XML_RESULT_UPDATE);
    }
    AddResult(log, u"utf8_detection");
  }
  int cp = PlatformCodePage(encoding);
  if (IsWideCodePage(cp)) cp = text::kCodePageUtf8;
  out = text::toUnicode(cp, buffer);
  decodedUtf8 = cp == text::kCodePageUtf8;
  if (out.size() > static_cast<size_t>(INT_MAX - 1)) {
    out.clear();
    ReportFileError(EFBIG);
    return false;
  }
  AddResult(log, u"converted_to", u"UTF-16", static_cast<int>(out.size()), -1,
            XML_RESULT_ENCODING | XML_RESULT_LENGTH);
  return true;
}

// UTF-8 is decoded block by block, so that the file's bytes never need a
// buffer of their own.
bool CXmlTextFile::ReadUtf8(int64_t bytes, std::u16string& out) {
  constexpr int64_t kBlock = 1 << 20;
  std::unique_ptr<char[]> block(new char[static_cast<size_t>(std::min(bytes, kBlock)) + 4]);
  out.reserve(static_cast<size_t>(bytes));
  AdviseHugePages(out.data(), out.capacity() * sizeof(char16_t));
  int64_t total = 0;
  size_t nulls = 0, carry = 0;
  while (total < bytes) {
    int64_t want = std::min(bytes - total, kBlock);
    int64_t got;
    if (!ReadBlock(block.get() + carry, want, got)) {
      out.clear();
      return false;
    }
    position += got;
    total += got;
    size_t size = carry + static_cast<size_t>(got);
    if (std::memchr(block.get() + carry, 0, static_cast<size_t>(got))) {
      char* end = std::remove(block.get() + carry, block.get() + size, '\0');
      size_t removed = size - static_cast<size_t>(end - block.get());
      nulls += removed;
      size -= removed;
    }
    bool last = got < want || total >= bytes;
    // Keep back a sequence that the next block may complete.
    size_t keep = 0;
    if (!last) {
      const auto* b = reinterpret_cast<const unsigned char*>(block.get());
      for (size_t k = 1; k <= 3 && k <= size; ++k) {
        unsigned char c = b[size - k];
        if (c < 0x80) break;
        if (c >= 0xC0) {
          size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
          if (need > k) keep = k;
          break;
        }
      }
    }
    text::decodeUtf8Append(std::string_view(block.get(), size - keep), out);
    std::memmove(block.get(), block.get() + size - keep, keep);
    carry = keep;
    if (last) break;
  }
  AddResult(log, u"read", encoding, static_cast<int>(total), -1, XML_RESULT_ENCODING | XML_RESULT_LENGTH);
  if (nulls) AddResult(log, u"nulls_removed", {}, static_cast<int>(nulls), -1, XML_RESULT_COUNT);
  AddResult(log, u"converted_to", u"UTF-16", static_cast<int>(out.size()), -1,
            XML_RESULT_ENCODING | XML_RESULT_LENGTH);
  return true;
}

bool CXmlTextFile::WriteBlock(const char* data, size_t bytes, size_t units) {
  int err;
  if (static_cast<uint64_t>(bytes) > static_cast<uint64_t>(sizeLimit - std::min(position, sizeLimit))) {
    ReportFileError(EFBIG);
    return false;
  }
  if (!WriteAll(fd_, data, bytes, err)) {
    ReportFileError(err);
    return false;
  }
  position += static_cast<int64_t>(bytes);
  AddResult(log, u"write", encoding, static_cast<int>(std::min<size_t>(units, INT_MAX)), -1,
            XML_RESULT_ENCODING | XML_RESULT_LENGTH);
  return true;
}

bool CXmlTextFile::WriteText(std::u16string_view textView) {
  log.clear();
  if (textView.empty()) {
    AddResult(log, u"write", encoding, 0, -1, XML_RESULT_ENCODING | XML_RESULT_LENGTH);
    return true;
  }
  if (flags & (XML_FLAG_UTF16LE_BOM | XML_FLAG_UTF16BE_BOM)) {
    std::string bytes = text::encodeUtf16(textView, (flags & XML_FLAG_UTF16BE_BOM) != 0);
    if (flags & XML_FLAG_UTF16BE_BOM) AddResult(log, u"endian_swap");
    return WriteBlock(bytes.data(), bytes.size(), textView.size());
  }
  bool lost = false;
  // A file written in parts reuses one buffer for them.
  const int cp = PlatformCodePage(encoding);
  if (cp == text::kCodePageUtf8)
    text::encodeUtf8(textView, bytes_, &lost);
  else
    bytes_ = text::fromUnicode(cp, textView, &lost);
  const std::string& bytes = bytes_;
  AddResult(log, u"converted_from", u"UTF-16", static_cast<int>(std::min<size_t>(textView.size(), INT_MAX)), -1,
            XML_RESULT_ENCODING | XML_RESULT_LENGTH);
  if (lost) AddResult(log, u"conversion_loss");
  return WriteBlock(bytes.data(), bytes.size(), bytes.size());
}

bool CXmlTextFile::WriteBytes(std::string_view bytes) {
  log.clear();
  return WriteBlock(bytes.data(), bytes.size(), bytes.size());
}

bool CXmlTextFile::CloseFile(bool commit) {
  if (fd_ < 0) return true;
  bool ok = true;
  const bool writing = flags & XML_FILE_WRITE;
  if (writing && commit && ::fsync(fd_) != 0) {
    ReportFileError(errno);
    ok = false;
  }
  if (unnamed_ && ok && commit && !LinkTemporary()) ok = false;
  // The file's lock lasts until it is in place.
  const int lock = temp_.empty() ? -1 : ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (::close(fd_) != 0 && ok) {
    ReportFileError(errno);
    ok = false;
  }
  fd_ = -1;
  unnamed_ = false;
  if (!temp_.empty()) {
    if (ok && commit) {
      if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        ReportFileError(errno);
        ok = false;
      } else {
        temp_.clear();
        int dfd = ::open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
          ::fsync(dfd);
          ::close(dfd);
        }
      }
    }
    if (!temp_.empty()) {
      ::unlink(temp_.c_str());
      temp_.clear();
    }
  }
  if (lock >= 0) ::close(lock);
  return ok;
}

// ---- whole-file operations

namespace {
constexpr int kModeFlags = XML_FILE_READ | XML_FILE_WRITE | XML_FILE_APPEND;
}

bool CXmlDocument::LoadFile(std::string_view path, std::u16string& out, int& flags, std::u16string& log,
                            int64_t sizeLimit, bool* fromUtf8) {
  CXmlTextFile file((flags & ~kModeFlags) | XML_FILE_READ);
  file.sizeLimit = sizeLimit;
  out.clear();
  if (fromUtf8) *fromUtf8 = false;
  // A file that does not fit in memory is refused like one that cannot be
  // read; the caller's flags stay as they were.
  try {
    bool ok = file.OpenFile(path);
    log = file.log;
    if (!ok) return false;
    ok = file.ReadText(out);
    if (!ok) out.clear();
    if (fromUtf8) *fromUtf8 = ok && file.decodedUtf8;
    file.CloseFile();
    log += file.log;
    flags = file.flags & ~kModeFlags;
    return ok;
  } catch (const std::bad_alloc&) {
    std::u16string().swap(out);
    AddFileError(log, ENOMEM);
    return false;
  }
}

bool CXmlDocument::SaveFile(std::string_view path, std::u16string_view textView, int& flags,
                            std::u16string& log) {
  CXmlTextFile file((flags & ~(XML_FILE_READ)) | XML_FILE_WRITE);
  bool ok = file.OpenFile(path);
  log = file.log;
  if (!ok) return false;
  if (file.encoding.empty() && !textView.empty()) {
    file.encoding = EncodingFromDeclaration(textView);
    if (file.encoding.empty()) file.encoding = u"UTF-8";
  }
  ok = file.WriteText(textView);
  bool closed = file.CloseFile(ok);
  log += file.log;
  flags = file.flags & ~kModeFlags;
  return ok && closed;
}

namespace {

// A wide path with a lone surrogate has no file name: written as "?" it
// would name another file.
bool NarrowPath(std::u16string_view path, std::string& out, std::u16string& log) {
  bool lost = false;
  out = text::encodeUtf8(path, &lost);
  if (!lost) return true;
  log.clear();
  AddResult(log, u"file_error", Ascii(strerror_l(EILSEQ, CLocale())), EILSEQ, -1, XML_RESULT_MSG | XML_RESULT_N);
  return false;
}

}  // namespace

bool CXmlTextFile::OpenFile(std::u16string_view path) {
  std::string narrow;
  if (!NarrowPath(path, narrow, log)) return false;
  return OpenFile(narrow);
}

bool CXmlDocument::LoadFile(std::u16string_view path, std::u16string& out, int& flags, std::u16string& log,
                            int64_t sizeLimit, bool* fromUtf8) {
  std::string narrow;
  if (!NarrowPath(path, narrow, log)) {
    out.clear();
    if (fromUtf8) *fromUtf8 = false;
    return false;
  }
  return LoadFile(narrow, out, flags, log, sizeLimit, fromUtf8);
}

bool CXmlDocument::SaveFile(std::u16string_view path, std::u16string_view textView, int& flags,
                            std::u16string& log) {
  std::string narrow;
  if (!NarrowPath(path, narrow, log)) return false;
  return SaveFile(narrow, textView, flags, log);
}
