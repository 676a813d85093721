/*
 * Tests the download of Intel HEX firmware text. Valid records each go to the transport as one
 * 64-byte report, and progress is posted as WM_DEVICE_PROGRESS values rising to 150. Malformed
 * text is refused before any report is written or any progress is posted. The helpers build
 * checksummed data records and run downloadFirmware against a FakeTransport, with a PostRecorder
 * capturing the posts.
 */
#include "device/firmware.h"

#include <gtest/gtest.h>

#include <string>

#include "device/rix_hwi.h"
#include "fakes.h"

namespace {

// A data record of n bytes at address a, with its checksum.
std::string dataRecord(int n, int address, const char* digits = "%02X") {
  // The fields are the byte count, the address high and low bytes and record type 0; the data
  // bytes follow a pattern built from their index and the address.
  std::vector<int> bytes = {n, address >> 8, address & 0xFF, 0};
  for (int i = 0; i < n; ++i) bytes.push_back((i * 37 + address) & 0xFF);
  int sum = 0;
  for (int b : bytes) sum += b;
  // Two's-complement checksum, so that all the bytes sum to 0 mod 256. For n=4 at address 0 the
  // bytes are 4,0,0,0,0,37,74,111, which sum to 226, giving a checksum of 30. The outer % 256
  // turns a sum that is already a multiple of 256 into 0 rather than 256.
  bytes.push_back((256 - sum % 256) % 256);
  std::string line = ":";
  char two[8];
  for (int b : bytes) {
    // The format is a parameter so that tests can emit lower-case hex digits.
    std::snprintf(two, sizeof two, digits, b);
    line += two;
  }
  return line;
}

const std::string kEnd = ":00000001FF";

bool download(FakeTransport& t, const std::string& text, HWND window = 5) {
  // Passing size() + 1 puts the terminating zero byte of c_str() inside the given length.
  return downloadFirmware(window, text.c_str(), &t, int(text.size()) + 1);
}

std::vector<WPARAM> progress() {
  std::vector<WPARAM> v;
  for (auto& p : PostRecorder::posts()) {
    EXPECT_EQ(p.message, WM_DEVICE_PROGRESS);
    v.push_back(p.wParam);
  }
  return v;
}

TEST(Firmware, LoneEndRecordSendsOneReport) {
  PostRecorder posts;
  FakeTransport t;
  ASSERT_TRUE(download(t, kEnd + "\r\n"));
  ASSERT_EQ(t.written.size(), 1u);
  // The expected payload is a zero byte, then 0x3A, then the record's decoded bytes: count 0,
  // address 0000, type 1 and checksum FF.
  EXPECT_EQ(t.written[0], payload({0x00, 0x3A, 0x00, 0x00, 0x00, 0x01, 0xFF}));
  // A single record gives one progress post, and it carries the end value of 150.
  EXPECT_EQ(progress(), std::vector<WPARAM>{150});
}

TEST(Firmware, ProgressGrowsToOneHundredFifty) {
  PostRecorder posts;
  FakeTransport t;
  std::string text;
  // 299 data records plus the end record make 300 reports. Progress is expected as 150 strictly
  // rising posts from 1 to 150, about one post for every two records.
  for (int i = 0; i < 299; ++i) text += dataRecord(16, i * 16) + "\r\n";
  text += kEnd + "\r\n";
  ASSERT_TRUE(download(t, text));
  EXPECT_EQ(t.written.size(), 300u);
  auto p = progress();
  ASSERT_EQ(p.size(), 150u);
  EXPECT_EQ(p.front(), 1u);
  EXPECT_EQ(p.back(), 150u);
  for (std::size_t i = 1; i < p.size(); ++i) EXPECT_GT(p[i], p[i - 1]);

  // The first post comes with the second record.
  PostRecorder::clear();
  FakeTransport stop;
  // Only two reports get through, and the download must stop having posted just the value 1.
  stop.failWriteAt = 2;
  EXPECT_FALSE(download(stop, text));
  EXPECT_EQ(progress(), std::vector<WPARAM>{1});
}

TEST(Firmware, LineEndsOfEveryKindAndBlankLines) {
  const std::string r1 = dataRecord(4, 0), r2 = dataRecord(8, 4);
  FakeTransport ref;
  // The reference run uses CRLF endings; each variant below must produce the same reports.
  ASSERT_TRUE(download(ref, r1 + "\r\n" + r2 + "\r\n" + kEnd + "\r\n"));
  ASSERT_EQ(ref.written.size(), 3u);
  // The variants are LF only; CR only with no final ending; leading, doubled and whitespace-only
  // blank lines; and mixed endings.
  const std::string texts[] = {
      r1 + "\n" + r2 + "\n" + kEnd + "\n",
      r1 + "\r" + r2 + "\r" + kEnd,
      "\n\r\n" + r1 + "\n\n\r\n" + r2 + "\r\n  \r\n" + kEnd + "\n\n",
      r1 + "\r\n" + r2 + "\n" + kEnd,
  };
  for (const auto& text : texts) {
    FakeTransport t;
    EXPECT_TRUE(download(t, text)) << text;
    EXPECT_EQ(t.written, ref.written) << text;
  }
  // Upper- and lower-case digits give the same bytes.
  FakeTransport lower;
  ASSERT_TRUE(download(lower, dataRecord(4, 0, "%02x") + "\n" + dataRecord(8, 4, "%02x") + "\n:00000001ff\n"));
  EXPECT_EQ(lower.written, ref.written);
}

TEST(Firmware, MalformedTextSendsNothing) {
  const std::string good = dataRecord(16, 0);
  std::string badSum = good;
  // Swaps the last checksum digit between '0' and '1', so it always changes.
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  // 70 data bytes make a line longer than the parser accepts.
  std::string longLine = dataRecord(70, 0);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"bad checksum", badSum + "\n" + kEnd + "\n"},
      {"odd digit count", good + "0\n" + kEnd + "\n"},
      {"missing end record", good + "\n" + good + "\n"},
      {"end record not last", kEnd + "\n" + good + "\n"},
      {"end record before the last one", good + "\n" + kEnd + "\n" + good + "\n" + kEnd + "\n"},
      {"text behind a zero byte", kEnd + "\n" + std::string(1, '\0') + good + "\n" + kEnd + "\n"},
      {"non-hex characters", ":1G000000" + good.substr(9) + "\n" + kEnd + "\n"},
      {"over-long line", longLine + "\n" + kEnd + "\n"},
      {"line without colon", good + "\n" + good.substr(1) + "\n" + kEnd + "\n"},
      {"byte count mismatch", ":0500000001020304F1\n" + kEnd + "\n"},
      {"unknown record type", ":00000006FA\n" + kEnd + "\n"},
      {"too short", ":00FF\n" + kEnd + "\n"},
      {"empty text", ""},
      {"only blank lines", "\r\n\n"},
      {"zero byte inside a record", good.substr(0, 11) + std::string(1, '\0') + good.substr(11) + "\n" + kEnd + "\n"},
      {"one line of 20 MiB", ":" + std::string(20u << 20, '0') + "\n" + kEnd + "\n"},
  };
  // Each bad text must fail both downloadFirmware and parseFirmwareText, leaving no report, no
  // post, and a non-empty error message.
  for (const auto& c : cases) {
    FakeTransport t;
    PostRecorder posts;
    EXPECT_FALSE(download(t, c.text)) << c.name;
    EXPECT_TRUE(t.written.empty()) << c.name;
    EXPECT_TRUE(PostRecorder::posts().empty()) << c.name;
    std::vector<std::vector<std::uint8_t>> records;
    std::string error;
    EXPECT_FALSE(parseFirmwareText(c.text.c_str(), c.text.size() + 1, records, &error));
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(Firmware, TextEndsAtItsSizeOrItsZeroByte) {
  std::string text = kEnd + "\n" + "garbage";
  // The size stops before the garbage; no terminator is read.
  std::vector<char> exact(text.begin(), text.begin() + kEnd.size() + 1);
  FakeTransport t;
  // This succeeds even though the text is not zero-terminated, because the size alone bounds it.
  EXPECT_TRUE(downloadFirmware(0, exact.data(), &t, int(exact.size())));
  EXPECT_EQ(t.written.size(), 1u);
  // A zero byte ends it; only zero bytes may follow it.
  std::string padded = kEnd + "\n" + std::string(3, '\0');
  FakeTransport z;
  EXPECT_TRUE(downloadFirmware(0, padded.data(), &z, int(padded.size())));
  EXPECT_EQ(z.written.size(), 1u);
  // A zero byte followed by anything other than zero bytes is refused.
  std::string garbage = kEnd + "\n" + std::string(1, '\0') + "garbage";
  FakeTransport g;
  EXPECT_FALSE(downloadFirmware(0, garbage.data(), &g, int(garbage.size())));
  EXPECT_TRUE(g.written.empty());
  FakeTransport none;
  // A null text, a zero size and a null transport each fail.
  EXPECT_FALSE(downloadFirmware(0, nullptr, &none, 10));
  EXPECT_FALSE(downloadFirmware(0, text.c_str(), &none, 0));
  EXPECT_FALSE(downloadFirmware(0, text.c_str(), nullptr, 10));
}

}  // namespace
