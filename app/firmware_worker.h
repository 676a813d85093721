#pragma once
// The worker of the firmware update dialog: reads a firmware file whole and
// hands it to the keyboard. A download is never cut short: it runs to its
// end even when asked to stop, and the destructor waits for it.
#include <cstdint>
#include <string>

#include "app/worker.h"
#include "model/keyboard_config.h"

class CFirmwareWorker : public CWorker {
 public:
  // Firmware text is far smaller; a bigger file is refused before it is read.
  static constexpr std::int64_t kMaxFileBytes = 16 * 1024 * 1024;

  // Starts the download of the file at path, with the exchange claimed.
  // WM_DEVICE_DONE then carries DEVICE_DONE_OK, DEVICE_DONE_FAILED (the
  // keyboard failed or refused the text), DEVICE_DONE_FILE_NOT_READ (the file
  // cannot be opened or read whole) or DEVICE_DONE_NO_MEMORY (too big to
  // hold). False (nothing started) while this worker runs or another
  // exchange does.
  bool Start(const std::u16string& path, HWND target, CKeyboardConfig& config);

  // The file's bytes with a zero byte after them, or the reason it has none.
  static WPARAM ReadFirmwareFile(const std::u16string& path, std::string& text);
};
