/*
 * Keeps the library's copy of the keyboard's key table (two layers of KEY_COUNT records), its
 * light bytes and its per-key press counters, and runs the exchanges that move them over a
 * CKeyboardUtil. Each message is a 64-byte payload placed after report id 0; a command is a
 * payload whose byte 1 holds the command. Every transfer has the same shape: a command, then data
 * payloads, then an end marker. Reads gather tagged replies until the marker and skip payloads
 * with any other tag. CRix never deletes its transport.
 */
#include "device/rix.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "device/rix_hwi.h"

namespace {
// The payload room left after the three header bytes of a chunk (byte 0, tag, count): 64 - 3.
constexpr int kChunk = 61;
// Four bytes for each of the 87 counters.
constexpr int kCounterBytes = 348;
// Divides a macro record's length to count how many 64-byte reports the record spans.
constexpr int kMacroData = 53;
}  // namespace

CRix::CRix(CKeyboardUtil* link) : transport(link) {}

const CKeyDefine* CRix::entry(int index) const {
  return index >= 0 && index < kEntries ? keyTable[index].get() : nullptr;
}

void CRix::setEntry(int index, std::unique_ptr<CKeyDefine> record) {
  if (index >= 0 && index < kEntries) keyTable[index] = std::move(record);
}

void CRix::clear() {
  for (auto& e : keyTable) e.reset();
}

bool CRix::sendPayload(const std::uint8_t* payload) {
  std::uint8_t report[REPORT_SIZE] = {};
  // Report byte 0 stays zero as the report id, and the payload fills bytes 1..64.
  std::memcpy(report + 1, payload, PAYLOAD_SIZE);
  return transport && transport->writeReport(report, REPORT_SIZE);
}

bool CRix::send(std::uint8_t command) {
  std::uint8_t payload[PAYLOAD_SIZE] = {0x00, command};
  return sendPayload(payload);
}

bool CRix::receive(std::uint8_t* payload) {
  std::uint32_t length = PAYLOAD_SIZE;
  return transport && transport->readReport(payload, &length, 100000);
}

// Entries go in index order: level 0 keys 1..87, then level 1. An empty entry still sends a bare
// record, so the keyboard gets one record for each slot. encode runs twice, first with null to
// learn the size and then to fill the buffer.
bool CRix::writeKeyConfigurations(HWND window) {
  if (!send(KEYTABLE_WRITE)) return false;
  for (int level = 0; level < 2; ++level) {
    for (int key = 1; key <= KEY_COUNT; ++key) {
      int i = level * KEY_COUNT + key - 1;
      if (const CKeyDefine* record = keyTable[i].get()) {
        int size = 0;
        record->encode(nullptr, PAYLOAD_SIZE, &size);
        if (size > 0) {
          std::vector<std::uint8_t> bytes;
          try {
            bytes.assign(static_cast<std::size_t>(size), 0);
          } catch (const std::bad_alloc&) {
            return false;
          }
          record->encode(bytes.data(), PAYLOAD_SIZE, &size);
          // The encoding goes out in 64-byte steps; a size of 128 sends two payloads.
          for (int at = 0; at + PAYLOAD_SIZE <= size; at += PAYLOAD_SIZE)
            if (!sendPayload(bytes.data() + at)) return false;
        }
      } else {
        // The layer byte is level + 1 (1 or 2), the same numbering readKeyDefinations accepts.
        std::uint8_t empty[PAYLOAD_SIZE] = {0x00, KEY_RECORD, std::uint8_t(level + 1), std::uint8_t(key)};
        if (!sendPayload(empty)) return false;
      }
      if (window) pavo::msg::post(window, WM_DEVICE_PROGRESS, static_cast<WPARAM>(i), 0);
    }
  }
  // The marker is KEYTABLE_END in every byte except report-id byte 0.
  std::uint8_t end[PAYLOAD_SIZE];
  std::memset(end, KEYTABLE_END, sizeof end);
  end[0] = 0x00;
  return sendPayload(end);
}

