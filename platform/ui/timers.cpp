// Timers: due times on the layer's clock, run in order of their due time
// and, at equal times, of their setting.
#include <algorithm>
#include <climits>

#include "platform/ui/clock.h"
#include "platform/ui/window_core.h"

namespace pavo::ui {
namespace {

using detail::Core;
using detail::core;
using detail::Timer;

// The signed difference keeps the test right across the 32-bit tick wrap: due 5 with now
// 0xFFFFFFF0 gives 21, not yet reached.
bool timeReached(std::uint32_t due, std::uint32_t now) { return static_cast<std::int32_t>(due - now) <= 0; }

}  // namespace

// Picks the due timer with the earliest due time, ties going to the smaller order. With remove it
// is rescheduled one interval from now, not erased, so a timer repeats until killed.
bool detail::takeDueTimer(MSG& msg, bool remove) {
  Core& c = core();
  if (c.timers.empty()) return false;
  std::uint32_t now = GetTickCount();
  Timer* best = nullptr;
  for (Timer& t : c.timers) {
    if (!timeReached(t.due, now)) continue;
    if (best == nullptr || static_cast<std::int32_t>(t.due - best->due) < 0 ||
        (t.due == best->due && t.order < best->order)) {
      best = &t;
    }
  }
  if (best == nullptr) return false;
  msg = MSG{best->hwnd, WM_TIMER, best->id, 0, now, {}};
  if (remove) best->due = now + best->interval;
  return true;
}

int MsUntilNextTimer() {
  Core& c = core();
  // -1 means no timers; an overdue timer gives 0.
  if (c.timers.empty()) return -1;
  std::uint32_t now = GetTickCount();
  std::int64_t best = INT_MAX;
  for (const Timer& t : c.timers) {
    std::int64_t left = static_cast<std::int32_t>(t.due - now);
    best = std::min(best, std::max<std::int64_t>(left, 0));
  }
  return static_cast<int>(best);
}

UINT_PTR Window::SetTimer(UINT_PTR id, UINT elapseMs) {
  if (hwnd_ == 0) return 0;
  Core& c = core();
  // Intervals under 10 ms are raised to 10.
  elapseMs = std::max<UINT>(elapseMs, 10);
  std::uint32_t due = GetTickCount() + elapseMs;
  for (Timer& t : c.timers) {
    if (t.hwnd == hwnd_ && t.id == id) {
      t.interval = elapseMs;
      t.due = due;
      // A reset timer gets a new order, so it runs after others with the same due time that were
      // set earlier.
      t.order = ++c.timerOrder;
      return id;
    }
  }
  c.timers.push_back(Timer{hwnd_, id, elapseMs, due, ++c.timerOrder});
  return id;
}

bool Window::KillTimer(UINT_PTR id) {
  Core& c = core();
  HWND h = hwnd_;
  // False when this window had no timer of that id.
  auto n = std::erase_if(c.timers, [h, id](const Timer& t) { return t.hwnd == h && t.id == id; });
  return n > 0;
}

}  // namespace pavo::ui
