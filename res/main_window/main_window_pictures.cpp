/*
 * Paints the main window's pictures with cairo, three looks (background, hover, pressed) for each
 * device type. A look-independent frame (window body, trays, keyboard case, legend swatches, text
 * panel and device card) is drawn first, then the layout's items are drawn over it in the chosen
 * look. Theme supplies the accent colour and model text per device type, and Words supplies the
 * added captions per language. mainWindowPicture maps a bitmap id to its type and look and paints
 * through paintLook, which shares one frame's pixels among a set's looks through a process-wide,
 * mutex-guarded cache. paintMainWindow paints the same picture without that cache.
 */
#include "res/main_window/main_window_pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "layout/bitmap_ids.h"
#include "layout/main_window_layout.h"
#include "res/paint/keycap.h"

namespace pavo::skin {
namespace {

using layout::Box;
using layout::Colour;
using layout::ItemSpec;
using layout::Kind;

// The accent colour tints the title badge, the underline, the mini keyboard and hovered buttons;
// model is the text in the badge and on the device card.
struct Theme {
  Rgb accent;
  const char* model;
};

// The words the pictures add, per language; the English ones unless the
// program's language has its own.
struct Words {
  const char* title;
  const char* layer;
  double layerPx;
  double layerSpacing;
  const char* legend;
  const char* keysAndLayers;
  const char* backlight;
  const char* noBacklight;

