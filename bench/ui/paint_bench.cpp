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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/interleaved.h"
#include "bench/ui/dialog_scenes.h"

using namespace pavo::ui;

namespace {

pavo::bench::Interleaved Measure(Window& w, int rounds) {
  const Rect client = w.GetClientRect();
  const Bitmap from = Bitmap::create(client.Width(), client.Height(), RGB(1, 2, 3));
  const Bitmap to = Bitmap::create(client.Width(), client.Height());
  return pavo::bench::RunInterleaved(
      rounds,
      [&] {
        w.Invalidate(false);
        w.UpdateWindow();
        return true;
      },
      [&] {
        {
          Canvas dc(to);
          dc.BitBlt(0, 0, client.Width(), client.Height(), from, 0, 0);
        }
        return to.pixels() != nullptr;
      });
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
        const pavo::bench::Interleaved r = Measure(d, rounds);
        within = within && r.ratio <= goal;
        std::printf("%-18s %5.1f %5dx%-5d %8.1fus %7.1fus %7.2fx %6.2f-%-6.2f %4.0fx\n", scene.name.c_str(), scale,
                    c.Width(), c.Height(), r.a * 1e6, r.b * 1e6, r.ratio, r.low, r.high, goal);
      });
    }
  }
  pavo::bench::EndScenes();
  std::printf("%s\n", within ? "every dialog within its goal" : "some dialog past its goal");
  return 0;
}
