#include "platform/ui/graphics.h"

#include "platform/strings/u16.h"
#include "platform/text/codepage.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <list>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace pavo::ui {

// ---- text encoding ----

std::string toUtf8(const std::u16string& text) { return pavo::text::encodeUtf8(text); }

std::u16string fromUtf8(const std::string& text) { return pavo::text::decodeUtf8(text); }

// ---- bitmaps ----

Bitmap::Bitmap(cairo_surface_t* surface) : surface_(surface) {
  if (surface_ != nullptr && cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
  }
  if (surface_ != nullptr) {
    width_ = cairo_image_surface_get_width(surface_);
    height_ = cairo_image_surface_get_height(surface_);
  }
}

Bitmap Bitmap::create(int width, int height, COLORREF fill) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return Bitmap();
  return adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), fill);
}

Bitmap Bitmap::adopt(cairo_surface_t* surface, COLORREF fill) {
  if (surface == nullptr) return Bitmap();
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    cairo_surface_destroy(surface);
    return Bitmap();
  }
  Bitmap b(surface);
  cairo_surface_flush(b.surface_);
  auto* data = cairo_image_surface_get_data(b.surface_);
  int stride = cairo_image_surface_get_stride(b.surface_);
  std::uint32_t p = pixelFromColor(fill);
  for (int y = 0; y < b.height_; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    std::fill(row, row + b.width_, p);
  }
  cairo_surface_mark_dirty(b.surface_);
  return b;
}

Bitmap Bitmap::blank(int width, int height) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return Bitmap();
  return Bitmap(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

Bitmap Bitmap::wrap(int width, int height, const std::uint32_t* pixels) {
  if (pixels == nullptr || width <= 0 || height <= 0 || width > 32767 || height > 32767) return Bitmap();
  // cairo never writes to a surface that is only read from.
  auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels));
  return Bitmap(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, width * 4));
}

struct Bitmap::Deferred {
  std::function<Bitmap()> make;
  std::once_flag once;
  Bitmap made;
};

Bitmap Bitmap::deferred(int width, int height, std::function<Bitmap()> make) {
  if (!make || width <= 0 || height <= 0 || width > 32767 || height > 32767) return Bitmap();
  Bitmap b;
  b.deferred_ = std::make_shared<Deferred>();
  b.deferred_->make = std::move(make);
  b.width_ = width;
  b.height_ = height;
  return b;
}

cairo_surface_t* Bitmap::madeSurface() const {
  if (deferred_ == nullptr) return nullptr;
  Deferred& d = *deferred_;
  std::call_once(d.once, [&] {
    Bitmap made = d.make();
    if (made.width() != width_ || made.height() != height_ || made.surface() == nullptr) made = create(width_, height_);
    d.made = std::move(made);
    d.make = nullptr;
  });
  return d.made.surface();
}

Bitmap Bitmap::clone() const {
  if (!valid()) return Bitmap();
  Bitmap copy = create(width_, height_);
  if (!copy.valid()) return copy;
  Canvas(copy).BitBlt(0, 0, width_, height_, *this, 0, 0);
  return copy;
}

Bitmap::Bitmap(const Bitmap& other)
    : surface_(other.surface_ != nullptr ? cairo_surface_reference(other.surface_) : nullptr),
      deferred_(other.deferred_),
      width_(other.width_),
      height_(other.height_) {}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other) {
    Bitmap copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : surface_(other.surface_), deferred_(std::move(other.deferred_)), width_(other.width_), height_(other.height_) {
  other.surface_ = nullptr;
  other.width_ = other.height_ = 0;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this != &other) {
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = other.surface_;
    deferred_ = std::move(other.deferred_);
    width_ = other.width_;
    height_ = other.height_;
    other.surface_ = nullptr;
    other.width_ = other.height_ = 0;
  }
  return *this;
}

