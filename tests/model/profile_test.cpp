/*
 * Tests that CKeyboardConfig saves profiles byte for byte as expected and loads them back,
 * including other encodings, looser XML forms, out-of-range values, refused files and size limits.
 * ProfileTest gives each test a temporary directory dir_, a config() factory and loadBody(), which
 * wraps a fragment in a PAVO file and loads it. Most tests save into dir_, load into a second
 * config set up differently, and compare the two with configDiff, where an empty result means
 * equal. Key entries are indexed as key ID times two plus Level, so KEY ID 87 at Level 1 lands in
 * entry 175.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "profile_test_util.h"

namespace {

using namespace profile_test;
namespace fs = std::filesystem;

// Splits only at CR LF and drops the separators, so "a\r\nb" gives {"a", "b<no CR LF>"}. A last
// piece without CR LF gets a visible marker, so a missing final line end or a bare LF fails a line
// comparison. Text ending in CR LF adds no empty last line, and empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

class ProfileTest : public TempDir {
 protected:
  // deviceType is set before ResetToDefaults runs, so the reset sees the chosen type.
  std::unique_ptr<CKeyboardConfig> config(int deviceType = 0) {
    auto c = std::make_unique<CKeyboardConfig>();
    c->deviceType = deviceType;
    c->ResetToDefaults();
    return c;
  }
  // Loads a file made of the declaration, a PAVO root and body.
  bool loadBody(CKeyboardConfig& c, const std::string& body) {
    // Every call overwrites the same body.pro. The body must carry its own line ends, because only
    // the declaration and the root tags get CR LF here.
    fs::path p = dir_ / "body.pro";
    writeBytes(p, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PAVO>\r\n" + body + "</PAVO>\r\n");
    return c.LoadProfile(widePath(p));
  }
};

// Compares against the checked-in small.pro line by line first, so a failure names the first line
// that differs. The count and full-byte checks then catch extra lines and stray bytes.
TEST_F(ProfileTest, SavesTheExactLayout) {
  auto c = config();
  CKeyList copy = makeList(6, {u"LCTRL", u"C"});
  c->predefinedCombos.SetItem(200000, u"Copy");
  c->predefinedCombos.SetSubList(0, copy);
  // Entry 11 is key 5 at Level 1. LoadsOtherEncodings reads this same macro back from the
  // reference file at keyList[11].
  c->keyMode[5 * 2 + 1] = KEY_MODE_MACRO;
  c->keyList[5 * 2 + 1].Assign(makeList(9, {u"A Down", u"<30 ms>", u"A UP"}));

  fs::path p = dir_ / "small.pro";
  ASSERT_TRUE(c->SaveProfile(widePath(p)));
  std::string got = readBytes(p);
  std::string want = readBytes(fs::path(PAVO_PROFILE_DATA) / "small.pro");
  // A reference that reads as empty would make the comparisons below pointless, so the test stops
  // here.
  ASSERT_FALSE(want.empty());
  std::vector<std::string> gotLines = splitLines(got), wantLines = splitLines(want);
  for (std::size_t i = 0; i < std::min(gotLines.size(), wantLines.size()); ++i)
    ASSERT_EQ(gotLines[i], wantLines[i]) << "line " << i + 1;
  EXPECT_EQ(gotLines.size(), wantLines.size());
  EXPECT_EQ(got, want);
}

// 64-bit FNV-1a of a file's bytes.
uint64_t fnv1a(const std::string& bytes) {
  // Each byte is XORed in and then multiplied by the FNV prime. Unsigned overflow keeps the
  // arithmetic modulo 2^64.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// A 10-event macro on every key and 30 named entries in each list, with
// texts that need escaping and characters beyond ASCII.
void fillLarge(CKeyboardConfig& c) {
  // Starts from the defaults for device type 1, so everything not overwritten below is that type's
  // reset state.
  c.deviceType = 1;
  c.ResetToDefaults();
  // Builds events triples of down, delay and up, so macro(10, i) holds 30 items. Key names cycle
  // through Key0 to Key39. The list settings come from seed so lists differ: Delay is minus seed,
  // IsAutoInterval follows its parity and PlayMode cycles through 0 to 2.
  auto macro = [](int events, int seed) {
    CKeyList list = makeList(9, {});
    for (int i = 0; i < events; ++i) {
      std::u16string key = u"Key" + pavo::str::formatInt((i + seed) % 40);
      list.SetItem(200000, key + u" Down");
      list.SetItem(200000, pavo::str::formatDelay(30 + i * seed));
      list.SetItem(200000, key + u" UP");
    }
    list.Cycles = seed;
    list.Delay = -seed;
    list.IsAutoInterval = seed % 2;
    list.PlayMode = seed % 3;
    return list;
  };
  CKeyList* named[] = {&c.predefinedCombos, &c.predefinedMacros, &c.predefinedEmus};
  for (CKeyList* list : named)
    for (int i = 0; i < 30; ++i) {
      // Each name mixes characters XML must escape with non-ASCII text, including one character
      // outside the Basic Multilingual Plane, so both escaping and UTF-8 multi-byte output are
      // covered.
      list->SetItem(200000, u"Entry <" + pavo::str::formatInt(i) + u"> & \"\u00e9\u4e2d\U0001F600\"");
      // Attaches the macro at CursorPos, which the test takes to be the entry just added.
      list->SetSubList(list->CursorPos, macro(10, i));
    }
  // Starts at area 1 because area 0 is not saved in a profile. For example, area 1, component 2
  // gets (37 + 182) % 256 = 219.
  for (int i = 1; i < KEY_INDEX_COUNT; ++i)
    for (int k = 0; k < 3; ++k) c.areaColor[i][k] = (i * 37 + k * 91) % 256;
  // Starts at entry 2, which skips both layers of key 0, since those are not part of a profile
  // either.
  for (int e = 2; e < KEY_ENTRY_COUNT; ++e) {
    c.keyMode[e] = KEY_MODE_MACRO;
    c.keyHwCode[e] = e % 256;
    c.keyList[e].Assign(macro(10, e));
  }
}

// Pins the exact size and FNV-1a hash of three saved profiles. Any change to the output, even one
// byte, breaks these numbers, so a deliberate format change means recomputing them.
TEST_F(ProfileTest, SavedBytesStayTheSame) {
  struct Case {
    const char* name;
    std::function<void(CKeyboardConfig&)> fill;
    std::size_t size;
    uint64_t hash;
  };
  const Case cases[] = {
      {"reset", [](CKeyboardConfig& c) { c.deviceType = 3; c.ResetToDefaults(); }, 36844, 1881439703955700687ull},
      {"sample", [](CKeyboardConfig& c) { fillSample(c, 2); }, 68926, 14320726504977054597ull},
      {"large", fillLarge, 1189540, 11688789027610967799ull},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Every case starts from a type 0 config, and its fill function sets the type it needs.
    auto c = config();
    k.fill(*c);
    // All cases reuse one path, so each save must fully replace the previous file.
    fs::path p = dir_ / "bytes.pro";
    ASSERT_TRUE(c->SaveProfile(widePath(p)));
    std::string bytes = readBytes(p);
    EXPECT_EQ(bytes.size(), k.size);
    EXPECT_EQ(fnv1a(bytes), k.hash);
  }
}

TEST_F(ProfileTest, ResetProfileHasOneLinePerTag) {
  auto c = config(3);
  fs::path p = dir_ / "reset.pro";
  ASSERT_TRUE(c->SaveProfile(widePath(p)));
  std::string text = readBytes(p);
  // 973 lines each ending in CR LF. A last line without CR LF would add a marked extra piece and
  // change the count.
  EXPECT_EQ(splitLines(text).size(), 973u);
  // Checks that the first LF in the file comes straight after a CR.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
  EXPECT_EQ(text.rfind("\r\n"), text.size() - 2);
}

TEST_F(ProfileTest, RoundTripsEveryDeviceType) {
  // Device types 0 through 4.
  for (int type = 0; type <= 4; ++type) {
    SCOPED_TRACE("device type " + std::to_string(type));
    auto saved = config(type);
    // Two different samples go to saved and loaded, so any value the load fails to overwrite shows
    // up in the diff.
    fillSample(*saved, type);
    fs::path p = dir_ / ("type" + std::to_string(type) + ".pro");
    ASSERT_TRUE(saved->SaveProfile(widePath(p)));

    auto loaded = config(type);
    fillSample(*loaded, type + 40);
    // language and currentKey are set on the target to prove a load leaves them untouched.
    loaded->language = "KOREA";
    loaded->currentKey = 12;
    ASSERT_TRUE(loaded->LoadProfile(widePath(p)));

    // Counters and key 0 / area 0 are not part of a profile.
    for (int i = 0; i < KEY_INDEX_COUNT; ++i) {
      // After a load, every press counter is negative. The value is copied into saved so the diff
      // ignores counters.
      EXPECT_LT(loaded->pressCount[i], 0);
      saved->pressCount[i] = loaded->pressCount[i];
    }
    EXPECT_EQ(loaded->highestKey, -1);
    EXPECT_EQ(loaded->lowestKey, -1);
    saved->highestKey = saved->lowestKey = -1;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(loaded->areaColor[0][k], 0);
    for (int e = 0; e < 2; ++e) {
      EXPECT_EQ(loaded->keyMode[e], 0);
      EXPECT_EQ(loaded->keyHwCode[e], 0);
      EXPECT_EQ(loaded->keyList[e].Count(), 0);
    }
    // Clears saved's area 0 and both key 0 entries so they match the load, which leaves them
    // empty.
    for (int k = 0; k < 3; ++k) saved->areaColor[0][k] = 0;
    for (int e = 0; e < 2; ++e) {
      saved->keyMode[e] = saved->keyHwCode[e] = 0;
      saved->keyList[e] = CKeyList();
    }
    EXPECT_EQ(configDiff(*saved, *loaded), "");
    EXPECT_EQ(loaded->language, "KOREA");
    EXPECT_EQ(loaded->currentKey, 12);
  }
}

TEST_F(ProfileTest, LoadsOtherEncodings) {
  std::string utf8 = readBytes(fs::path(PAVO_PROFILE_DATA) / "small.pro");
  std::string utf16 = "\xff\xfe";
  // Widens each byte into one little-endian UTF-16 code unit after the FF FE mark. This matches
  // the text only while the reference file is pure ASCII.
  for (char ch : utf8) utf16 += std::string{ch, '\0'};
  auto want = config();
  ASSERT_TRUE(want->LoadProfile(widePath(fs::path(PAVO_PROFILE_DATA) / "small.pro")));
  // Confirms the reference file still holds the layout SavesTheExactLayout writes before it is
  // used as the expected result.
  ASSERT_EQ(want->predefinedCombos.GetSubList(0).GetItem(1), u"C");
  ASSERT_EQ(want->keyList[11].GetItem(1), u"<30 ms>");
  // Tries UTF-8 with its byte-order mark, then UTF-16 little-endian with its mark.
  for (const std::string& bytes : {"\xef\xbb\xbf" + utf8, utf16}) {
    auto c = config();
    writeBytes(dir_ / "enc.pro", bytes);
    ASSERT_TRUE(c->LoadProfile(widePath(dir_ / "enc.pro")));
    EXPECT_EQ(configDiff(*c, *want), "");
  }
}

TEST_F(ProfileTest, ResetProfilesLoadBackEqual) {
  for (int type = 1; type <= 4; ++type) {
    SCOPED_TRACE("device type " + std::to_string(type));
    auto saved = config(type);
    fs::path p = dir_ / "reset.pro";
    ASSERT_TRUE(saved->SaveProfile(widePath(p)));
    auto loaded = config(type);
    // The target starts from sample data, so the reset values have to replace it completely.
    fillSample(*loaded, type);
    ASSERT_TRUE(loaded->LoadProfile(widePath(p)));
    // Brings saved into the state the comparison expects after a load.
    asLoaded(*saved);
    EXPECT_EQ(configDiff(*saved, *loaded), "");
  }
}

TEST_F(ProfileTest, ForgivingFormsStillLoad) {
  // Whole profiles as other writers or an editor leave them.
  const std::string saved = readBytes(fs::path(PAVO_PROFILE_DATA) / "small.pro");
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  // A prefix check: the reference file must begin with exactly this declaration for body to be
  // correct.
  ASSERT_EQ(saved.rfind(declaration, 0), 0u);
  const std::string body = saved.substr(declaration.size());
  // Always works on saved, replacing every occurrence of from.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string out;
    for (size_t at = 0;;) {
      size_t next = saved.find(from, at);
      // When next is npos, next - at wraps around and substr stops at the end, so the remaining
      // tail is appended before returning.
      out += saved.substr(at, next - at);
      if (next == std::string::npos) return out;
      out += to;
      at = next + from.size();
    }
  };
  // The "no last line end" case assumes the reference file ends in CR LF and cuts those two bytes.
  const std::pair<const char*, std::string> cases[] = {
      {"no declaration", body},
      {"other declaration", "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n" + body},
      {"line feeds", replaced("\r\n", "\n")},
      {"one line", replaced("\r\n", "")},
      {"indented", replaced("\r\n<", "\r\n\t  <")},
      {"no last line end", saved.substr(0, saved.size() - 2)},
      {"blank lines after", saved + "\r\n\r\n"},
      {"comments and doctype",
       declaration + "<!-- keys -->\r\n<!DOCTYPE PAVO>\r\n" + body + "<!-- end -->\r\n"},
  };
  auto want = config();
  ASSERT_TRUE(want->LoadProfile(widePath(fs::path(PAVO_PROFILE_DATA) / "small.pro")));
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    auto c = config();
    writeBytes(dir_ / "form.pro", bytes);
    ASSERT_TRUE(c->LoadProfile(widePath(dir_ / "form.pro")));
    EXPECT_EQ(configDiff(*c, *want), "");
  }
}

TEST_F(ProfileTest, EscapesItemTexts) {
  auto c = config();
  // Entry 3 is key 1 at Level 1, hence the "key 1" label below. The last text is already an
  // entity, so its ampersand must be escaped again.
  c->keyList[3].Assign(makeList(6, {u"<30 ms>", u"<>|", u"'", u"Ctrl&Caps Exchange", u"\"&amp;"}));
  fs::path p = dir_ / "escaped.pro";
  ASSERT_TRUE(c->SaveProfile(widePath(p)));
  std::string text = readBytes(p);
  // A literal "&amp;" is written as "&amp;amp;", so loading gives back the text as it was, not a
  // decoded ampersand.
  for (const char* escaped : {"t1=\"&lt;30 ms&gt;\"", "t1=\"&lt;&gt;|\"", "t1=\"&apos;\"",
                              "t1=\"Ctrl&amp;Caps Exchange\"", "t1=\"&quot;&amp;amp;\""})
    EXPECT_NE(text.find(escaped), std::string::npos) << escaped;

  auto loaded = config();
  ASSERT_TRUE(loaded->LoadProfile(widePath(p)));
  EXPECT_EQ(listDiff(loaded->keyList[3], c->keyList[3], "key 1"), "");
}

// Unknown elements and attributes are skipped, and attributes are found by name in any order. A
// later duplicate AREA or KEY with the same ID replaces the earlier one: area 87 ends with Red 9,
// and entry 23 holds only "second". Missing colour components read as 0.
TEST_F(ProfileTest, FindsKeysAndAreasByAttributes) {
  auto c = config();
  ASSERT_TRUE(loadBody(*c,
                       "<Other/>\r\n"
                       "<BackgroundLightSettings>\r\n"
                       "<AREA ID=\"87\" Red=\"1\" Green=\"2\" Blue=\"3\"/>\r\n"
                       "<note/>\r\n"
                       "<AREA Blue=\"6\" Green=\"5\" Red=\"4\" ID=\"2\" extra=\"x\"/>\r\n"
                       "<AREA ID=\"1\" Red=\"7\"/>\r\n"
                       "<AREA ID=\"87\" Red=\"9\" Green=\"9\" Blue=\"9\"/>\r\n"
                       "</BackgroundLightSettings>\r\n"
                       "<CurrentSettings>\r\n"
                       "<KEY ID=\"87\" Level=\"1\" Mode=\"3\" HWCode=\"4\">"
                       "<ComboKey><List SizeOfView=\"9\"><x ID=\"0\" t1=\"A Down\"/></List>"
                       "</ComboKey></KEY>\r\n"
                       "<KEY ID=\"10\" Mode=\"1\" HWCode=\"44\"/>\r\n"
                       "<KEY ID=\"11\" Level=\"1\" Mode=\"2\" HWCode=\"0\">"
                       "<ComboKey><List><x ID=\"0\" t1=\"first\"/></List></ComboKey></KEY>\r\n"
                       "<KEY ID=\"11\" Level=\"1\" Mode=\"2\" HWCode=\"0\">"
                       "<ComboKey><List><x ID=\"0\" t1=\"second\"/></List></ComboKey></KEY>\r\n"
                       "<KEY ID=\"12\" Level=\"0\" Mode=\"1\" HWCode=\"12\"/>\r\n"
                       "</CurrentSettings>\r\n"));
  // The second AREA with ID 87 wins.
  EXPECT_EQ(c->areaColor[87][0], 9);
  EXPECT_EQ(c->areaColor[2][0], 4);
  EXPECT_EQ(c->areaColor[2][1], 5);
  EXPECT_EQ(c->areaColor[2][2], 6);
  EXPECT_EQ(c->areaColor[1][0], 7);
  EXPECT_EQ(c->areaColor[1][1], 0);
  EXPECT_EQ(c->areaColor[3][0], 0);
  EXPECT_EQ(c->keyMode[175], 3);
  EXPECT_EQ(c->keyHwCode[175], 4);
  EXPECT_EQ(c->keyList[175].GetItem(0), u"A Down");
  EXPECT_EQ(c->keyList[175].SizeOfView, 9);
  EXPECT_EQ(c->keyHwCode[20], 44);  // no Level: the top layer
  EXPECT_EQ(c->keyHwCode[21], 0);
  // The duplicate KEY replaced the first list rather than appending to it.
  EXPECT_EQ(c->keyList[23].Count(), 1);
  EXPECT_EQ(c->keyList[23].GetItem(0), u"second");
  EXPECT_EQ(c->keyHwCode[24], 12);  // read on after a KEY without ComboKey
  EXPECT_EQ(c->keyList[24].Count(), 0);
  EXPECT_EQ(c->keyHwCode[2], 0);  // what the file lacks is empty
  // The file has no PredefinedCombo, so the defaults set by config() are cleared, not kept.
  EXPECT_EQ(c->predefinedCombos.SizeOfView, 0);
}

TEST_F(ProfileTest, AreaOrderDoesNotMatter) {
  std::string up, down;
  // Area i gets Red 2i, so area 50 has Red 100. The up string lists areas in ascending order and
  // down in descending order.
  for (int i = 1; i <= 87; ++i) {
    std::string id = std::to_string(i), v = std::to_string(i * 2);
    up += "<AREA ID=\"" + id + "\" Red=\"" + v + "\" Green=\"" + id + "\" Blue=\"1\"/>\r\n";
    down = "<AREA ID=\"" + id + "\" Red=\"" + v + "\" Green=\"" + id + "\" Blue=\"1\"/>\r\n" + down;
  }
  auto a = config(), b = config();
  ASSERT_TRUE(loadBody(*a, "<BackgroundLightSettings>" + up + "</BackgroundLightSettings>"));
  ASSERT_TRUE(loadBody(*b, "<BackgroundLightSettings>" + down + "</BackgroundLightSettings>"));
  EXPECT_EQ(a->areaColor[50][0], 100);
  EXPECT_EQ(configDiff(*a, *b), "");
}

// The cases show each section is searched for only after the previous one found, in the order
// combo, macro, emu, lights, keys. A section that sits earlier in the file is missed, while a
// missing section does not move the search point. KEY ID 3 with no Level maps to entry 6.
TEST_F(ProfileTest, SectionsAreSearchedInTheirOrder) {
  const std::string combo = "<PredefinedCombo><List SizeOfView=\"6\"><x t1=\"c\"/></List></PredefinedCombo>";
  const std::string macro = "<PredefinedMacro><List SizeOfView=\"9\"><x t1=\"m\"/></List></PredefinedMacro>";
  const std::string emu = "<PredefinedEmu><List SizeOfView=\"9\"><x t1=\"e\"/></List></PredefinedEmu>";
  const std::string keys = "<CurrentSettings><KEY ID=\"3\" HWCode=\"9\"/></CurrentSettings>";
  const std::string light = "<BackgroundLightSettings><AREA ID=\"3\" Red=\"8\"/></BackgroundLightSettings>";
  struct Case {
    std::string body;
    const char16_t *combo, *macro, *emu;
    int keyCode, red;
  } cases[] = {
      {combo + macro + emu + light + keys, u"c", u"m", u"e", 9, 8},
      {combo + emu + light + keys, u"c", u"", u"e", 9, 8},  // macro section missing
      {emu + combo + macro + light + keys, u"c", u"m", u"", 9, 8},  // emu before combo
      {keys + combo + light, u"c", u"", u"", 0, 8},  // keys before the lights
      {light + combo + macro + emu + keys, u"c", u"m", u"e", 9, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.body);
    auto c = config();
    ASSERT_TRUE(loadBody(*c, k.body));
    EXPECT_EQ(c->predefinedCombos.GetItem(0), k.combo);
    EXPECT_EQ(c->predefinedMacros.GetItem(0), k.macro);
    EXPECT_EQ(c->predefinedEmus.GetItem(0), k.emu);
    EXPECT_EQ(c->keyHwCode[6], k.keyCode);
    EXPECT_EQ(c->areaColor[3][0], k.red);
  }
}

// Every case must return false and leave the config exactly as it was. before is filled the same
// way and never loaded, so it serves as the reference.
TEST_F(ProfileTest, RefusedFilesChangeNothing) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path&)> make;
  } cases[] = {
      {"missing", [](const fs::path& d) { return d / "none.pro"; }},
      {"folder", [](const fs::path& d) { return d; }},
      {"empty", [](const fs::path& d) { writeBytes(d / "f", ""); return d / "f"; }},
      {"binary", [](const fs::path& d) { writeBytes(d / "f", std::string("\0\xff\x01\x80PAVO", 8)); return d / "f"; }},
      {"plain text", [](const fs::path& d) { writeBytes(d / "f", "PAVO profile\r\n"); return d / "f"; }},
      {"other root", [](const fs::path& d) { writeBytes(d / "f", "<Pavo><CurrentSettings/></Pavo>"); return d / "f"; }},
      {"nested root", [](const fs::path& d) { writeBytes(d / "f", "<X><PAVO><CurrentSettings/></PAVO></X>"); return d / "f"; }},
      // Cut after a whole section: the root has no end tag.
      {"unclosed root", [](const fs::path& d) { writeBytes(d / "f", "<PAVO><PredefinedCombo><List/></PredefinedCombo>\r\n"); return d / "f"; }},
      // UTF-16 with an item text that no encoding could write back.
      {"lone surrogate", [](const fs::path& d) {
         // The # placeholder becomes one unpaired surrogate code unit, which cannot be encoded
         // back.
         std::string utf16 = "\xff\xfe";
         for (char ch : std::string("<PAVO><PredefinedCombo><List><x t1=\"#\"/></List></PredefinedCombo></PAVO>"))
           utf16 += ch == '#' ? std::string("\x00\xd8", 2) : std::string{ch, '\0'};
         writeBytes(d / "f", utf16);
         return d / "f";
       }},
      {"lone surrogate, UTF-16 without a mark", [](const fs::path& d) {
         std::string utf16;
         for (char ch : std::string("<PAVO><PredefinedCombo><List><x t1=\"#\"/></List></PredefinedCombo></PAVO>"))
           utf16 += ch == '#' ? std::string("\x00\xdc", 2) : std::string{ch, '\0'};
         writeBytes(d / "f", utf16);
         return d / "f";
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto c = config(2), before = config(2);
    fillSample(*c, 3);
    fillSample(*before, 3);
    EXPECT_FALSE(c->LoadProfile(widePath(k.make(dir_))));
    EXPECT_EQ(configDiff(*c, *before), "");
  }
}

// Colours are clamped to 0 to 255. Area IDs outside 0 to 87 are ignored, but area 0 is read here.
// KEYs with an ID or Level out of range are dropped. An out-of-range Mode or HWCode resets that
// entry to none and 0 instead of clamping it.
TEST_F(ProfileTest, OutOfRangeValuesAreLimited) {
  auto c = config();
  ASSERT_TRUE(loadBody(*c,
                       "<BackgroundLightSettings>"
                       "<AREA ID=\"88\" Red=\"1\"/><AREA ID=\"-1\" Red=\"1\"/>"
                       "<AREA ID=\"4\" Red=\"300\" Green=\"-5\" Blue=\"255\"/>"
                       "<AREA ID=\"0\" Red=\"9\"/>"
                       "</BackgroundLightSettings>"
                       "<CurrentSettings>"
                       "<KEY ID=\"88\" Level=\"0\" Mode=\"1\" HWCode=\"1\"/>"
                       "<KEY ID=\"-1\" Level=\"1\" Mode=\"1\" HWCode=\"1\"/>"
                       "<KEY ID=\"0\" Level=\"2\" Mode=\"1\" HWCode=\"1\"/>"
                       "<KEY ID=\"1\" Level=\"-1\" Mode=\"1\" HWCode=\"1\"/>"
                       "<KEY ID=\"5\" Level=\"0\" Mode=\"9\" HWCode=\"256\"/>"
                       "<KEY ID=\"5\" Level=\"1\" Mode=\"-1\" HWCode=\"-1\"/>"
                       "<KEY ID=\"6\" Level=\"0\" Mode=\"8\" HWCode=\"255\"/>"
                       "<KEY ID=\"7\" Level=\"0\" Mode=\"3\" HWCode=\"0\"><ComboKey>"
                       "<List Cycles=\"300\" Delay=\"70000\" PlayMode=\"5\"><x ID=\"0\" t1=\"A Down\"/></List>"
                       "</ComboKey></KEY>"
                       "</CurrentSettings>"));
  EXPECT_EQ(c->areaColor[4][0], 255);
  EXPECT_EQ(c->areaColor[4][1], 0);
  EXPECT_EQ(c->areaColor[4][2], 255);
  EXPECT_EQ(c->areaColor[0][0], 9);
  for (int e : {0, 1, 2, 3}) EXPECT_EQ(c->keyHwCode[e], 0) << e;  // skipped, not aliased
  // Entry 10 is KEY 5 at Level 0: Mode 9 and HWCode 256 fall back to none and 0.
  EXPECT_EQ(c->keyMode[10], KEY_MODE_NONE);
  EXPECT_EQ(c->keyHwCode[10], 0);
  // Entry 11 is KEY 5 at Level 1: -1 values fall back in the same way.
  EXPECT_EQ(c->keyMode[11], KEY_MODE_NONE);
  EXPECT_EQ(c->keyHwCode[11], 0);
  // Mode 8 and HWCode 255 are the largest values kept.
  EXPECT_EQ(c->keyMode[12], KEY_MODE_POWER);
  EXPECT_EQ(c->keyHwCode[12], 255);
  // A macro's numbers as the keyboard can hold them.
  EXPECT_EQ(c->keyMode[14], KEY_MODE_MACRO);
  // Cycles 300 clamps to 255, Delay 70000 to 65535, and an unknown PlayMode becomes PLAY_TIMES.
  EXPECT_EQ(c->keyList[14].Cycles, 255);
  EXPECT_EQ(c->keyList[14].Delay, 65535);
  EXPECT_EQ(c->keyList[14].PlayMode, PLAY_TIMES);
}

TEST_F(ProfileTest, FilesBeyondTheLimitsAreRefusedWhole) {
  // Each KEY asks for 4096 items with a few bytes; together more than a load
  // may take. The same with a list nested too deep, or an ID past the cap.
  std::string keys;
  // 87 keys times 2 layers gives 174 KEYs, each asking for 4096 items, 712704 in all.
  for (int key = 1; key <= 87; ++key)
    for (int layer = 0; layer < 2; ++layer)
      keys += "<KEY ID=\"" + std::to_string(key) + "\" Level=\"" + std::to_string(layer) +
              "\" Mode=\"3\"><ComboKey><List><x ID=\"4095\"/></List></ComboKey></KEY>";
  std::string deep;
  // XML_DEPTH_LIMIT + 1 nested levels, one more than a load accepts.
  for (int i = 0; i <= CKeyList::XML_DEPTH_LIMIT; ++i) deep += "<List><x>";
  for (int i = 0; i <= CKeyList::XML_DEPTH_LIMIT; ++i) deep += "</x></List>";
  const std::string bodies[] = {
      "<PredefinedCombo><List><x/></List></PredefinedCombo><CurrentSettings>" + keys + "</CurrentSettings>",
      "<PredefinedMacro>" + deep + "</PredefinedMacro>",
      "<CurrentSettings><KEY ID=\"1\"><ComboKey><List><x ID=\"4096\"/></List></ComboKey></KEY></CurrentSettings>",
  };
  // A refused load must leave the sample data untouched, even when earlier sections were valid.
  for (const std::string& body : bodies) {
    auto c = config();
    fillSample(*c, 3);
    auto before = config();
    fillSample(*before, 3);
    EXPECT_FALSE(loadBody(*c, body));
    EXPECT_EQ(configDiff(*c, *before), "");
  }
}

TEST_F(ProfileTest, DeepestListsSaveAndLoadBack) {
  // Lists nested as deep as a load takes them, the innermost item without a
  // list of its own: what loads is saved and loads back equal.
  std::string deep;
  // Exactly XML_DEPTH_LIMIT levels, with SizeOfView i + 2 so every level can be told apart after
  // the round trip.
  for (int i = 0; i < CKeyList::XML_DEPTH_LIMIT; ++i)
    deep += "<List SizeOfView=\"" + std::to_string(i + 2) + "\"><x ID=\"0\" t1=\"level\">";
  for (int i = 0; i < CKeyList::XML_DEPTH_LIMIT; ++i) deep += "</x></List>";
  auto c = config();
  ASSERT_TRUE(loadBody(*c, "<PredefinedMacro>" + deep + "</PredefinedMacro>"));
  int depth = 0;
  // Counts the lists that have items, following the first item's sub-list. The innermost item has
  // no list of its own, so the walk stops there.
  for (const CKeyList* l = &c->predefinedMacros; l->Count() > 0; l = &l->subLists[0]) ++depth;
  ASSERT_EQ(depth, CKeyList::XML_DEPTH_LIMIT);
  fs::path p = dir_ / "deep.pro";
  ASSERT_TRUE(c->SaveProfile(widePath(p)));
  auto loaded = config();
  fillSample(*loaded, 1);
  ASSERT_TRUE(loaded->LoadProfile(widePath(p)));
  EXPECT_EQ(configDiff(*c, *loaded), "");
}

TEST_F(ProfileTest, WhatSavesLoadsBackWhole) {
  // The most items a profile may hold: a 1600-item macro on every key but
  // one, which holds as many items as one list may, an entry with lists
  // nested as deep as they may be, the rest in the named lists.
  auto c = config();
  // left tracks the remaining item budget, so the profile ends up holding exactly XML_ITEM_BUDGET
  // items.
  long long left = CKeyList::XML_ITEM_BUDGET;
  CKeyList macro;
  for (int i = 0; i < 1600; ++i) macro.SetItem(200000, i % 2 ? u"A UP" : u"A Down");
  for (int e = 3; e < KEY_ENTRY_COUNT; ++e, left -= 1600) c->keyList[e].Assign(macro);
  for (int i = 0; i < CKeyList::XML_ITEM_LIMIT; ++i, --left) c->keyList[2].SetItem(200000, u"B");
  // The chain is "deep" in predefinedMacros, one "level" for each level from 2 up to
  // XML_DEPTH_LIMIT - 1, and "deepest" innermost. That is 1 + (XML_DEPTH_LIMIT - 2) + 1 =
  // XML_DEPTH_LIMIT items, which matches the subtraction below.
  CKeyList deep = makeList(3, {u"deepest"});
  for (int level = 2; level < CKeyList::XML_DEPTH_LIMIT; ++level) {
    CKeyList outer = makeList(level, {u"level"});
    outer.SetSubList(0, deep);
    deep = outer;
  }
  c->predefinedMacros.SetItem(200000, u"deep");
  c->predefinedMacros.SetSubList(c->predefinedMacros.CursorPos, deep);
  left -= CKeyList::XML_DEPTH_LIMIT;
  CKeyList* named[] = {&c->predefinedCombos, &c->predefinedMacros, &c->predefinedEmus};
  // Shares out the rest round-robin. Each entry costs 1 item plus take sub-items, and take is
  // capped at left - 1, so left reaches exactly 0.
  for (int n = 0; left > 0; n = (n + 1) % 3) {
    CKeyList& list = *named[n];
    list.SetItem(200000, u"entry");
    long long take = std::min<long long>(left - 1, CKeyList::XML_ITEM_LIMIT);
    CKeyList seq;
    for (long long i = 0; i < take; ++i) seq.SetItem(200000, u"B");
    list.SetSubList(list.CursorPos, seq);
    left -= 1 + take;
  }
  fs::path p = dir_ / "largest.pro";
  ASSERT_TRUE(c->SaveProfile(widePath(p)));
  auto loaded = config();
  ASSERT_TRUE(loaded->LoadProfile(widePath(p)));
  // Sets c's counters and key extremes to the values the comparison expects from a fresh load.
  c->highestKey = c->lowestKey = -1;
  std::memset(c->pressCount, 0xC8, sizeof c->pressCount);
  EXPECT_EQ(configDiff(*c, *loaded), "");

  // One item more is not saved, and the file stays as it was.
  const std::string saved = readBytes(p);
  // One item past the budget: the save must fail without touching the existing file.
  c->predefinedEmus.SetItem(200000, u"one more");
  EXPECT_FALSE(c->SaveProfile(widePath(p)));
  EXPECT_EQ(readBytes(p), saved);
}

TEST_F(ProfileTest, FailedSaveReportsFalse) {
  auto c = config();
  fs::create_directories(dir_ / "folder");
  // A directory cannot be saved over, and it must still exist afterwards.
  EXPECT_FALSE(c->SaveProfile(widePath(dir_ / "folder")));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  // A save into a missing directory fails rather than creating the directory.
  EXPECT_FALSE(c->SaveProfile(widePath(dir_ / "missing" / "x.pro")));

  fs::path p = dir_ / "kept.pro";
  ASSERT_TRUE(c->SaveProfile(widePath(p)));
  // Saving over an existing profile succeeds.
  EXPECT_TRUE(c->SaveProfile(widePath(p)));  // replaces what is there
}

}  // namespace
