// Time of a full key-table write and read through the simulated keyboard,
// with 0 ms and 1 ms per report. "overhead_pct" is the time beyond
// reports x delay, in percent of it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "device/rix.h"
#include "device/rix_hwi.h"
#include "device/search.h"
#include "simulator/simulator.h"

namespace {

// Every key assigned; every tenth a 60-event macro (two reports).
void fill(CRixHWI& hwi) {
  for (int level = 0; level < 2; ++level)
    for (int key = 1; key <= 87; ++key) {
      std::vector<int> a;
      if (key % 10 == 0) {
        a = {KEY_DEF_MACRO, 0, 1, 0, 5, 60};
        for (int j = 0; j < 60; ++j) a.push_back(4 + j);
      } else {
        a = {KEY_DEF_NORMAL, 2, 224, 4 + key % 40};
      }
      hwi.setKeyConfiguration(level, key, a.data(), int(a.size()));
    }
}

// Reports of one write plus one read of that table.
int reportsPerRound() {
  int records = 0;
  for (int level = 0; level < 2; ++level)
    for (int key = 1; key <= 87; ++key) records += key % 10 == 0 ? 2 : 1;
  return (1 + records + 1) + (1 + records + 1);
}

void BM_KeyTableWriteRead(benchmark::State& state) {
  const int delay = static_cast<int>(state.range(0));
  auto provider = std::make_shared<pavo::sim::Provider>();
  pavo::sim::Faults faults;
  faults.delayMs = delay;
  provider->addKeyboard(0x503a, faults);
  pavo::device::overrideProviders({provider});
  CRixHWI hwi;
  if (!hwi.__createDev()) {
    state.SkipWithError("no keyboard");
    return;
  }
  fill(hwi);
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    bool ok = hwi.writeKeyConfigurationToDev(0) && hwi.readKeyDefinationFromDev(0);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) state.SkipWithError("transfer failed");
  }
  const int reports = reportsPerRound();
  state.counters["reports"] = reports;
  if (delay > 0) {
    double ideal = state.iterations() * reports * delay / 1000.0;
    state.counters["overhead_pct"] = 100.0 * (seconds - ideal) / ideal;
  }
  pavo::device::clearProviderOverride();
}

}  // namespace

BENCHMARK(BM_KeyTableWriteRead)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeyTableWriteRead)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
