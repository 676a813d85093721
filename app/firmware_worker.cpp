#include "app/firmware_worker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/text/codepage.h"

WPARAM CFirmwareWorker::ReadFirmwareFile(const std::u16string& path, std::string& text) {
  text.clear();
  bool lost = false;
  const std::string name = pavo::text::encodeUtf8(path, &lost);
  // A lone surrogate would name another file.
  if (name.empty() || lost) return DEVICE_DONE_FILE_NOT_READ;
  // Only a regular file is read: a pipe or a device would hold the worker
  // in open or read for ever, and the dialog with it. A device is not even
  // opened; one put in the file's place meanwhile is opened without waiting
  // and refused by the check after.
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return DEVICE_DONE_FILE_NOT_READ;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return DEVICE_DONE_FILE_NOT_READ;
  WPARAM result = DEVICE_DONE_OK;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result = DEVICE_DONE_FILE_NOT_READ;
  } else if (st.st_size > kMaxFileBytes) {
    result = DEVICE_DONE_NO_MEMORY;
  } else {
    const auto size = static_cast<std::size_t>(st.st_size);
    try {
      text.resize(size);  // a string keeps a zero byte after its text
    } catch (const std::bad_alloc&) {
      result = DEVICE_DONE_NO_MEMORY;
    }
    std::size_t got = 0;
    while (result == DEVICE_DONE_OK && got < size) {
      const ssize_t n = ::read(fd, text.data() + got, size - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        result = DEVICE_DONE_FILE_NOT_READ;
        break;
      }
      got += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  if (result != DEVICE_DONE_OK) std::string().swap(text);
  return result;
}

bool CFirmwareWorker::Start(const std::u16string& path, HWND target, CKeyboardConfig& config) {
  return Launch(target, [path, target, &config] {
    std::string text;
    const WPARAM read = ReadFirmwareFile(path, text);
    if (read != DEVICE_DONE_OK) return read;
    // The library reads the text up to its zero byte; an empty or foreign
    // text it refuses.
    return config.device.WriteFirmwareToKeyboard(text.c_str(), static_cast<int>(text.size()), target)
               ? DEVICE_DONE_OK
               : DEVICE_DONE_FAILED;
  });
}
