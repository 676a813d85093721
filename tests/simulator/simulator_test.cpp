/*
 * Exercises the simulated keyboard from the outside: parsing of the fault string, key and light
 * tables written through reports, a state file that outlives the keyboard, and choosing keyboards
 * through environment variables. The helpers below build payloads and push a list of reports
 * through Keyboard::receive, collecting every reply in one deque. The asserts show that a write is
 * committed only when its end marker arrives.
 */
#include "simulator/simulator.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using pavo::sim::Faults;
using pavo::sim::Keyboard;
using pavo::sim::Payload;

// Fills the whole payload with fill, then overwrites its start with head. For example,
// report({0x00, 0xF1}) gives 0x00, 0xF1 followed by zeros. head must not be longer than a Payload,
// because std::copy does no bounds check.
Payload report(std::initializer_list<std::uint8_t> head, std::uint8_t fill = 0) {
  Payload p;
  p.fill(fill);
  std::copy(head.begin(), head.end(), p.begin());
  return p;
}

// The end marker for a key-table write: every byte is 0xF6 except the first, which is 0.
Payload tableEnd() {
  Payload p = report({}, 0xF6);
  p[0] = 0;
  return p;
}

// Replies from all reports pile up in one deque, in the order the reports were sent.
std::deque<Payload> send(Keyboard& kb, std::initializer_list<Payload> reports) {
  std::deque<Payload> replies;
  for (const Payload& r : reports) kb.receive(r, replies);
  return replies;
}

// A trailing comma is accepted. Each bad string must fail, name itself in the error text, and
// leave failWrite at its default of 0.
TEST(Simulator, FaultSyntax) {
  Faults f;
  ASSERT_TRUE(pavo::sim::parseFaults(
      "fail_write:5,fail_read:2,silent,unplug_after:40,held,bad_count,bad_index,bad_type,no_end,"
      "decoys,detail_fail,delay_ms:1,",
      f));
  EXPECT_EQ(f.failWrite, 5);
  EXPECT_EQ(f.failRead, 2);
  EXPECT_EQ(f.unplugAfter, 40);
  EXPECT_EQ(f.delayMs, 1);
  EXPECT_TRUE(f.silent && f.held && f.badCount && f.badIndex && f.badType && f.noEnd && f.decoys &&
              f.detailFail);
  // The bad strings are a count left out, a count that is not a number, a count on a plain flag,
  // an unknown name, and a negative delay.
  for (const char* bad : {"fail_write", "fail_write:x", "silent:3", "unknown", "delay_ms:-1"}) {
    Faults g;
    std::string error;
    EXPECT_FALSE(pavo::sim::parseFaults(bad, g, &error)) << bad;
    EXPECT_NE(error.find("bad simulator fault"), std::string::npos);
    EXPECT_EQ(g.failWrite, 0);
  }
}

TEST(Simulator, KeyTableIsCommittedAtTheEndMarkerOnly) {
  Keyboard kb(0x503a, 0, {});
  Payload old = report({0x00, 0xF0, 1, 1, 0, 1, 4});
  send(kb, {report({0x00, 0xF1}), old, tableEnd()});
  ASSERT_EQ(kb.record(0), std::vector<Payload>{old});

  // Cut short: the old table stays.
  send(kb, {report({0x00, 0xF1}), report({0x00, 0xF0, 1, 1, 0, 1, 9})});
  // Without the end marker the write stays open, and record 0 still holds the old table.
  EXPECT_TRUE(kb.writeOpen());
  EXPECT_EQ(kb.record(0), std::vector<Payload>{old});

  // A new write begins afresh; a two-report macro is kept whole.
  Payload m1 = report({0x00, 0xF0, 1, 2, 2, 1, 0, 0, 0, 0, 60});
  Payload m2 = m1;
  m2[11] = 0x33;
  // The unfinished write above (the one with key 9) is dropped, and only m1 and m2 land, in order,
  // as record 1.
  send(kb, {report({0x00, 0xF1}), m1, m2, tableEnd()});
  EXPECT_FALSE(kb.writeOpen());
  EXPECT_EQ(kb.record(0), std::vector<Payload>{old});
  EXPECT_EQ(kb.record(1), (std::vector<Payload>{m1, m2}));

  // A table read answers with each stored report in slot order (old, m1, m2), then one reply whose
  // first byte is 0xF6.
  auto replies = send(kb, {report({0x00, 0xF2})});
  ASSERT_EQ(replies.size(), 4u);
  EXPECT_EQ(replies[0], old);
  EXPECT_EQ(replies[2], m2);
  EXPECT_EQ(replies[3][0], 0xF6);

  // Records outside a write, and writes themselves, get no reply.
  EXPECT_TRUE(send(kb, {report({0x00, 0xF0, 1, 1, 0, 1, 7}), report({0x00, 0xF1}), tableEnd()}).empty());
  EXPECT_EQ(kb.record(0), std::vector<Payload>{old});
}

