#include "res/skin.h"

#include <cairo.h>

#include <map>
#include <mutex>
#include <vector>


namespace pavo::res {
namespace {

struct Entry {
  int width = 0;
  int height = 0;
  DrawFunction draw = nullptr;
  RenderFunction make = nullptr;
  Pixels pixels;  // drawn on first request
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
  if (e.make != nullptr) {
    e.pixels = e.make(e.width, e.height);
    if (e.pixels.size() != count) e.pixels.assign(count, 0xFF000000u);
    return;
  }
  e.pixels.assign(count, 0xFF000000u);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(e.pixels.data()), CAIRO_FORMAT_ARGB32, e.width, e.height, e.width * 4);
  cairo_t* cr = cairo_create(surface);
  e.draw(cr, e.width, e.height);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  // Opaque pictures only.
  for (std::uint32_t& p : e.pixels) p |= 0xFF000000u;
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

bool registerRenderedBitmap(int id, int width, int height, RenderFunction render) {
  return render != nullptr && add(id, Entry{width, height, nullptr, render, {}});
}

bool findBitmap(int id, int* width, int* height, const std::uint32_t** pixels) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.entries.find(id);
  if (it == r.entries.end()) return false;
  Entry& e = it->second;
  // A question for the size alone draws nothing yet.
  if (e.pixels.empty() && pixels != nullptr) render(e);
  if (width != nullptr) *width = e.width;
  if (height != nullptr) *height = e.height;
  if (pixels != nullptr) *pixels = e.pixels.data();
  return true;
}

}  // namespace pavo::res
