#pragma once
// Firmware download: hex-record text, one report per record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "device/keyboard_util.h"
#include "platform/msg/post.h"

constexpr std::uint8_t HEX_RECORD = 0x3A;
constexpr int HEX_RECORD_MAX_BYTES = 62;  // decoded bytes one report carries

// The records of a firmware text (its end: size bytes or the first zero byte,
// whichever comes first), each as its decoded bytes. Lines end with "\r\n",
// "\r" or "\n"; blank lines are skipped. False, with a message naming the
// line, when any record is malformed, anything but zero bytes follows the
// first zero byte within size, or the end-of-file record is missing or not
// the last record.
bool parseFirmwareText(const char* text, std::size_t size,
                       std::vector<std::vector<std::uint8_t>>& records, std::string* error = nullptr);

// The report payload for one record: 00 3A, then its bytes, zero-filled.
void hexRecordToReport(const std::vector<std::uint8_t>& record, std::uint8_t payload[64]);

// Checks the whole text, then sends the records in order, posting
// WM_DEVICE_PROGRESS (0..150) when it grows. Nothing is sent when the check
// fails; false on a check or write failure.
bool downloadFirmware(HWND window, const char* text, CKeyboardUtil* transport, int size);
