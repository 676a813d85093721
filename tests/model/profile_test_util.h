/*
 * Helpers for the profile tests. listDiff walks two key lists field by field and recurses into
 * each item's sub-list, and configDiff applies it to the three named lists and every key entry,
 * then checks colours, counters and the highest and lowest keys; both return the first difference
 * as a path-like message. asLoaded turns an expected model into what a profile load should give,
 * so a test can fill a model with fillSample, save and load it, and compare the result with
 * configDiff. The byte helpers and the TempDir fixture give each test raw file access in its own
 * folder.
 */
#pragma once
// Helpers of the profile tests: deep comparison, sample data, files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "model/keyboard_config.h"
#include "platform/strings/u16.h"
#include "platform/text/codepage.h"
#include "tests/support/test_paths.h"

namespace profile_test {

// "" when equal, else where they first differ.
inline std::string listDiff(const CKeyList& a, const CKeyList& b, const std::string& at) {
  // Builds a message such as "macros[1].Delay: 101 vs 102"; bools and ints are widened to long
  // long so a single formatter serves every field.
  auto field = [&](const char* name, long long x, long long y) {
    return at + "." + name + ": " + std::to_string(x) + " vs " + std::to_string(y);
  };
  if (a.SizeOfView != b.SizeOfView) return field("SizeOfView", a.SizeOfView, b.SizeOfView);
  if (a.ViewStartAt != b.ViewStartAt) return field("ViewStartAt", a.ViewStartAt, b.ViewStartAt);
  if (a.CursorPos != b.CursorPos) return field("CursorPos", a.CursorPos, b.CursorPos);
  if (a.Cycles != b.Cycles) return field("Cycles", a.Cycles, b.Cycles);
  if (a.IsAutoInterval != b.IsAutoInterval)
    return field("IsAutoInterval", a.IsAutoInterval, b.IsAutoInterval);
  if (a.Delay != b.Delay) return field("Delay", a.Delay, b.Delay);
  if (a.PlayMode != b.PlayMode) return field("PlayMode", a.PlayMode, b.PlayMode);
  // Item counts are compared before the loop, so indexing items[i] on both sides stays in range.
  if (a.items.size() != b.items.size())
    return field("count", static_cast<long long>(a.items.size()),
                 static_cast<long long>(b.items.size()));
  // Only the sizes of the two sub-list vectors are compared here; their contents are compared item
  // by item inside the loop.
  if (a.subLists.size() != b.subLists.size()) return at + ": subLists out of step";
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    std::string item = at + "[" + std::to_string(i) + "]";
    // Items are compared as UTF-16 and converted to UTF-8 only to build the message.
    if (a.items[i] != b.items[i])
      return item + ": '" + pavo::text::encodeUtf8(a.items[i]) + "' vs '" +
             pavo::text::encodeUtf8(b.items[i]) + "'";
    // The path grows with each level, e.g. "combos[2]" then "combos[2][1]", so a deep mismatch
    // names every index on its way.
    std::string d = listDiff(a.subLists[i], b.subLists[i], item);
    if (!d.empty()) return d;
  }
  return "";
}

// The parts of the model a profile load may change.
inline std::string configDiff(const CKeyboardConfig& a, const CKeyboardConfig& b) {
  std::string d;
  // Checks run in a fixed order and stop at the first difference, so a failing test reports one
  // message, the named lists first.
  if (!(d = listDiff(a.predefinedCombos, b.predefinedCombos, "combos")).empty()) return d;
  if (!(d = listDiff(a.predefinedMacros, b.predefinedMacros, "macros")).empty()) return d;
  if (!(d = listDiff(a.predefinedEmus, b.predefinedEmus, "emus")).empty()) return d;
  // Covers every key index including 0, so the expected model must already look like a loaded one
  // (see asLoaded).
  for (int i = 0; i < KEY_INDEX_COUNT; ++i) {
    for (int c = 0; c < 3; ++c)
      if (a.areaColor[i][c] != b.areaColor[i][c]) return "areaColor " + std::to_string(i);
    if (a.pressCount[i] != b.pressCount[i]) return "pressCount " + std::to_string(i);
  }
  for (int e = 0; e < KEY_ENTRY_COUNT; ++e) {
    // Messages look like "entry 7 mode" or "entry 7[0]: 'A' vs 'B'".
    std::string at = "entry " + std::to_string(e);
    if (a.keyMode[e] != b.keyMode[e]) return at + " mode";
    if (a.keyHwCode[e] != b.keyHwCode[e]) return at + " code";
    if (!(d = listDiff(a.keyList[e], b.keyList[e], at)).empty()) return d;
  }
  if (a.highestKey != b.highestKey || a.lowestKey != b.lowestKey) return "highest/lowest";
  return "";
}

