// Saving and loading a profile, each beside the same work done plainly on
// the same file: the save beside writing the same bytes with the same
// syncing (a temporary file in the folder, fsync, rename, fsync of the
// folder), the load beside pugixml loading the same file. Both sides warm:
// the file is in the page cache, and each run starts a fresh document as the
// program does. Two profiles: a 10-event macro on every key (with 30 entries
// in each named list), and the largest profile the program saves. The
// loaded profile is checked against the saved one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>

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

std::map<std::string, double> best;  // fastest run of each benchmark, seconds

struct Timer {
  std::string key;
  std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
  ~Timer() {
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    auto [it, added] = best.emplace(key, s);
    if (!added) it->second = std::min(it->second, s);
  }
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

void BM_Save(benchmark::State& state, Profile* p) {
  for (auto _ : state) {
    Timer t{"save " + p->name};
    if (!p->config->SaveProfile(p->widePath)) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p->bytes.size()));
}

void BM_WriteSameBytes(benchmark::State& state, Profile* p) {
  std::string path = p->path + ".plain";
  for (auto _ : state) {
    Timer t{"write " + p->name};
    if (!writeSynced(path, p->bytes)) state.SkipWithError("write failed");
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p->bytes.size()));
}

void BM_Load(benchmark::State& state, Profile* p) {
  auto loaded = std::make_unique<CKeyboardConfig>();
  for (auto _ : state) {
    Timer t{"load " + p->name};
    if (!loaded->LoadProfile(p->widePath)) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p->bytes.size()));
}

void BM_PugiLoad(benchmark::State& state, Profile* p) {
  for (auto _ : state) {
    Timer t{"pugixml " + p->name};
    pugi::xml_document doc;
    if (!doc.load_file(p->path.c_str())) state.SkipWithError("pugixml load failed");
    benchmark::DoNotOptimize(doc.first_child());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p->bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::string dir = std::filesystem::temp_directory_path().string();
  Profile profiles[2];
  profiles[0].name = "macro10";
  profiles[0].config = macroConfig(10);
  profiles[1].name = "largest";
  profiles[1].config = largestConfig();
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
    if (!p.loadsBack) std::fprintf(stderr, "profile %s: the loaded profile differs from the saved one\n", p.name.c_str());
    benchmark::RegisterBenchmark(("save/" + p.name).c_str(), BM_Save, &p)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("write_same_bytes/" + p.name).c_str(), BM_WriteSameBytes, &p)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("load/" + p.name).c_str(), BM_Load, &p)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("pugixml_load/" + p.name).c_str(), BM_PugiLoad, &p)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bool ok = true;
  std::printf("\n");
  for (Profile& p : profiles) {
    std::filesystem::remove(p.path);
    ok = ok && p.loadsBack;
    std::printf("%s: %lld items, %.2f MB, loaded equals saved: %s\n", p.name.c_str(), p.items,
                static_cast<double>(p.bytes.size()) / (1 << 20), p.loadsBack ? "yes" : "NO");
    auto ratio = [&](const char* what, const char* a, const char* b, double goal) {
      auto x = best.find(std::string(a) + " " + p.name), y = best.find(std::string(b) + " " + p.name);
      if (x == best.end() || y == best.end()) return;
      std::printf("  %s: %.2f ms vs %.2f ms, ratio %.2fx (goal %.0fx)\n", what, x->second * 1e3, y->second * 1e3,
                  x->second / y->second, goal);
    };
    ratio("save / writing the same bytes", "save", "write", 3);
    ratio("load / pugixml loading the file", "load", "pugixml", 3);
  }
  return ok ? 0 : 1;
}
