// Feeds arbitrary bytes to what reads outside data: the firmware text check,
// the key-table, light and counter reads, and the record decoders.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "device/firmware.h"
#include "device/key_define.h"
#include "device/rix.h"

namespace {

// Replies cut from the input, 64 bytes each; writes always succeed.
class Replay : public CKeyboardUtil {
 public:
  // Cuts the input into 64-byte replies, zero-padding the last: 130 bytes give three replies, the
  // last with 2 input bytes.
  Replay(const std::uint8_t* data, std::size_t size) {
    for (std::size_t at = 0; at < size; at += 64) {
      std::vector<std::uint8_t> p(64, 0);
      std::memcpy(p.data(), data + at, std::min<std::size_t>(64, size - at));
      replies.push_back(p);
    }
  }
  // Every write succeeds, so each exchange reaches its reads.
  bool writeReport(const std::uint8_t*, std::uint32_t) override { return true; }
  bool readReport(std::uint8_t* out, std::uint32_t* length, int) override {
    // Running out of replies acts as a failed read and ends any read loop.
    if (replies.empty()) return false;
    std::memcpy(out, replies.front().data(), std::min<std::uint32_t>(*length, 64));
    replies.pop_front();
    return true;
  }
  std::deque<std::vector<std::uint8_t>> replies;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks one of four targets, and the remaining bytes are their data.
  const std::uint8_t mode = data[0] % 4;
  ++data;
  --size;
  switch (mode) {
    case 0: {
      std::vector<char> text(data, data + size);
      // No replies are queued; only the firmware text is under test.
      Replay t(nullptr, 0);
      downloadFirmware(0, text.data(), &t, static_cast<int>(text.size()));
      break;
    }
    case 1: {
      Replay t(data, size);
      CRix rix(&t);
      rix.readKeyDefinations(0);
      for (int i = 0; i < CRix::kEntries; ++i) {
        std::vector<int> a(100);
        // Every entry, filled or empty, is turned back into an array. The write that follows then
        // encodes whatever the read decoded.
        keyDefineToArray(rix.entry(i), a.data(), static_cast<int>(a.size()));
      }
      rix.writeKeyConfigurations(0);
      break;
    }
    case 2: {
      Replay t(data, size);
      CRix rix(&t);
      rix.readKeyLights();
      rix.readPressCounters();
      break;
    }
    default: {
      // Only whole 64-byte reports are used. Each of types 0..4 decodes the same bytes, then
      // encodes once to learn the size and once into a buffer of that size.
      std::size_t bytes = size / 64 * 64;
      if (bytes == 0) break;
      for (int type = 0; type <= 4; ++type) {
        auto r = newKeyDefine(1, 1, type);
        r->decode(data, 64, static_cast<int>(bytes));
        int need = 0;
        r->encode(nullptr, 64, &need);
        std::vector<std::uint8_t> out(need, 0);
        if (need) r->encode(out.data(), 64, &need);
      }
    }
  }
  return 0;
}
