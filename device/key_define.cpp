/*
 * Converts one key's assignment between the record classes, the 64-byte device reports and the
 * flat int arrays of rix_hwi.h. Each encode called with a null out is a size query; otherwise it
 * writes a header of layer, key and kind, followed by the codes. Normal and continuous records fit
 * in one report. A macro spreads its event data over as many reports as it needs, and each report
 * repeats the same 11-byte header. decode reads the reports back, and the array functions clamp
 * every count to the room the array has.
 */
#include "device/key_define.h"

#include <algorithm>

#include "device/rix_hwi.h"

namespace {

// The macro header holds 00, KEY_RECORD, layer, key, type, cycles, the per-event-delay flag, the
// delay and the total data length, with delay and length high byte first. 11 + 53 fills a 64-byte
// report.
constexpr int kMacroHeader = 11;
constexpr int kMacroData = 53;  // data bytes per report

// A negative limit counts as 0, so clampCount(9, -3) is 0.
int clampCount(int count, int limit) { return std::clamp(count, 0, std::max(limit, 0)); }

// Macro events that fit a data length of at most 65535.
int macroEvents(const CMacroKeyDefine& m) {
  // The event limit depends on whether delays are stored. The result is also capped by the shorter
  // of codes and delays, so encode never indexes past either vector.
  int limit = m.perEventDelays == 0 ? KEY_DEF_MAX_MACRO_EVENTS : KEY_DEF_MAX_MACRO_PER_EVENT_EVENTS;
  int have = static_cast<int>(std::min(m.codes.size(), m.delays.size()));
  return std::min({clampCount(m.count, limit), have});
}

int macroLength(const CMacroKeyDefine& m) {
  int events = macroEvents(m);
  // The data length is one byte per event without delays, or four bytes per event with them (code,
  // a fixed byte, delay high, delay low). For example, 5 events with delays take 20 bytes.
  return m.perEventDelays == 0 ? events : 4 * events;
}

int codeAt(const std::vector<int>& codes, int i) {
  // Returns zero for positions past the vector, so a count above codes.size() writes zero codes.
  return i < static_cast<int>(codes.size()) ? codes[i] : 0;
}

}  // namespace

bool CNormalKeyDefine::encode(std::uint8_t* out, int, int* byteCount, int* headerLength) const {
  if (!out) {
    if (byteCount) *byteCount = 64;
    if (headerLength) *headerLength = 6;
    return false;
  }
  int n = clampCount(count, KEY_DEF_MAX_NORMAL_CODES);
  out[0] = 0x00;
  out[1] = KEY_RECORD;
  out[2] = static_cast<std::uint8_t>(layer);
  out[3] = static_cast<std::uint8_t>(key);
  out[4] = 0;
  out[5] = static_cast<std::uint8_t>(n);
  // Only bytes 0 through 5 + n are written; the rest of out stays as the caller left it.
  for (int i = 0; i < n; ++i) out[6 + i] = static_cast<std::uint8_t>(codeAt(codes, i));
  return true;
}

// Key and layer come from the object, not from bytes 2 and 3.
bool CNormalKeyDefine::decode(const std::uint8_t* in, int, int byteCount) {
  // A count past what the report holds is a damaged record, not a long one.
  if (byteCount < 64 || in[5] > KEY_DEF_MAX_NORMAL_CODES) return false;
  count = in[5];
  codes.assign(in + 6, in + 6 + count);
  return true;
}

bool CContinousKeyDefine::encode(std::uint8_t* out, int, int* byteCount, int* headerLength) const {
  if (!out) {
    if (byteCount) *byteCount = 64;
    if (headerLength) *headerLength = 8;
    return false;
  }
  out[0] = 0x00;
  out[1] = KEY_RECORD;
  out[2] = static_cast<std::uint8_t>(layer);
  out[3] = static_cast<std::uint8_t>(key);
  out[4] = 1;
  int n = clampCount(count, KEY_DEF_MAX_CONTINUOUS_CODES);
  if (n == 0) return false;  // sent as the bare header all the same
  // The interval goes high byte first, so 300 is written as 0x01 0x2C.
  out[5] = static_cast<std::uint8_t>(interval >> 8);
  out[6] = static_cast<std::uint8_t>(interval);
  out[7] = static_cast<std::uint8_t>(n);
  for (int i = 0; i < n; ++i) out[8 + i] = static_cast<std::uint8_t>(codeAt(codes, i));
  return true;
}

