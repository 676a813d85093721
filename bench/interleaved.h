// Two sides of a comparison timed alternately, run by run (which goes first
// alternates too), so that both meet the same machine: each round gives one
// ratio a / b, and the median of those is the figure a benchmark is judged by.
// Also the figures every benchmark prints of its rounds: median and spread,
// and the machine's load average.
#pragma once

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <vector>

namespace pavo::bench {

struct Interleaved {
  double a = 0;      // median seconds of side a
  double b = 0;      // median seconds of side b
  double ratio = 0;  // median of the rounds' ratios a / b
  double low = 0;    // the rounds' ratios at 10 % and 90 %
  double high = 0;
  bool ok = true;    // every run of both sides succeeded
};

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 != 0 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Figures of the rounds: their median, the lowest and the highest (all -1
// when there are none).
struct Spread {
  double median = -1, low = -1, high = -1;
};

inline Spread SpreadOf(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {Median(v), v.front(), v.back()};
}

// The machine's load average over the last minute, -1 when unknown.
inline double LoadAverage() {
  double one = -1;
  std::ifstream("/proc/loadavg") >> one;
  return one;
}

// One warm run of each side first (caches, allocator, pictures made once).
inline Interleaved RunInterleaved(int rounds, const std::function<bool()>& a, const std::function<bool()>& b) {
  Interleaved r;
  auto timed = [&](const std::function<bool()>& side) {
    const auto t0 = std::chrono::steady_clock::now();
    r.ok = side() && r.ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  timed(a);
  timed(b);
  std::vector<double> as, bs, ratios;
  for (int i = 0; i < std::max(rounds, 1); ++i) {
    double ta, tb;
    if (i % 2 == 0) {
      ta = timed(a);
      tb = timed(b);
    } else {
      tb = timed(b);
      ta = timed(a);
    }
    as.push_back(ta);
    bs.push_back(tb);
    ratios.push_back(tb > 0 ? ta / tb : 0);
  }
  r.a = Median(as);
  r.b = Median(bs);
  r.ratio = Median(ratios);
  std::sort(ratios.begin(), ratios.end());
  r.low = ratios[ratios.size() / 10];
  r.high = ratios[ratios.size() - 1 - ratios.size() / 10];
  return r;
}

}  // namespace pavo::bench
