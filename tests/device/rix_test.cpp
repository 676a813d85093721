/*
 * Checks how CRix moves its key table, key lights and press counters as fixed 64-byte reports. A
 * FakeTransport records every written report and hands out queued replies, and PostRecorder
 * collects progress posts. Writing the table sends a start report, one or more reports per key and
 * an end report. Reading sends a request and takes replies until one starts with the end marker.
 * The fixture fills entries through set() before a write, or to check what a read replaces.
 */
#include "device/rix.h"

#include <gtest/gtest.h>

#include "device/rix_hwi.h"
#include "fakes.h"

namespace {

class RixTest : public ::testing::Test {
 protected:
  FakeTransport t;
  CRix rix{&t};
  PostRecorder posts;

  // The entry index is level * 87 + key - 1, and the layer passed on is level + 1. For example,
  // set(1, 3, …) fills entry 89 as layer 2, key 3.
  void set(int level, int key, std::vector<int> a) {
    rix.setEntry(level * 87 + key - 1, keyDefineFromArray(key, level + 1, a.data(), int(a.size())));
  }
};

// 176 reports make up the write: the start report, 2 layers × 87 keys, and the end report. Each
// key posts progress to window 9, with wParam counting 0 to 173.
TEST_F(RixTest, EmptyTableWriteSendsEveryKeyAndPostsProgress) {
  ASSERT_TRUE(rix.writeKeyConfigurations(9));
  ASSERT_EQ(t.written.size(), 176u);
  EXPECT_EQ(t.written.front(), payload({0x00, 0xF1}));
  EXPECT_EQ(t.written[1], payload({0x00, 0xF0, 1, 1}));
  EXPECT_EQ(t.written[174], payload({0x00, 0xF0, 2, 87}));
  Bytes end(64, 0xF6);
  end[0] = 0;
  EXPECT_EQ(t.written.back(), end);
  auto p = PostRecorder::posts();
  ASSERT_EQ(p.size(), 174u);
  for (int i = 0; i < 174; ++i) {
    EXPECT_EQ(p[i].window, 9u);
    EXPECT_EQ(p[i].message, WM_DEVICE_PROGRESS);
    EXPECT_EQ(p[i].wParam, WPARAM(i));
    EXPECT_EQ(p[i].lParam, 0);
  }
}

// Of the 174 key reports, the empty key sends none and the 20-event macro sends two, so the total
// stays 176. With window 0 nothing is posted.
TEST_F(RixTest, MacroGoesAsAllItsReports) {
  std::vector<int> a = {2, 0, 1, 1, 0, 20};
  for (int j = 0; j < 20; ++j) a.insert(a.end(), {4, 5});
  set(1, 3, a);
  set(0, 1, {2, 0, 1, 0, 0, 0});  // no events: nothing sent
  ASSERT_TRUE(rix.writeKeyConfigurations(0));
  EXPECT_EQ(t.written.size(), 176u);
  int macro = 0;
  for (auto& w : t.written)
    if (w[1] == 0xF0 && w[2] == 2 && w[3] == 3) ++macro;
  EXPECT_EQ(macro, 2);
  EXPECT_TRUE(PostRecorder::posts().empty());
}

// The test expects exactly ten reports on record when the write gives up. With failWriteAt at 0,
// the write fails from the start.
TEST_F(RixTest, FailedWriteStopsTheTable) {
  t.failWriteAt = 10;
  EXPECT_FALSE(rix.writeKeyConfigurations(0));
  EXPECT_EQ(t.written.size(), 10u);
  t.written.clear();
  t.failWriteAt = 0;
  EXPECT_FALSE(rix.writeKeyConfigurations(0));
}

// Of these replies, only the record for layer 1 key 2 and the continuous one for layer 2 key 4
// (entry 87 + 4 - 1 = 90) are taken. Progress wParam is the entry index. Every reply, the marker
// included, is used up.
TEST_F(RixTest, TableReadTakesRecordsUntilTheEndMarker) {
  set(0, 1, {0, 1, 9});
  set(0, 2, {0, 1, 9});
  set(0, 3, {0, 1, 9});
  t.replies = {
      payload({0x00, 0xF0, 1, 2, 0, 1, 0x05}),      // replaces key 2
      payload({0x00, 0xF0, 3, 1, 0, 1, 0x05}),      // layer out of range
      payload({0x00, 0xF0, 1, 88, 0, 1, 0x05}),     // key out of range
      payload({0x00, 0xF0, 1, 3, 7, 1, 0x05}),      // unknown type
      payload({0x00, 0x55, 1, 1, 0, 1, 0x05}),      // not a record
      payload({0x00, 0xF0, 2, 4, 1, 0, 50, 1, 7}),  // continuous, layer 2
      payload({0xF6, 0xF0, 1, 1, 0, 1, 0x05}),      // end: not taken
  };
  ASSERT_TRUE(rix.readKeyDefinations(3));
  std::vector<int> a(8, -1);
  keyDefineToArray(rix.entry(0), a.data(), 3);
  EXPECT_EQ(a[2], 9);
  keyDefineToArray(rix.entry(1), a.data(), 3);
  EXPECT_EQ(a[2], 5);
  keyDefineToArray(rix.entry(2), a.data(), 3);
  EXPECT_EQ(a[2], 9);
  keyDefineToArray(rix.entry(87 + 3), a.data(), 4);
  EXPECT_EQ(std::vector<int>(a.begin(), a.begin() + 4), (std::vector<int>{1, 50, 1, 7}));
  auto p = PostRecorder::posts();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].wParam, 1u);
  EXPECT_EQ(p[1].wParam, WPARAM(87 + 3));
  EXPECT_TRUE(t.replies.empty());
}