TEST(Simulator, LightTableAndCounters) {
  Keyboard kb(0x503a, 0, {});
  std::array<std::uint8_t, 261> light{};
  light.fill(5);
  kb.setLight(light);
  // Chunks without the end marker change nothing.
  send(kb, {report({0x00, 0xE1}), report({0x00, 0xE0, 61}, 9)});
  EXPECT_EQ(kb.light()[0], 5);
  // This end marker is 0xE6 in every byte, including the first.
  send(kb, {report({}, 0xE6)});
  EXPECT_EQ(kb.light()[0], 9);
  EXPECT_EQ(kb.light()[60], 9);
  EXPECT_EQ(kb.light()[61], 5);

  // 261 light bytes at 61 per chunk give 4 × 61 + 17, so the fifth reply carries 17 and a sixth
  // closes the read.
  auto replies = send(kb, {report({0x00, 0xE2})});
  ASSERT_EQ(replies.size(), 6u);
  EXPECT_EQ(replies[4][2], 17);
  EXPECT_EQ(replies[5][1], 0xE6);

  std::array<std::uint32_t, 87> c{};
  // The counter bytes come back low byte first from byte 3: 1 at byte 3 and 4 at byte 6. 87
  // counters × 4 = 348 bytes, which is 5 × 61 + 43, hence 43 in the sixth of seven replies.
  c[0] = 0x04030201;
  kb.setCounters(c);
  replies = send(kb, {report({0x00, 0xE3})});
  ASSERT_EQ(replies.size(), 7u);
  EXPECT_EQ(replies[0][1], 0xE3);
  EXPECT_EQ(replies[0][3], 1);
  EXPECT_EQ(replies[0][6], 4);
  EXPECT_EQ(replies[5][2], 43);
}

TEST(Simulator, StateFileKeepsTheTables) {
  namespace fs = std::filesystem;
  // The process id in the name keeps parallel test runs from sharing a file.
  fs::path file = fs::temp_directory_path() / ("pavo-sim-state-" + std::to_string(::getpid()));
  fs::remove(file);
  Payload rec = report({0x00, 0xF0, 2, 87, 0, 2, 4, 5});
  {
    Keyboard kb(0x523a, 0, {}, file.string());
    send(kb, {report({0x00, 0xF1}), rec, tableEnd()});
    std::array<std::uint8_t, 261> light{};
    light[260] = 0xAB;
    kb.setLight(light);
    kb.setVersion("V9");
  }
  {
    Keyboard kb(0x523a, 0, {}, file.string());
    // The asserts place layer 2, key 87 at record 173, just as layer 1, key 2 landed at record 1
    // above.
    EXPECT_EQ(kb.record(173), std::vector<Payload>{rec});
    EXPECT_EQ(kb.light()[260], 0xAB);
    EXPECT_EQ(kb.version(), "V9");
    EXPECT_EQ(kb.counters()[86], 870u);
  }
  // A damaged file gives what it can.
  std::ofstream(file, std::ios::app) << "record 999 00\nrecord 5 zz\nlight 12\ncounters 1 2\nversion\n";
  Keyboard kb(0x523a, 0, {}, file.string());
  EXPECT_EQ(kb.record(173), std::vector<Payload>{rec});
  EXPECT_TRUE(kb.record(5).empty());
  EXPECT_EQ(kb.light()[260], 0xAB);
  fs::remove(file);
}

TEST(Simulator, EnvironmentChoosesTheKeyboards) {
  // After "simulated:", comma-separated hex product ids each give one keyboard.
  setenv("PAVO_KEYBOARD", "simulated:503a,533a", 1);
  setenv("PAVO_SIM_FAULTS", "decoys", 1);
  auto p = pavo::sim::providerFromEnvironment();
  ASSERT_TRUE(p);
  ASSERT_EQ(p->keyboards().size(), 2u);
  EXPECT_EQ(p->keyboards()[1]->productId(), 0x533a);
  std::vector<pavo::hid::Interface> list;
  p->list(list);
  // Ten interfaces for the two keyboards, and only the one at index 4 opens.
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list[4].path, "hid#vid_0483&pid_503a&mi_01#simulated/0");
  EXPECT_EQ(pavo::hid::searchKeyboard(list), 1);
  EXPECT_FALSE(p->open(list[0].path));
  EXPECT_TRUE(p->open(list[4].path));

  setenv("PAVO_KEYBOARD", "hidraw", 1);
  EXPECT_FALSE(pavo::sim::providerFromEnvironment());
  // Cleared so that later tests in this process do not see a simulated provider.
  unsetenv("PAVO_KEYBOARD");
  unsetenv("PAVO_SIM_FAULTS");
  EXPECT_FALSE(pavo::sim::providerFromEnvironment());
}

}  // namespace
