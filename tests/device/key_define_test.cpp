/*
 * Tests CKeyDefine records (normal, continuous and macro key assignments) as they move between the
 * API's flat int arrays and 64-byte device reports. keyDefineFromArray builds a record and encode
 * writes its reports. newKeyDefine, given the kind byte, together with decode reads reports back,
 * and keyDefineToArray produces the array again. The cases check header bytes, report counts,
 * limits on counts and lengths, and that arrays are read and written only within their given
 * length.
 */
#include "device/key_define.h"

#include <gtest/gtest.h>

#include "device/rix_hwi.h"
#include "fakes.h"

namespace {

// The device bytes of a record (all its reports).
Bytes encodeAll(const CKeyDefine& r) {
  // Called with a null buffer, encode is expected to return false and report the total size. A
  // second call then fills a buffer of that size, and it is skipped when the size is 0, as for a
  // macro with no events.
  int size = -1;
  EXPECT_FALSE(r.encode(nullptr, 64, &size));
  Bytes out(size, 0);
  if (size > 0) r.encode(out.data(), 64, &size);
  return out;
}

std::vector<int> toArray(const CKeyDefine* r, int length = 200) {
  // The -7 filler shows exactly where keyDefineToArray stopped writing.
  std::vector<int> a(length, -7);
  keyDefineToArray(r, a.data(), length);
  return a;
}

std::vector<int> macroArray(int mode, int perEvent, int count, int delay = 0) {
  // Macro array layout: kind, play mode, a fixed 3, the per-event flag, delay, count, then each
  // event's code (4 + j mod 100) and, when per-event is set, its delay 10*j.
  std::vector<int> a = {KEY_DEF_MACRO, mode, 3, perEvent, delay, count};
  for (int j = 0; j < count; ++j) {
    a.push_back(4 + j % 100);
    if (perEvent) a.push_back(10 * j);
  }
  return a;
}

struct Case {
  const char* name;
  std::vector<int> array;
  int level, key;
  Bytes head;      // first report's leading bytes
  int reports;     // reports the record needs
};

TEST(KeyDefine, ArraysEncodeToDeviceBytes) {
  // Headers as the cases show them: 0x00, 0xF0, level+1, key, kind byte, then kind-specific
  // fields. For macros the kind byte is 2 plus the mode, so modes 0, 1 and 2 give 0x02, 0x03 and
  // 0x04. In "emulation" the interval 300 is stored big-endian as 0x01 0x2C. In "macro 53 events"
  // the delay 500 is 0x01F4 and bytes 9 and 10 hold the data length of 53.
  const Case cases[] = {
      {"single key", {0, 1, 4}, 0, 5, {0x00, 0xF0, 0x01, 0x05, 0x00, 0x01, 0x04}, 1},
      {"double click", {0, 2, 130, 130}, 0, 1, {0x00, 0xF0, 0x01, 0x01, 0x00, 0x02, 0x82, 0x82}, 1},
      {"emulation", {1, 300, 2, 20, 21}, 1, 9, {0x00, 0xF0, 0x02, 0x09, 0x01, 0x01, 0x2C, 0x02, 0x14, 0x15}, 1},
      {"macro 53 events", macroArray(0, 0, 53, 500), 0, 7, {0x00, 0xF0, 0x01, 0x07, 0x02, 3, 0, 0x01, 0xF4, 0x00, 53}, 1},
      {"macro 54 events", macroArray(1, 0, 54), 0, 7, {0x00, 0xF0, 0x01, 0x07, 0x03, 3, 0, 0, 0, 0x00, 54}, 2},
      {"per-event macro", macroArray(2, 1, 14), 1, 87, {0x00, 0xF0, 0x02, 0x57, 0x04, 3, 1, 0, 0, 0x00, 56, 4, 0xC8, 0, 0}, 2},
      {"macro without events", macroArray(0, 0, 0), 0, 1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = keyDefineFromArray(c.key, c.level + 1, c.array.data(), int(c.array.size()));
    ASSERT_TRUE(r);
    Bytes bytes = encodeAll(*r);
    // An 11-byte macro header leaves 53 data bytes per report, so 53 one-byte events fit in one
    // report and 54 need two. Per-event macros use 4 bytes per event, so 14 events make 56 bytes
    // and need two reports.
    ASSERT_EQ(bytes.size(), 64u * c.reports);
    if (c.reports == 0) continue;
    EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), bytes.begin()));
    if (c.array[0] != KEY_DEF_MACRO) {
      for (std::size_t i = c.head.size(); i < 64; ++i) EXPECT_EQ(bytes[i], 0) << i;
    }
    // Every report repeats the header.
    for (int rep = 1; rep < c.reports; ++rep)
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 11, bytes.begin() + 64 * rep));
    // And the bytes decode to the same array.
    auto back = newKeyDefine(c.key, c.level + 1, bytes[4]);
    back->decode(bytes.data(), 64, int(bytes.size()));
    std::vector<int> a = toArray(back.get());
    std::vector<int> expect = c.array;
    if (c.array[0] == KEY_DEF_MACRO && c.array[3] == 1) expect.back() = -7;  // last delay not written
    EXPECT_EQ(std::vector<int>(a.begin(), a.begin() + expect.size()), expect);
    // The element just past the expected array must still be -7, proving nothing more was written.
    EXPECT_EQ(a[expect.size()], -7);
  }
}