bool CRix::readKeyDefinations(HWND window) {
  if (!send(KEYTABLE_READ)) return false;
  // The records are gathered first. A damaged one refuses the whole reply and
  // leaves the table as it was; a reply cut short keeps what came before it,
  // with the entry of the record it cut emptied.
  std::array<std::unique_ptr<CKeyDefine>, kEntries> arrived;
  // Only entries the reply named are marked. keep replaces just those, and entries the keyboard
  // never sent stay as they were.
  std::array<bool, kEntries> touched{};
  auto keep = [&] {
    for (int i = 0; i < kEntries; ++i)
      if (touched[i]) keyTable[i] = std::move(arrived[i]);
  };
  std::uint8_t p[PAYLOAD_SIZE];
  for (;;) {
    if (!receive(p)) {
      keep();
      return false;
    }
    // The end marker is found by payload byte 0, while records are found by byte 1.
    if (p[0] == KEYTABLE_END) {
      keep();
      return true;
    }
    if (p[1] != KEY_RECORD) continue;
    int layer = p[2], key = p[3], type = p[4];
    // A record the table has no place for is skipped; the entry is kept.
    if (layer < 1 || layer > 2 || key < 1 || key > KEY_COUNT || type < 0 || type > 4) continue;
    // For example, layer 2 key 5 maps to 87 + 4 = 91.
    int i = (layer - 1) * KEY_COUNT + key - 1;
    touched[i] = true;
    // A repeated record for the same entry drops the earlier one.
    arrived[i].reset();
    std::unique_ptr<CKeyDefine> record = newKeyDefine(key, layer, type);
    int reports = 1;
    // Types 2..4 carry a big-endian length in bytes 9 and 10. A length of 120 gives (120 + 52) /
    // 53 = 3 reports, and a length of 0 still gives 1.
    if (type >= 2) {
      int length = p[9] * 256 + p[10];
      reports = std::max(1, (length + kMacroData - 1) / kMacroData);
    }
    // All reports of the record lie back to back, so decode sees one contiguous record. The first
    // report is the payload already read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(reports) * PAYLOAD_SIZE);
    std::memcpy(bytes.data(), p, PAYLOAD_SIZE);
    for (int r = 1; r < reports; ++r)
      if (!receive(bytes.data() + r * PAYLOAD_SIZE)) {
        keep();
        return false;
      }
    // Returning here without calling keep leaves keyTable untouched. The records gathered so far
    // are freed along with arrived.
    if (!record->decode(bytes.data(), PAYLOAD_SIZE, static_cast<int>(bytes.size()))) return false;
    arrived[i] = std::move(record);
    if (window) pavo::msg::post(window, WM_DEVICE_PROGRESS, static_cast<WPARAM>(i), 0);
  }
}

// A null colors resends the cache as it is. The 261 bytes go in 61-byte chunks: 61, 61, 61, 61 and
// 17, which makes five payloads.
bool CRix::writeKeyLights(const int* colors) {
  if (colors)
    for (int i = 0; i < kLightBytes; ++i) lightCache[i] = static_cast<std::uint8_t>(colors[i]);
  if (!send(LIGHT_WRITE)) return true;
  for (int at = 0; at < kLightBytes; at += kChunk) {
    int n = std::min(kChunk, kLightBytes - at);
    // Byte 1 holds the tag, byte 2 the count, and the data starts at byte 3.
    std::uint8_t chunk[PAYLOAD_SIZE] = {0x00, LIGHT_DATA, std::uint8_t(n)};
    std::memcpy(chunk + 3, lightCache.data() + at, n);
    if (!sendPayload(chunk)) return true;
  }
  std::uint8_t end[PAYLOAD_SIZE];
  std::memset(end, TRANSFER_END, sizeof end);
  sendPayload(end);
  return true;
}

// position is a reference to lastReadBytes, which starts at zero, so after any return it tells how
// many bytes landed in area. Callers compare it with the size they expect.
bool CRix::readChunks(std::uint8_t tag, std::uint8_t* area, int size) {
  lastReadBytes = 0;
  // readPressCounters passes COUNTER_READ as the tag, so counter replies must carry COUNTER_READ
  // in byte 1.
  if (!send(tag == LIGHT_DATA ? LIGHT_READ : COUNTER_READ)) return false;
  int& position = lastReadBytes;
  std::uint8_t p[PAYLOAD_SIZE];
  for (;;) {
    if (!receive(p)) return false;
    if (p[1] == TRANSFER_END) return true;
    if (p[1] != tag) continue;
    // Each copy is limited by the reply's count, by one chunk and by the space left. With size
    // 261, position 244 and p[2] = 61, n is 17; once the area is full, n is 0 and further chunks
    // are ignored until the end marker.
    int n = std::min({int(p[2]), kChunk, size - position});
    if (n > 0) {
      std::memcpy(area + position, p + 3, n);
      position += n;
    }
  }
}

bool CRix::readKeyLights() { return readChunks(LIGHT_DATA, lightCache.data(), kLightBytes); }

// The bytes are preloaded from the current counters, so any bytes that never arrive keep their old
// values.
bool CRix::readPressCounters() {
  // Four bytes a key, least significant first, copied in place as they come.
  std::uint8_t bytes[kCounterBytes];
  for (int k = 0; k < kCounters; ++k)
    for (int b = 0; b < 4; ++b) bytes[4 * k + b] = std::uint8_t(std::uint32_t(pressCounters[k]) >> (8 * b));
  bool ok = readChunks(COUNTER_READ, bytes, kCounterBytes);
  for (int k = 0; k < kCounters; ++k) {
    std::uint32_t v = 0;
    // Byte 3 is shifted in first and ends up most significant: bytes 0x10, 0x27, 0, 0 give 10000.
    for (int b = 3; b >= 0; --b) v = (v << 8) | bytes[4 * k + b];
    pressCounters[k] = static_cast<std::int32_t>(v);
  }
  return ok;
}