Bitmap::~Bitmap() {
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

const std::uint32_t* Bitmap::pixels() const {
  cairo_surface_t* s = surface();
  if (s == nullptr) return nullptr;
  cairo_surface_flush(s);
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
}

int Bitmap::stride() const {
  cairo_surface_t* s = surface();
  return s != nullptr ? cairo_image_surface_get_stride(s) : 0;
}

std::uint32_t Bitmap::pixel(int x, int y) const {
  if (!valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const auto* data = reinterpret_cast<const unsigned char*>(pixels());
  return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride())[x];
}

bool Bitmap::savePng(const std::string& path) const {
  cairo_surface_t* s = surface();
  return s != nullptr && cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

Bitmap Bitmap::loadPng(const std::string& path) {
  Bitmap b(cairo_image_surface_create_from_png(path.c_str()));
  if (!b.valid() || cairo_image_surface_get_format(b.surface_) == CAIRO_FORMAT_ARGB32) return b;
  // Other formats are converted, so pixel() always reads ARGB32.
  Bitmap converted = create(b.width(), b.height());
  if (converted.valid()) Canvas(converted).BitBlt(0, 0, b.width(), b.height(), b, 0, 0);
  return converted;
}

// ---- fonts ----

int fontPixelHeight(int index) {
  index = std::clamp(index, 0, kFontCount - 1);
  return index == 0 ? kDefaultFontHeight : index;
}

// Making a font map starts the library's own loading thread.
void StartFontLoading() { (void)pango_cairo_font_map_get_default(); }

const char* fontFamilies() { return "DejaVu Sans Condensed,DejaVu Sans,WenQuanYi Micro Hei,Noto Sans CJK KR,Noto Sans CJK SC,sans-serif"; }

namespace {

// Entries found by a byte string, the most recently used first; their owner
// trims from the back. A pango context given other font options or another
// transformation makes every entry stale.
template <class Entry>
class RecentlyUsed {
 public:
  // The entry of key, now the most recent; nullptr when there is none.
  Entry* find(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->entry;
  }
  // A new entry of key, now the most recent.
  Entry& add(std::string_view key, Entry entry) {
    order_.push_front(Node{std::string(key), std::move(entry)});
    index_.emplace(order_.front().key, order_.begin());
    return order_.front().entry;
  }
  std::size_t size() const { return order_.size(); }
  Entry& front() { return order_.front().entry; }
  Entry& back() { return order_.back().entry; }
  void popBack() {
    index_.erase(order_.back().key);
    order_.pop_back();
  }
  // Hands every entry to drop, then forgets them.
  template <class Drop>
  void clear(Drop drop) {
    index_.clear();
    for (Node& n : order_) drop(n.entry);
    order_.clear();
  }
  // Whether the entries were made under another context serial; the serial
  // given is the one they are made under from now on.
  bool stale(unsigned serial) {
    if (serial == serial_) return false;
    serial_ = serial;
    return true;
  }

 private:
  struct Node {
    std::string key;
    Entry entry;
  };
  std::list<Node> order_;
  std::unordered_map<std::string_view, typename std::list<Node>::iterator> index_;  // views on the nodes' keys
  unsigned serial_ = 0;
};

// Layouts of the lines drawn and measured, kept from paint to paint: laying
// out a caption costs far more than drawing it, and a dialog draws the same
// captions on every paint. A layout holds no colour and no position, so it is
// found by its font, its wrap width and alignment and its text; the least
// recently used go once the cache is full.
class LayoutCache {
 public:
  struct Entry {
    PangoLayout* layout = nullptr;
    int width = 0;
    int height = 0;
  };

  LayoutCache() = default;
  LayoutCache(const LayoutCache&) = delete;
  LayoutCache& operator=(const LayoutCache&) = delete;
  ~LayoutCache() { clear(); }

  // wrapWidth 0: a single line as long as its text.
  const Entry& get(PangoContext* context, const PangoFontDescription* font, int fontIndex, int wrapWidth,
                   PangoAlignment align, std::string_view text) {
    if (entries_.stale(pango_context_get_serial(context))) clear();
    probe_.clear();
    const int head[3] = {fontIndex, wrapWidth, wrapWidth > 0 ? static_cast<int>(align) : 0};
    probe_.append(reinterpret_cast<const char*>(head), sizeof head);
    probe_.append(text);
    if (const Entry* found = entries_.find(probe_)) return *found;
    Entry e;
    e.layout = pango_layout_new(context);
    pango_layout_set_font_description(e.layout, font);
    pango_layout_set_text(e.layout, text.data(), static_cast<int>(text.size()));
    if (wrapWidth > 0) {
      pango_layout_set_width(e.layout, wrapWidth * PANGO_SCALE);
      pango_layout_set_wrap(e.layout, PANGO_WRAP_WORD_CHAR);
      pango_layout_set_alignment(e.layout, align);
    }
    pango_layout_get_pixel_size(e.layout, &e.width, &e.height);
    entries_.add(probe_, e);
    while (entries_.size() > kTextLayoutLimit) {
      g_object_unref(entries_.back().layout);
      entries_.popBack();
    }
    return entries_.front();
  }

  void clear() {
    entries_.clear([](Entry& e) { g_object_unref(e.layout); });
  }
  std::size_t size() const { return entries_.size(); }

 private:
  RecentlyUsed<Entry> entries_;
  std::string probe_;
};

// The pixels of a box of an ARGB32 picture, row after row, against a copy of
// them (box width times height pixels).
class BoxPixels {
 public:
  BoxPixels(cairo_surface_t* surface, const Rect& box)
      : data_(cairo_image_surface_get_data(surface)), stride_(cairo_image_surface_get_stride(surface)), box_(box) {}
  bool equal(const std::vector<std::uint32_t>& copy) const {
    for (int y = box_.top; y < box_.bottom; ++y)
      if (std::memcmp(row(y), copy.data() + offset(y), rowBytes()) != 0) return false;
    return true;
  }
  void load(const std::vector<std::uint32_t>& copy) const {
    for (int y = box_.top; y < box_.bottom; ++y) std::memcpy(row(y), copy.data() + offset(y), rowBytes());
  }
  void save(std::vector<std::uint32_t>& copy) const {
    copy.resize(static_cast<std::size_t>(box_.Width()) * box_.Height());
    for (int y = box_.top; y < box_.bottom; ++y) std::memcpy(copy.data() + offset(y), row(y), rowBytes());
  }

 private:
  unsigned char* row(int y) const { return data_ + static_cast<std::ptrdiff_t>(y) * stride_ + box_.left * 4; }
  std::size_t offset(int y) const { return static_cast<std::size_t>(y - box_.top) * box_.Width(); }
  std::size_t rowBytes() const { return static_cast<std::size_t>(box_.Width()) * sizeof(std::uint32_t); }
  unsigned char* data_;
  int stride_;
  Rect box_;
};

// Text drawn over the same pixels comes out the same, and a full repaint
// draws each caption over the same picture every time: a caption met a second
// time keeps the pixels of its box as it found them and as it left them, and
// a later draw that finds the same pixels there copies its result back instead
// of compositing the glyphs again. Entries are found by everything the drawing
// depends on but the pixels: box, picture size, format, font, colours, text.
class DrawnTextCache {
 public:
  struct Entry {
    Rect box;
    int height = 0;                            // what the draw returned, in target pixels
    std::vector<std::uint32_t> before, after;  // empty until met a second time
  };
  static constexpr std::size_t kBytes = 8u << 20;
  static constexpr std::size_t kEntries = 4096;
  // Boxes larger than this are drawn each time.
  static constexpr long kLargestBox = 128 * 1024;

  // The entry of key, most recently used now; fresh when it is new. A
  // context given other font options draws anew.
  Entry& find(unsigned serial, std::string_view key, bool& fresh) {
    if (entries_.stale(serial)) clear();
    if (Entry* found = entries_.find(key)) {
      fresh = false;
      return *found;
    }
    entries_.add(key, Entry{});
    fresh = true;
    trim();
    return entries_.front();
  }
  // The most recently found entry was given its pixels.
  void kept(std::size_t oldBytes) {
    bytes_ = bytes_ - oldBytes + bytesOf(entries_.front());
    trim();
  }
  void clear() {
    entries_.clear([](Entry&) {});
    bytes_ = 0;
  }

 private:
  static std::size_t bytesOf(const Entry& e) { return (e.before.size() + e.after.size()) * sizeof(std::uint32_t); }
  // The least recently used go; the most recent stays.
  void trim() {
    while (entries_.size() > 1 && (bytes_ > kBytes || entries_.size() > kEntries)) {
      bytes_ -= bytesOf(entries_.back());
      entries_.popBack();
    }
  }
  RecentlyUsed<Entry> entries_;
  std::size_t bytes_ = 0;
};

// The font descriptions and the pango context are made once, on first use;
// the mutex guards them and the layouts made from them. Their font map is
// their own, not the default one of the thread that first used them (which
// that thread's other text uses without this mutex): a start's worker may
// lay out the first paint's captions while the main thread builds the window.
struct FontCache {
  std::mutex mutex;
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  PangoFontDescription* fonts[kFontCount] = {};
  LayoutCache layouts;
  DrawnTextCache drawn;
  FontCache() {
    map = pango_cairo_font_map_new();
    context = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Every canvas draws on an image surface without a transformation, so
    // the context is brought up to date for one once. (Each update counts as
    // a change, after which every layout would be made again.)
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    pango_cairo_update_context(cr, context);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    for (int i = 0; i < kFontCount; ++i) {
      fonts[i] = pango_font_description_from_string(fontFamilies());
      pango_font_description_set_absolute_size(fonts[i], fontPixelHeight(i) * PANGO_SCALE);
    }
  }
  ~FontCache() {
    layouts.clear();
    for (auto* f : fonts) pango_font_description_free(f);
    g_object_unref(context);
    g_object_unref(map);
  }
  const LayoutCache::Entry& layout(int font, int wrapWidth, PangoAlignment align, std::string_view text) {
    return layouts.get(context, fonts[font], font, wrapWidth, align, text);
  }
};

// Whether the fonts were made: dropping the layouts must not make them (pango
// starts a thread of its own then, and tests still set their environment).
std::atomic<bool> fontCacheMade{false};

FontCache& fontCache() {
  static FontCache cache;
  fontCacheMade.store(true, std::memory_order_release);
  return cache;
}

void setColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Splits at "\r\n", "\n" and "\r".
void splitLines(std::string_view text, std::vector<std::string_view>& lines) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  lines.push_back(text.substr(start));
}

}  // namespace

// ---- canvas ----

Canvas::Canvas(const Bitmap& target) : target_(target) {
  if (target_.valid()) {
    cr_ = cairo_create(target_.surface());
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  }
}

Canvas::~Canvas() {
  if (cr_ != nullptr) {
    cairo_destroy(cr_);
    cairo_surface_flush(target_.surface());
  }
}

void Canvas::SetScale(float scale) { scale_ = scale > 0.0f ? scale : 1.0f; }

void Canvas::SubstitutePicture(const Bitmap& original, const Bitmap& scaledPicture) {
  if (!original.valid() || !scaledPicture.valid()) return;
  for (Substitute& s : substitutes_) {
    if (s.original == original.identity()) {
      s.scaled = scaledPicture;
      return;
    }
  }
  substitutes_.push_back({original.identity(), scaledPicture});
}

void Canvas::ClipTo(const Rect& r) {
  if (cr_ == nullptr) return;
  clip_ = clipped_ ? Rect{std::max(clip_.left, r.left), std::max(clip_.top, r.top), std::min(clip_.right, r.right),
                          std::min(clip_.bottom, r.bottom)}
                   : r;
  clipped_ = true;
  cairo_rectangle(cr_, r.left, r.top, std::max(r.Width(), 0), std::max(r.Height(), 0));
  cairo_clip(cr_);
}

void Canvas::BitBlt(int x, int y, int w, int h, const Bitmap& src, int sx, int sy) {
  if (scale_ == 1.0f) {
    copy(x, y, w, h, src, sx, sy);
    return;
  }
  if (cr_ == nullptr || !src.valid() || w <= 0 || h <= 0) return;
  const Rect d = scaled(Rect{x, y, x + w, y + h});
  for (const Substitute& s : substitutes_) {
    if (s.original == src.identity()) {
      copy(d.left, d.top, d.Width(), d.Height(), s.scaled, scaled(sx), scaled(sy));
      return;
    }
  }
  // Only the part inside the source is copied.
  const int l = std::max(sx, 0), t = std::max(sy, 0);
  const int r = std::min(sx + w, src.width()), b = std::min(sy + h, src.height());
  if (r <= l || b <= t) return;
  const Rect part = scaled(Rect{x + (l - sx), y + (t - sy), x + (r - sx), y + (b - sy)});
  stretch(part.left, part.top, part.Width(), part.Height(), src, l, t, r - l, b - t);
}

void Canvas::copy(int x, int y, int w, int h, const Bitmap& src, int sx, int sy) {
  if (cr_ == nullptr || !src.valid() || w <= 0 || h <= 0) return;
  // Only the part inside the source is copied.
  int l = std::max(sx, 0), t = std::max(sy, 0);
  int r = std::min(sx + w, src.width()), b = std::min(sy + h, src.height());
  if (r <= l || b <= t) return;
  cairo_surface_t* surface = target_.surface();
  cairo_surface_t* from = src.surface();
  if (from != surface && cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 &&
      cairo_image_surface_get_format(from) == CAIRO_FORMAT_ARGB32) {
    // Between two ARGB32 pictures a copy is their rows, as cairo would copy
    // them: moved straight, within the target and the clip.
    Rect d{std::max(x + (l - sx), 0), std::max(y + (t - sy), 0), std::min(x + (r - sx), target_.width()),
           std::min(y + (b - sy), target_.height())};
    if (clipped_) {
      d = {std::max(d.left, clip_.left), std::max(d.top, clip_.top), std::min(d.right, clip_.right),
           std::min(d.bottom, clip_.bottom)};
    }
    if (d.right <= d.left || d.bottom <= d.top) return;
    const auto* fromData = reinterpret_cast<const unsigned char*>(src.pixels());
    const int fromStride = src.stride();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::size_t rowBytes = static_cast<std::size_t>(d.Width()) * sizeof(std::uint32_t);
    for (int row = d.top; row < d.bottom; ++row) {
      std::memcpy(data + static_cast<std::ptrdiff_t>(row) * stride + static_cast<std::ptrdiff_t>(d.left) * 4,
                  fromData + static_cast<std::ptrdiff_t>(row - y + sy) * fromStride +
                      static_cast<std::ptrdiff_t>(d.left - x + sx) * 4,
                  rowBytes);
    }
    cairo_surface_mark_dirty_rectangle(surface, d.left, d.top, d.Width(), d.Height());
    return;
  }
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr_, src.surface(), x - sx, y - sy);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr_, x + (l - sx), y + (t - sy), r - l, b - t);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void Canvas::DrawBitmap(const Bitmap& src, int x, int y) { BitBlt(x, y, src.width(), src.height(), src, 0, 0); }

