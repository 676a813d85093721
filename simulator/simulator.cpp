/*
 * Holds the simulated keyboard's behaviour: the fault-string parser, Keyboard's command handling
 * and state file, a Session handle and the Provider. Host payloads enter Keyboard::receive under
 * the keyboard's lock. Table and light writes gather into pending copies and are committed and
 * saved only when their end command arrives, while read commands queue replies built from the
 * committed state. When delay_ms is set, reportTime spaces reports into fixed frames. Faults
 * change replies only as they are built, never the stored tables, and save rewrites the whole
 * state file through a temporary file.
 */
#include "simulator/simulator.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace pavo::sim {
namespace {

constexpr std::uint8_t kVersionRead = 0xF9;
constexpr std::uint8_t kTableWrite = 0xF1;
constexpr std::uint8_t kTableRead = 0xF2;
constexpr std::uint8_t kRecord = 0xF0;
constexpr std::uint8_t kTableEnd = 0xF6;
constexpr std::uint8_t kLightWrite = 0xE1;
constexpr std::uint8_t kLightData = 0xE0;
constexpr std::uint8_t kLightRead = 0xE2;
constexpr std::uint8_t kCounterRead = 0xE3;
constexpr std::uint8_t kTransferEnd = 0xE6;
constexpr std::uint8_t kHexRecord = 0x3A;

// Data bytes per chunked report: a zero byte, the tag and the count fill bytes 0 to 2, and the
// data starts at byte 3.
constexpr int kChunk = 61;

bool parseNumber(std::string_view text, int& out) {
  // At most nine digits keeps n within int, since 999999999 is below 2^31. Signs and spaces are
  // rejected.
  if (text.empty() || text.size() > 9) return false;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  out = n;
  return true;
}

// Writes two lowercase digits per byte, high nibble first.
std::string toHex(const std::uint8_t* data, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool fromHex(std::string_view text, std::vector<std::uint8_t>& out) {
  // An odd length is rejected. out is cleared first, so after a bad digit it holds only the bytes
  // decoded up to that point.
  if (text.size() % 2) return false;
  out.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int hi = hexValue(text[i]), lo = hexValue(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return true;
}

// Bytes after head stay zero.
Payload makeReport(std::initializer_list<std::uint8_t> head) {
  Payload p{};
  std::copy(head.begin(), head.end(), p.begin());
  return p;
}

std::int64_t monotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// One opened handle on a simulated keyboard.
class Session : public hid::Device {
 public:
  explicit Session(std::shared_ptr<Keyboard> keyboard) : kb_(std::move(keyboard)) {}

  bool write(const std::uint8_t* report, std::size_t size) override {
    if (!takeReport()) return false;
    const Faults& f = kb_->faults();
    if (++writes_ == f.failWrite) return false;
    // The first byte is the report id and must be 0. The rest is cut or zero-padded to the payload
    // size and passed to the keyboard.
    if (size < 1 || report[0] != 0) return false;
    kb_->reportTime();
    Payload p{};
    std::memcpy(p.data(), report + 1, std::min<std::size_t>(size - 1, p.size()));
    std::deque<Payload> replies;
    kb_->receive(p, replies);
    // With silent the command still takes effect on the keyboard, and only its replies are
    // dropped.
    if (!f.silent) replies_.insert(replies_.end(), replies.begin(), replies.end());
    return true;
  }

  int read(std::uint8_t* buffer, std::size_t size, int timeoutMs) override {
    if (kb_->unplugged()) return -1;
    if (++reads_ == kb_->faults().failRead) return -1;
    // With no reply waiting, the whole timeout is slept. The call then returns 0 for a timeout, or
    // -1 if the keyboard was unplugged meanwhile.
    if (replies_.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::max(timeoutMs, 0)));
      return kb_->unplugged() ? -1 : 0;
    }
    // Only a read that returns a reply counts toward unplug_after and waits out a frame.
    if (!takeReport() || size < 1) return -1;
    kb_->reportTime();
    Payload p = replies_.front();
    replies_.pop_front();
    buffer[0] = 0;
    // If the buffer is shorter than the id byte plus the payload, the payload is cut, and the
    // reply is consumed anyway.
    std::size_t n = std::min(size - 1, p.size());
    std::memcpy(buffer + 1, p.data(), n);
    return static_cast<int>(n + 1);
  }

 private:
  // Counts one report on the bus; false once the keyboard is gone.
  bool takeReport() {
    if (kb_->unplugged()) return false;
    int limit = kb_->faults().unplugAfter;
    // With unplug_after 3, reports one to three pass, and the fourth unplugs the keyboard and
    // fails. A value of 0 turns this off.
    if (limit > 0 && reports_ >= limit) {
      kb_->unplug();
      return false;
    }
    ++reports_;
    return true;
  }

  std::shared_ptr<Keyboard> kb_;
  std::deque<Payload> replies_;
  int writes_ = 0;
  int reads_ = 0;
  int reports_ = 0;
};

}  // namespace

