// Saving and loading a profile, each beside the same work done plainly on
// the same file: the save beside writing the same bytes with the same
// syncing (a temporary file in the folder, fsync, rename, fsync of the
// folder), the load beside pugixml loading the same file. Both sides warm
// (the file is in the page cache) and in the same memory regime: each keeps
// its one document object (the configuration here, an xml_document there)
// and replaces its contents on every load. The two sides alternate run by
// run (which goes first alternates too); each round gives one ratio, and the
// median of the rounds' ratios is the one judged. Two profiles: a 10-event
// macro on every key (with 30 entries in each named list), and the largest
// profile the program saves. The loaded profile is checked against the
// saved one.
//
//   profile_bench [--rounds N]   (default 31 rounds per profile)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "bench/interleaved.h"
#include "model/keyboard_config.h"
#include "platform/strings/u16.h"

namespace {

using pavo::str::formatInt;

CKeyList macro(int events) {
  CKeyList list;
  list.SizeOfView = 9;
  for (int i = 0; i < events; ++i) {
    std::u16string key = u"Key" + formatInt(i % 40);
    list.SetItem(200000, key + u" Down");
    list.SetItem(200000, pavo::str::formatDelay(30 + i));
    list.SetItem(200000, key + u" UP");
  }
  return list;
}

std::unique_ptr<CKeyboardConfig> baseConfig() {
  auto c = std::make_unique<CKeyboardConfig>();
  c->deviceType = 1;
  c->ResetToDefaults();
  for (int i = 1; i < KEY_INDEX_COUNT; ++i)
    for (int k = 0; k < 3; ++k) c->areaColor[i][k] = (i * 37 + k * 91) % 256;
  for (int e = 2; e < KEY_ENTRY_COUNT; ++e) {
    c->keyMode[e] = KEY_MODE_MACRO;
    c->keyHwCode[e] = 0;
  }
  return c;
}

std::unique_ptr<CKeyboardConfig> macroConfig(int events) {
  auto c = baseConfig();
  CKeyList* named[] = {&c->predefinedCombos, &c->predefinedMacros, &c->predefinedEmus};
  for (CKeyList* list : named) {
    for (int i = 0; i < 30; ++i) {
      list->SetItem(200000, u"Entry <" + formatInt(i) + u"> & more");
      list->SetSubList(list->CursorPos, macro(events));  // the cursor is on the new entry
    }
  }
  for (int e = 2; e < KEY_ENTRY_COUNT; ++e) c->keyList[e].Assign(macro(events));
  return c;
}

// As many items as a profile may hold: the longest macro the editor makes
// (1600 events) on every key, the rest in named macros of 1600 events.
std::unique_ptr<CKeyboardConfig> largestConfig() {
  auto c = baseConfig();
  CKeyList events = macro(533);
  events.SetItem(200000, u"Key1 Down");
  long long left = CKeyList::XML_ITEM_BUDGET;
  for (int e = 2; e < KEY_ENTRY_COUNT; ++e, left -= events.Count()) c->keyList[e].Assign(events);
  CKeyList* named[] = {&c->predefinedCombos, &c->predefinedMacros, &c->predefinedEmus};
  for (int n = 0; left > 0; n = (n + 1) % 3) {
    CKeyList& list = *named[n];
    list.SetItem(200000, u"Entry " + formatInt(list.Count()));
    CKeyList seq = events;
    while (seq.Count() > left - 1) seq.DeleteItem(-1);
    list.SetSubList(list.CursorPos, seq);
    left -= 1 + seq.Count();
  }
  return c;
}

// The parts a profile holds.
bool sameProfile(const CKeyboardConfig& a, const CKeyboardConfig& b) {
  if (a.predefinedCombos != b.predefinedCombos || a.predefinedMacros != b.predefinedMacros ||
      a.predefinedEmus != b.predefinedEmus)
    return false;
  for (int i = 1; i < KEY_INDEX_COUNT; ++i)
    for (int k = 0; k < 3; ++k)
      if (a.areaColor[i][k] != b.areaColor[i][k]) return false;
  for (int e = 2; e < KEY_ENTRY_COUNT; ++e)
    if (a.keyMode[e] != b.keyMode[e] || a.keyHwCode[e] != b.keyHwCode[e] || a.keyList[e] != b.keyList[e])
      return false;
  return true;
}

long long itemCount(const CKeyList& l) {
  long long n = l.Count();
  for (const CKeyList& s : l.subLists) n += itemCount(s);
  return n;
}

struct Profile {
  std::string name;
  std::unique_ptr<CKeyboardConfig> config;
  std::string path;
  std::u16string widePath;
  std::string bytes;  // as saved
  long long items = 0;
  bool loadsBack = false;
};

// The bytes written as the document class writes a file.
bool writeSynced(const std::string& path, const std::string& bytes) {
  std::string tmpl = path + ".XXXXXX";
  size_t slash = path.rfind('/');
  tmpl.insert(slash + 1, ".");
  int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return false;
  ::fchmod(fd, 0644);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left) {
    ssize_t w = ::write(fd, p, left);
    if (w <= 0) break;
    p += w;
    left -= static_cast<size_t>(w);
  }
  bool ok = left == 0 && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmpl.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmpl.c_str());
  int dfd = ::open(path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return ok;
}