void Canvas::DrawBitmapAround(const Bitmap& src, const std::vector<Rect>& covered) {
  const Bitmap* from = scale_ == 1.0f ? &src : nullptr;
  for (const Substitute& s : substitutes_)
    if (scale_ != 1.0f && s.original == src.identity()) from = &s.scaled;
  if (covered.empty() || from == nullptr || !src.valid()) {
    DrawBitmap(src, 0, 0);
    return;
  }
  // In target pixels, as BitBlt places them.
  auto place = [this](const Rect& r) { return scale_ == 1.0f ? r : scaled(r); };
  const Rect all = place(Rect{0, 0, src.width(), src.height()});
  std::vector<Rect>& holes = holes_;
  holes.clear();
  std::vector<int>& edges = edges_;
  edges.assign({all.top, all.bottom});
  for (const Rect& c : covered) {
    const Rect p = place(c);
    const Rect h{std::max(p.left, all.left), std::max(p.top, all.top), std::min(p.right, all.right),
                 std::min(p.bottom, all.bottom)};
    if (h.IsEmpty()) continue;
    holes.push_back(h);
    edges.push_back(h.top);
    edges.push_back(h.bottom);
  }
  std::sort(holes.begin(), holes.end(), [](const Rect& a, const Rect& b) { return a.left < b.left; });
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  // Bands between the holes' edges; in each, the runs between the holes that
  // span it.
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const int top = edges[i], bottom = edges[i + 1];
    int x = all.left;
    for (const Rect& h : holes) {
      if (h.top > top || h.bottom < bottom) continue;
      if (h.left > x) copy(x, top, h.left - x, bottom - top, *from, x, top);
      x = std::max(x, h.right);
    }
    if (x < all.right) copy(x, top, all.right - x, bottom - top, *from, x, top);
  }
}