bool parseFaults(std::string_view text, Faults& faults, std::string* error) {
  // Items are comma-separated, as name or name:number. Flags reject any argument, and numbers need
  // one to nine digits. The result is built in a copy and stored only if every item parses, so one
  // bad item leaves faults unchanged. A repeated name keeps its last value.
  Faults f = faults;
  while (!text.empty()) {
    std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (item.empty()) continue;
    std::size_t colon = item.find(':');
    std::string_view name = item.substr(0, colon);
    std::string_view arg = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
    bool ok = true;
    auto flag = [&](bool& b) { ok = arg.empty(); b = true; };
    auto number = [&](int& n) { ok = parseNumber(arg, n); };
    if (name == "fail_write") number(f.failWrite);
    else if (name == "fail_read") number(f.failRead);
    else if (name == "unplug_after") number(f.unplugAfter);
    else if (name == "delay_ms") number(f.delayMs);
    else if (name == "silent") flag(f.silent);
    else if (name == "held") flag(f.held);
    else if (name == "bad_count") flag(f.badCount);
    else if (name == "bad_index") flag(f.badIndex);
    else if (name == "bad_type") flag(f.badType);
    else if (name == "no_end") flag(f.noEnd);
    else if (name == "decoys") flag(f.decoys);
    else if (name == "detail_fail") flag(f.detailFail);
    else ok = false;
    if (!ok) {
      if (error) *error = "bad simulator fault \"" + std::string(item) + "\"";
      return false;
    }
  }
  faults = f;
  return true;
}

Keyboard::Keyboard(int productId, int number, Faults faults, std::string stateFile)
    : productId_(productId), number_(number), faults_(faults), stateFile_(std::move(stateFile)) {
  char text[64];
  std::snprintf(text, sizeof text, "PAVO 87 V1.00 SIM %04x", productId_ & 0xFFFF);
  version_ = text;
  // The defaults are set before load so that lines in the state file override them. The counters
  // start at 10, 20, 30 and so on.
  for (int k = 0; k < kCounters; ++k) counters_[k] = 10u * (k + 1);
  load();
}

std::string Keyboard::path() const {
  char text[96];
  // number_ tells apart keyboards that share a product id.
  std::snprintf(text, sizeof text, "hid#vid_0483&pid_%04x&mi_01#simulated/%d", productId_ & 0xFFFF,
                number_);
  return text;
}

bool Keyboard::unplugged() const {
  std::lock_guard<std::mutex> guard(lock_);
  return unplugged_;
}

void Keyboard::unplug() {
  std::lock_guard<std::mutex> guard(lock_);
  unplugged_ = true;
}