// An immediate end marker keeps the table as it was. The only report sent is the read request
// {0x00, 0xF2}.
TEST_F(RixTest, TableReadEndsAtOnceOnTheEndMarker) {
  set(0, 1, {0, 1, 9});
  t.replies = {payload({0xF6})};
  EXPECT_TRUE(rix.readKeyDefinations(3));
  EXPECT_TRUE(rix.entry(0));
  EXPECT_TRUE(PostRecorder::posts().empty());
  EXPECT_EQ(t.written, std::vector<Bytes>{payload({0x00, 0xF2})});
}

// Bytes 11 to 63 of the first report hold 53 codes, and the second report adds the last 7. That
// makes 60 in all, so codes[53] comes from the second report.
TEST_F(RixTest, TableReadGathersLongMacros) {
  // A common-delay macro of 60 events: two reports.
  Bytes first = payload({0x00, 0xF0, 1, 5, 2, 1, 0, 0, 10, 0, 60});
  Bytes second = first;
  for (int i = 11; i < 64; ++i) first[i] = std::uint8_t(i);
  for (int i = 11; i < 18; ++i) second[i] = 0x70;
  t.replies = {first, second, payload({0xF6})};
  ASSERT_TRUE(rix.readKeyDefinations(0));
  auto* m = dynamic_cast<const CMacroKeyDefine*>(rix.entry(4));
  ASSERT_TRUE(m);
  ASSERT_EQ(m->count, 60);
  EXPECT_EQ(m->codes[0], 11);
  EXPECT_EQ(m->codes[53], 0x70);
  EXPECT_EQ(m->delay, 10);

  // When the rest does not come, the read fails and the entry is empty.
  t.replies = {first};
  EXPECT_FALSE(rix.readKeyDefinations(0));
  EXPECT_FALSE(rix.entry(4));
}

