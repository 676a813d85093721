// Time of a full paint of a main-window-sized picture (memory surface, 100
// bitmap copies, 30 text items, stretch to the window) at scale 1 and 2,
// beside one plain copy of a surface of that size.
#include <benchmark/benchmark.h>

#include "platform/ui/graphics.h"

using namespace pavo::ui;

namespace {

constexpr int kWidth = 1245;
constexpr int kHeight = 650;

struct Skins {
  Bitmap background = Bitmap::create(kWidth, kHeight, RGB(30, 30, 34));
  Bitmap hover = Bitmap::create(kWidth, kHeight, RGB(70, 70, 80));
  Skins() {
    Canvas dc(background);
    for (int i = 0; i < 87; ++i) dc.FillSolidRect({222 + (i % 15) * 46, 173 + (i / 15) * 47, 266 + (i % 15) * 46, 218 + (i / 15) * 47}, RGB(60, 60, 66));
  }
};

Skins& skins() {
  static Skins s;
  return s;
}

void BM_FullPaint(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 10.0;
  Skins& s = skins();
  Bitmap window = Bitmap::create(static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale));
  const std::u16string label = u"WriteKeys";
  for (auto _ : state) {
    Bitmap memory = Bitmap::create(kWidth, kHeight);
    {
      Canvas m(memory);
      m.DrawBitmap(s.background, 0, 0);
      for (int i = 0; i < 100; ++i) {
        int x = 222 + (i % 15) * 46, y = 173 + (i / 15) * 47;
        m.BitBlt(x, y, 46, 47, s.hover, x, y);
      }
      m.SetTextColor(RGB(200, 200, 200));
      m.SetBkMode(TRANSPARENT);
      m.SelectFont(13);
      for (int i = 0; i < 30; ++i) {
        int x = 15 + (i % 10) * 105, y = 100 + (i / 10) * 200;
        m.DrawText(label, {x, y, x + 95, y + 29}, DT_CENTER);
      }
    }
    Canvas dc(window);
    dc.StretchBlt(0, 0, window.width(), window.height(), memory, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(window.pixels());
  }
  state.SetLabel("scale " + std::to_string(scale).substr(0, 3));
}
BENCHMARK(BM_FullPaint)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state) {
  Skins& s = skins();
  Bitmap target = Bitmap::create(kWidth, kHeight);
  for (auto _ : state) {
    Canvas dc(target);
    dc.BitBlt(0, 0, kWidth, kHeight, s.background, 0, 0);
    benchmark::DoNotOptimize(target.pixels());
  }
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