void Keyboard::reportTime() {
  if (faults_.delayMs <= 0) return;
  // Reports go in fixed frames, as on an interrupt endpoint: each one at the
  // next frame boundary, so the host's own time between reports is hidden as
  // long as it is shorter than a frame.
  const std::int64_t frame = std::int64_t(faults_.delayMs) * 1000000;
  std::int64_t due;
  {
    std::lock_guard<std::mutex> guard(lock_);
    std::int64_t now = monotonicNs();
    if (nextSlotNs_ == 0) nextSlotNs_ = now;
    // With delay_ms 2 the frame is 2000000 ns, and the first call gives now plus 2 ms. A host 5 ms
    // past the slot gets 5/2=2, so due is slot plus 6 ms, the first boundary after now. An early
    // host gets a negative difference that divides toward zero, giving slot plus one frame. More
    // than a frame early gives slot plus 0, which the max raises to slot plus frame, so queued
    // reports stay a frame apart.
    due = nextSlotNs_ + ((now - nextSlotNs_) / frame + 1) * frame;
    due = std::max(due, nextSlotNs_ + frame);
    nextSlotNs_ = due;
  }
  timespec ts{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
  // The sleep targets an absolute time and runs outside the lock. It repeats until it returns 0,
  // so an interrupted sleep still ends at due.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
  }
}

void Keyboard::receive(const Payload& r, std::deque<Payload>& replies) {
  std::lock_guard<std::mutex> guard(lock_);
  // The light end comes with its byte first, not after a zero byte. It commits the gathered bytes
  // only if a light write was begun, and otherwise it is ignored.
  if (r[0] == kTransferEnd) {  // end of a light write
    if (lightOpen_) {
      light_ = pendingLight_;
      lightOpen_ = false;
      save();
    }
    return;
  }
  // Every other command needs a zero in byte 0 and the command in byte 1.
  if (r[0] != 0) return;
  switch (r[1]) {
    case kVersionRead: {
      Payload p = makeReport({0x00, kVersionRead});
      // The version text fills at most bytes 2 to 63, after the zero byte and the echoed command.
      std::memcpy(p.data() + 2, version_.data(), std::min<std::size_t>(version_.size(), 62));
      replies.push_back(p);
      break;
    }
    case kTableWrite:
      // A new table write drops anything gathered by an earlier write that never ended.
      tableOpen_ = true;
      for (auto& e : pending_) e.clear();
      gatherIndex_ = -1;
      gatherLeft_ = 0;
      break;
    case kRecord: {
      // Records outside a table write, or with a layer other than 1 or 2 or a key outside 1 to 87,
      // are dropped.
      if (!tableOpen_) break;
      int layer = r[2], key = r[3];
      if (layer < 1 || layer > 2 || key < 1 || key > 87) break;
      // Layer 1 keys map to 0 to 86; layer 2 key 5 gives 87 + 4 = 91.
      int index = (layer - 1) * 87 + key - 1;
      // A record continues the previous entry only while more reports are owed for the same index.
      // Otherwise it restarts that entry and replaces anything gathered for it.
      if (gatherLeft_ > 0 && gatherIndex_ == index) {
        pending_[index].push_back(r);
        --gatherLeft_;
        break;
      }
      pending_[index] = {r};
      gatherIndex_ = index;
      gatherLeft_ = 0;
      // Types 2 to 4 carry a length in bytes 9 and 10, at 53 per report. Reports owed = length/53
      // rounded up, at least one, minus the one in hand: length 100 gives 152/53 = 2, so one more;
      // length 53 or 0 gives none.
      if (r[4] >= 2 && r[4] <= 4) {
        int length = r[9] * 256 + r[10];
        gatherLeft_ = std::max(1, (length + 52) / 53) - 1;
      }
      break;
    }
    case kTableEnd:
      if (tableOpen_) {
        // Only entries sent in this write replace committed ones. Keys left out keep their
        // records, so a partial write leaves the rest of the table as it was.
        for (int i = 0; i < kKeyEntries; ++i)
          if (!pending_[i].empty()) table_[i] = pending_[i];
        tableOpen_ = false;
        save();
      }
      break;
    case kTableRead:
      keyTableReply(replies);
      break;
    case kLightWrite:
      lightOpen_ = true;
      // Because the write starts from the committed bytes, a short write changes only its leading
      // bytes.
      pendingLight_ = light_;
      lightPos_ = 0;
      break;
    case kLightData:
      if (lightOpen_) {
        // The count byte is capped at one chunk and at the room left, so extra data and bytes past
        // the end are dropped.
        int n = std::min<int>(r[2], kChunk);
        n = std::min(n, kLightBytes - lightPos_);
        if (n > 0) {
          std::memcpy(pendingLight_.data() + lightPos_, r.data() + 3, n);
          lightPos_ += n;
        }
      }
      break;
    case kLightRead:
      chunkReply(kLightData, light_.data(), kLightBytes, replies);
      break;
    case kCounterRead: {
      std::uint8_t bytes[kCounters * 4];
      // Each counter goes out as four bytes, least significant first: 300 becomes 2c 01 00 00.
      for (int k = 0; k < kCounters; ++k)
        for (int b = 0; b < 4; ++b) bytes[4 * k + b] = std::uint8_t(counters_[k] >> (8 * b));
      chunkReply(kCounterRead, bytes, sizeof bytes, replies);
      break;
    }
    case kHexRecord:
      // Firmware records are only collected. They get no reply and change no table.
      firmware_.push_back(r);
      break;
    default:
      break;  // unknown commands get no reply
  }
}

