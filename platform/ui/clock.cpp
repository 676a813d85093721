/*
 * Supplies the layer's time source. The default is a system clock on the steady clock, swappable
 * through an atomic pointer so another clock can be installed. A sleep can be cut short by a stop
 * flag, in steps of at most 10 ms.
 */
#include "platform/ui/clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace pavo::ui {

// Nothing wakes a plain sleep: the flag is looked at between short ones.
void Clock::sleepUnless(std::uint32_t ms, const std::atomic<bool>& stop) {
  constexpr std::uint32_t kStepMs = 10;
  // The flag is checked before each step, so a stop takes effect within one step; sleepUnless(25)
  // sleeps 10, 10, then 5.
  for (std::uint32_t left = ms; left > 0 && !stop.load();) {
    const std::uint32_t step = std::min(left, kStepMs);
    sleep(step);
    left -= step;
  }
}

namespace {

class SystemClock final : public Clock {
 public:
  std::uint32_t tickCount() override {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Truncating to 32 bits makes the tick wrap every 2^32 ms, about 49.7 days.
    return static_cast<std::uint32_t>(ms.count());
  }
  std::int64_t steadyMicros() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void sleep(std::uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SystemClock g_system;
std::atomic<Clock*> g_clock{&g_system};

}  // namespace

Clock& clock() { return *g_clock.load(); }

// A null argument reinstalls the system clock, so clock() never dereferences null.
Clock* setClock(Clock* c) { return g_clock.exchange(c != nullptr ? c : &g_system); }

}  // namespace pavo::ui