// What a load of a profile of c gives: key and area 0 are not in the file,
// the counters become unknown.
inline void asLoaded(CKeyboardConfig& c) {
  // Clears area 0's three colour components.
  for (int& k : c.areaColor[0]) k = 0;
  // Entries 0 and 1 are key 0's two layers under the key * 2 + layer indexing the transfer tests
  // use.
  for (int e = 0; e < 2; ++e) {
    c.keyMode[e] = c.keyHwCode[e] = 0;
    c.keyList[e] = CKeyList();
  }
  // Every byte of the counter array gets the same fill byte, so each counter ends up with one
  // fixed marker value that configDiff then requires from the loaded model.
  std::memset(c.pressCount, 0xC8, sizeof c.pressCount);
  c.highestKey = c.lowestKey = -1;
}

// Each text is appended through SetItem with 200000 as its first argument, in the order given; all
// other list fields keep their defaults.
inline CKeyList makeList(int sizeOfView, std::initializer_list<const char16_t*> texts) {
  CKeyList list;
  list.SizeOfView = sizeOfView;
  for (const char16_t* t : texts) list.SetItem(200000, t);
  return list;
}

// A model that differs from the defaults nearly everywhere: lists three
// levels deep with odd view and playback fields, colours, modes, counters.
inline void fillSample(CKeyboardConfig& c, int seed) {
  // Resets first so every field not set below has its default value.
  c.ResetToDefaults();
  for (int n = 0; n < 3; ++n) {
    // n = 0, 1, 2 picks combos, macros and emus, which get 4, 5 and 6 entries.
    CKeyList& named = n == 0 ? c.predefinedCombos : n == 1 ? c.predefinedMacros : c.predefinedEmus;
    for (int i = 0; i < 4 + n; ++i) {
      // Names differ per seed: seed 3, i = 2 gives "entry 32".
      named.SetItem(200000, u"entry " + pavo::str::formatInt(seed * 10 + i));
      // Each entry's sub-list varies its playback fields with i; for seed 2 and i = 3 this gives
      // Cycles 6, auto interval on, Delay 302 and PlayMode 0.
      CKeyList seq = makeList(9, {u"A Down", u"<30 ms>", u"A UP", u"Ctrl&Caps Exchange"});
      seq.Cycles = 3 + i;
      seq.IsAutoInterval = (i % 2) != 0;
      seq.Delay = 100 * i + seed;
      seq.PlayMode = i % 3;
      // Hangs a third level under item 1 of each sequence, so the recursion in listDiff goes three
      // lists deep.
      seq.SetSubList(1, makeList(2, {u"deep", u"<>|"}));
      named.SetSubList(i, seq);
    }
  }
  for (int i = 0; i < KEY_INDEX_COUNT; ++i)
    for (int k = 0; k < 3; ++k) c.areaColor[i][k] = (i * 7 + k * 50 + seed) % 256;
  // Fills entries 2, 5, 8 and so on; entries 0 and 1 stay at their defaults, which asLoaded clears
  // anyway.
  for (int e = 2; e < KEY_ENTRY_COUNT; e += 3) {
    // For e = 5 and seed 1 this gives mode 6 and code 26.
    c.keyMode[e] = (e + seed) % 9;
    c.keyHwCode[e] = (e * 5 + seed) % 256;
    // Odd entries get view size 9, even ones 6, so listDiff sees varied SizeOfView values.
    CKeyList seq = makeList(e % 2 ? 9 : 6, {u"LCTRL", u"'"});
    seq.ViewStartAt = -1;  // what SetCursor leaves on an empty list
    seq.CursorPos = e % 5;
    c.keyList[e].Assign(seq);
  }
  // Counters are set directly; highestKey and lowestKey below are fixed values, not derived from
  // them.
  for (int i = 0; i < KEY_INDEX_COUNT; ++i) c.pressCount[i] = i * 3 + seed;
  c.highestKey = 5;
  c.lowestKey = 7;
}

inline std::u16string widePath(const std::filesystem::path& p) {
  // Converts the narrow path string as Latin-1, one UTF-16 unit per byte.
  return pavo::str::fromLatin1(p.string());
}

inline std::string readBytes(const std::filesystem::path& p) {
  // Opening at the end lets tellg give the file size before seeking back to read.
  std::ifstream in(p, std::ios::binary | std::ios::ate);
  // A missing file gives the same empty string as an empty file.
  if (!in) return {};
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of the statement; write errors are not
  // reported.
  std::ofstream(p, std::ios::binary) << bytes;
}

// A fresh folder per test, removed with the fixture.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // Any leftover folder from an earlier run at the same path is removed first, so each test
    // starts empty.
    dir_ = pavo::testing::perTestPath("pavo_profile");
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

}  // namespace profile_test