void Canvas::StretchBlt(int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw, int sh) {
  if (scale_ != 1.0f) {
    const Rect d = scaled(Rect{dx, dy, dx + dw, dy + dh});
    stretch(d.left, d.top, d.Width(), d.Height(), src, sx, sy, sw, sh);
    return;
  }
  stretch(dx, dy, dw, dh, src, sx, sy, sw, sh);
}

void Canvas::stretch(int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw, int sh) {
  if (cr_ == nullptr || !src.valid() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  if (dw == sw && dh == sh) {
    copy(dx, dy, dw, dh, src, sx, sy);
    return;
  }
  cairo_save(cr_);
  cairo_rectangle(cr_, dx, dy, dw, dh);
  cairo_clip(cr_);
  cairo_translate(cr_, dx, dy);
  cairo_scale(cr_, static_cast<double>(dw) / sw, static_cast<double>(dh) / sh);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr_, src.surface(), -sx, -sy);
  cairo_pattern_t* pattern = cairo_get_source(cr_);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Canvas::FillSolidRect(const Rect& r, COLORREF color) { fill(scale_ == 1.0f ? r : scaled(r), color); }

void Canvas::fill(const Rect& r, COLORREF color) {
  if (cr_ == nullptr || r.IsEmpty()) return;
  cairo_surface_t* surface = target_.surface();
  if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) {
    // An opaque colour over whole pixels is what cairo would write there:
    // written straight into the picture, within the clip (the rectangles
    // of the frames and marks cost more through cairo than their pixels).
    Rect d{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, target_.width()),
           std::min(r.bottom, target_.height())};
    if (clipped_) {
      d = {std::max(d.left, clip_.left), std::max(d.top, clip_.top), std::min(d.right, clip_.right),
           std::min(d.bottom, clip_.bottom)};
    }
    if (d.right <= d.left || d.bottom <= d.top) return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::uint32_t p = pixelFromColor(color);
    for (int y = d.top; y < d.bottom; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      std::fill(row + d.left, row + d.right, p);
    }
    cairo_surface_mark_dirty_rectangle(surface, d.left, d.top, d.Width(), d.Height());
    return;
  }
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  setColor(cr_, color);
  cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void Canvas::FrameRect(const Rect& r, COLORREF color) {
  if (r.IsEmpty()) return;
  FillSolidRect({r.left, r.top, r.right, r.top + 1}, color);
  FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, color);
  FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, color);
  FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, color);
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (!pen_) {
    if (brush_) FillSolidRect({left, top, right - 1, bottom - 1}, brush_->color);
    return;
  }
  if (brush_) FillSolidRect({left, top, right, bottom}, brush_->color);
  int w = std::max(pen_->width, 1);
  for (int i = 0; i < w; ++i) FrameRect({left + i, top + i, right - i, bottom - i}, pen_->color);
}

