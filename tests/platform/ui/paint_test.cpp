/*
 * Checks skinned dialog painting and the drawing layer pixel by pixel on the headless backend.
 * SkinnedTestDialog loads a background and a hover bitmap from the skin module and sets a colour
 * key. It sizes and centres itself by a scale, draws everything at bitmap size into a buffer, and
 * stretches that buffer onto the window. The parameterised test drives it through the backend and
 * reads the resulting picture and shape. The other tests cover text alignment, clipping, font
 * fallback and cached text layouts, plus copies, fills, pen-and-brush rectangles, deferred bitmaps
 * and colour-key shapes. Most of them measure text through inkBox.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/strings/u16.h"
#include "platform/ui/headless/headless.h"
#include "platform/ui/skin_module.h"
#include "res/test_bitmaps.h"
#include "tests/support/picture_compare.h"

using namespace pavo::ui;
using namespace pavo::res;
using pavo::ui::headless::HeadlessBackend;

namespace {

constexpr COLORREF kFrameColor = RGB(255, 255, 255);
constexpr COLORREF kTextColor = RGB(250, 250, 250);
// Window coordinates come from scaling these and truncating; at scale 1.5 this becomes {90, 30,
// 150, 60}.
constexpr Rect kItem{60, 20, 100, 40};   // bitmap pixels; hover copies it
constexpr Rect kFrame{15, 45, 105, 65};  // drawn frame
// Shares its top, right and bottom with kFrame, so a one-pixel inset of it excludes the frame
// line.
constexpr Rect kLabel{55, 45, 105, 65};  // caption, centred and top-aligned

// Smallest rectangle holding every pixel of `picture` inside `area` whose
// colour differs from `ground`.
Rect inkBox(const Bitmap& picture, const Rect& area, COLORREF ground) {
  // Starts inverted so the first ink pixel sets every side. If no pixel differs it stays inverted
  // (right not above left), which the tests read as empty.
  Rect box{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (picture.colorAt(x, y) == ground) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      // Adding one keeps right and bottom exclusive, like the half-open area being scanned.
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

// True when any rectangle of the shape contains p; an empty shape contains nothing.
bool inShape(const std::vector<Rect>& shape, Point p) {
  for (const Rect& r : shape) {
    if (r.PtInRect(p)) return true;
  }
  return false;
}

// The frame of a skinned dialog: colour key, size from the background times
// the scale, item rectangles scaled, painting at bitmap size then stretched.
class SkinnedTestDialog : public Dialog {
 public:
  // Holds the skin module by reference, so the module must outlive the dialog.
  SkinnedTestDialog(SkinModule& skin, double scale) : skin_(skin), scale_(scale) {}
  bool OnInitDialog() override {
    background_ = skin_.bitmap(kTestBackgroundId);
    hover_ = skin_.bitmap(kTestHoverId);
    SetColorKey(kTestKey);
    int w = background_.width(), h = background_.height();
    // Centres the scaled size on the screen. For a 200-pixel-wide background at scale 1.5 on a
    // 1920-pixel screen, x = (1920 - 300) * 0.5 = 810.
    MoveWindow(static_cast<int>((GetSystemMetrics(SM_CXSCREEN) - w * scale_) * 0.5),
               static_cast<int>((GetSystemMetrics(SM_CYSCREEN) - h * scale_) * 0.5), static_cast<int>(w * scale_),
               static_cast<int>(h * scale_));
    // item_ is kept in window coordinates because hit tests arrive in them; OnPaint divides by the
    // scale to get back to bitmap pixels.
    item_ = {static_cast<int>(kItem.left * scale_), static_cast<int>(kItem.top * scale_),
             static_cast<int>(kItem.right * scale_), static_cast<int>(kItem.bottom * scale_)};
    return true;
  }
  // Records the pointer for OnPaint and repaints so the hover state follows the mouse. Outside the
  // item it answers HTCAPTION, so the rest of the dialog is treated as caption area.
  int OnNcHitTest(Point p) override {
    mouse_ = p;
    Invalidate(false);
    return item_.PtInRect(p) ? HTCLIENT : HTCAPTION;
  }
  void OnPaint(Canvas& dc) override {
    int w = background_.width(), h = background_.height();
    // The buffer is bitmap-sized, so kFrame, kLabel and the hover copy all use unscaled bitmap
    // coordinates; one StretchBlt at the end scales them together.
    Bitmap memory = Bitmap::create(w, h);
    {
      Canvas m(memory);
      m.DrawBitmap(background_, 0, 0);
      if (item_.PtInRect(mouse_)) {
        // Dividing by the scale undoes OnInitDialog's scaling. At 1.5, 90 / 1.5 = 60, so the hover
        // bitmap's own pixels at kItem replace the background's at the same place.
        m.BitBlt(static_cast<int>(item_.left / scale_), static_cast<int>(item_.top / scale_),
                 static_cast<int>(item_.Width() / scale_), static_cast<int>(item_.Height() / scale_), hover_,
                 static_cast<int>(item_.left / scale_), static_cast<int>(item_.top / scale_));
      }
      m.FrameRect(kFrame, kFrameColor);
      // SelectFont returns the previous font, which is reselected before the canvas closes.
      int old = m.SelectFont(13);
      m.SetTextColor(kTextColor);
      m.SetBkMode(TRANSPARENT);
      m.DrawText(u"Ok", kLabel, DT_CENTER);
      m.SelectFont(old);
    }
    // The source is the whole buffer, and the destination uses the same truncated scaled size as
    // MoveWindow.
    dc.StretchBlt(0, 0, static_cast<int>(w * scale_), static_cast<int>(h * scale_), memory, 0, 0, w, h);
  }

 private:
  SkinModule& skin_;
  double scale_;
  Bitmap background_, hover_;
  Rect item_;
  // Starts outside every item, so the first paint shows no hover.
  Point mouse_{-1, -1};
};

class PaintTest : public ::testing::TestWithParam<double> {
 protected:
  // Declared before skin, so the backend is constructed first and destroyed last.
  HeadlessBackend ui;
  SkinModule skin;
};

TEST_P(PaintTest, SkinnedDialogPicture) {
  const double s = GetParam();
  ASSERT_TRUE(skin.load()) << skin.error();
  SkinnedTestDialog d(skin, s);
  Bitmap before, after;
  const std::vector<Rect>* shape = nullptr;
  HWND h = 0;
  // Installed before DoModal; the backend calls it once the dialog is modal, and it must end the
  // dialog or DoModal would not return.
  ui.onModal([&](Dialog& dialog) {
    h = dialog.GetSafeHwnd();
    // Lets the first paint finish before the picture is read.
    ui.runUntilIdle();
    before = ui.picture(h).clone();
    shape = ui.shape(h);
    ASSERT_NE(shape, nullptr);
    auto scaled = [s](int v) { return static_cast<int>(v * s); };
    // Keyed pixels are outside the shape, let clicks through, and the rest is in.
    EXPECT_FALSE(inShape(*shape, {2, 2}));
    EXPECT_TRUE(inShape(*shape, {scaled(30), scaled(30)}));
    // A click on a keyed pixel is expected to be refused, and the backend counts two refused
    // inputs for it.
    ui.click(h, {2, 2});
    ui.runUntilIdle();
    EXPECT_EQ(ui.refusedInput(), 2);
    // A move over the item runs OnNcHitTest, which stores the point and invalidates. The following
    // idle run then paints the hover.
    ui.mouse(h, MouseInput::Move, {scaled(80), scaled(30)});
    ui.runUntilIdle();
    after = ui.picture(h).clone();
    dialog.EndDialog(IDOK);
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  ASSERT_TRUE(before.valid());

  const int w = static_cast<int>(kTestWidth * s), ht = static_cast<int>(kTestHeight * s);
  EXPECT_EQ(before.width(), w);
  EXPECT_EQ(before.height(), ht);
  // The headless screen is expected to be 1920 by 1080, and the window centred on it.
  EXPECT_EQ(ui.windowRect(h), (Rect{(1920 - w) / 2, (1080 - ht) / 2, (1920 - w) / 2 + w, (1080 - ht) / 2 + ht}));
  // Flat areas keep their exact colours, at their scaled places.
  auto at = [&](const Bitmap& b, double x, double y) {
    // Maps bitmap coordinates to picture pixels by truncation; at 1.5, (80, 30) becomes (120, 45).
    return b.colorAt(static_cast<int>(x * s), static_cast<int>(y * s));
  };
  EXPECT_EQ(at(before, 2, 2), kTestKey);
  EXPECT_EQ(at(before, 30, 30), kTestBlockColor);
  EXPECT_EQ(at(before, 80, 30), kTestPanelColor);
  EXPECT_EQ(at(after, 80, 30), kTestHoverColor);
  // (61, 21) is just inside kItem's top-left corner, and (58, 30) is just left of it, so the hover
  // must stop exactly at the item.
  EXPECT_EQ(at(after, 61, 21), kTestHoverColor);
  EXPECT_EQ(at(after, 58, 30), kTestPanelColor);
  // The frame's line is there; stretched it is blended with its neighbours.
  auto bright = [](COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) > 180 && GetBValue(c) > 180; };
  // The top line is at row 45. At scale 1.5, 45 * 1.5 + 0.5 = 68 rounds to the centre of the
  // stretched line.
  EXPECT_TRUE(bright(before.colorAt(static_cast<int>(30 * s), static_cast<int>(45 * s + 0.5))));
  EXPECT_TRUE(bright(before.colorAt(static_cast<int>(15 * s + 0.5), static_cast<int>(55 * s))));
  EXPECT_EQ(at(before, 30, 50), kTestPanelColor);
  if (s == 1.0) {
    // Pixel-exact at scale 1: the frame is one pixel, the text centred and top-aligned.
    EXPECT_EQ(before.colorAt(16, 46), kTestPanelColor);
    EXPECT_EQ(before.colorAt(104, 64), kFrameColor);
    Rect ink = inkBox(before, {kLabel.left + 1, kLabel.top + 1, kLabel.right - 1, kLabel.bottom - 1}, kTestPanelColor);
    ASSERT_FALSE(ink.IsEmpty());
    // kLabel's centre is x = 80; the ink centre may be off by up to two pixels.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, (kLabel.left + kLabel.right) / 2.0, 2.0);
    EXPECT_GE(ink.top, kLabel.top + 1);
    EXPECT_LE(ink.top, kLabel.top + 6);
    EXPECT_LE(ink.Height(), 13);
  }
}

// Runs the dialog test at scale 1, where pixels are exact, and at 1.5, where they are stretched.
INSTANTIATE_TEST_SUITE_P(Scales, PaintTest, ::testing::Values(1.0, 1.5));

TEST(Text, AlignmentLineBreaksAndClipping) {
  const Rect r{10, 10, 190, 90};
  struct Case {
    const char16_t* text;
    UINT format;
    int lines;
  };
  // "\r\n" counts as one break, while a lone "\n" or "\r" each start a line, so the last case has
  // three lines.
  const Case cases[] = {
      {u"Left", DT_LEFT, 1}, {u"Centre", DT_CENTER, 1}, {u"Right", DT_RIGHT, 1},
      {u"One\r\nTwo", DT_LEFT, 2}, {u"One\nTwo\rThree", DT_CENTER, 3},
  };
  for (const Case& c : cases) {
    Bitmap b = Bitmap::create(200, 100, RGB(0, 0, 0));
    int height;
    {
      Canvas dc(b);
      dc.SelectFont(14);
      dc.SetTextColor(RGB(255, 255, 255));
      dc.SetBkMode(TRANSPARENT);
      // DrawText returns the height of the drawn text, checked against the line count below.
      height = dc.DrawText(c.text, r, c.format);
    }
    Rect ink = inkBox(b, {0, 0, 200, 100}, RGB(0, 0, 0));
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.left, r.left);
    EXPECT_LE(ink.right, r.right);
    EXPECT_GE(ink.top, r.top);
    EXPECT_LE(ink.top, r.top + 5);
    // Each line adds about one line height.
    EXPECT_GE(height, 14 * c.lines);
    EXPECT_LE(height, 20 * c.lines);
    // The ink must span all but about one line of the returned height, so the later lines were
    // really drawn.
    EXPECT_GT(ink.Height(), height - 20);
    if (c.format == DT_LEFT) {
      EXPECT_LE(ink.left, r.left + 2);
    } else if (c.format == DT_RIGHT) {
      EXPECT_GE(ink.right, r.right - 2);
    } else {
      // Centred text must sit around r's centre, (10 + 190) / 2 = 100.
      EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 2.0);
    }
  }
  // Nothing is drawn outside the rectangle.
  Bitmap b = Bitmap::create(100, 40, RGB(0, 0, 0));
  {
    Canvas dc(b);
    dc.SelectFont(30);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    // A 30-pixel font in a box 10 pixels high and 50 wide, so most of each glyph falls outside the
    // box.
    dc.DrawText(u"Wide wide wide", {10, 10, 60, 20}, DT_LEFT);
  }
  Rect ink = inkBox(b, {0, 0, 100, 40}, RGB(0, 0, 0));
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.right, 60);
  EXPECT_LE(ink.bottom, 20);
}

TEST(Text, HangulAndChineseFallBackToFontsThatHoldThem) {
  for (const char16_t* text : {u"한글", u"读写进度"}) {
    Bitmap b = Bitmap::create(120, 30, RGB(0, 0, 0));
    Size extent;
    {
      Canvas dc(b);
      dc.SelectFont(16);
      dc.SetTextColor(RGB(255, 255, 255));
      dc.SetBkMode(TRANSPARENT);
      dc.DrawText(text, {0, 0, 120, 30}, DT_LEFT);
      extent = dc.GetTextExtent(text);
    }
    Rect ink = inkBox(b, {0, 0, 120, 30}, RGB(0, 0, 0));
    ASSERT_FALSE(ink.IsEmpty());
    // Real glyphs, not boxes: several separate strokes per character.
    int changes = 0;
    // Counts ink-to-ground changes along the middle row of the ink; a single filled box would give
    // at most two.
    int row = (ink.top + ink.bottom) / 2;
    for (int x = ink.left; x + 1 < ink.right; ++x) {
      bool a = b.colorAt(x, row) != RGB(0, 0, 0), c = b.colorAt(x + 1, row) != RGB(0, 0, 0);
      changes += a != c;
    }
    EXPECT_GE(changes, 4);
    // Each character must advance at least 12 pixels at a 16-pixel font.
    EXPECT_GE(extent.cx, static_cast<int>(std::char_traits<char16_t>::length(text)) * 12);
  }
  EXPECT_EQ(fontPixelHeight(0), kDefaultFontHeight);
  EXPECT_EQ(fontPixelHeight(13), 13);
  // A size past the available fonts is expected to map to the last one, kFontCount - 1.
  EXPECT_EQ(fontPixelHeight(75), kFontCount - 1);
}

// Texts as the dialogs draw them: one line, centred, several lines, wrapped,
// single lines placed vertically, Hangul and Chinese, at scales 1 and 1.5.
void drawSampleTexts(const Bitmap& target, float scale, bool clipped = false) {
  struct Case {
    const char16_t* text;
    Rect box;
    UINT format;
    int font;
  };
  const Case cases[] = {
      {u"Write key settings", {2, 2, 120, 20}, DT_LEFT, 13},
      {u"Ok", {2, 22, 120, 40}, DT_CENTER, 14},
      {u"One\r\nTwo\nThree", {2, 42, 120, 100}, DT_RIGHT, 11},
      {u"Words that wrap inside a narrow box", {124, 2, 190, 100}, DT_CENTER | DT_WORDBREAK, 12},
      {u"Middle\r\nline", {124, 102, 190, 140}, DT_SINGLELINE | DT_VCENTER | DT_CENTER, 13},
      {u"기본키 설정 读写进度", {2, 102, 120, 140}, DT_LEFT, 15},
  };
  Canvas dc(target);
  // The clip covers the left half of the picture, so captions crossing the middle are cut.
  if (clipped) dc.ClipTo({0, 0, target.width() / 2, target.height()});
  // Set before drawing, so every box below is in unscaled units.
  dc.SetScale(scale);
  dc.SetTextColor(RGB(250, 240, 200));
  for (const Case& c : cases) {
    dc.SelectFont(c.font);
    // Only the font-11 case (right-aligned, three lines) draws with an opaque background.
    dc.SetBkMode(c.font == 11 ? OPAQUE : TRANSPARENT);
    dc.DrawText(c.text, c.box, c.format);
  }
}

TEST(Text, KeptLayoutsDrawWhatFreshOnesDraw) {
  for (float scale : {1.0f, 1.5f}) {
    const int w = static_cast<int>(200 * scale), h = static_cast<int>(150 * scale);
    // Empties the layout cache so this draw builds every layout afresh.
    DropTextLayouts();
    Bitmap fresh = Bitmap::create(w, h, RGB(20, 30, 40));
    drawSampleTexts(fresh, scale);
    EXPECT_GT(TextLayoutCount(), 0u);
    Bitmap kept = Bitmap::create(w, h, RGB(20, 30, 40));
    // The same texts again now reuse the cached layouts, and must give identical pixels.
    drawSampleTexts(kept, scale);
    EXPECT_EQ(pavo::testing::differingPixels(fresh, kept), 0) << scale;

    // Past the limit the least recently used go; what is drawn stays the same.
    {
      Bitmap scratch = Bitmap::create(40, 20);
      Canvas dc(scratch);
      // Draws kTextLayoutLimit + 50 distinct strings, enough to push every sample layout out of
      // the cache.
      for (int i = 0; i < static_cast<int>(kTextLayoutLimit) + 50; ++i)
        dc.DrawText(u"Entry " + pavo::str::formatInt(i), {0, 0, 40, 20}, DT_LEFT);
    }
    // The cache holds exactly the limit after overflowing.
    EXPECT_EQ(TextLayoutCount(), kTextLayoutLimit);
    Bitmap again = Bitmap::create(w, h, RGB(20, 30, 40));
    drawSampleTexts(again, scale);
    EXPECT_EQ(pavo::testing::differingPixels(fresh, again), 0) << scale;
  }
  DropTextLayouts();
  EXPECT_EQ(TextLayoutCount(), 0u);
}

// Drawing a caption again where it finds the pixels it found before gives what
// a first draw gives, and so does drawing it over other pixels, in another
// place, in another picture size or clipped.
TEST(Text, DrawnAgainOverTheSameOrOtherPixelsDrawsWhatAFirstDrawDoes) {
  struct Ground {
    COLORREF fill;
    Point spot;  // one pixel of another colour, inside a caption's box (-1: none)
    int width;
    bool clipped;
  };
  const Ground grounds[] = {
      {RGB(20, 30, 40), {-1, -1}, 200, false}, {RGB(20, 30, 40), {30, 10}, 200, false},
      {RGB(20, 30, 40), {150, 60}, 200, false}, {RGB(20, 30, 40), {190, 60}, 200, false},
      {RGB(60, 60, 60), {-1, -1}, 200, false},
      {RGB(20, 30, 40), {-1, -1}, 210, false}, {RGB(20, 30, 40), {-1, -1}, 200, true},
  };
  // The spot is painted before the captions, so text drawn over it must account for that pixel.
  auto draw = [](const Ground& g, float scale) {
    const int w = static_cast<int>(g.width * scale), h = static_cast<int>(150 * scale);
    Bitmap b = Bitmap::create(w, h, g.fill);
    if (g.spot.x >= 0) {
      Canvas dc(b);
      dc.FillSolidRect({g.spot.x, g.spot.y, g.spot.x + 1, g.spot.y + 1}, RGB(255, 0, 0));
    }
    drawSampleTexts(b, scale, g.clipped);
    return b;
  };
  for (float scale : {1.0f, 1.5f}) {
    std::vector<Bitmap> first;
    // Each reference picture is drawn with an empty cache, so it is a true first draw.
    for (const Ground& g : grounds) {
      DropTextLayouts();
      first.push_back(draw(g, scale));
    }
    // Each ground several times over, the grounds taking turns.
    DropTextLayouts();
    for (int round = 0; round < 3; ++round) {
      for (std::size_t i = 0; i < std::size(grounds); ++i)
        EXPECT_EQ(pavo::testing::differingPixels(draw(grounds[i], scale), first[i]), 0)
            << "scale " << scale << " ground " << i << " round " << round;
    }
  }
  DropTextLayouts();
}

// Copies are pixel for pixel, alpha too, within the source, the picture and
// the clip.
TEST(Drawing, CopiesKeepToTheSourceThePictureAndTheClip) {
  struct Case {
    Rect to;  // x, y, x + w, y + h of the copy
    Point from;
    Rect clip;  // empty: none
  };
  // The cases cover a destination hanging off each side of the picture, a source offset below
  // zero, a source past its end, a clip cutting the copy, and a clip beside it.
  const Case cases[] = {
      {{0, 0, 20, 15}, {0, 0}, {}},     {{3, 2, 11, 9}, {4, 1}, {}},       {{-4, -3, 9, 8}, {0, 0}, {}},
      {{12, 8, 30, 30}, {2, 2}, {}},    {{2, 2, 14, 12}, {-3, -2}, {}},    {{1, 1, 19, 14}, {9, 7}, {}},
      {{0, 0, 20, 15}, {0, 0}, {5, 4, 12, 30}}, {{2, 2, 18, 14}, {1, 1}, {30, 30, 40, 40}},
  };
  const int sw = 16, sh = 12;
  // Every pixel its own, the top rows half transparent (premultiplied).
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x)
      pixels.push_back(y < 3 ? 0x80000000u | static_cast<std::uint32_t>(x * 8 << 8 | y * 9)
                             : 0xFF000000u | static_cast<std::uint32_t>(x * 15 << 16 | y * 20 << 8 | 7));
  const Bitmap source = Bitmap::wrap(sw, sh, pixels.data());
  for (const Case& c : cases) {
    Bitmap b = Bitmap::create(20, 15, RGB(9, 9, 9));
    {
      Canvas dc(b);
      if (!c.clip.IsEmpty()) dc.ClipTo(c.clip);
      dc.BitBlt(c.to.left, c.to.top, c.to.Width(), c.to.Height(), source, c.from.x, c.from.y);
    }
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 20; ++x) {
        // Maps a picture pixel to its source pixel. In the case {3, 2, 11, 9} from {4, 1}, pixel
        // (3, 2) takes source (4, 1).
        const int fx = x - c.to.left + c.from.x, fy = y - c.to.top + c.from.y;
        const bool copied = c.to.PtInRect({x, y}) && fx >= 0 && fy >= 0 && fx < sw && fy < sh &&
                            (c.clip.IsEmpty() || c.clip.PtInRect({x, y}));
        // Compares raw pixels, so alpha must be copied as well, not only colour.
        ASSERT_EQ(b.pixel(x, y), copied ? source.pixel(fx, fy) : pixelFromColor(RGB(9, 9, 9)))
            << c.to.left << "," << c.to.top << " at " << x << "," << y;
      }
    }
  }
}

// A picture copied around the rectangles its caller covers next: every other
// pixel as a whole copy gives it, those left as they were, at scale 1 and
// through a substitute at 1.5, clipped too.
TEST(Drawing, PictureCopiedAroundCoveredPlacesLeavesExactlyThem) {
  struct Case {
    std::vector<Rect> covered;  // picture pixels
    float scale;
    Rect clip;  // empty: none
  };
  const Case cases[] = {
      {{{3, 2, 8, 6}}, 1.0f, {}},
      {{{3, 2, 8, 6}, {6, 4, 12, 9}, {1, 8, 4, 11}}, 1.0f, {}},  // overlapping, one at the edge
      {{{2, 2, 12, 8}, {4, 3, 6, 5}}, 1.0f, {}},                 // one inside another
      {{{-2, -2, 3, 3}, {13, 9, 30, 30}, {20, 20, 25, 25}}, 1.0f, {}},  // past the picture
      {{{0, 0, 16, 12}}, 1.0f, {}},
      {{{3, 2, 8, 6}, {6, 4, 12, 9}}, 1.5f, {}},
      {{{3, 2, 8, 6}, {9, 1, 11, 11}}, 1.5f, {4, 2, 14, 15}},
  };
  const int sw = 16, sh = 12;
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(x * 15 << 16 | y * 20 << 8 | 7));
  const Bitmap picture = Bitmap::wrap(sw, sh, pixels.data());
  const COLORREF before = RGB(9, 9, 9);
  for (const Case& c : cases) {
    const int w = static_cast<int>(sw * c.scale), h = static_cast<int>(sh * c.scale);
    const Bitmap substitute = scaleKeyed(picture, RGB(0, 0, 255), w, h);
    // Two pixels larger than the scaled picture, so pixels beyond it are checked as untouched too.
    Bitmap whole = Bitmap::create(w + 2, h + 2, before), around = Bitmap::create(w + 2, h + 2, before);
    for (const Bitmap* b : {&whole, &around}) {
      Canvas dc(*b);
      if (!c.clip.IsEmpty()) dc.ClipTo(c.clip);
      dc.SetScale(c.scale);
      // Both pictures get the same clip, scale and substitute; only the final draw call differs.
      dc.SubstitutePicture(picture, substitute);
      if (b == &whole)
        dc.DrawBitmap(picture, 0, 0);
      else
        dc.DrawBitmapAround(picture, c.covered);
    }
    // Covered rectangles are in picture pixels. At 1.5, {3, 2, 8, 6} becomes {4, 3, 12, 9} on the
    // target.
    auto placed = [&](int v) { return static_cast<int>(static_cast<float>(v) * c.scale); };
    for (int y = 0; y < h + 2; ++y) {
      for (int x = 0; x < w + 2; ++x) {
        bool left = false;
        for (const Rect& r : c.covered)
          left = left || Rect{placed(r.left), placed(r.top), placed(r.right), placed(r.bottom)}.PtInRect({x, y});
        // Pixels under any covered rectangle keep the starting colour; every other pixel must
        // equal the whole draw exactly.
        ASSERT_EQ(around.pixel(x, y), left ? pixelFromColor(before) : whole.pixel(x, y))
            << c.covered.size() << " at " << c.scale << ": " << x << "," << y;
      }
    }
  }
}

// Solid rectangles are exact: inside the picture and the clip, whole pixels.
TEST(Drawing, FilledRectanglesKeepToThePictureAndTheClip) {
  struct Case {
    Rect fill;
    Rect clip;  // empty: none
    float scale;
  };
  // The fill is scaled but the clip is not. At 1.5, {1, 1, 9, 7} becomes {1, 1, 13, 10}, then is
  // cut by the clip {3, 3, 11, 9} in picture pixels.
  const Case cases[] = {
      {{-5, -5, 6, 4}, {}, 1.0f},           {{15, 12, 40, 40}, {}, 1.0f},
      {{2, 2, 18, 14}, {5, 4, 12, 30}, 1.0f}, {{2, 2, 18, 14}, {30, 30, 40, 40}, 1.0f},
      {{1, 1, 5, 4}, {}, 2.0f},             {{1, 1, 9, 7}, {3, 3, 11, 9}, 1.5f},
  };
  for (const Case& c : cases) {
    Bitmap b = Bitmap::create(20, 15, RGB(9, 9, 9));
    {
      Canvas dc(b);
      if (!c.clip.IsEmpty()) dc.ClipTo(c.clip);
      dc.SetScale(c.scale);
      dc.FillSolidRect(c.fill, RGB(200, 100, 50));
    }
    auto scaled = [&](int v) { return static_cast<int>(static_cast<float>(v) * c.scale); };
    const Rect f{scaled(c.fill.left), scaled(c.fill.top), scaled(c.fill.right), scaled(c.fill.bottom)};
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 20; ++x) {
        const bool inside = f.PtInRect({x, y}) && (c.clip.IsEmpty() || c.clip.PtInRect({x, y}));
        ASSERT_EQ(b.colorAt(x, y), inside ? RGB(200, 100, 50) : RGB(9, 9, 9)) << x << "," << y;
      }
    }
  }
}

TEST(Bitmap, DeferredPictureIsMadeOnceWhenFirstUsed) {
  int made = 0;
  Bitmap picture = Bitmap::deferred(4, 3, [&] {
    ++made;
    return Bitmap::create(4, 3, RGB(1, 2, 3));
  });
  ASSERT_TRUE(picture.valid());
  EXPECT_EQ(picture.width(), 4);
  EXPECT_EQ(picture.height(), 3);
  // Copying and reading the size must not make the picture.
  Bitmap copy = picture;
  EXPECT_EQ(made, 0);
  Bitmap target = Bitmap::create(4, 3, RGB(9, 9, 9));
  Canvas(target).DrawBitmap(copy, 0, 0);
  EXPECT_EQ(target.colorAt(3, 2), RGB(1, 2, 3));
  // Original and copy then see the same pixels, so the maker ran once for both.
  EXPECT_EQ(picture.pixels(), copy.pixels());
  Bitmap moved = std::move(picture);
  EXPECT_EQ(moved.colorAt(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(made, 1);

  // A picture that cannot be made is black at the size promised, never empty.
  Bitmap failed = Bitmap::deferred(5, 2, [] { return Bitmap(); });
  Bitmap wrongSize = Bitmap::deferred(5, 2, [] { return Bitmap::create(3, 3, RGB(9, 9, 9)); });
  for (const Bitmap* b : {&failed, &wrongSize}) {
    ASSERT_NE(b->surface(), nullptr);
    // Five 4-byte pixels per row, the promised width, whatever the maker returned.
    EXPECT_EQ(b->stride(), 5 * 4);
    EXPECT_EQ(b->colorAt(4, 1), RGB(0, 0, 0));
  }
  // A zero width or a missing maker gives an invalid bitmap instead of a black one.
  EXPECT_FALSE(Bitmap::deferred(0, 2, [] { return Bitmap(); }).valid());
  EXPECT_FALSE(Bitmap::deferred(2, 2, nullptr).valid());
}

TEST(Drawing, RectangleWithPenAndBrush) {
  Bitmap b = Bitmap::create(20, 20, RGB(0, 0, 0));
  {
    Canvas dc(b);
    dc.SelectPen(Pen{RGB(255, 0, 255), 1});
    dc.SelectBrush(Brush{RGB(0, 255, 0)});
    dc.Rectangle(2, 2, 8, 6);
    dc.SelectPen(std::nullopt);
    dc.Rectangle(10, 10, 14, 14);  // without a pen the fill stops one pixel short
  }
  // The 1-pixel pen outlines (2, 2) to (7, 5); 8 and 6 are exclusive, so (8, 3) and (3, 6) stay
  // black.
  EXPECT_EQ(b.colorAt(2, 2), RGB(255, 0, 255));
  EXPECT_EQ(b.colorAt(7, 5), RGB(255, 0, 255));
  EXPECT_EQ(b.colorAt(3, 3), RGB(0, 255, 0));
  EXPECT_EQ(b.colorAt(8, 3), RGB(0, 0, 0));
  EXPECT_EQ(b.colorAt(3, 6), RGB(0, 0, 0));
  EXPECT_EQ(b.colorAt(12, 12), RGB(0, 255, 0));
  EXPECT_EQ(b.colorAt(13, 12), RGB(0, 0, 0));
}

TEST(ColorKey, ShapeCoversExactlyTheOtherPixels) {
  constexpr COLORREF key = RGB(1, 3, 255);
  Bitmap b = Bitmap::create(40, 30, key);
  {
    Canvas dc(b);
    dc.FillSolidRect({5, 5, 35, 25}, RGB(20, 20, 20));
    dc.FillSolidRect({10, 10, 30, 20}, key);                  // a hole
    // Blue 254 instead of 255 is not the key, so this corner pixel must be in the shape.
    dc.FillSolidRect({0, 29, 1, 30}, RGB(1, 3, 254));          // one off the key: visible
  }
  std::vector<Rect> shape = colorKeyShape(b, key);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      int covered = 0;
      for (const Rect& r : shape) covered += r.PtInRect({x, y});
      // Exactly one rectangle per visible pixel, so rectangles never overlap and leave no gaps.
      EXPECT_EQ(covered, b.colorAt(x, y) == key ? 0 : 1) << x << "," << y;
    }
  }
  // Rows that look alike share one rectangle: top band, two sides, bottom band, dot.
  EXPECT_EQ(shape.size(), 5u);
}

}  // namespace
