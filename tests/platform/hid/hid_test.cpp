/*
 * Tests the keyboard-path matcher and the hidraw backend. matchKeyboardPath turns a path text into
 * a keyboard type from 1 to 4, or 0 for no match, by reading its vid_, pid_ and mi_ markers.
 * searchKeyboard walks an interface list for the first match. The Hidraw fixture builds entries in
 * a FakeSysfs tree, lists them through a HidrawProvider, and opens, writes, reads and closes nodes
 * through the global providers installed with setProviders, which TearDown clears after every
 * test.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/hid/hid.h"
#include "platform/hid/hidraw.h"
#include "tests/platform/hid/fake_sysfs.h"

namespace fs = std::filesystem;
using pavo::hid::Interface;

namespace {

// Only lower-case markers count, the mi_ marker must read 01, and where a marker repeats only its
// first occurrence is read.
TEST(Matcher, PathTexts) {
  const struct {
    const char* path;
    int type;
  } cases[] = {
      {"hid#vid_0483&pid_503a&mi_01#/dev/hidraw0", 1},
      {"hid#vid_0483&pid_513a&mi_01#/dev/hidraw0", 2},
      {"hid#vid_0483&pid_523a&mi_01#x", 3},
      {"hid#vid_0483&pid_533a&mi_01#x", 4},
      {"mi_01 pid_503a vid_0483", 1},                      // markers in any order
      {"hid#vid_0483&pid_503a&mi_00#/dev/hidraw0", 0},     // other interface
      {"HID#VID_0483&PID_503A&MI_01#/dev/hidraw0", 0},     // upper case
      {"hid#vid_0483&pid_503A&mi_01#/dev/hidraw0", 0},
      {"hid#vid_0483&pid_543a&mi_01#/dev/hidraw0", 0},     // unknown product
      {"hid#vid_0484&pid_503a&mi_01#/dev/hidraw0", 0},     // other vendor
      {"hid#vid_0483&pid_503a#/dev/hidraw0", 0},           // no interface
      {"hid#vid_0484&vid_0483&pid_503a&mi_01", 0},         // first vid_ counts
      {"hid#vid_0483&pid_513a&pid_503a&mi_01", 2},         // first pid_ counts
      {"hid#vid_0483&pid_50", 0},
      {"mi_01vid_", 0},
      {"", 0},
  };
  for (auto c : cases) EXPECT_EQ(pavo::hid::matchKeyboardPath(c.path), c.type) << c.path;
}

TEST(Matcher, SearchTakesTheFirstMatchAndStopsAtAnUnreadableEntry) {
  std::vector<Interface> list = {
      {"hid#vid_0483&pid_503a&mi_00#a", false},
      {"hid#vid_0483&pid_523a&mi_01#b", false},
      {"hid#vid_0483&pid_503a&mi_01#c", false},
  };
  std::string path;
  // searchKeyboard returns the type of the first matching entry and writes that entry's path;
  // entry b comes before entry c, so the result is type 3, not 1.
  EXPECT_EQ(pavo::hid::searchKeyboard(list, &path), 3);
  EXPECT_EQ(path, "hid#vid_0483&pid_523a&mi_01#b");
  // An unreadable entry placed ahead of the match ends the search with 0, even though matching
  // entries follow it.
  list.insert(list.begin() + 1, Interface{"", true});
  EXPECT_EQ(pavo::hid::searchKeyboard(list, &path), 0);
  // An empty list gives 0, and the path argument can be left out.
  EXPECT_EQ(pavo::hid::searchKeyboard({}), 0);
}

// The hidraw backend on a fake sysfs tree.
class Hidraw : public ::testing::Test {
 protected:
  // setProviders is global state; clearing it keeps a provider that points into this test's tree,
  // which the FakeSysfs destructor removes, out of later tests.
  void TearDown() override { pavo::hid::setProviders({}); }
  int add(int n, const char* hidId, const char* iface, bool withNode = true) {
    return sysfs_.add(n, hidId, iface, withNode);
  }
  pavo::hid::HidrawProvider provider() { return sysfs_.provider(); }
  std::string node(int n) const { return sysfs_.node(n); }

  pavo::testing::FakeSysfs sysfs_;
};

TEST_F(Hidraw, ListsUsbEntriesInNumberOrder) {
  // These entries are added out of order and with withNode false, so only the sysfs side exists
  // and nothing is opened.
  add(10, "0003:00000483:0000513A", "01", false);
  add(2, "0003:00000483:0000503A", "00", false);
  add(3, "0005:00000483:0000503A", "01", false);  // bluetooth: not listed
  add(4, "0003:0000046D:0000C52B", nullptr, false);  // no interface number
  add(5, "0003:00000483:0000523A", "01", false);
  fs::create_directories(sysfs_.root / "sys/class/hidraw/hidraw7");  // no device
  std::vector<Interface> list;
  provider().list(list);
  // Four of the six entries are listed: the bluetooth entry and the entry without bInterfaceNumber
  // are left out.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].path, "hid#vid_0483&pid_503a&mi_00#" + node(2));
  EXPECT_EQ(list[1].path, "hid#vid_0483&pid_523a&mi_01#" + node(5));
  // hidraw7, the entry with no device link, is still listed but flagged detailFailed; its place
  // between 5 and 10 shows the order is numeric, since as text hidraw10 would sort before hidraw2.
  EXPECT_TRUE(list[2].detailFailed);
  EXPECT_EQ(list[3].path, "hid#vid_0483&pid_513a&mi_01#" + node(10));
  // The 523a entry on interface 01 matches before the detailFailed entry is reached, so the result
  // is type 3; the 503a entry is on interface 00 and is passed over.
  EXPECT_EQ(pavo::hid::searchKeyboard(list), 3);
}

TEST_F(Hidraw, ReportsGoThroughTheNode) {
  // master is the test's side of the node's pseudo-terminal: what the device writes can be read
  // there, and what the test writes there is read by the device.
  int master = add(0, "0003:00000483:0000503A", "01");
  pavo::hid::setProviders({std::make_shared<pavo::hid::HidrawProvider>(provider())});
  std::vector<Interface> list = pavo::hid::listInterfaces();
  ASSERT_EQ(list.size(), 1u);
  int h = pavo::hid::openDevice(list[0].path);
  ASSERT_GE(h, 0);

  // A 65-byte report is id 0 followed by 64 data bytes; the last byte is set so that a short write
  // fails the compare.
  std::uint8_t report[65] = {0x00, 0x00, 0xF9, 0x42};
  report[64] = 0x99;
  ASSERT_TRUE(pavo::hid::writeDevice(h, report, 65));
  std::uint8_t got[65] = {};
  // All 65 bytes, id byte included, arrive on the test's side unchanged.
  ASSERT_EQ(::read(master, got, 65), 65);
  EXPECT_EQ(std::memcmp(got, report, 65), 0);

  // A bare 64-byte report comes back with the id 0 in front.
  std::uint8_t reply[64];
  for (int i = 0; i < 64; ++i) reply[i] = std::uint8_t(i + 1);
  ASSERT_EQ(::write(master, reply, 64), 64);
  std::uint8_t in[65] = {0xEE};
  // readDevice puts id 0 in front of the 64 bytes it received and returns 65, overwriting the 0xEE
  // placed in in[0].
  ASSERT_EQ(pavo::hid::readDevice(h, in, 65, 1000), 65);
  EXPECT_EQ(in[0], 0);
  EXPECT_EQ(std::memcmp(in + 1, reply, 64), 0);

  // No reply: the read gives up.
  EXPECT_EQ(pavo::hid::readDevice(h, in, 65, 30), 0);

  // A second holder is refused.
  EXPECT_EQ(pavo::hid::openDevice(list[0].path), -1);
  // After closing, the handle is dead: the write fails, and the read returns -1, which differs
  // from the 0 of a read that timed out.
  pavo::hid::closeDevice(h);
  EXPECT_FALSE(pavo::hid::writeDevice(h, report, 65));
  EXPECT_EQ(pavo::hid::readDevice(h, in, 65, 10), -1);
  // Closing released the hold, so the node opens again, under a handle different from the closed
  // one.
  int again = pavo::hid::openDevice(list[0].path);
  EXPECT_GE(again, 0);
  EXPECT_NE(again, h);
  pavo::hid::closeDevice(again);
  pavo::hid::setProviders({});
}

TEST_F(Hidraw, LockedOrMissingNodeIsRefused) {
  add(1, "0003:00000483:0000503A", "01");
  auto p = provider();
  std::string path = "hid#vid_0483&pid_503a&mi_01#" + node(1);
  // A separate descriptor on the same node, standing in for another holder.
  int other = ::open(node(1).c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  // The provider's open is refused while another descriptor holds an exclusive flock on the node.
  EXPECT_FALSE(p.open(path));
  ::close(other);
  // Once that descriptor is closed its lock is gone, and the open succeeds.
  EXPECT_TRUE(p.open(path));
  // Only nodes of the device folder are opened.
  EXPECT_FALSE(p.owns("hid#vid_0483&pid_503a&mi_01#/etc/passwd"));
  // A path that starts inside the device folder but climbs out of it with .. is refused as well.
  EXPECT_FALSE(p.owns("hid#vid_0483&pid_503a&mi_01#" + node(1) + "/../../x"));
  // node(9) was never created, so there is nothing to open.
  EXPECT_FALSE(p.open("hid#vid_0483&pid_503a&mi_01#" + node(9)));
}

}  // namespace