void Keyboard::keyTableReply(std::deque<Payload>& replies) const {
  // bad_index sends records with a layer or key outside 1–2 and 1–87 ahead of the real table.
  if (faults_.badIndex) {
    const int bad[][2] = {{0, 1}, {3, 1}, {1, 0}, {1, 88}, {2, 255}};
    for (auto& [layer, key] : bad)
      replies.push_back(makeReport({0x00, kRecord, std::uint8_t(layer), std::uint8_t(key), 0, 1, 0x04}));
  }
  // bad_type adds records with unknown type bytes, a report with an unknown command byte and a
  // report without the leading zero.
  if (faults_.badType) {
    replies.push_back(makeReport({0x00, kRecord, 1, 1, 5, 1, 0x04}));
    replies.push_back(makeReport({0x00, kRecord, 1, 2, 200, 1, 0x04}));
    replies.push_back(makeReport({0x00, 0x77, 1, 2, 3}));
    replies.push_back(makeReport({0x12, 0x34}));
  }
  for (const auto& record : table_) {
    // Each report is copied, so bad_count's edits never reach the stored table.
    for (Payload p : record) {
      // bad_count sets byte 5 of type 0 records and byte 7 of type 1 records to 255.
      if (faults_.badCount) {
        if (p[4] == 0) p[5] = 255;
        if (p[4] == 1) p[7] = 255;
      }
      replies.push_back(p);
    }
  }
  // Unlike the chunked replies, this end marker has its command in byte 0. no_end leaves it out,
  // so the table never appears finished.
  if (!faults_.noEnd) replies.push_back(makeReport({kTableEnd}));
}

void Keyboard::chunkReply(std::uint8_t tag, const std::uint8_t* data, int size,
                          std::deque<Payload>& replies) const {
  // Sends the data in chunks of 61 bytes, with a shorter last chunk: 150 bytes go out as 61, 61
  // and 28. Byte 2 holds the chunk size, or 255 under bad_count.
  for (int at = 0; at < size; at += kChunk) {
    int n = std::min(kChunk, size - at);
    Payload p = makeReport({0x00, tag, std::uint8_t(faults_.badCount ? 255 : n)});
    std::memcpy(p.data() + 3, data + at, n);
    replies.push_back(p);
  }
  if (!faults_.noEnd) replies.push_back(makeReport({0x00, kTransferEnd}));
}

std::vector<Payload> Keyboard::record(int index) const {
  std::lock_guard<std::mutex> guard(lock_);
  if (index < 0 || index >= kKeyEntries) return {};
  return table_[index];
}

void Keyboard::setRecord(int index, std::vector<Payload> reports) {
  std::lock_guard<std::mutex> guard(lock_);
  // An index out of range changes nothing, but the file is still rewritten.
  if (index >= 0 && index < kKeyEntries) table_[index] = std::move(reports);
  save();
}

std::array<std::uint8_t, kLightBytes> Keyboard::light() const {
  std::lock_guard<std::mutex> guard(lock_);
  return light_;
}

void Keyboard::setLight(const std::array<std::uint8_t, kLightBytes>& light) {
  std::lock_guard<std::mutex> guard(lock_);
  light_ = light;
  save();
}

