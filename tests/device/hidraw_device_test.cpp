// The device object over the hidraw backend: a fake sysfs tree, and a
// pseudo-terminal standing in for the keyboard's node.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "device/keyboard_util.h"
#include "device/rix_hwi.h"
#include "device/search.h"
#include "platform/hid/hidraw.h"
#include "tests/platform/hid/fake_sysfs.h"

namespace {

constexpr int kTimeoutMs = 2000;

class HidrawDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    keyboard_ = sysfs_.add(6, "0003:00000483:0000513A", "01");
    pavo::device::overrideProviders({std::make_shared<pavo::hid::HidrawProvider>(sysfs_.provider())});
    CKeyboardUtil::setTimeoutMs(kTimeoutMs);
  }
  void TearDown() override {
    pavo::device::clearProviderOverride();
    CKeyboardUtil::setTimeoutMs(2000);
  }
  // Takes one 65-byte request on the keyboard's side.
  bool takeRequest(std::uint8_t (&in)[65]) {
    std::size_t got = 0;
    while (got < sizeof in) {
      ssize_t n = ::read(keyboard_, in + got, sizeof in - got);
      if (n <= 0) return false;
      got += std::size_t(n);
    }
    return true;
  }
  // Runs a version read; its result and the milliseconds it took.
  std::pair<bool, long> readVersion(CRixHWI& hwi) {
    char16_t text[62];
    auto start = std::chrono::steady_clock::now();
    bool ok = hwi.ReadKeyboardVersion(text);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return {ok, long(took.count())};
  }

  pavo::testing::FakeSysfs sysfs_;
  int keyboard_ = -1;
};

TEST_F(HidrawDevice, VersionReadThroughTheNode) {
  CKeyboardUtil::setTimeoutMs(200);
  // The keyboard: answers one version request.
  std::thread keyboard([&] {
    std::uint8_t in[65];
    if (!takeRequest(in)) return;
    EXPECT_EQ(in[1], 0x00);
    EXPECT_EQ(in[2], 0xF9);
    std::uint8_t reply[64] = {0x00, 0xF9, 'K', 'B', ' ', '1', '.', '0'};
    EXPECT_EQ(::write(keyboard_, reply, sizeof reply), 64);
  });

  {
    CRixHWI hwi;
    EXPECT_EQ(hwi.DetectDeviceType(), DEVICE_TYPE_513A);
    ASSERT_TRUE(hwi.__createDev());
    char16_t text[62];
    ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
    EXPECT_EQ(std::u16string(text), u"KB 1.0");
    keyboard.join();
    // Nothing more comes: the read gives up.
    EXPECT_FALSE(hwi.readKeyLightFromDev());
  }

  // Held by another program: opened all the same, the first exchange fails.
  int other = ::open(sysfs_.node(6).c_str(), O_RDWR | O_NOCTTY);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  {
    CRixHWI hwi;
    ASSERT_TRUE(hwi.__createDev());
    char16_t text[62];
    EXPECT_FALSE(hwi.ReadKeyboardVersion(text));
  }
  ::close(other);
}

// A keyboard that goes away fails the exchange at once, never as a timeout.
TEST_F(HidrawDevice, HangUpWhileTheReplyIsAwaited) {
  CRixHWI hwi;
  ASSERT_TRUE(hwi.__createDev());
  std::thread keyboard([&] {
    std::uint8_t in[65];
    EXPECT_TRUE(takeRequest(in));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sysfs_.hangUp(keyboard_);
  });
  auto [ok, took] = readVersion(hwi);
  keyboard.join();
  EXPECT_FALSE(ok);
  EXPECT_LT(took, kTimeoutMs);
}

TEST_F(HidrawDevice, AFailedReadIsAFailureNotATimeout) {
  int h = pavo::hid::openDevice(sysfs_.path(6, "513a"));
  ASSERT_GE(h, 0);
  std::uint8_t report[65] = {0x00, 0x00, 0xF9};
  ASSERT_TRUE(pavo::hid::writeDevice(h, report, sizeof report));
  std::uint8_t in[65];
  ASSERT_TRUE(takeRequest(in));
  sysfs_.hangUp(keyboard_);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(pavo::hid::readDevice(h, in, sizeof in, kTimeoutMs), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kTimeoutMs));
  pavo::hid::closeDevice(h);
}

TEST_F(HidrawDevice, AFailedWriteEndsTheExchangeAtOnce) {
  CRixHWI hwi;
  ASSERT_TRUE(hwi.__createDev());
  sysfs_.hangUp(keyboard_);
  auto [ok, took] = readVersion(hwi);
  EXPECT_FALSE(ok);
  EXPECT_LT(took, kTimeoutMs);
}

}  // namespace