std::optional<Pen> Canvas::SelectPen(std::optional<Pen> pen) {
  std::swap(pen, pen_);
  return pen;
}

std::optional<Brush> Canvas::SelectBrush(std::optional<Brush> brush) {
  std::swap(brush, brush_);
  return brush;
}

int Canvas::SelectFont(int index) {
  int previous = font_;
  font_ = std::clamp(index, 0, kFontCount - 1);
  return previous;
}

COLORREF Canvas::SetTextColor(COLORREF color) {
  std::swap(color, textColor_);
  return color;
}

COLORREF Canvas::SetBkColor(COLORREF color) {
  std::swap(color, bkColor_);
  return color;
}

int Canvas::SetBkMode(int mode) {
  std::swap(mode, bkMode_);
  return mode;
}

namespace {

// The font of index `font` at `scale` times its height.
int scaledFont(int font, float scale) {
  if (scale == 1.0f) return font;
  return std::clamp(static_cast<int>(static_cast<float>(fontPixelHeight(font)) * scale), 1, kFontCount - 1);
}

}  // namespace

void PrepareTextLines(int font, float scale, const std::u16string& text) {
  FontCache& cache = fontCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  const int f = scaledFont(std::clamp(font, 0, kFontCount - 1), scale > 0.0f ? scale : 1.0f);
  const std::string utf8 = toUtf8(text);
  std::vector<std::string_view> lines;
  splitLines(utf8, lines);
  for (std::string_view line : lines)
    if (!line.empty()) cache.layout(f, 0, PANGO_ALIGN_LEFT, line);
}

