#pragma once
// Pictures and drawing: bitmaps (cairo image surfaces), a canvas with the
// drawing operations the dialogs use, the cache of 50 fonts and the
// colour-key mask of a picture.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/types.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace pavo::ui {

// Pixel of a picture: cairo ARGB32, premultiplied; opaque pictures only.
constexpr std::uint32_t pixelFromColor(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | static_cast<std::uint32_t>(GetBValue(c));
}
constexpr COLORREF colorFromPixel(std::uint32_t p) {
  return RGB(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF));
}

// A picture held by a cairo image surface; copies share the pixels.
class Bitmap {
 public:
  Bitmap() = default;
  // A new picture of w x h pixels filled with one colour; empty on bad sizes.
  static Bitmap create(int width, int height, COLORREF fill = RGB(0, 0, 0));
  // A new picture whose pixels are all transparent, for one about to be
  // drawn whole (no fill pass over memory that is written next anyway).
  static Bitmap blank(int width, int height);
  // Takes over an ARGB32 image surface (its reference) and fills it with one
  // colour; empty when the surface is none.
  static Bitmap adopt(cairo_surface_t* surface, COLORREF fill);
  // Wraps pixels owned elsewhere (stride width * 4); they must outlive every copy.
  static Bitmap wrap(int width, int height, const std::uint32_t* pixels);
  // A picture of a known size whose pixels are made when first used: make
  // runs once for it and all its copies. A picture make cannot give (empty,
  // or of another size) becomes black. Empty on bad sizes or without make.
  static Bitmap deferred(int width, int height, std::function<Bitmap()> make);
  // A deep copy with its own pixels.
  Bitmap clone() const;

  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap();

  bool valid() const { return surface_ != nullptr || deferred_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Pixel at (x, y); 0 outside the picture.
  std::uint32_t pixel(int x, int y) const;
  COLORREF colorAt(int x, int y) const { return colorFromPixel(pixel(x, y)); }
  const std::uint32_t* pixels() const;
  int stride() const;
  cairo_surface_t* surface() const { return surface_ != nullptr ? surface_ : madeSurface(); }
  // The same for this picture and all its copies; asking makes nothing.
  const void* identity() const {
    return deferred_ != nullptr ? static_cast<const void*>(deferred_.get()) : static_cast<const void*>(surface_);
  }
  // Writes the picture as a PNG file.
  bool savePng(const std::string& path) const;
  // Reads a PNG file; empty when it cannot be read.
  static Bitmap loadPng(const std::string& path);

 private:
  struct Deferred;
  explicit Bitmap(cairo_surface_t* surface);
  cairo_surface_t* madeSurface() const;
  cairo_surface_t* surface_ = nullptr;
  std::shared_ptr<Deferred> deferred_;  // pictures made on first use
  int width_ = 0;
  int height_ = 0;
};

// Fonts: index i (0..49) has a character height of i pixels; 0 is the default
// height. Fonts fall back to faces holding Hangul and Chinese glyphs.
constexpr int kFontCount = 50;
constexpr int kDefaultFontHeight = 13;
// Pixel height of font i; indexes past the cache take its last font.
int fontPixelHeight(int index);
// The family list every font uses (pango / fontconfig form).
const char* fontFamilies();
// Gets the load of the font configuration, which takes a while, under way
// on a thread of the text library's own, so that the first text waits less.
void StartFontLoading();
// Lays out each line of text in font, as a canvas at scale measures it, so
// that the first paint to measure or draw it finds its fonts loaded and its
// layout made. For the start's workers: any thread may call it.
void PrepareTextLines(int font, float scale, const std::u16string& text);

// Canvases keep the layouts of the text they draw and measure for later
// paints (the least recently used go past a bound), and what text drawn in
// a whole repaint left in its box over the pixels it found there; the same
// text in the same font gives the same pixels either way. Dropped when the
// captions change language, and by the test backend between tests.
constexpr std::size_t kTextLayoutLimit = 1024;
void DropTextLayouts();
std::size_t TextLayoutCount();

struct Pen {
  COLORREF color = RGB(0, 0, 0);
  int width = 1;
};
struct Brush {
  COLORREF color = RGB(255, 255, 255);
};

// Drawing on a bitmap. Coordinates are pixels of that bitmap.
class Canvas {
 public:
  explicit Canvas(const Bitmap& target);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return target_.width(); }
  int height() const { return target_.height(); }
  const Bitmap& target() const { return target_; }

