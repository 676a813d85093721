#pragma once
// Time for the window layer and the dialogs: a millisecond tick, a steady
// clock and a sleep. Tests install a virtual clock in place of the system one.
#include <atomic>
#include <cstdint>

namespace pavo::ui {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; wraps like a 32-bit tick count.
  virtual std::uint32_t tickCount() = 0;
  // Microseconds of a steady clock, for measuring delays between events.
  virtual std::int64_t steadyMicros() = 0;
  virtual void sleep(std::uint32_t ms) = 0;
  // Sleeps like sleep(), but ends early once stop is set.
  virtual void sleepUnless(std::uint32_t ms, const std::atomic<bool>& stop);
};

// The clock in use; the system clock unless one was installed.
Clock& clock();
// Installs a clock (nullptr restores the system clock). Returns the previous one.
Clock* setClock(Clock* clock);

inline std::uint32_t GetTickCount() { return clock().tickCount(); }
inline void Sleep(std::uint32_t ms) { clock().sleep(ms); }
inline void SleepUnless(std::uint32_t ms, const std::atomic<bool>& stop) { clock().sleepUnless(ms, stop); }

}  // namespace pavo::ui