Size Canvas::GetTextExtent(const std::u16string& text) {
  if (cr_ == nullptr) return {};
  FontCache& cache = fontCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  const std::string utf8 = toUtf8(text);
  const LayoutCache::Entry& e = cache.layout(scaledFont(font_, scale_), 0, PANGO_ALIGN_LEFT, utf8);
  if (scale_ != 1.0f)
    return {static_cast<int>(static_cast<float>(e.width) / scale_), static_cast<int>(static_cast<float>(e.height) / scale_)};
  return {e.width, e.height};
}

int Canvas::DrawText(const std::u16string& text, const Rect& given, UINT format) {
  if (cr_ == nullptr) return 0;
  const Rect r = scale_ == 1.0f ? given : scaled(given);
  // Clipped text wholly outside the painted area needs no layout.
  if (clipped_ && (format & DT_NOCLIP) == 0 &&
      (r.right <= clip_.left || r.left >= clip_.right || r.bottom <= clip_.top || r.top >= clip_.bottom)) {
    return 0;
  }
  FontCache& cache = fontCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  const int font = scaledFont(font_, scale_);
  auto drawnHeight = [this](int total) {
    return scale_ == 1.0f ? total : static_cast<int>(static_cast<float>(total) / scale_);
  };
  // Only unclipped draws into ARGB32 pictures keep what they leave: the
  // canvas's clip is not part of what an entry is found by.
  DrawnTextCache::Entry* keep = nullptr;
  std::size_t keptBytes = 0;
  cairo_surface_t* surface = target_.surface();
  const Rect box{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, target_.width()),
                 std::min(r.bottom, target_.height())};
  const bool keepable = !clipped_ && (format & DT_NOCLIP) == 0 && !box.IsEmpty() &&
                        static_cast<long>(box.Width()) * box.Height() <= DrawnTextCache::kLargestBox &&
                        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  if (keepable) {
    std::string& key = drawnKey_;
    key.clear();
    const std::uint32_t head[] = {static_cast<std::uint32_t>(r.left),  static_cast<std::uint32_t>(r.top),
                                  static_cast<std::uint32_t>(r.right), static_cast<std::uint32_t>(r.bottom),
                                  static_cast<std::uint32_t>(target_.width()),
                                  static_cast<std::uint32_t>(target_.height()),
                                  format,
                                  static_cast<std::uint32_t>(font),
                                  textColor_,
                                  bkColor_,
                                  static_cast<std::uint32_t>(bkMode_)};
    key.append(reinterpret_cast<const char*>(head), sizeof head);
    key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    bool fresh = false;
    DrawnTextCache::Entry& e = cache.drawn.find(pango_context_get_serial(cache.context), key, fresh);
    cairo_surface_flush(surface);
    const BoxPixels pixels(surface, box);
    if (!fresh && !e.before.empty() && e.box == box && pixels.equal(e.before)) {
      pixels.load(e.after);
      cairo_surface_mark_dirty_rectangle(surface, box.left, box.top, box.Width(), box.Height());
      return drawnHeight(e.height);
    }
    if (!fresh) {
      // Met again: this draw keeps its pixels.
      keptBytes = (e.before.size() + e.after.size()) * sizeof(std::uint32_t);
      e.box = box;
      pixels.save(e.before);
      keep = &e;
    }
  }
  cairo_save(cr_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
  if ((format & DT_NOCLIP) == 0) {
    cairo_rectangle(cr_, r.left, r.top, std::max(r.Width(), 0), std::max(r.Height(), 0));
    cairo_clip(cr_);
  }

  std::string utf8 = toUtf8(text);
  std::vector<std::string_view> lines;
  if ((format & DT_SINGLELINE) != 0) {
    for (char& c : utf8) {
      if (c == '\r' || c == '\n') c = ' ';
    }
    lines.push_back(utf8);
  } else {
    splitLines(utf8, lines);
  }
  const bool wrap = (format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0;
  const int align = static_cast<int>(format & (DT_CENTER | DT_RIGHT));
  const PangoAlignment wrapAlign = align == DT_CENTER  ? PANGO_ALIGN_CENTER
                                   : align == DT_RIGHT ? PANGO_ALIGN_RIGHT
                                                       : PANGO_ALIGN_LEFT;
  const int wrapWidth = wrap ? std::max(r.Width(), 1) : 0;

  int total = 0;
  struct Piece {
    int x, y, w, h;
    PangoLayout* layout;  // a reference of its own: later lines may push it out of the cache
  };
  std::vector<Piece> pieces;
  pieces.reserve(lines.size());
  for (std::string_view line : lines) {
    const LayoutCache::Entry& e = cache.layout(font, wrapWidth, wrapAlign, line);
    int x = r.left;
    if (!wrap) {
      if (align == DT_CENTER) x = r.left + (r.Width() - e.width) / 2;
      if (align == DT_RIGHT) x = r.right - e.width;
    }
    pieces.push_back({x, total, e.width, e.height, PANGO_LAYOUT(g_object_ref(e.layout))});
    total += e.height;
  }
  int y0 = r.top;
  if ((format & DT_SINGLELINE) != 0) {
    if ((format & DT_VCENTER) != 0) y0 = r.top + (r.Height() - total) / 2;
    if ((format & DT_BOTTOM) != 0) y0 = r.bottom - total;
  }
  for (const Piece& p : pieces) {
    int px = wrap ? r.left : p.x;
    if (bkMode_ == OPAQUE) {
      setColor(cr_, bkColor_);
      cairo_rectangle(cr_, wrap ? r.left : px, y0 + p.y, wrap ? r.Width() : p.w, p.h);
      cairo_fill(cr_);
    }
    setColor(cr_, textColor_);
    cairo_move_to(cr_, px, y0 + p.y);
    pango_cairo_show_layout(cr_, p.layout);
    g_object_unref(p.layout);
  }
  cairo_restore(cr_);
  if (keep != nullptr) {
    cairo_surface_flush(surface);
    BoxPixels(surface, box).save(keep->after);
    keep->height = total;
    cache.drawn.kept(keptBytes);
  }
  return drawnHeight(total);
}

void DropTextLayouts() {
  if (!fontCacheMade.load(std::memory_order_acquire)) return;
  FontCache& cache = fontCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.layouts.clear();
  cache.drawn.clear();
}

std::size_t TextLayoutCount() {
  if (!fontCacheMade.load(std::memory_order_acquire)) return 0;
  FontCache& cache = fontCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return cache.layouts.size();
}

// ---- colour key ----

Bitmap scaleKeyed(const Bitmap& picture, COLORREF key, int width, int height) {
  if (!picture.valid() || width <= 0 || height <= 0) return Bitmap();
  if (width == picture.width() && height == picture.height()) return picture;
  const int sw = picture.width(), sh = picture.height();
  const std::uint32_t k = pixelFromColor(key) & 0x00FFFFFFu;
  const auto* from = reinterpret_cast<const unsigned char*>(picture.pixels());
  const int fromStride = picture.stride();
  auto source = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(from + static_cast<std::ptrdiff_t>(y) * fromStride)[x];
  };
  // The key made transparent: smoothing then weighs only the other pixels,
  // and the alpha says how much of them a pixel holds.
  Bitmap clear = Bitmap::blank(sw, sh);
  Bitmap out = Bitmap::blank(width, height);
  if (!clear.valid() || !out.valid()) return Bitmap();
  {
    cairo_surface_t* cs = clear.surface();
    cairo_surface_flush(cs);
    unsigned char* data = cairo_image_surface_get_data(cs);
    const int stride = cairo_image_surface_get_stride(cs);
    for (int y = 0; y < sh; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < sw; ++x) {
        const std::uint32_t p = source(x, y);
        row[x] = (p & 0x00FFFFFFu) == k ? 0u : p;
      }
    }
    cairo_surface_mark_dirty(cs);
  }
  {
    cairo_t* cr = cairo_create(out.surface());
    cairo_scale(cr, static_cast<double>(width) / sw, static_cast<double>(height) / sh);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, clear.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  // The key where the nearest source pixel is the key; elsewhere the smoothed
  // colour of the other pixels, opaque again.
  std::vector<int> column(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    column[static_cast<std::size_t>(x)] = std::min(static_cast<int>((x + 0.5) * sw / width), sw - 1);
  }
  cairo_surface_t* os = out.surface();
  cairo_surface_flush(os);
  unsigned char* data = cairo_image_surface_get_data(os);
  const int stride = cairo_image_surface_get_stride(os);
  for (int y = 0; y < height; ++y) {
    const int sy = std::min(static_cast<int>((y + 0.5) * sh / height), sh - 1);
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t nearest = source(column[static_cast<std::size_t>(x)], sy);
      std::uint32_t& p = row[x];
      if ((nearest & 0x00FFFFFFu) == k) {
        p = 0xFF000000u | k;
        continue;
      }
      const std::uint32_t a = p >> 24;
      if (a == 255) continue;
      if (a == 0) {
        p = nearest | 0xFF000000u;
        continue;
      }
      auto channel = [&](int shift) {
        return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
      };
      p = 0xFF000000u | channel(16) | channel(8) | channel(0);
      // Rounding never makes the key out of other colours.
      if ((p & 0x00FFFFFFu) == k) p = nearest | 0xFF000000u;
    }
  }
  cairo_surface_mark_dirty(os);
  return out;
}

