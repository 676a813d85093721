// Saving and loading a profile. The argument is the number of events of
// the macro on every key and layer (0: the reset profile); with events the
// three named lists hold 30 entries each as well.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "model/keyboard_config.h"
#include "platform/strings/u16.h"

namespace {

using pavo::str::formatInt;

std::string benchPath() {
  return (std::filesystem::temp_directory_path() /
          ("pavo_profile_bench_" + std::to_string(getpid()) + ".pro"))
      .string();
}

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

std::unique_ptr<CKeyboardConfig> fullConfig(int events) {
  auto c = std::make_unique<CKeyboardConfig>();
  c->deviceType = 1;
  c->ResetToDefaults();
  if (events == 0) return c;
  CKeyList* named[] = {&c->predefinedCombos, &c->predefinedMacros, &c->predefinedEmus};
  for (CKeyList* list : named) {
    for (int i = 0; i < 30; ++i) {
      list->SetItem(200000, u"Entry <" + formatInt(i) + u"> & more");
      list->SetSubList(list->CursorPos, macro(events));  // the cursor is on the new entry
    }
  }
  for (int i = 1; i < KEY_INDEX_COUNT; ++i)
    for (int k = 0; k < 3; ++k) c->areaColor[i][k] = (i * 37 + k * 91) % 256;
  for (int e = 2; e < KEY_ENTRY_COUNT; ++e) {
    c->keyMode[e] = KEY_MODE_MACRO;
    c->keyHwCode[e] = 0;
    c->keyList[e].Assign(macro(events));
  }
  return c;
}

void BM_SaveProfile(benchmark::State& state) {
  auto c = fullConfig(static_cast<int>(state.range(0)));
  std::string path = benchPath();
  std::u16string wide(path.begin(), path.end());
  for (auto _ : state) {
    if (!c->SaveProfile(wide)) state.SkipWithError("save failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveProfile)->Arg(0)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
  auto c = fullConfig(static_cast<int>(state.range(0)));
  std::string path = benchPath();
  std::u16string wide(path.begin(), path.end());
  if (!c->SaveProfile(wide)) state.SkipWithError("save failed");
  auto loaded = std::make_unique<CKeyboardConfig>();
  for (auto _ : state) {
    if (!loaded->LoadProfile(wide)) state.SkipWithError("load failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadProfile)->Arg(0)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