bool CContinousKeyDefine::decode(const std::uint8_t* in, int, int byteCount) {
  if (byteCount < 64 || in[7] > KEY_DEF_MAX_CONTINUOUS_CODES) return false;
  interval = in[5] * 256 + in[6];
  count = in[7];
  codes.assign(in + 8, in + 8 + count);
  return true;
}

void CMacroKeyDefine::setEventCount(int n) {
  count = std::max(n, 0);
  codes.assign(count, 0);
  delays.assign(count, 0);
}

bool CMacroKeyDefine::encode(std::uint8_t* out, int, int* byteCount, int*) const {
  int length = macroLength(*this);
  // Reports needed, rounded up. A length of 60 gives (53 + 59) / 53 = 2 reports, or 128 bytes. A
  // length of 0 gives no report at all.
  int reports = (kMacroData + length - 1) / kMacroData;
  if (!out) {
    if (byteCount) *byteCount = 64 * reports;
    return false;
  }
  // The data is staged in whole reports, so the last report's unused data bytes are zero.
  std::vector<std::uint8_t> data(static_cast<std::size_t>(reports) * kMacroData, 0);
  int events = macroEvents(*this);
  for (int i = 0; i < events; ++i) {
    if (perEventDelays == 0) {
      data[i] = static_cast<std::uint8_t>(codes[i]);
    } else {
      data[4 * i] = static_cast<std::uint8_t>(codes[i]);
      data[4 * i + 1] = 0xC8;
      data[4 * i + 2] = static_cast<std::uint8_t>(delays[i] >> 8);
      data[4 * i + 3] = static_cast<std::uint8_t>(delays[i]);
    }
  }
  for (int r = 0; r < reports; ++r) {
    std::uint8_t* p = out + 64 * r;
    p[0] = 0x00;
    p[1] = KEY_RECORD;
    p[2] = static_cast<std::uint8_t>(layer);
    p[3] = static_cast<std::uint8_t>(key);
    p[4] = static_cast<std::uint8_t>(type);
    p[5] = static_cast<std::uint8_t>(cycles);
    p[6] = static_cast<std::uint8_t>(perEventDelays);
    p[7] = static_cast<std::uint8_t>(delay >> 8);
    p[8] = static_cast<std::uint8_t>(delay);
    p[9] = static_cast<std::uint8_t>(length >> 8);
    // Every report carries the full length, not its own share.
    p[10] = static_cast<std::uint8_t>(length);
    std::copy_n(data.begin() + r * kMacroData, kMacroData, p + kMacroHeader);
  }
  return true;
}

bool CMacroKeyDefine::decode(const std::uint8_t* in, int, int byteCount) {
  int reports = byteCount / 64;
  int length = reports < 1 ? 0 : in[9] * 256 + in[10];
  // Two reports hold 106 data bytes, so a claimed length of 107 over 128 bytes fails.
  if (reports < 1 || length > reports * kMacroData) return false;
  cycles = in[5];
  perEventDelays = in[6];
  delay = in[7] * 256 + in[8];
  std::vector<std::uint8_t> data;
  data.reserve(static_cast<std::size_t>(reports) * kMacroData);
  for (int r = 0; r < reports; ++r)
    data.insert(data.end(), in + 64 * r + kMacroHeader, in + 64 * r + 64);
  if (perEventDelays == 0) {
    setEventCount(length);
    for (int i = 0; i < count; ++i) codes[i] = data[i];
  } else {
    // The event count is length / 4 rounded up: 20 gives 5, and so does 18. The last event's delay
    // is not read and stays zero.
    setEventCount(length == 0 ? 0 : (length - 1) / 4 + 1);
    for (int i = 0; i < count; ++i) {
      codes[i] = data[4 * i];
      if (i + 1 < count) delays[i] = data[4 * i + 2] * 256 + data[4 * i + 3];
    }
  }
  return true;
}

std::unique_ptr<CKeyDefine> newKeyDefine(int key, int layer, int type) {
  switch (type) {
    // Types 2 to 4 all build a macro, which keeps the type it was asked for.
    case 0: return std::make_unique<CNormalKeyDefine>(key, layer);
    case 1: return std::make_unique<CContinousKeyDefine>(key, layer);
    case 2:
    case 3:
    case 4: {
      auto m = std::make_unique<CMacroKeyDefine>(key, layer);
      m->type = type;
      return m;
    }
    default: return nullptr;
  }
}

