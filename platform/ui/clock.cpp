#include "platform/ui/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace pavo::ui {
namespace {

class SystemClock final : public Clock {
 public:
  std::uint32_t tickCount() override {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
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

Clock* setClock(Clock* c) { return g_clock.exchange(c != nullptr ? c : &g_system); }

}  // namespace pavo::ui