std::array<std::uint32_t, kCounters> Keyboard::counters() const {
  std::lock_guard<std::mutex> guard(lock_);
  return counters_;
}

void Keyboard::setCounters(const std::array<std::uint32_t, kCounters>& counters) {
  std::lock_guard<std::mutex> guard(lock_);
  counters_ = counters;
  save();
}

std::string Keyboard::version() const {
  std::lock_guard<std::mutex> guard(lock_);
  return version_;
}

void Keyboard::setVersion(std::string bytes) {
  std::lock_guard<std::mutex> guard(lock_);
  // Longer text is cut to 62 bytes, which is all a version reply can carry.
  if (bytes.size() > 62) bytes.resize(62);
  version_ = std::move(bytes);
  save();
}

std::vector<Payload> Keyboard::firmwareRecords() const {
  std::lock_guard<std::mutex> guard(lock_);
  return firmware_;
}

bool Keyboard::writeOpen() const {
  std::lock_guard<std::mutex> guard(lock_);
  // A write counts as open from its begin command until its end command.
  return tableOpen_ || lightOpen_;
}

// State file, one item a line:
//   version <hex>   light <hex>   counters <87 numbers>
//   record <index> <hex of its reports>
// Lines that do not parse are skipped.
void Keyboard::load() {
  // Without a state file the constructor's defaults stand. A file that cannot be opened yields no
  // lines, so the defaults stand too. A later line for the same item overrides an earlier one.
  if (stateFile_.empty()) return;
  std::ifstream in(stateFile_);
  std::string line;
  std::vector<std::uint8_t> bytes;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string what, a, b;
    words >> what >> a;
    if (what == "version") {
      if (fromHex(a, bytes) && bytes.size() <= 62) version_.assign(bytes.begin(), bytes.end());
    } else if (what == "light") {
      if (fromHex(a, bytes) && bytes.size() == kLightBytes) std::copy(bytes.begin(), bytes.end(), light_.begin());
    } else if (what == "counters") {
      std::array<std::uint32_t, kCounters> c{};
      // Numbers are read from after the word "counters". The line is used only if it holds
      // kCounters values, and any extra values are ignored.
      std::istringstream numbers(line.substr(8));
      int k = 0;
      unsigned long v;
      while (k < kCounters && numbers >> v) c[k++] = static_cast<std::uint32_t>(v);
      if (k == kCounters) counters_ = c;
    } else if (what == "record") {
      words >> b;
      int index;
      // The index must be digits only and below kKeyEntries, and the hex must decode to a whole
      // number of 64-byte reports. Any other line is skipped.
      if (!parseNumber(a, index) || index >= kKeyEntries || !fromHex(b, bytes) || bytes.empty() ||
          bytes.size() % 64)
        continue;
      std::vector<Payload> reports(bytes.size() / 64);
      for (std::size_t i = 0; i < reports.size(); ++i)
        std::memcpy(reports[i].data(), bytes.data() + 64 * i, 64);
      table_[index] = std::move(reports);
    }
  }
}

void Keyboard::save() const {
  // Callers hold lock_, because save reads the tables without locking.
  if (stateFile_.empty()) return;
  std::string tmp = stateFile_ + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    // The state goes to a .tmp file first. It replaces the state file by rename only after the
    // flush succeeds, so a failed open or flush leaves the old file in place.
    if (!out) return;
    out << "version " << toHex(reinterpret_cast<const std::uint8_t*>(version_.data()), version_.size())
        << "\n";
    out << "light " << toHex(light_.data(), light_.size()) << "\n";
    out << "counters";
    for (auto c : counters_) out << ' ' << c;
    out << "\n";
    for (int i = 0; i < kKeyEntries; ++i) {
      // Empty entries are not written, so load leaves them empty.
      if (table_[i].empty()) continue;
      out << "record " << i << ' ';
      for (const Payload& p : table_[i]) out << toHex(p.data(), p.size());
      out << "\n";
    }
    if (!out.flush()) return;
  }
  std::rename(tmp.c_str(), stateFile_.c_str());
}