// Prints side a beside side b, run alternately.
bool Compare(const char* what, int rounds, double goal, const std::function<bool()>& a,
             const std::function<bool()>& b) {
  const pavo::bench::Interleaved r = pavo::bench::RunInterleaved(rounds, a, b);
  std::printf("  %s: medians %.2f ms vs %.2f ms, median ratio %.2fx (middle 80%% %.2f-%.2f; goal %.0fx)%s\n", what,
              r.a * 1e3, r.b * 1e3, r.ratio, r.low, r.high, goal, r.ok ? "" : " FAILED RUNS");
  return r.ok;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 31;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--rounds N]\n", argv[0]);
      return 2;
    }
  }
  const std::string dir = std::filesystem::temp_directory_path().string();
  Profile profiles[2];
  profiles[0].name = "macro10";
  profiles[0].config = macroConfig(10);
  profiles[1].name = "largest";
  profiles[1].config = largestConfig();
  bool ok = true;
  for (Profile& p : profiles) {
    p.path = dir + "/pavo_profile_bench_" + std::to_string(getpid()) + "_" + p.name + ".pro";
    p.widePath = pavo::str::fromLatin1(p.path);
    const CKeyboardConfig& c = *p.config;
    p.items = itemCount(c.predefinedCombos) + itemCount(c.predefinedMacros) + itemCount(c.predefinedEmus);
    for (int e = 2; e < KEY_ENTRY_COUNT; ++e) p.items += itemCount(c.keyList[e]);
    if (!p.config->SaveProfile(p.widePath)) {
      std::fprintf(stderr, "profile %s: not saved\n", p.name.c_str());
      return 1;
    }
    std::ifstream in(p.path, std::ios::binary | std::ios::ate);
    p.bytes.resize(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(p.bytes.data(), static_cast<std::streamsize>(p.bytes.size()));
    auto loaded = std::make_unique<CKeyboardConfig>();
    p.loadsBack = loaded->LoadProfile(p.widePath) && sameProfile(*p.config, *loaded);
    ok = ok && p.loadsBack;
    std::printf("%s: %lld items, %.2f MB, loaded equals saved: %s\n", p.name.c_str(), p.items,
                static_cast<double>(p.bytes.size()) / (1 << 20), p.loadsBack ? "yes" : "NO");
    const std::string plain = p.path + ".plain";
    ok = Compare("save / writing the same bytes", rounds, 3, [&] { return p.config->SaveProfile(p.widePath); },
                 [&] { return writeSynced(plain, p.bytes); }) &&
         ok;
    std::filesystem::remove(plain);
    pugi::xml_document doc;
    ok = Compare("load / pugixml loading the file", rounds, 3, [&] { return loaded->LoadProfile(p.widePath); },
                 [&] { return static_cast<bool>(doc.load_file(p.path.c_str())); }) &&
         ok;
    std::filesystem::remove(p.path);
  }
  return ok ? 0 : 1;
}