  // One of them in its place of layout::kMainPictureWords.
  static void draw(cairo_t* cr, layout::MainPictureWords place, const char* s, double px, Rgb colour,
                   bool bold = false, Align align = Align::Left, double letterSpacing = 0) {
    // place is used directly as an index into kMainPictureWords, so every value passed must lie
    // inside that table.
    const Box& b = layout::kMainPictureWords[static_cast<std::size_t>(place)];
    text(cr, s, b.left, b.top, b.width(), b.height(), px, colour, bold, align, letterSpacing);
  }
};

// English draws "LAYER" at 8.5 px with 1.2 letter spacing; the Korean and Chinese sets use 10 px
// with no spacing.
constexpr Words kEnglish{"Keyboard configuration", "LAYER", 8.5, 1.2, "Key marks", "87 keys \u00b7 2 layers",
                         "Per-key RGB backlight", "Key functions and macros"};
constexpr Words kKorean{"키보드 설정", "레이어", 10, 0, "키 표시", "87키 \u00b7 2개 레이어", "키별 RGB 백라이트",
                        "키 기능 및 매크로"};
constexpr Words kChinese{"键盘配置", "按键层", 10, 0, "按键标记", "87键 \u00b7 2层", "单键RGB背光", "按键功能与宏"};

// A null language reads as empty and so gets English; matching is exact, so "korea" or "zh-TW"
// also gets English.
const Words& wordsIn(const char* language) {
  const std::string lang = language != nullptr ? language : "";
  return lang == "KOREA" ? kKorean : lang == "zh-CN" ? kChinese : kEnglish;
}

// Any type but the three named ones, including 503A's own, falls to the orange 503A theme.
Theme themeFor(int deviceType) {
  switch (deviceType) {
    case layout::kDeviceType513a: return {hex(0x2BC4B0), "513A"};
    case layout::kDeviceType523a: return {hex(0x9B82FF), "523A"};
    case layout::kDeviceType533a: return {hex(0xF2B84B), "533A"};
    default: return {hex(0xFF7A1A), "503A"};
  }
}

// Legends are tried in order: sign legend, navigation legend, keys 42 and 70, then the caption.
// Caption size goes by UTF-8 byte count: "A" (1 byte) gets 15 px, "Tab" (3) gets 12 and "Enter"
// (5) gets 11, while a single non-ASCII character such as "€" is 3 bytes and gets 12.
Legend legendFor(int key, const char16_t* caption) {
  if (auto sign = signLegend(key, 12)) return *sign;
  if (auto nav = navigationLegend(key)) return *nav;
  if (key == 42) return {"Caps", "", 11};
  if (key == 70) return {"", "", 11, true};
  std::string s = utf8(caption);
  double px = s.size() == 1 ? 15 : (s.size() <= 3 ? 12 : 11);
  return {s, "", px};
}

// The box is inset by 2 on every side, so a 40 px wide key box gives a 36 px cap.
void keycap(cairo_t* cr, const layout::KeySpec& k, Look look, Rgb accent, bool backlit) {
  const Box& b = k.rect;
  // Two pixels of the case show between neighbouring caps.
  skin::keycap(cr, {b.left + 2, b.top + 2, b.right - 2, b.bottom - 2}, legendFor(k.key, k.caption), look,
               {accent, backlit});
}

// Pressed shows the switch in its Fn position: knob on the right, green-tinted track and the right
// mark lit. Other looks show "T" with the knob on the left and the left mark lit. Hover brightens
// the label and strokes the track in the accent colour.
void layerToggle(cairo_t* cr, const Box& b, Look look, Rgb accent, const Words& words) {
  const Rgb on = hex(0x35C46A);
  double cx = (b.left + b.right) / 2.0;
  words.draw(cr, layout::kWordsLayer, words.layer, words.layerPx, look == Look::Hover ? kText : kTextDim, true,
             Align::Centre, words.layerSpacing);
  // The 42×22 track is centred on the box and sits 18 px below its top. The knob centre sits 11 px
  // (th/2) in from either end, at tx+11 or tx+31.
  double tw = 42, th = 22, tx = cx - tw / 2, ty = b.top + 18;
  roundedRect(cr, tx, ty, tw, th, th / 2);
  bool fn = look == Look::Pressed;
  Rgb track = fn ? mix(hex(0x1E2A23), on, 0.45) : hex(0x1E2127);
  setColour(cr, track);
  cairo_fill_preserve(cr);
  setColour(cr, look == Look::Hover ? accent : hex(0x4A505C));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  double kr = 8.5;
  double kx = fn ? tx + tw - th / 2 : tx + th / 2, ky = ty + th / 2;
  cairo_arc(cr, kx, ky, kr, 0, 2 * M_PI);
  fillVertical(cr, ky - kr, ky + kr, fn ? hex(0xFFFFFF) : hex(0xE8EAEE), fn ? hex(0xCFE9D8) : hex(0xB9BEC7));
  cairo_new_path(cr);
  text(cr, fn ? "Fn" : "T", kx - kr, ky - kr, 2 * kr, 2 * kr, 8.5, hex(0x23262D), true);
  // Position marks under the switch.
  double my = ty + th + 7;
  // Both marks sit 7 px below the track, under the two knob positions, and have a 2 px radius.
  cairo_arc(cr, tx + th / 2, my, 2, 0, 2 * M_PI);
  setColour(cr, fn ? hex(0x4A505C) : on);
  cairo_fill(cr);
  cairo_arc(cr, tx + tw - th / 2, my, 2, 0, 2 * M_PI);
  setColour(cr, fn ? on : hex(0x4A505C));
  cairo_fill(cr);
}

// Draws everything that does not change with the look, so its output depends only on the device
// type and the language.
void mainWindowFrame(cairo_t* cr, int deviceType, const char* language, const Theme& theme, const Words& words) {
  const int W = layout::kMainWidth, H = layout::kMainHeight;
  windowBody(cr, W, H, 22);

  // Title.
  text(cr, "PAVO", 24, 20, 120, 34, 30, kText, true, Align::Left, 4);
  // The model badge spans x 142 to 198, just right of the "PAVO" title.
  roundedRect(cr, 142, 27, 56, 22, 11);
  setColour(cr, theme.accent, 0.16);
  cairo_fill_preserve(cr);
  setColour(cr, theme.accent);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  text(cr, theme.model, 142, 27, 56, 22, 12, theme.accent, true);
  words.draw(cr, layout::kWordsTitle, words.title, 13, kTextDim);
  // Accent stroke under the title.
  roundedRect(cr, 24, 60, 36, 3, 1.5);
  setColour(cr, theme.accent);
  cairo_fill(cr);

  // Tool bar tray and layer tray.
  const double trayLeft = layout::hasBacklight(deviceType) ? 8.5 : 113.5;
  // Backlit types start the tray at 8.5, giving a width of 950; other types start it at 113.5,
  // giving 845. Either way it ends at 958.5.
  roundedRect(cr, trayLeft, 84.5, 958.5 - trayLeft, 52, 10);
  setColour(cr, hex(0x1B1E23));
  cairo_fill_preserve(cr);
  setColour(cr, hex(0x30343D));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  roundedRect(cr, 1040.5, 76.5, 212, 64, 10);
  setColour(cr, hex(0x1B1E23));
  cairo_fill_preserve(cr);
  setColour(cr, hex(0x30343D));
  cairo_stroke(cr);

  // Keyboard case.
  double kx = 206, ky = 157, kw = 868, kh = 321;
  if (layout::hasBacklight(deviceType)) {
    // Underglow around the case.
    for (int i = 6; i >= 1; --i) {
      roundedRect(cr, kx - i, ky - i, kw + 2 * i, kh + 2 * i, 14 + i);
      cairo_pattern_t* p = cairo_pattern_create_linear(kx, 0, kx + kw, 0);
      // Rings run from 6 px out to 1 px out, with alpha 0.05·(7−i)/6: about 0.008 for i=6 up to
      // 0.05 for i=1. Each later ring lies inside the earlier ones, so the glow builds up toward
      // the case edge.
      double a = 0.05 * (7 - i) / 6.0;
      cairo_pattern_add_color_stop_rgba(p, 0.0, 1.0, 0.35, 0.25, a);
      cairo_pattern_add_color_stop_rgba(p, 0.35, 1.0, 0.75, 0.2, a);
      cairo_pattern_add_color_stop_rgba(p, 0.65, 0.25, 0.85, 0.6, a);
      cairo_pattern_add_color_stop_rgba(p, 1.0, 0.55, 0.45, 1.0, a);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }
  // The half-pixel offsets put 1 px strokes on pixel centres so they stay sharp.
  roundedRect(cr, kx + 0.5, ky + 0.5, kw, kh, 14);
  fillVertical(cr, ky, ky + kh, hex(0x121419), hex(0x0D0E12));
  setColour(cr, hex(0x343944));
  cairo_stroke(cr);
  roundedRect(cr, kx + 9.5, ky + 9.5, kw - 18, kh - 18, 8);
  setColour(cr, hex(0x0A0B0E));
  cairo_fill(cr);

  // Legend of the key marks: a swatch before each caption.
  words.draw(cr, layout::kWordsLegend, words.legend, 11, kTextDim);
  const auto items = layout::mainWindowItems(deviceType, language);
  // The seven legend captions are taken as items 111 to 117 of the item table, each paired with
  // mode colour 2+i. Each swatch is 12×12, placed 17 px left of its caption and 4 px below its
  // top.
  for (int i = 0; i < 7; ++i) {
    const Box& lb = items[111 + i].rect;
    Colour c = layout::kModeColours[2 + i];
    roundedRect(cr, lb.left - 17, lb.top + 4, 12, 12, 3);
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_stroke(cr);
  }

  // Text panel; the edit lies over its inner part.
  const Box& pb = layout::kMainPanel;
  // The outline reaches 8.5 px past the panel on the left and right, 3.5 px above it and 8.5 px
  // below it (top −3.5 plus height +12).
  roundedRect(cr, pb.left - 8.5, pb.top - 3.5, pb.width() + 17, pb.height() + 12, 10);
  setColour(cr, kPanel);
  cairo_fill_preserve(cr);
  setColour(cr, hex(0x30343D));
  cairo_stroke(cr);
  // The inner part is refilled as a plain rectangle, squaring off the area the edit covers.
  cairo_rectangle(cr, pb.left, pb.top, pb.width(), pb.height());
  setColour(cr, kPanel);
  cairo_fill(cr);

  // Device card beside the panel.
  roundedRect(cr, 980.5, 502.5, 265, 156, 10);
  fillVertical(cr, 502, 659, hex(0x1E2127), hex(0x191B20));
  setColour(cr, hex(0x30343D));
  cairo_stroke(cr);
  text(cr, theme.model, 996, 514, 120, 40, 34, theme.accent, true, Align::Left, 1);
  words.draw(cr, layout::kWordsCardKeys, words.keysAndLayers, 12, kText);
  words.draw(cr, layout::kWordsCardFeature, layout::hasBacklight(deviceType) ? words.backlight : words.noBacklight, 12,
             kTextDim);
  // Mini keyboard.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 10; ++c) {
      roundedRect(cr, 996 + c * 22, 614 + r * 12, 19, 9, 2);
      // On backlit types, keys where (r+c)%4==0 are lit: (0,0), (0,4), (0,8), (1,3), (1,7), (2,2)
      // and (2,6), seven in all.
      bool lit = layout::hasBacklight(deviceType) && ((r + c) % 4 == 0);
      setColour(cr, lit ? theme.accent : hex(0x3A3F4A), lit ? 0.75 : 1.0);
      cairo_fill(cr);
    }
}

// Items with id ≤ 0 are skipped and labels draw nothing. Commands become glyph buttons, the layer
// toggle or a plain button. The items come from the table without a language, while the frame's
// legend positions come from the table with one.
void paintItems(cairo_t* cr, int deviceType, Look look, const Theme& theme, const Words& words) {
  const bool backlit = layout::hasBacklight(deviceType);
  for (const ItemSpec& item : layout::mainWindowItems(deviceType)) {
    if (item.id <= 0) continue;
    switch (item.kind) {
      // item.value is a 1-based index into kKeys, so it must be at least 1.
      case Kind::Key: keycap(cr, layout::kKeys[item.value - 1], look, theme.accent, backlit); break;
      case Kind::Label: break;
      case Kind::Command:
        switch (item.id) {
          case layout::ID_HELP_BUTTON: glyphButton(cr, item.rect, Glyph::Help, look, theme.accent); break;
          case layout::ID_HIDE: glyphButton(cr, item.rect, Glyph::Hide, look, theme.accent); break;
          case layout::ID_EXIT: glyphButton(cr, item.rect, Glyph::Close, look, theme.accent); break;
          case layout::ID_LAYER: layerToggle(cr, item.rect, look, theme.accent, words); break;
          default: button(cr, item.rect, look, theme.accent); break;
        }
        break;
    }
  }
}

}  // namespace

void paintMainWindow(cairo_t* cr, int deviceType, Look look, const char* language) {
  const Theme theme = themeFor(deviceType);
  const Words& words = wordsIn(language);
  // The item table gets "" for a null language; wordsIn handles null by itself.
  mainWindowFrame(cr, deviceType, language != nullptr ? language : "", theme, words);
  paintItems(cr, deviceType, look, theme, words);
}

namespace {

// The frame is the same under all three looks: painted once and copied under
// the other looks' items as the very pixels it left, so every picture stays
// the same to the byte. Kept until the three looks of one set have had it;
// a set painted again later (its background and pressed pictures given back
// and asked for anew, the hover one kept) keeps it for two, or it would stay
// for good.
struct FrameCache {
  std::mutex mutex;
  // -1 means no frame is held.
  int deviceType = -1;
  std::string language;
  std::vector<std::uint32_t> pixels;
  // The number of looks that have had the held frame, counting the one that painted it.
  int uses = 0;
  int looks = 3;  // the uses it is kept for
  // Sets that have already been released once; a repeat of one of these is kept for two uses
  // instead of three.
  std::set<std::pair<int, std::string>> complete;  // sets whose looks have all had it
};

// A function-local static: one cache for the process, built on first use.
FrameCache& frameCache() {
  static FrameCache cache;
  return cache;
}

// Paints the whole picture onto the clear surface of a picture being made.
void paintLook(cairo_t* cr, int deviceType, Look look, const char* language) {
  cairo_surface_t* target = cairo_get_target(cr);
  const int W = layout::kMainWidth, H = layout::kMainHeight;
  const std::size_t count = static_cast<std::size_t>(W) * H;
  // The cache copies raw rows, so it is used only on a W×H surface with no row padding (stride
  // W*4). Any other surface gets a full paint.
  if (cairo_image_surface_get_width(target) != W || cairo_image_surface_get_height(target) != H ||
      cairo_image_surface_get_stride(target) != W * 4) {
    paintMainWindow(cr, deviceType, look, language);
    return;
  }
  const std::string given = language != nullptr ? language : "";
  const Theme theme = themeFor(deviceType);
  const Words& words = wordsIn(language);
  FrameCache& cache = frameCache();
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
    // Flushing first lets cairo finish pending drawing before the raw pixels are touched.
    // mark_dirty after the copy tells cairo the data changed outside its own calls.
    cairo_surface_flush(target);
    // A hit needs the same type, the same language string and a full buffer. A released cache has
    // no pixels, so it never matches.
    if (cache.deviceType == deviceType && cache.language == given && cache.pixels.size() == count) {
      std::copy(cache.pixels.begin(), cache.pixels.end(), data);
      cairo_surface_mark_dirty(target);
      ++cache.uses;
    } else {
      // A miss paints the frame and replaces whatever set was held, so asking for two sets in turn
      // repaints each of them.
      mainWindowFrame(cr, deviceType, given.c_str(), theme, words);
      cairo_surface_flush(target);
      cache.pixels.assign(data, data + count);
      cache.deviceType = deviceType;
      cache.language = given;
      cache.uses = 1;
      // Example: a completed set asked for again, its background then its pressed picture. The
      // first call paints (uses 1) and the second copies (uses 2 ≥ 2), so the frame is released.
      // With three uses it would wait for a hover picture that never comes and keep the pixels.
      cache.looks = cache.complete.count({deviceType, given}) != 0 ? 2 : 3;
    }
    if (cache.uses >= cache.looks) {
      cache.complete.insert({cache.deviceType, cache.language});
      // Swapping with an empty vector gives up the buffer's memory, which clear() would keep.
      std::vector<std::uint32_t>().swap(cache.pixels);
      cache.deviceType = -1;
      cache.uses = 0;
    }
  }
  // Items are drawn outside the lock, on top of the copied or freshly painted frame.
  paintItems(cr, deviceType, look, theme, words);
}

}  // namespace