std::shared_ptr<Keyboard> Provider::addKeyboard(int productId, Faults faults, std::string stateFile) {
  std::lock_guard<std::mutex> guard(lock_);
  auto kb = std::make_shared<Keyboard>(productId, static_cast<int>(keyboards_.size()), faults,
                                       std::move(stateFile));
  keyboards_.push_back(kb);
  return kb;
}

std::vector<std::shared_ptr<Keyboard>> Provider::keyboards() const {
  std::lock_guard<std::mutex> guard(lock_);
  return keyboards_;
}

void Provider::list(std::vector<hid::Interface>& out) {
  for (auto& kb : keyboards()) {
    if (kb->unplugged()) continue;
    const Faults& f = kb->faults();
    if (f.detailFail) out.push_back({"", true});
    if (f.decoys) {
      char pid[8];
      std::snprintf(pid, sizeof pid, "%04x", kb->productId() & 0xFFFF);
      std::string upper(pid);
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      out.push_back({std::string("hid#vid_0483&pid_") + pid + "&mi_00#simulated/decoy", false});
      out.push_back({"HID#VID_0483&PID_" + upper + "&MI_01#simulated/decoy", false});
      out.push_back({"hid#vid_0483&pid_543a&mi_01#simulated/decoy", false});
      out.push_back({std::string("hid#vid_0484&pid_") + pid + "&mi_01#simulated/decoy", false});
    }
    out.push_back({kb->path(), false});
  }
}

bool Provider::owns(const std::string& path) const {
  return path.find("#simulated/") != std::string::npos;
}

std::unique_ptr<hid::Device> Provider::open(const std::string& path) {
  for (auto& kb : keyboards()) {
    // Paths are compared exactly, so decoys and differently cased paths match no keyboard.
    if (kb->path() != path) continue;
    if (kb->unplugged() || kb->faults().held) return nullptr;
    return std::make_unique<Session>(kb);
  }
  return nullptr;
}

std::shared_ptr<Provider> providerFromEnvironment() {
  const char* which = std::getenv("PAVO_KEYBOARD");
  if (!which) return nullptr;
  std::string_view choice(which);
  constexpr std::string_view prefix = "simulated";
  // Without the prefix, or with text after it that does not start with a colon, the result is
  // null.
  if (choice.substr(0, prefix.size()) != prefix) return nullptr;
  choice.remove_prefix(prefix.size());
  std::vector<int> ids;
  if (choice.empty()) {
    ids.push_back(0x503a);
  } else if (choice[0] == ':') {
    choice.remove_prefix(1);
    while (!choice.empty()) {
      std::size_t comma = choice.find(',');
      std::string_view id = choice.substr(0, comma);
      choice = comma == std::string_view::npos ? std::string_view{} : choice.substr(comma + 1);
      int value = 0;
      // This parse accepts one to four hex digits with no check against known products, so "1"
      // gives 0x0001. An empty id between commas is reported as bad.
      bool ok = !id.empty() && id.size() <= 4;
      for (char c : id) {
        int v = hexValue(c);
        if (v < 0) ok = false;
        value = value * 16 + std::max(v, 0);
      }
      if (ok) ids.push_back(value);
      else std::fprintf(stderr, "pavo: PAVO_KEYBOARD: bad product id \"%.*s\"\n", int(id.size()), id.data());
    }
  } else {
    return nullptr;
  }
  Faults faults;
  if (const char* f = std::getenv("PAVO_SIM_FAULTS")) {
    std::string error;
    if (!parseFaults(f, faults, &error)) std::fprintf(stderr, "pavo: PAVO_SIM_FAULTS: %s\n", error.c_str());
  }
  std::string state;
  if (const char* s = std::getenv("PAVO_KEYBOARD_STATE")) state = s;
  // A provider is returned even when every id was rejected, in which case it holds no keyboards.
  auto provider = std::make_shared<Provider>();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    std::string file = state;
    if (!file.empty() && i > 0) file += "." + std::to_string(i);
    provider->addKeyboard(ids[i], faults, file);
  }
  return provider;
}

}  // namespace pavo::sim
