#include "simulator/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "simulator/hex.h"

namespace pavo::sim {
namespace {

std::string describe(const char* what, const std::string& path, const char* why) {
  return std::string(what) + " \"" + path + "\": " + why;
}

std::string describe(const char* what, const std::string& path, int error) {
  return describe(what, path, std::strerror(error));
}

// The longest file format() writes: the version, light and counter lines,
// then every record as long as Keyboard gathers one, (65535 + 52) / 53
// reports for the longest macro data.
constexpr std::int64_t kLongestRecordReports = (65535 + 52) / 53;
constexpr std::int64_t kLargestState = (8 + 2 * 62 + 1) + (6 + 2 * kLightBytes + 1) + (8 + 11 * kCounters + 1) +
                                       kKeyEntries * (7 + 3 + 1 + 128 * kLongestRecordReports + 1);
static_assert(kMaxStateFileBytes > 2 * kLargestState, "a full state file must stay well under the cap");

constexpr const char* kNotAFile = "it is not a regular file";

// Whether the name is, or a link there leads to, something a state file
// cannot be: a pipe, a device, a folder. A name not there, or a link that
// leads nowhere, may become one.
bool notAFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return false;
  return !S_ISREG(st.st_mode);
}

void parse(const std::string& text, KeyboardState& state) {
  std::istringstream in(text);
  std::string line;
  std::vector<std::uint8_t> bytes;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string what, a, b;
    words >> what >> a;
    if (what == "version") {
      if (fromHex(a, bytes) && bytes.size() <= 62) state.version.assign(bytes.begin(), bytes.end());
    } else if (what == "light") {
      if (fromHex(a, bytes) && bytes.size() == kLightBytes)
        std::copy(bytes.begin(), bytes.end(), state.light.begin());
    } else if (what == "counters") {
      std::array<std::uint32_t, kCounters> c{};
      std::istringstream numbers(line.substr(8));
      int k = 0;
      unsigned long v;
      while (k < kCounters && numbers >> v) c[k++] = static_cast<std::uint32_t>(v);
      if (k == kCounters) state.counters = c;
    } else if (what == "record") {
      words >> b;
      int index;
      if (!parseNumber(a, index) || index >= kKeyEntries || !fromHex(b, bytes) || bytes.empty() ||
          bytes.size() % 64)
        continue;
      std::vector<Payload> reports(bytes.size() / 64);
      for (std::size_t i = 0; i < reports.size(); ++i)
        std::memcpy(reports[i].data(), bytes.data() + 64 * i, 64);
      state.table[index] = std::move(reports);
    }
  }
}

std::string format(const KeyboardState& state) {
  std::ostringstream out;
  out << "version " << toHex(reinterpret_cast<const std::uint8_t*>(state.version.data()), state.version.size())
      << "\n";
  out << "light " << toHex(state.light.data(), state.light.size()) << "\n";
  out << "counters";
  for (auto c : state.counters) out << ' ' << c;
  out << "\n";
  for (int i = 0; i < kKeyEntries; ++i) {
    if (state.table[i].empty()) continue;
    out << "record " << i << ' ';
    for (const Payload& p : state.table[i]) out << toHex(p.data(), p.size());
    out << "\n";
  }
  return out.str();
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A work file beside file under a name of its own, made here: a link or
// file planted in its place is never written through. -1 (errno set) when
// none can be made.
int createWorkFile(const std::string& file, std::string& name) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%d.%u.%08x", static_cast<int>(::getpid()), serial++,
                  static_cast<unsigned>(now));
    name = file + suffix;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

LoadResult loadState(const std::string& file, KeyboardState& state, std::string* error) {
  // A pipe would hold the start in open or read, a device be read without
  // end: neither is opened. One put in the file's place meanwhile is opened
  // without waiting and refused by the check after.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    if (errno == ENOENT) return LoadResult::missing;
    if (error) *error = describe("cannot open", file, errno);
    return LoadResult::unreadable;
  }
  std::string refused;
  int fd = -1;
  if (!S_ISREG(st.st_mode)) {
    refused = kNotAFile;
  } else if ((fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) < 0) {
    if (errno == ENOENT) return LoadResult::missing;
    if (error) *error = describe("cannot open", file, errno);
    return LoadResult::unreadable;
  } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    refused = kNotAFile;
  }
  const std::string tooBig = "it holds more than " + std::to_string(kMaxStateFileBytes) + " bytes";
  if (refused.empty() && st.st_size > kMaxStateFileBytes) refused = tooBig;
  std::string text;
  char buffer[65536];
  while (refused.empty()) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      ::close(fd);
      if (error) *error = describe("cannot read", file, e);
      return LoadResult::unreadable;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // It may grow while it is read.
    if (static_cast<std::int64_t>(text.size()) > kMaxStateFileBytes) refused = tooBig;
  }
  if (fd >= 0) ::close(fd);
  if (!refused.empty()) {
    if (error) *error = describe("cannot read", file, refused.c_str());
    return LoadResult::unreadable;
  }
  parse(text, state);
  return LoadResult::loaded;
}

bool saveState(const std::string& file, const KeyboardState& state, std::string* error) {
  // The rename would put a file in place of a device or a pipe. A link to a
  // regular file is replaced by the file, as is a link that leads nowhere.
  if (notAFile(file)) {
    if (error) *error = describe("cannot replace", file, kNotAFile);
    return false;
  }
  std::string tmp;
  int fd = createWorkFile(file, tmp);
  if (fd < 0) {
    if (error) *error = describe("cannot create", tmp, errno);
    return false;
  }
  // The file keeps its permissions; a private one stays private.
  struct stat old {};
  if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
    int e = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    if (error) *error = describe("cannot set the permissions of", tmp, e);
    return false;
  }
  const char* step = "cannot write";
  bool ok = writeAll(fd, format(state));
  if (ok && !(ok = ::fsync(fd) == 0)) step = "cannot sync";
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    step = "cannot close";
    e = errno;
  }
  if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
    ok = false;
    step = "cannot rename into place";
    e = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    if (error) *error = describe(step, tmp, e);
    return false;
  }
  // The rename itself lasts once the folder is synced; the data already is.
  std::string dir = file.substr(0, file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/'));
  if (file.find('/') == std::string::npos) dir = ".";
  else if (dir.empty()) dir = "/";
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace pavo::sim
