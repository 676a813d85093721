/*
 * Moves single 65-byte HID reports between the library and an opened keyboard handle, and reads
 * the keyboard's version text. One process-wide read timeout applies to every read; it is taken
 * from the environment once and can be changed at run time. Writes and reads check the caller's
 * stop flag first. A stopped call marks pending input as stale, and the next write first drains
 * any replies the keyboard still sends, so a new exchange does not pick up an old reply. CRixUtil
 * adds opening a path and a version request made of one write and one read.
 */
#include "device/keyboard_util.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/hid/hid.h"
#include "platform/text/windows1252.h"

namespace {

// The whole value must be a base-10 number in 0..600000: "1500" gives 1500, while "15x", "-1" or
// "700000" fall back to 2000.
int timeoutFromEnvironment() {
  if (const char* text = std::getenv("PAVO_HID_TIMEOUT_MS")) {
    char* end = nullptr;
    long ms = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && ms >= 0 && ms <= 600000) return static_cast<int>(ms);
  }
  return 2000;
}

// The environment is read on first use only. The atomic lets setTimeoutMs and concurrent reads
// share the value without a lock.
std::atomic<int>& timeoutSetting() {
  static std::atomic<int> ms{timeoutFromEnvironment()};
  return ms;
}

}  // namespace

int CKeyboardUtil::timeoutMs() { return timeoutSetting().load(); }
void CKeyboardUtil::setTimeoutMs(int ms) { timeoutSetting().store(std::max(ms, 0)); }

bool CKeyboardUtil::writeReport(const std::uint8_t* report, std::uint32_t length) {
  if (stopRequested()) {
    staleInput_.store(true);
    return false;
  }
  // exchange clears the flag and returns its old value in one step, so only the first write after
  // a stop drains input.
  if (staleInput_.exchange(false)) discardInput();
  return report && pavo::hid::writeDevice(handle, report, length);
}

bool CKeyboardUtil::readReport(std::uint8_t* payload, std::uint32_t* length, int) {
  if (!payload || !length) return false;
  if (stopRequested()) {
    staleInput_.store(true);
    return false;
  }
  // Byte 0 is the report id and the payload starts at buffer + 1. The zero fill makes bytes past a
  // short report read as zero.
  std::uint8_t buffer[REPORT_SIZE] = {};
  int n = pavo::hid::readDevice(handle, buffer, sizeof buffer, timeoutMs());
  if (n <= 0) return false;
  *length = std::min<std::uint32_t>(*length, PAYLOAD_SIZE);
  std::memcpy(payload, buffer + 1, *length);
  return true;
}

void CKeyboardUtil::discardInput() {
  // The loop stops after 65536 reports or at the first read that gets nothing within the timeout,
  // capped at 50 ms. A keyboard that keeps sending cannot hold it forever.
  constexpr int kMaxReports = 1 << 16;
  const int quietMs = std::min(timeoutMs(), 50);
  std::uint8_t buffer[REPORT_SIZE];
  for (int i = 0; i < kMaxReports && pavo::hid::readDevice(handle, buffer, sizeof buffer, quietMs) > 0; ++i) {
  }
}

void CKeyboardUtil::close() {
  // Handle 0 is valid, so only negative handles are skipped.
  if (handle >= 0) pavo::hid::closeDevice(handle);
  handle = INVALID_HANDLE;
}

CRixUtil::CRixUtil(const std::string& path) : CKeyboardUtil(pavo::hid::openDevice(path)) {}

bool CRixUtil::readVersion(char16_t* buffer, int capacity) {
  if (!buffer || capacity < 1) return false;
  std::uint8_t report[REPORT_SIZE] = {0x00, 0x00, 0xF9};
  if (!writeReport(report, REPORT_SIZE)) return false;
  std::uint8_t payload[PAYLOAD_SIZE] = {};
  std::uint32_t length = PAYLOAD_SIZE;
  if (!readReport(payload, &length, 100000)) return false;
  // The reply text starts at payload byte 2. strnlen stops within the 62 bytes left, even when no
  // zero byte comes.
  const char* text = reinterpret_cast<const char*>(payload + 2);
  std::size_t size = strnlen(text, 62);
  std::u16string wide = pavo::text::decodeWindows1252(std::string_view(text, size));
  // One unit is kept for the terminator. For example, capacity 10 and a 20-unit text copy 9 units,
  // and buffer[9] becomes zero.
  std::size_t units = std::min<std::size_t>(wide.size(), capacity - 1);
  std::copy(wide.begin(), wide.begin() + units, buffer);
  std::fill(buffer + units, buffer + capacity, u'\0');
  return true;
}
