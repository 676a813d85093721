// The device object over the hidraw backend: a fake sysfs tree, and a
// pseudo-terminal standing in for the keyboard's node.
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "device/keyboard_util.h"
#include "device/rix_hwi.h"
#include "device/search.h"
#include "platform/hid/hidraw.h"

namespace fs = std::filesystem;

namespace {

TEST(HidrawDevice, VersionReadThroughTheNode) {
  fs::path root = fs::temp_directory_path() / ("pavo-hidraw-dev-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::path iface = root / "sys/devices/usb1/1-2/1-2:1.1";
  fs::path hid = iface / "0003:0483:513A.0004";
  fs::create_directories(hid);
  std::ofstream(iface / "bInterfaceNumber") << "01\n";
  std::ofstream(hid / "uevent") << "HID_ID=0003:00000483:0000513A\n";
  fs::create_directories(root / "sys/class/hidraw/hidraw6");
  fs::create_directory_symlink(hid, root / "sys/class/hidraw/hidraw6/device");
  fs::create_directories(root / "dev");
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios raw;
  ::tcgetattr(slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);
  fs::path node = root / "dev/hidraw6";
  fs::create_symlink(::ttyname(slave), node);  // kept open, so the master side reads

  pavo::device::overrideProviders(
      {std::make_shared<pavo::hid::HidrawProvider>((root / "sys").string(), (root / "dev").string())});
  CKeyboardUtil::setTimeoutMs(200);

  // The keyboard: answers one version request.
  std::thread keyboard([&] {
    std::uint8_t in[65];
    std::size_t got = 0;
    while (got < sizeof in) {
      ssize_t n = ::read(master, in + got, sizeof in - got);
      if (n <= 0) return;
      got += std::size_t(n);
    }
    EXPECT_EQ(in[1], 0x00);
    EXPECT_EQ(in[2], 0xF9);
    std::uint8_t reply[64] = {0x00, 0xF9, 'K', 'B', ' ', '1', '.', '0'};
    EXPECT_EQ(::write(master, reply, sizeof reply), 64);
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
  int other = ::open(node.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  {
    CRixHWI hwi;
    ASSERT_TRUE(hwi.__createDev());
    char16_t text[62];
    EXPECT_FALSE(hwi.ReadKeyboardVersion(text));
  }
  ::close(other);
  ::close(slave);
  ::close(master);
  pavo::device::clearProviderOverride();
  CKeyboardUtil::setTimeoutMs(2000);
  fs::remove_all(root);
}

}  // namespace