TEST(KeyDefine, FiftyFourEventsPutOneByteInTheSecondReport) {
  auto a = macroArray(0, 0, 54);
  auto r = keyDefineFromArray(1, 1, a.data(), int(a.size()));
  Bytes bytes = encodeAll(*r);
  ASSERT_EQ(bytes.size(), 128u);
  // The 54th code is the only data byte of the second report, placed right after that report's
  // repeated 11-byte header.
  EXPECT_EQ(bytes[64 + 11], a[6 + 53]);
  for (int i = 64 + 12; i < 128; ++i) EXPECT_EQ(bytes[i], 0);
}

TEST(KeyDefine, PerEventMacroDropsTheLastDelay) {
  auto a = macroArray(0, 1, 14);
  auto r = keyDefineFromArray(2, 1, a.data(), int(a.size()));
  Bytes bytes = encodeAll(*r);
  CMacroKeyDefine back(2, 1);
  back.decode(bytes.data(), 64, int(bytes.size()));
  ASSERT_EQ(back.count, 14);
  // The first 13 delays survive the round trip, and the 14th comes back as 0.
  for (int j = 0; j < 13; ++j) EXPECT_EQ(back.delays[j], 10 * j);
  EXPECT_EQ(back.delays[13], 0);
  std::vector<int> out = toArray(&back);
  // Index 32 holds the 14th code; no delay follows it.
  EXPECT_EQ(out[6 + 2 * 13], a[6 + 2 * 13]);  // 33 elements written
  EXPECT_EQ(out[6 + 2 * 13 + 1], -7);
}

TEST(KeyDefine, RecordsNeverOutgrowTheirReports) {
  // Lists longer than a report holds are cut; the count byte says so.
  std::vector<int> normal = {0, 70};
  std::vector<int> cont = {1, 5, 70};
  for (int i = 0; i < 70; ++i) normal.push_back(i + 1), cont.push_back(i + 1);
  auto n = keyDefineFromArray(1, 1, normal.data(), int(normal.size()));
  auto c = keyDefineFromArray(1, 1, cont.data(), int(cont.size()));
  Bytes nb = encodeAll(*n), cb = encodeAll(*c);
  ASSERT_EQ(nb.size(), 64u);
  ASSERT_EQ(cb.size(), 64u);
  // 70 codes are cut to 58 for a normal record (bytes 6 to 63) and to 56 for a continuous one
  // (bytes 8 to 63). Because the codes are i+1, the last byte also holds 58 or 56.
  EXPECT_EQ(nb[5], 58);
  EXPECT_EQ(nb[63], 58);
  EXPECT_EQ(cb[7], 56);
  EXPECT_EQ(cb[63], 56);

  // A macro's data length stays within 16 bits.
  auto big = macroArray(0, 0, 70000);
  auto m = keyDefineFromArray(1, 1, big.data(), int(big.size()));
  Bytes mb = encodeAll(*m);
  // 70000 one-byte events cap the length at 65535, which needs ceil(65535/53) = 1237 reports.
  EXPECT_EQ(mb[9] * 256 + mb[10], 65535);
  EXPECT_EQ(mb.size(), 64u * ((65535 + 52) / 53));
}

TEST(KeyDefine, EmptyContinuousRecordIsTheBareHeader) {
  CContinousKeyDefine c(4, 2);
  c.interval = 300;
  Bytes out(64, 0);
  int size = 64;
  // encode is expected to return false and fill only the first five bytes; the interval of 300
  // does not appear in the report.
  EXPECT_FALSE(c.encode(out.data(), 64, &size));
  EXPECT_EQ(out, payload({0x00, 0xF0, 0x02, 0x04, 0x01}));
}

