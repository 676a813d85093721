// Times full repaints of an open dialog (the whole window invalid, painted and
// handed to the backend) beside one plain copy of a picture of the window's
// size, and sets the counter x_plain_copy to their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/ui/window.h"

namespace pavo::bench {

inline void RepaintBesidePlainCopy(benchmark::State& state, ui::Window& w) {
  const ui::Rect client = w.GetClientRect();
  const ui::Bitmap from = ui::Bitmap::create(client.Width(), client.Height(), ui::RGB(1, 2, 3));
  const ui::Bitmap to = ui::Bitmap::create(client.Width(), client.Height());
  auto now = [] { return std::chrono::steady_clock::now(); };
  std::chrono::duration<double> repaint{0}, copy{0};
  for (auto _ : state) {
    auto t0 = now();
    w.Invalidate(false);
    w.UpdateWindow();
    auto t1 = now();
    {
      ui::Canvas dc(to);
      dc.BitBlt(0, 0, client.Width(), client.Height(), from, 0, 0);
    }
    benchmark::DoNotOptimize(to.pixels());
    auto t2 = now();
    repaint += t1 - t0;
    copy += t2 - t1;
  }
  state.counters["x_plain_copy"] = copy.count() > 0 ? repaint.count() / copy.count() : 0.0;
}

}  // namespace pavo::bench
