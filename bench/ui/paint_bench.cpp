// A full repaint of each skinned dialog (the real dialog on the headless
// window layer, at its real size: the whole window invalid, painted with its
// label fitting and handed to the backend) beside one plain copy of a picture
// of the window's size, at scale 1 and 2. The two sides alternate run by run
// (which goes first alternates too); each round gives one ratio, and the
// median ratio is the one each dialog is judged by: within 5x at scale 1 and
// 3x at scale 2.
//
//   ui_paint_bench [--rounds N] [--only TEXT]
//   (default 300 rounds per dialog and scale; --only: the dialogs whose name
//   holds TEXT)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ui/dialog_scenes.h"

using namespace pavo::ui;

namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 != 0 ? v[m] : (v[m - 1] + v[m]) / 2;
}

struct Result {
  double repaintUs = 0, copyUs = 0, ratio = 0, lowest = 0, highest = 0;
};

Result Measure(Window& w, int rounds) {
  const Rect client = w.GetClientRect();
  const Bitmap from = Bitmap::create(client.Width(), client.Height(), RGB(1, 2, 3));
  const Bitmap to = Bitmap::create(client.Width(), client.Height());
  using Clock = std::chrono::steady_clock;
  auto repaint = [&] {
    const auto t0 = Clock::now();
    w.Invalidate(false);
    w.UpdateWindow();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  };
  auto copy = [&] {
    const auto t0 = Clock::now();
    {
      Canvas dc(to);
      dc.BitBlt(0, 0, client.Width(), client.Height(), from, 0, 0);
    }
    (void)to.pixels();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  };
  // Warm: the first paint at a size makes the pictures at that size.
  repaint();
  copy();
  std::vector<double> paints, copies, ratios;
  for (int i = 0; i < rounds; ++i) {
    double p, c;
    if (i % 2 == 0) {
      p = repaint();
      c = copy();
    } else {
      c = copy();
      p = repaint();
    }
    paints.push_back(p);
    copies.push_back(c);
    ratios.push_back(c > 0 ? p / c : 0.0);
  }
  std::sort(ratios.begin(), ratios.end());
  Result r;
  r.repaintUs = Median(paints);
  r.copyUs = Median(copies);
  r.ratio = Median(ratios);
  r.lowest = ratios[ratios.size() / 10];
  r.highest = ratios[ratios.size() - 1 - ratios.size() / 10];
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 300;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--rounds N] [--only TEXT]\n", argv[0]);
      return 2;
    }
  }
  headless::HeadlessBackend ui({3840, 2160});
  if (!pavo::bench::PrepareScenes()) {
    std::fprintf(stderr, "no skin module or no simulated keyboard\n");
    return 1;
  }
  theConfig.language = LANG_EN_US;
  std::printf("full repaint beside a plain copy of the window's size, %d rounds, median of the per-round ratios\n",
              rounds);
  std::printf("%-18s %5s %11s %10s %9s %8s %14s %5s\n", "dialog", "scale", "size", "repaint", "copy", "ratio",
              "middle 80%", "goal");
  bool within = true;
  for (float scale : {1.0f, 2.0f}) {
    theConfig.uiScale = scale;
    const double goal = scale >= 2.0f ? 3.0 : 5.0;
    for (const pavo::bench::DialogScene& scene : pavo::bench::AllDialogScenes()) {
      if (scene.name.find(only) == std::string::npos) continue;
      scene.open(ui, [&](Dialog& d) {
        const Rect c = d.GetClientRect();
        const Result r = Measure(d, rounds);
        within = within && r.ratio <= goal;
        std::printf("%-18s %5.1f %5dx%-5d %8.1fus %7.1fus %7.2fx %6.2f-%-6.2f %4.0fx\n", scene.name.c_str(), scale,
                    c.Width(), c.Height(), r.repaintUs, r.copyUs, r.ratio, r.lowest, r.highest, goal);
      });
    }
  }
  pavo::bench::EndScenes();
  std::printf("%s\n", within ? "every dialog within its goal" : "some dialog past its goal");
  return 0;
}