// 261 colours go as four chunks of 0x3D = 61 and one of 0x11 = 17 (4 × 61 + 17). Colour 260 is the
// 17th of the last chunk, at byte 3 + 16.
TEST_F(RixTest, LightWriteSendsSevenReports) {
  std::vector<int> colors(261, 0);
  colors[0] = 0x1FF;  // low byte kept
  colors[260] = 7;
  EXPECT_TRUE(rix.writeKeyLights(colors.data()));
  ASSERT_EQ(t.written.size(), 7u);
  EXPECT_EQ(t.written[0], payload({0x00, 0xE1}));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Bytes(t.written[i].begin(), t.written[i].begin() + 3), (Bytes{0x00, 0xE0, 0x3D}));
  EXPECT_EQ(t.written[1][3], 0xFF);
  EXPECT_EQ(t.written[5][2], 0x11);
  EXPECT_EQ(t.written[5][3 + 16], 7);
  EXPECT_EQ(t.written[6], Bytes(64, 0xE6));
  EXPECT_EQ(rix.lightCache[0], 0xFF);

  // A failed write still reports true.
  t.written.clear();
  // The test expects only two reports recorded and still a true result.
  t.failWriteAt = 2;
  EXPECT_TRUE(rix.writeKeyLights(colors.data()));
  EXPECT_EQ(t.written.size(), 2u);
}

// Chunks of 61 and 39 fill cache entries 0 to 99. The 0xE3 reply between them is skipped: had it
// been taken, entry 99 would not be 2.
TEST_F(RixTest, LightReadCopiesOnlyWhatFits) {
  rix.lightCache.fill(0xAA);
  Bytes c1 = payload({0x00, 0xE0, 61}), c2 = payload({0x00, 0xE0, 39});
  for (int i = 3; i < 64; ++i) c1[i] = 1, c2[i] = 2;
  t.replies = {c1, payload({0x00, 0xE3, 61, 9}), c2, payload({0x00, 0xE6})};
  ASSERT_TRUE(rix.readKeyLights());
  EXPECT_EQ(rix.lightCache[60], 1);
  EXPECT_EQ(rix.lightCache[99], 2);
  EXPECT_EQ(rix.lightCache[100], 0xAA);

  // Counts over 61 and chunks past the table's end are cut.
  Bytes big = payload({0x00, 0xE0, 255});
  for (int i = 3; i < 64; ++i) big[i] = 3;
  t.replies.assign(6, big);
  t.replies.push_back(payload({0x00, 0xE6}));
  ASSERT_TRUE(rix.readKeyLights());
  for (int i = 0; i < 261; ++i) EXPECT_EQ(rix.lightCache[i], 3);

  // No end marker: the read fails when the replies stop.
  t.replies = {c1};
  EXPECT_FALSE(rix.readKeyLights());
}

// 87 counters × 4 bytes = 348 bytes, sent in six chunks of up to 60. The k % 3 term fills the top
// byte, so a reversed byte order would fail. In the failed read, counter 0 becomes 1 and counter 1
// keeps 2000 + 0x01000000.
TEST_F(RixTest, CountersArriveLeastSignificantByteFirst) {
  Bytes all(348);
  for (int k = 0; k < 87; ++k) {
    std::uint32_t v = 1000u * (k + 1) + 0x01000000u * (k % 3);
    for (int b = 0; b < 4; ++b) all[4 * k + b] = std::uint8_t(v >> (8 * b));
  }
  for (int at = 0; at < 348; at += 60) {
    int n = std::min(60, 348 - at);
    Bytes c = payload({0x00, 0xE3, std::uint8_t(n)});
    std::copy_n(all.begin() + at, n, c.begin() + 3);
    t.replies.push_back(c);
  }
  t.replies.push_back(payload({0x00, 0xE6}));
  ASSERT_TRUE(rix.readPressCounters());
  EXPECT_EQ(t.written, std::vector<Bytes>{payload({0x00, 0xE3})});
  for (int k = 0; k < 87; ++k) EXPECT_EQ(rix.pressCounters[k], std::int32_t(1000u * (k + 1) + 0x01000000u * (k % 3)));

  // A failed read keeps what had come.
  t.replies = {payload({0x00, 0xE3, 4, 1, 0, 0, 0})};
  EXPECT_FALSE(rix.readPressCounters());
  EXPECT_EQ(rix.pressCounters[0], 1);
  EXPECT_EQ(rix.pressCounters[1], std::int32_t(2000u + 0x01000000u));
}

}  // namespace