// True between a set's first look and the look that releases its frame.
bool mainWindowFrameKept() {
  FrameCache& cache = frameCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return !cache.pixels.empty();
}

// Twelve ids, background, hover and pressed for each of the four types in turn.
std::vector<int> mainWindowPictureIds() {
  std::vector<int> v;
  for (int type : {layout::kDeviceType503a, layout::kDeviceType513a, layout::kDeviceType523a, layout::kDeviceType533a}) {
    const layout::BitmapIds b = layout::mainBitmapIds(type);
    v.insert(v.end(), {b.background, b.hover, b.pressed});
  }
  return v;
}

// The four types are searched in order and the first id that matches picks the type and look; an
// unknown id returns an empty Picture.
Picture mainWindowPicture(int id, const char* language) {
  for (int type : {layout::kDeviceType503a, layout::kDeviceType513a, layout::kDeviceType523a, layout::kDeviceType533a}) {
    const layout::BitmapIds b = layout::mainBitmapIds(type);
    Look look;
    if (id == b.background) look = Look::Background;
    else if (id == b.hover) look = Look::Hover;
    else if (id == b.pressed) look = Look::Pressed;
    else continue;
    return paintPicture(layout::kMainWidth, layout::kMainHeight, layout::kMainColourKey,
                        [&](cairo_t* cr) { paintLook(cr, type, look, language); });
  }
  return {};
}

}  // namespace pavo::skin
