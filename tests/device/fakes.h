/*
 * Test doubles for the device code. FakeTransport overrides CKeyboardUtil's report I/O: it keeps
 * each written payload and hands back queued replies in order. PostRecorder swaps in a static sink
 * for posted messages and stores them under one static mutex, so posts from any thread are
 * captured. A test creates a PostRecorder before the code under test posts, then reads posts().
 */
#pragma once
// Test doubles: a scripted transport and a recorder of posted messages.
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "device/keyboard_util.h"
#include "platform/msg/post.h"

using Bytes = std::vector<std::uint8_t>;

// A 64-byte payload starting with the given bytes.
inline Bytes payload(std::initializer_list<std::uint8_t> head) {
  // Every byte after the head stays zero, so tests can compare whole 64-byte reports.
  Bytes p(64, 0);
  std::copy(head.begin(), head.end(), p.begin());
  return p;
}

class FakeTransport : public CKeyboardUtil {
 public:
  bool writeReport(const std::uint8_t* report, std::uint32_t length) override {
    // The check uses the number of writes so far, so failWriteAt = 2 lets writes 0 and 1 through
    // and refuses the third; the default -1 never matches.
    if (static_cast<int>(written.size()) == failWriteAt) return false;
    EXPECT_EQ(length, 65u);
    EXPECT_EQ(report[0], 0);
    // The leading report id byte is dropped, so written holds the 64 payload bytes of each report.
    written.emplace_back(report + 1, report + length);
    return true;
  }
  bool readReport(std::uint8_t* out, std::uint32_t* length, int) override {
    if (replies.empty()) return false;
    // Copies *length bytes from the front reply, so each queued reply must be at least that long.
    std::memcpy(out, replies.front().data(), *length);
    replies.pop_front();
    return true;
  }

  std::vector<Bytes> written;  // payloads sent
  std::deque<Bytes> replies;
  int failWriteAt = -1;  // index of the write that fails
};

struct Post {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Installs itself as the message sink while it lives.
class PostRecorder {
 public:
  // Clearing after installing drops posts left by an earlier recorder, because the store is static
  // and shared by every instance.
  PostRecorder() { pavo::msg::setSink(&PostRecorder::sink); clear(); }
  ~PostRecorder() { pavo::msg::setSink(nullptr); }
  static std::vector<Post> posts() {
    std::lock_guard<std::mutex> g(lock());
    return store();
  }
  static void clear() {
    std::lock_guard<std::mutex> g(lock());
    store().clear();
  }

 private:
  static bool sink(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    std::lock_guard<std::mutex> g(lock());
    store().push_back({w, m, wp, lp});
    return true;
  }
  static std::mutex& lock() {
    static std::mutex m;
    return m;
  }
  static std::vector<Post>& store() {
    static std::vector<Post> s;
    return s;
  }
};