std::vector<Rect> colorKeyShape(const Bitmap& picture, COLORREF key) {
  std::vector<Rect> out;
  if (!picture.valid()) return out;
  const std::uint32_t k = pixelFromColor(key) & 0x00FFFFFFu;
  const auto* base = reinterpret_cast<const unsigned char*>(picture.pixels());
  const int stride = picture.stride();
  std::vector<Rect> previous;  // runs of the row above, still open
  std::vector<Rect> current;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
    current.clear();
    int x = 0;
    const int w = picture.width();
    while (x < w) {
      while (x < w && (row[x] & 0x00FFFFFFu) == k) ++x;
      if (x >= w) break;
      int start = x;
      while (x < w && (row[x] & 0x00FFFFFFu) != k) ++x;
      current.push_back({start, y, x, y + 1});
    }
    // Runs equal to the row above extend it; the others close it.
    std::vector<Rect> next;
    std::size_t i = 0;
    for (const Rect& run : current) {
      while (i < previous.size() && previous[i].left < run.left) out.push_back(previous[i++]);
      if (i < previous.size() && previous[i].left == run.left && previous[i].right == run.right) {
        Rect grown = previous[i++];
        grown.bottom = y + 1;
        next.push_back(grown);
      } else {
        next.push_back(run);
      }
    }
    while (i < previous.size()) out.push_back(previous[i++]);
    previous.swap(next);
  }
  out.insert(out.end(), previous.begin(), previous.end());
  return out;
}

}  // namespace pavo::ui

// Fontconfig keeps its caches for the life of the process; the leak checker
// of sanitizer builds must not count them against the tests.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
