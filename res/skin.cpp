#include "res/skin.h"

#include <cairo.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>


namespace pavo::res {
namespace {

struct Entry {
  int width = 0;
  int height = 0;
  DrawFunction draw = nullptr;
  std::unique_ptr<std::uint32_t[]> pixels;  // drawn on first request
};

struct Registry {
  std::mutex mutex;
  std::map<int, Entry> entries;
};

Registry& registry() {
  static Registry r;
  return r;
}

void render(Entry& e) {
  const std::size_t count = static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height);
  e.pixels = std::make_unique<std::uint32_t[]>(count);
  for (std::size_t i = 0; i < count; ++i) e.pixels[i] = 0xFF000000u;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(e.pixels.get()), CAIRO_FORMAT_ARGB32, e.width, e.height, e.width * 4);
  cairo_t* cr = cairo_create(surface);
  e.draw(cr, e.width, e.height);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  // Opaque pictures only.
  for (std::size_t i = 0; i < count; ++i) e.pixels[i] |= 0xFF000000u;
}

}  // namespace

bool registerBitmap(int id, int width, int height, DrawFunction draw) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || draw == nullptr) return false;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.entries.emplace(id, Entry{width, height, draw, nullptr}).second;
}

bool findBitmap(int id, int* width, int* height, const std::uint32_t** pixels) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.entries.find(id);
  if (it == r.entries.end()) return false;
  Entry& e = it->second;
  // A question for the size alone draws nothing yet.
  if (!e.pixels && pixels != nullptr) render(e);
  if (width != nullptr) *width = e.width;
  if (height != nullptr) *height = e.height;
  if (pixels != nullptr) *pixels = e.pixels.get();
  return true;
}

}  // namespace pavo::res
