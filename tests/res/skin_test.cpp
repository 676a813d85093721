/*
 * Tests the picture registry and the cairo drawing helpers. A picture is registered by id with a
 * size and a draw callback, which either takes a language or does not. findBitmap draws only when
 * pixels are asked for and hands back the same buffer afterwards. releaseBitmap drops the buffer
 * of one language, so the next request draws it again. Counters bumped inside the callbacks show
 * how many draws happened, and each test uses ids of its own because registering an id twice is
 * refused. The helper test paints each helper onto a black bitmap through drawn() and checks where
 * its ink lands.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include "platform/ui/graphics.h"
#include "res/draw.h"
#include "res/skin.h"

using namespace pavo::res;
using pavo::ui::Bitmap;
using pavo::ui::RGB;

namespace {

int g_draws = 0;

void drawCounted(cairo_t* cr, int w, int h) {
  ++g_draws;
  // RGB(10, 20, 30) comes back packed as 0xFF0A141E, which the last-pixel check expects.
  fill(cr, {0, 0, w, h}, RGB(10, 20, 30));
  // Half-transparent paint still gives an opaque picture.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  cairo_rectangle(cr, 0, 0, 2, 2);
  cairo_fill(cr);
}

TEST(Registry, DrawsOnceOnFirstRequestAndRefusesBadEntries) {
  // The first registration succeeds. A repeated id, a zero width and a null callback are each
  // refused, and none of them draws.
  ASSERT_TRUE(registerBitmap(500, 8, 6, drawCounted));
  EXPECT_FALSE(registerBitmap(500, 8, 6, drawCounted));
  EXPECT_FALSE(registerBitmap(501, 0, 6, drawCounted));
  EXPECT_FALSE(registerBitmap(502, 8, 6, nullptr));
  EXPECT_EQ(g_draws, 0);
  int w = 0, h = 0;
  // Asking for the size alone draws nothing.
  ASSERT_TRUE(findBitmap(500, nullptr, &w, &h, nullptr));
  EXPECT_EQ(g_draws, 0);
  EXPECT_EQ(w, 8);
  const std::uint32_t* px = nullptr;
  ASSERT_TRUE(findBitmap(500, nullptr, &w, &h, &px));
  const std::uint32_t* again = nullptr;
  // Null size outputs with only pixels requested still return the earlier buffer, with no second
  // draw.
  ASSERT_TRUE(findBitmap(500, nullptr, nullptr, nullptr, &again));
  EXPECT_EQ(g_draws, 1);
  EXPECT_EQ(px, again);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 6);
  for (int i = 0; i < w * h; ++i) EXPECT_EQ(px[i] >> 24, 0xFFu) << i;
  EXPECT_EQ(px[w * h - 1], 0xFF0A141Eu);
  // Id 501 was refused at registration, so it is not found.
  EXPECT_FALSE(findBitmap(501, nullptr, &w, &h, &px));
}

int g_wordDraws = 0;

// Grey for English, red for Korean, blue for Chinese.
void drawWords(cairo_t* cr, int w, int h, const char* language) {
  ++g_wordDraws;
  const std::string l = language;
  // The colour is chosen by exact string match, so only "KOREA" and "zh-CN" differ from grey.
  fill(cr, {0, 0, w, h}, l == "KOREA" ? RGB(200, 0, 0) : l == "zh-CN" ? RGB(0, 0, 200) : RGB(90, 90, 90));
}

TEST(Registry, PicturesWithWordsAreDrawnOncePerLanguage) {
  ASSERT_TRUE(registerLanguageBitmap(510, 4, 4, drawWords));
  EXPECT_FALSE(registerLanguageBitmap(510, 4, 4, drawWords));
  EXPECT_FALSE(registerLanguageBitmap(511, 4, 4, nullptr));
  const std::uint32_t *english = nullptr, *korean = nullptr, *chinese = nullptr, *other = nullptr;
  ASSERT_TRUE(findBitmap(510, "KOREA", nullptr, nullptr, &korean));
  ASSERT_TRUE(findBitmap(510, "zh-CN", nullptr, nullptr, &chinese));
  ASSERT_TRUE(findBitmap(510, "en-US", nullptr, nullptr, &english));
  EXPECT_EQ(korean[0], 0xFFC80000u);
  EXPECT_EQ(chinese[0], 0xFF0000C8u);
  EXPECT_EQ(english[0], 0xFF5A5A5Au);
  // Each of the three languages was drawn exactly once.
  EXPECT_EQ(g_wordDraws, 3);
  // Again, and languages without words of their own: the pictures drawn.
  for (const char* language : {"de", "", static_cast<const char*>(nullptr), "en-US"}) {
    // "de", the empty string, null and a repeat of "en-US" all resolve to the English buffer, with
    // no new draws.
    ASSERT_TRUE(findBitmap(510, language, nullptr, nullptr, &other));
    EXPECT_EQ(other, english);
  }
  ASSERT_TRUE(findBitmap(510, "KOREA", nullptr, nullptr, &other));
  EXPECT_EQ(other, korean);
  EXPECT_EQ(g_wordDraws, 3);

  // A picture without words is one picture in every language. Its own
  // counter, so that the test above still finds nothing drawn in any order.
  static int plainDraws = 0;
  auto drawPlain = [](cairo_t* cr, int w, int h) {
    ++plainDraws;
    fill(cr, {0, 0, w, h}, RGB(10, 20, 30));
  };
  ASSERT_TRUE(registerBitmap(512, 4, 4, drawPlain));
  const std::uint32_t *plain = nullptr, *plainKorean = nullptr;
  ASSERT_TRUE(findBitmap(512, nullptr, nullptr, nullptr, &plain));
  ASSERT_TRUE(findBitmap(512, "KOREA", nullptr, nullptr, &plainKorean));
  // A picture registered without language gives one buffer whatever language is asked for, drawn
  // once.
  EXPECT_EQ(plain, plainKorean);
  EXPECT_EQ(plainDraws, 1);
}

// A picture given back is drawn again when next asked for, in the language
// it was given back in; the other languages keep theirs.
TEST(Registry, ReleasedPicturesAreDrawnAgainWhenAskedFor) {
  static int draws = 0;
  auto draw = [](cairo_t* cr, int w, int h, const char* language) {
    ++draws;
    fill(cr, {0, 0, w, h}, std::string(language) == "KOREA" ? RGB(200, 0, 0) : RGB(90, 90, 90));
  };
  ASSERT_TRUE(registerLanguageBitmap(520, 4, 4, draw));
  const std::uint32_t *english = nullptr, *korean = nullptr, *again = nullptr;
  ASSERT_TRUE(findBitmap(520, "en-US", nullptr, nullptr, &english));
  ASSERT_TRUE(findBitmap(520, "KOREA", nullptr, nullptr, &korean));
  EXPECT_EQ(draws, 2);
  releaseBitmap(520, "de");  // the English picture, as any other language finds it
  releaseBitmap(521, "en-US");  // no such picture: nothing happens
  ASSERT_TRUE(findBitmap(520, "KOREA", nullptr, nullptr, &again));
  // Releasing English leaves the Korean buffer in place, so asking for Korean again returns the
  // same pointer with no draw.
  EXPECT_EQ(again, korean);
  EXPECT_EQ(draws, 2);
  ASSERT_TRUE(findBitmap(520, nullptr, nullptr, nullptr, &again));
  // A null language finds English, which is now drawn again, so the count reaches 3. Index 15 is
  // the last pixel of the 4 by 4 picture, and RGB(90, 90, 90) packs to 0xFF5A5A5A.
  EXPECT_EQ(draws, 3);
  EXPECT_EQ(again[15], 0xFF5A5A5Au);
}

// Draws with a helper on a fresh picture of one ground colour.
template <typename F>
Bitmap drawn(int w, int h, F f) {
  Bitmap b = Bitmap::create(w, h, RGB(0, 0, 0));
  cairo_t* cr = cairo_create(b.surface());
  f(cr);
  cairo_destroy(cr);
  // The surface is flushed after the context is destroyed, so cairo's drawing is in pixel memory
  // before colorAt reads it.
  cairo_surface_flush(b.surface());
  return b;
}

TEST(Helpers, KeysFramesGradientsAndLegendsStayInTheirRectangles) {
  // Rect fields are left, top, right and bottom with right exclusive, so column key.right lies
  // outside the key and key.right-1 is its border.
  const Rect key{10, 10, 56, 57};
  KeyStyle style{RGB(200, 200, 200), RGB(100, 100, 100), RGB(255, 255, 255), 6};
  Bitmap k = drawn(70, 70, [&](cairo_t* cr) { roundedKey(cr, key, style); });
  EXPECT_EQ(k.colorAt(key.left, key.top), RGB(0, 0, 0));            // rounded corner
  EXPECT_EQ(k.colorAt(key.left + 20, key.top), RGB(255, 255, 255));  // border
  EXPECT_EQ(k.colorAt(key.right, 30), RGB(0, 0, 0));                 // right edge is outside
  EXPECT_EQ(k.colorAt(key.right - 1, 30), RGB(255, 255, 255));
  // The face must run from light near the top (red above 185) to dark near the bottom (red below
  // 115).
  int top = pavo::ui::GetRValue(k.colorAt(30, key.top + 2)), bottom = pavo::ui::GetRValue(k.colorAt(30, key.bottom - 3));
  EXPECT_GT(top, 185);
  EXPECT_LT(bottom, 115);

  // The 2-pixel frame inside {2,2,18,18} covers columns 2 and 3, so column 4 stays black. Column
  // 16 is in the far border, and column 18 is outside.
  Bitmap f = drawn(20, 20, [](cairo_t* cr) { frame(cr, {2, 2, 18, 18}, RGB(0, 255, 0), 2); });
  EXPECT_EQ(f.colorAt(3, 10), RGB(0, 255, 0));
  EXPECT_EQ(f.colorAt(4, 10), RGB(0, 0, 0));
  EXPECT_EQ(f.colorAt(16, 16), RGB(0, 255, 0));
  EXPECT_EQ(f.colorAt(18, 10), RGB(0, 0, 0));

  // With 101 rows, rows 0 and 100 are the two ends, so blue is near 0 at the top, about 100 at row
  // 50 and near 200 at the bottom.
  Bitmap g = drawn(10, 101, [](cairo_t* cr) { verticalGradient(cr, {0, 0, 10, 101}, RGB(0, 0, 0), RGB(0, 0, 200)); });
  EXPECT_LE(pavo::ui::GetBValue(g.colorAt(5, 0)), 2);
  EXPECT_NEAR(pavo::ui::GetBValue(g.colorAt(5, 50)), 100, 3);
  EXPECT_GE(pavo::ui::GetBValue(g.colorAt(5, 100)), 197);

  const Rect box{20, 10, 80, 30};
  for (Align align : {Align::Left, Align::Centre, Align::Right}) {
    Bitmap l = drawn(100, 40, [&](cairo_t* cr) { legend(cr, "Esc 한글", box, 12, RGB(255, 255, 255), align); });
    // Ink starts as an inverted box (left 100, right 0), so the first non-black pixel sets all
    // four edges. If nothing is drawn the box stays empty.
    Rect ink{100, 40, 0, 0};
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 100; ++x) {
        if (l.colorAt(x, y) == RGB(0, 0, 0)) continue;
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
      }
    }
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.left, box.left);
    EXPECT_LE(ink.right, box.right);
    // The text's vertical centre is checked against the middle of the box, (10+30)/2 = 20. Centred
    // text is checked against (20+80)/2 = 50.
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 20.0, 3.0);
    if (align == Align::Left) {
      EXPECT_LE(ink.left, box.left + 2);
    } else if (align == Align::Right) {
      EXPECT_GE(ink.right, box.right - 2);
    } else {
      EXPECT_NEAR((ink.left + ink.right) / 2.0, 50.0, 3.0);
    }
  }
}

}  // namespace
