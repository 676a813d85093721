#pragma once
// The report transport: one 65-byte report (report id 0, 64 payload bytes)
// at a time to and from the opened interface.
#include <atomic>
#include <cstdint>
#include <string>

constexpr int REPORT_SIZE = 65;
constexpr int PAYLOAD_SIZE = 64;
constexpr int INVALID_HANDLE = -1;

class CKeyboardUtil {
 public:
  explicit CKeyboardUtil(int fd = INVALID_HANDLE) : handle(fd) {}
  virtual ~CKeyboardUtil() = default;
  CKeyboardUtil(const CKeyboardUtil&) = delete;
  CKeyboardUtil& operator=(const CKeyboardUtil&) = delete;

  // Sends length bytes (a whole report). False when the write fails.
  virtual bool writeReport(const std::uint8_t* report, std::uint32_t length);
  // Waits for the next report (at most timeoutMs()) and copies *length
  // payload bytes (at most 64; a short report is zero-filled) into payload.
  // False on failure or when no report came; payload is then unchanged.
  // The wait value is not used.
  virtual bool readReport(std::uint8_t* payload, std::uint32_t* length, int wait);

  // Closes the handle when it is valid (0 or more).
  void close();

  // How long a read waits: 2000 ms, or PAVO_HID_TIMEOUT_MS.
  static int timeoutMs();
  static void setTimeoutMs(int ms);

  // The caller's stop request (null: none). While it is set, every report
  // fails at once, so the exchange under way ends before its next report.
  // Replies a stopped read left behind are discarded before the next write.
  void setStopFlag(const std::atomic<bool>* flag) { stopFlag_.store(flag); }
  bool stopRequested() const {
    const std::atomic<bool>* flag = stopFlag_.load();
    return flag && flag->load();
  }

  int handle;

 private:
  // Reads until the keyboard has been quiet for a moment.
  void discardInput();

  std::atomic<const std::atomic<bool>*> stopFlag_{nullptr};
  std::atomic<bool> staleInput_{false};
};

class CRixUtil : public CKeyboardUtil {
 public:
  // Opens the interface; the handle stays invalid when that is refused.
  explicit CRixUtil(const std::string& path);
  // Reads the version text into buffer (capacity units, at least 1): the
  // text up to its first zero byte, at most capacity - 1 units, terminated.
  virtual bool readVersion(char16_t* buffer, int capacity);
};