TEST(KeyDefine, DecodingRefusesWhatTheReportsCannotHold) {
  // A count byte at the most a report holds decodes; one more does not.
  const struct {
    Bytes bytes;
    int reports;
    bool decodes;
  } cases[] = {
      {payload({0x00, 0xF0, 1, 1, 0, 58}), 1, true},
      {payload({0x00, 0xF0, 1, 1, 0, 59}), 1, false},
      {payload({0x00, 0xF0, 1, 1, 0, 255}), 1, false},
      {payload({0x00, 0xF0, 1, 1, 1, 0xFF, 0xFF, 56}), 1, true},
      {payload({0x00, 0xF0, 1, 1, 1, 0xFF, 0xFF, 57}), 1, false},
      {payload({0x00, 0xF0, 1, 1, 1, 0xFF, 0xFF, 255}), 1, false},
      {payload({0x00, 0xF0, 1, 1, 2, 0, 0, 0, 0, 0x00, 53}), 1, true},
      // A data length over the reports given.
      {payload({0x00, 0xF0, 1, 1, 2, 0, 0, 0, 0, 0x00, 54}), 1, false},
      {payload({0x00, 0xF0, 1, 1, 2, 0, 0, 0, 0, 0x01, 0x00}), 1, false},
  };
  // The kind byte at offset 4 picks the record type to decode into, just as the round trip does.
  for (const auto& c : cases) {
    auto r = newKeyDefine(1, 1, c.bytes[4]);
    EXPECT_EQ(r->decode(c.bytes.data(), 64, 64 * c.reports), c.decodes) << testing::PrintToString(c.bytes);
  }
  CNormalKeyDefine n(1, 1);
  Bytes full = payload({0x00, 0xF0, 1, 1, 0, 58});
  ASSERT_TRUE(n.decode(full.data(), 64, 64));
  EXPECT_EQ(n.count, 58);
  CContinousKeyDefine c(1, 1);
  Bytes cont = payload({0x00, 0xF0, 1, 1, 1, 0xFF, 0xFF, 56});
  ASSERT_TRUE(c.decode(cont.data(), 64, 64));
  EXPECT_EQ(c.count, 56);
  EXPECT_EQ(c.interval, 65535);

  // L = 0 gives no event.
  Bytes empty = payload({0x00, 0xF0, 1, 1, 2, 0, 1, 0, 0, 0, 0});
  CMacroKeyDefine m(1, 1);
  EXPECT_TRUE(m.decode(empty.data(), 64, 64));
  EXPECT_EQ(m.count, 0);

  // A per-event length that is not a multiple of 4 rounds the count up.
  Bytes odd = payload({0x00, 0xF0, 1, 1, 2, 0, 1, 0, 0, 0, 9, 5, 0xC8, 0, 7, 6, 0xC8, 0, 8, 9});
  m.decode(odd.data(), 64, 64);
  ASSERT_EQ(m.count, 3);
  EXPECT_EQ(m.codes, (std::vector<int>{5, 6, 9}));
  EXPECT_EQ(m.delays, (std::vector<int>{7, 8, 0}));
}

TEST(KeyDefine, ArraysAreReadAndWrittenWithinTheirLength) {
  // No record for an unknown kind or play mode.
  const std::vector<int> none[] = {{3, 1, 4}, {-1}, {2, 3, 1, 0, 0, 1, 4}, {2, -1, 1, 0, 0, 1, 4}};
  for (const auto& a : none) EXPECT_FALSE(keyDefineFromArray(1, 1, a.data(), int(a.size())));

  // A count past the array is cut to what it holds; a negative count is 0.
  std::vector<int> shortNormal = {0, 1000, 4, 5};
  auto n = keyDefineFromArray(1, 1, shortNormal.data(), int(shortNormal.size()));
  EXPECT_EQ(toArray(n.get(), 5), (std::vector<int>{0, 2, 4, 5, -7}));
  std::vector<int> negative = {1, 10, -5};
  auto c = keyDefineFromArray(1, 1, negative.data(), int(negative.size()));
  EXPECT_EQ(toArray(c.get(), 4), (std::vector<int>{1, 10, 0, -7}));
  // Count 50 with data 4, 10, 5 holds a single complete code-and-delay pair, so the count becomes
  // 1.
  std::vector<int> shortMacro = {2, 0, 1, 1, 0, 50, 4, 10, 5};
  auto m = keyDefineFromArray(1, 1, shortMacro.data(), int(shortMacro.size()));
  EXPECT_EQ(static_cast<CMacroKeyDefine*>(m.get())->count, 1);

  // Reading back never writes past the length given.
  std::vector<int> a = {0, 3, 4, 5, 6};
  auto r = keyDefineFromArray(1, 1, a.data(), int(a.size()));
  EXPECT_EQ(toArray(r.get(), 3), (std::vector<int>{0, 3, 4}));
  // A null record reads back as kind 0 with count 0.
  EXPECT_EQ(toArray(nullptr, 3), (std::vector<int>{0, 0, -7}));
}

}  // namespace
