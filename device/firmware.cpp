/*
 * Turns firmware hex-record text into decoded records and sends them to the device.
 * parseFirmwareText splits the text into lines and decodes each record, checking its length,
 * checksum, type and position, and it stops at the first fault. downloadFirmware runs that check
 * over the whole text before it writes anything. It then wraps each record in one report through
 * hexRecordToReport and writes the reports in order, posting progress as it goes.
 */
#include "device/firmware.h"

#include <algorithm>
#include <cstring>

#include "device/rix_hwi.h"

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool blank(const char* begin, const char* end) {
  for (const char* c = begin; c < end; ++c)
    if (*c != ' ' && *c != '\t') return false;
  return true;
}

bool fail(std::string* error, int line, const char* what) {
  if (error) *error = "line " + std::to_string(line) + ": " + what;
  return false;
}

}  // namespace

bool parseFirmwareText(const char* text, std::size_t size,
                       std::vector<std::vector<std::uint8_t>>& records, std::string* error) {
  records.clear();
  if (!text || size == 0) return fail(error, 0, "no text");
  const char* end = text + strnlen(text, size);
  // What follows a zero byte would be dropped unseen: such a text is no
  // firmware file. Zero bytes alone may pad it to its size.
  for (const char* c = end; c < text + size; ++c)
    if (*c != 0) return fail(error, 1 + static_cast<int>(std::count(text, end, '\n')), "text after a zero byte");
  int line = 0;
  bool ended = false;
  for (const char* at = text; at < end;) {
    const char* stop = at;
    while (stop < end && *stop != '\r' && *stop != '\n') ++stop;
    const char* next = stop;
    // A line ends at \r, \n or \r\n. The \r\n pair is consumed as one ending, so it counts as one
    // line, not two.
    if (next < end && *next == '\r') {
      ++next;
      if (next < end && *next == '\n') ++next;
    } else if (next < end) {
      ++next;
    }
    ++line;
    const char* begin = at;
    at = next;
    if (blank(begin, stop)) continue;
    if (*begin != ':') return fail(error, line, "a record starts with \":\"");
    std::size_t digits = static_cast<std::size_t>(stop - begin - 1);
    if (digits % 2) return fail(error, line, "odd number of hexadecimal digits");
    if (digits / 2 > HEX_RECORD_MAX_BYTES) return fail(error, line, "record too long");
    if (digits / 2 < 5) return fail(error, line, "record too short");
    std::vector<std::uint8_t> bytes;
    for (const char* c = begin + 1; c < stop; c += 2) {
      int hi = hexValue(c[0]), lo = hexValue(c[1]);
      if (hi < 0 || lo < 0) return fail(error, line, "not a hexadecimal digit");
      bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    // The first byte counts the data bytes; four more bytes lead them and the checksum follows.
    // For ":00000001FF" there are 5 bytes and the count is 0, so 0 + 5 = 5 matches. The sum 0x01 +
    // 0xFF = 256 is 0 mod 256, and type 1 marks the end.
    if (bytes[0] + 5u != bytes.size()) return fail(error, line, "byte count does not match");
    unsigned sum = 0;
    for (std::uint8_t b : bytes) sum += b;
    if (sum % 256 != 0) return fail(error, line, "bad checksum");
    if (bytes[3] > 5) return fail(error, line, "unknown record type");
    // Any record after the end-of-file record fails here, so the end-of-file record can only be
    // the last one kept.
    if (ended) return fail(error, line, "a record after the end-of-file record");
    ended = bytes[3] == 0x01;
    records.push_back(std::move(bytes));
  }
  if (records.empty() || records.back()[3] != 0x01) return fail(error, line, "no end-of-file record at the end");
  return true;
}

void hexRecordToReport(const std::vector<std::uint8_t>& record, std::uint8_t payload[64]) {
  std::memset(payload, 0, 64);
  payload[0] = 0x00;
  payload[1] = HEX_RECORD;
  std::memcpy(payload + 2, record.data(), std::min<std::size_t>(record.size(), HEX_RECORD_MAX_BYTES));
}

bool downloadFirmware(HWND window, const char* text, CKeyboardUtil* transport, int size) {
  if (!transport || !text || size <= 0) return false;
  std::vector<std::vector<std::uint8_t>> records;
  // The whole text is checked first, so a faulty file sends no report. A successful parse holds at
  // least the end-of-file record, so total below is never zero.
  if (!parseFirmwareText(text, static_cast<std::size_t>(size), records)) return false;
  const long long total = static_cast<long long>(records.size());
  long long sent = 0;
  long long shown = 0;
  for (const auto& record : records) {
    std::uint8_t report[REPORT_SIZE] = {};
    hexRecordToReport(record, report + 1);
    if (!transport->writeReport(report, REPORT_SIZE)) return false;
    // Progress is 150 x records sent / records, in whole steps. With 3 records it posts 50, 100
    // and 150. With more than 150 records, several records share a value and that value is posted
    // once.
    sent += 150;
    long long progress = sent / total;
    if (progress > shown) {
      shown = progress;
      if (window) pavo::msg::post(window, WM_DEVICE_PROGRESS, static_cast<WPARAM>(progress), 0);
    }
  }
  return true;
}
