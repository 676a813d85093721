// A full paint of a main-window-sized picture as the skinned frame paints it
// (the background copied from its version at the window's size, 100 hover
// copies, 30 labels drawn at the window's resolution, the window's shape
// handed on as found once), at scale 1 and 2, beside one plain copy of a
// picture of the same window size. x_plain_copy is the ratio it is judged by.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/ui/graphics.h"

using namespace pavo::ui;

namespace {

constexpr int kWidth = 1245;
constexpr int kHeight = 650;
constexpr COLORREF kKey = RGB(0, 0, 255);

struct Skins {
  Bitmap background = Bitmap::create(kWidth, kHeight, RGB(30, 30, 34));
  Bitmap hover = Bitmap::create(kWidth, kHeight, RGB(70, 70, 80));
  Skins() {
    Canvas dc(background);
    for (int i = 0; i < 87; ++i) dc.FillSolidRect({222 + (i % 15) * 46, 173 + (i / 15) * 47, 266 + (i % 15) * 46, 218 + (i / 15) * 47}, RGB(60, 60, 66));
    // Keyed-out corners, as the skins have.
    for (int y = 0; y < 8; ++y) dc.FillSolidRect({0, y, 8 - y, y + 1}, kKey);
  }
};

Skins& skins() {
  static Skins s;
  return s;
}

void BM_FullPaint(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0)) / 10.0f;
  Skins& s = skins();
  const int w = static_cast<int>(kWidth * scale), h = static_cast<int>(kHeight * scale);
  // Made once per skin and scale, as the frame does.
  const Bitmap background = scaleKeyed(s.background, kKey, w, h);
  const Bitmap hover = scaleKeyed(s.hover, kKey, w, h);
  const auto shape = std::make_shared<const std::vector<Rect>>(colorKeyShape(background, kKey));
  Bitmap window = Bitmap::create(w, h, kKey);
  const Bitmap from = Bitmap::create(w, h, RGB(1, 2, 3));
  Bitmap to = Bitmap::create(w, h);
  const std::u16string label = u"WriteKeys";
  std::vector<Rect> shown;
  auto now = [] { return std::chrono::steady_clock::now(); };
  std::chrono::duration<double> paint{0}, copy{0};
  for (auto _ : state) {
    auto t0 = now();
    {
      Canvas m(window);
      m.SetScale(scale);
      m.SubstitutePicture(s.background, background);
      m.SubstitutePicture(s.hover, hover);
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
    // The backend compares the shape with the one it holds.
    if (shown != *shape) shown = *shape;
    benchmark::DoNotOptimize(window.pixels());
    auto t1 = now();
    {
      Canvas dc(to);
      dc.BitBlt(0, 0, w, h, from, 0, 0);
    }
    benchmark::DoNotOptimize(to.pixels());
    auto t2 = now();
    paint += t1 - t0;
    copy += t2 - t1;
  }
  state.counters["scale"] = scale;
  state.counters["x_plain_copy"] = copy.count() > 0 ? paint.count() / copy.count() : 0.0;
}
BENCHMARK(BM_FullPaint)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// Making the three pictures and the shape for a scale: once per skin and scale.
void BM_PrepareScale(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0)) / 10.0f;
  Skins& s = skins();
  const int w = static_cast<int>(kWidth * scale), h = static_cast<int>(kHeight * scale);
  for (auto _ : state) {
    Bitmap b = scaleKeyed(s.background, kKey, w, h);
    Bitmap o = scaleKeyed(s.hover, kKey, w, h);
    Bitmap p = scaleKeyed(s.hover, kKey, w, h);
    benchmark::DoNotOptimize(colorKeyShape(b, kKey));
  }
}
BENCHMARK(BM_PrepareScale)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