  // Drawing in the pixels of a picture `scale` times smaller than the
  // target: every position and size is scaled to target pixels, text is
  // drawn at the target's resolution and copies from a picture with a
  // substitute take the same area of the substitute (that picture drawn
  // once at the target's size); other copies are stretched. 1: off.
  void SetScale(float scale);
  float GetScale() const { return scale_; }
  void SubstitutePicture(const Bitmap& original, const Bitmap& scaled);
  void ClearSubstitutes() { substitutes_.clear(); }
  // Limits all drawing to r (target pixels); what lies outside stays.
  void ClipTo(const Rect& r);

  // Copies the w x h area at (sx, sy) of src to (x, y), pixel for pixel.
  void BitBlt(int x, int y, int w, int h, const Bitmap& src, int sx, int sy);
  // Copies the whole of src to (x, y).
  void DrawBitmap(const Bitmap& src, int x, int y);
  // Copies the whole of src to (0, 0) but for the rectangles the caller
  // covers next with copies of the same places (as BitBlt takes them).
  void DrawBitmapAround(const Bitmap& src, const std::vector<Rect>& covered);
  // Stretches the sw x sh area at (sx, sy) of src onto dw x dh at (dx, dy)
  // with smooth filtering; a copy of equal size is pixel-exact.
  void StretchBlt(int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw, int sh);

  void FillSolidRect(const Rect& r, COLORREF color);
  // One-pixel frame just inside r.
  void FrameRect(const Rect& r, COLORREF color);
  // Outline with the selected pen (none: the interior shrinks by one pixel at
  // the right and bottom), interior with the selected brush (none: unfilled).
  void Rectangle(int left, int top, int right, int bottom);
  std::optional<Pen> SelectPen(std::optional<Pen> pen);
  std::optional<Brush> SelectBrush(std::optional<Brush> brush);

  int SelectFont(int index);  // returns the previous index
  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  int SetBkMode(int mode);  // TRANSPARENT or OPAQUE
  // Draws text in r: DT_LEFT / DT_CENTER / DT_RIGHT, top-aligned; line breaks
  // ("\r\n", "\n", "\r") start new lines unless DT_SINGLELINE (which honours
  // DT_VCENTER / DT_BOTTOM); DT_WORDBREAK wraps at r's width; clipped to r
  // unless DT_NOCLIP. Returns the height of the text drawn.
  int DrawText(const std::u16string& text, const Rect& r, UINT format);
  // Size of a single line of text in the selected font.
  Size GetTextExtent(const std::u16string& text);

 private:
  struct Substitute {
    const void* original;  // identity(), so that a deferred picture is not made for it
    Bitmap scaled;
  };
  int scaled(int v) const { return static_cast<int>(static_cast<float>(v) * scale_); }
  Rect scaled(const Rect& r) const { return {scaled(r.left), scaled(r.top), scaled(r.right), scaled(r.bottom)}; }
  void copy(int x, int y, int w, int h, const Bitmap& src, int sx, int sy);
  void stretch(int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw, int sh);
  void fill(const Rect& r, COLORREF color);

  Bitmap target_;
  cairo_t* cr_ = nullptr;
  float scale_ = 1.0f;
  std::vector<Substitute> substitutes_;
  Rect clip_;
  bool clipped_ = false;
  std::optional<Pen> pen_ = Pen{};
  std::optional<Brush> brush_ = Brush{};
  int font_ = 0;
  COLORREF textColor_ = RGB(0, 0, 0);
  COLORREF bkColor_ = RGB(255, 255, 255);
  int bkMode_ = OPAQUE;
  std::string drawnKey_;  // kept between draws for their room
  std::vector<Rect> holes_;
  std::vector<int> edges_;
};

// A colour-keyed picture stretched to width x height for its window: a
// pixel whose nearest source pixel is the key is exactly the key; the others
// are smoothed from the source pixels that are not the key, so no key colour
// blends into the window's edge. At the picture's own size, the picture.
Bitmap scaleKeyed(const Bitmap& picture, COLORREF key, int width, int height);

// Horizontal runs of the pixels that are not exactly `key`, row by row, with
// equal runs of neighbouring rows merged: the shape of a colour-keyed window.
std::vector<Rect> colorKeyShape(const Bitmap& picture, COLORREF key);

std::string toUtf8(const std::u16string& text);
std::u16string fromUtf8(const std::string& text);

}  // namespace pavo::ui
