#include "res/skin.h"

#include <cairo.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>


namespace pavo::res {
namespace {

struct Entry {
  int width = 0;
  int height = 0;
  DrawFunction draw = nullptr;
  LanguageDrawFunction drawIn = nullptr;
  // Drawn on first request, by language ("" for a picture without words).
  std::map<std::string, std::unique_ptr<std::uint32_t[]>> pixels;
};

struct Registry {
  std::mutex mutex;
  std::map<int, Entry> entries;
};

Registry& registry() {
  static Registry r;
  return r;
}

// The language whose words a picture is drawn with.
const char* wordsOf(const char* language) {
  if (language != nullptr) {
    for (const char* own : {"KOREA", "zh-CN"})
      if (std::strcmp(language, own) == 0) return own;
  }
  return "en-US";
}

std::unique_ptr<std::uint32_t[]> render(const Entry& e, const char* language) {
  const std::size_t count = static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height);
  auto pixels = std::make_unique<std::uint32_t[]>(count);
  for (std::size_t i = 0; i < count; ++i) pixels[i] = 0xFF000000u;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels.get()), CAIRO_FORMAT_ARGB32, e.width, e.height, e.width * 4);
  cairo_t* cr = cairo_create(surface);
  if (e.drawIn != nullptr)
    e.drawIn(cr, e.width, e.height, language);
  else
    e.draw(cr, e.width, e.height);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  // Opaque pictures only.
  for (std::size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
  return pixels;
}

bool add(int id, Entry entry) {
  if (entry.width <= 0 || entry.height <= 0 || entry.width > 8192 || entry.height > 8192) return false;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.entries.emplace(id, std::move(entry)).second;
}

}  // namespace

bool registerBitmap(int id, int width, int height, DrawFunction draw) {
  return draw != nullptr && add(id, Entry{width, height, draw, nullptr, {}});
}

bool registerLanguageBitmap(int id, int width, int height, LanguageDrawFunction draw) {
  return draw != nullptr && add(id, Entry{width, height, nullptr, draw, {}});
}

bool findBitmap(int id, const char* language, int* width, int* height, const std::uint32_t** pixels) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.entries.find(id);
  if (it == r.entries.end()) return false;
  Entry& e = it->second;
  if (width != nullptr) *width = e.width;
  if (height != nullptr) *height = e.height;
  // A question for the size alone draws nothing yet.
  if (pixels == nullptr) return true;
  const char* words = e.drawIn != nullptr ? wordsOf(language) : "";
  std::unique_ptr<std::uint32_t[]>& drawn = e.pixels[words];
  if (!drawn) drawn = render(e, words);
  *pixels = drawn.get();
  return true;
}

}  // namespace pavo::res