std::unique_ptr<CKeyDefine> keyDefineFromArray(int key, int layer, const int* a, int length) {
  if (!a || length < 1) return nullptr;
  auto at = [&](int i) { return i < length ? a[i] : 0; };
  switch (a[KEY_DEF_KIND]) {
    case KEY_DEF_NORMAL: {
      auto r = std::make_unique<CNormalKeyDefine>(key, layer);
      // The count can take only the elements left after the first code, so the copy below stays
      // inside the array.
      r->count = clampCount(at(KEY_DEF_NORMAL_COUNT), length - KEY_DEF_NORMAL_CODES);
      r->codes.assign(a + KEY_DEF_NORMAL_CODES, a + KEY_DEF_NORMAL_CODES + r->count);
      return r;
    }
    case KEY_DEF_CONTINUOUS: {
      auto r = std::make_unique<CContinousKeyDefine>(key, layer);
      r->interval = at(KEY_DEF_CONTINUOUS_INTERVAL);
      r->count = clampCount(at(KEY_DEF_CONTINUOUS_COUNT), length - KEY_DEF_CONTINUOUS_CODES);
      r->codes.assign(a + KEY_DEF_CONTINUOUS_CODES, a + KEY_DEF_CONTINUOUS_CODES + r->count);
      return r;
    }
    case KEY_DEF_MACRO: {
      int mode = at(KEY_DEF_MACRO_PLAY_MODE);
      if (mode < 0 || mode > 2) return nullptr;
      auto r = std::make_unique<CMacroKeyDefine>(key, layer);
      // Play mode 0..2 becomes type 2..4.
      r->type = 2 + mode;
      r->cycles = at(KEY_DEF_MACRO_CYCLES);
      r->perEventDelays = at(KEY_DEF_MACRO_PER_EVENT_DELAYS);
      r->delay = at(KEY_DEF_MACRO_DELAY);
      // Events the array holds; with an unknown flag they stay zero, as
      // many as a record can carry.
      int room = length - KEY_DEF_MACRO_EVENTS;
      // With delays, each event takes two elements: the code, then the delay.
      if (r->perEventDelays == 1) room /= 2;
      if (r->perEventDelays != 0 && r->perEventDelays != 1) room = KEY_DEF_MAX_MACRO_PER_EVENT_EVENTS;
      r->setEventCount(clampCount(at(KEY_DEF_MACRO_COUNT), room));
      for (int j = 0; j < r->count; ++j) {
        if (r->perEventDelays == 0) {
          r->codes[j] = a[KEY_DEF_MACRO_EVENTS + j];
        } else if (r->perEventDelays == 1) {
          r->codes[j] = a[KEY_DEF_MACRO_EVENTS + 2 * j];
          r->delays[j] = a[KEY_DEF_MACRO_EVENTS + 2 * j + 1];
        }
      }
      return r;
    }
    default:
      return nullptr;
  }
}

void keyDefineToArray(const CKeyDefine* record, int* a, int length) {
  if (!a || length < 1) return;
  auto put = [&](int i, int v) {
    if (i >= 0 && i < length) a[i] = v;
  };
  if (auto* n = dynamic_cast<const CNormalKeyDefine*>(record)) {
    put(0, KEY_DEF_NORMAL);
    put(1, n->count);
    for (int i = 0; i < n->count && 2 + i < length; ++i) put(2 + i, codeAt(n->codes, i));
  } else if (auto* c = dynamic_cast<const CContinousKeyDefine*>(record)) {
    put(0, KEY_DEF_CONTINUOUS);
    put(1, c->interval);
    put(2, c->count);
    for (int i = 0; i < c->count && 3 + i < length; ++i) put(3 + i, codeAt(c->codes, i));
  } else if (auto* m = dynamic_cast<const CMacroKeyDefine*>(record)) {
    put(0, KEY_DEF_MACRO);
    put(1, m->type - 2);
    put(2, m->cycles);
    put(3, m->perEventDelays);
    put(4, m->delay);
    put(5, m->count);
    // The loop stops at the first event whose code would fall past length.
    for (int j = 0; j < m->count; ++j) {
      if (m->perEventDelays == 0) {
        if (6 + j >= length) break;
        put(6 + j, codeAt(m->codes, j));
      } else if (m->perEventDelays == 1) {
        if (6 + 2 * j >= length) break;
        put(6 + 2 * j, codeAt(m->codes, j));
        // The last event's delay is not written.
        if (j + 1 < m->count) put(7 + 2 * j, codeAt(m->delays, j));
      }
    }
  } else {
    // A null record, or a record of any other class, is written as an empty normal entry.
    put(0, KEY_DEF_NORMAL);
    put(1, 0);
  }
}
