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

// One picture as drawn: drawn once, outside the registry's lock, so that
// threads draw different pictures at the same time.
struct Drawn {
  std::once_flag once;
  Pixels pixels;
};

struct Entry {
  int width = 0;
  int height = 0;
  DrawFunction draw = nullptr;
  LanguageDrawFunction drawIn = nullptr;
  RenderFunction make = nullptr;
  LanguageRenderFunction makeIn = nullptr;
  bool hasWords() const { return drawIn != nullptr || makeIn != nullptr; }
  // Drawn on first request, by language ("" for a picture without words);
  // shared, so that a release while it is drawn frees it only afterwards.
  std::map<std::string, std::shared_ptr<Drawn>> pixels;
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

Pixels render(const Entry& e, const char* language) {
  const std::size_t count = static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height);
  if (e.make != nullptr || e.makeIn != nullptr) {
    Pixels made = e.make != nullptr ? e.make(e.width, e.height) : e.makeIn(e.width, e.height, language);
    if (made.size() != count) made.assign(count, 0xFF000000u);
    return made;
  }
  Pixels pixels(count, 0xFF000000u);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, e.width, e.height, e.width * 4);
  cairo_t* cr = cairo_create(surface);
  if (e.drawIn != nullptr)
    e.drawIn(cr, e.width, e.height, language);
  else
    e.draw(cr, e.width, e.height);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  // Opaque pictures only.
  for (std::uint32_t& p : pixels) p |= 0xFF000000u;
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
  return draw != nullptr && add(id, Entry{width, height, draw, nullptr, nullptr, nullptr, {}});
}

bool registerLanguageBitmap(int id, int width, int height, LanguageDrawFunction draw) {
  return draw != nullptr && add(id, Entry{width, height, nullptr, draw, nullptr, nullptr, {}});
}

bool registerRenderedBitmap(int id, int width, int height, RenderFunction render) {
  return render != nullptr && add(id, Entry{width, height, nullptr, nullptr, render, nullptr, {}});
}

bool registerRenderedLanguageBitmap(int id, int width, int height, LanguageRenderFunction render) {
  return render != nullptr && add(id, Entry{width, height, nullptr, nullptr, nullptr, render, {}});
}

bool findBitmap(int id, const char* language, int* width, int* height, const std::uint32_t** pixels) {
  Registry& r = registry();
  std::unique_lock<std::mutex> lock(r.mutex);
  auto it = r.entries.find(id);
  if (it == r.entries.end()) return false;
  Entry& e = it->second;
  if (width != nullptr) *width = e.width;
  if (height != nullptr) *height = e.height;
  // A question for the size alone draws nothing yet.
  if (pixels == nullptr) return true;
  const char* words = e.hasWords() ? wordsOf(language) : "";
  std::shared_ptr<Drawn>& slot = e.pixels[words];
  if (slot == nullptr) slot = std::make_shared<Drawn>();
  const std::shared_ptr<Drawn> drawn = slot;
  // Drawn without the lock, so that other pictures are drawn meanwhile.
  lock.unlock();
  std::call_once(drawn->once, [&] { drawn->pixels = render(e, words); });
  *pixels = drawn->pixels.data();
  return true;
}

void releaseBitmap(int id, const char* language) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.entries.find(id);
  if (it == r.entries.end()) return;
  Entry& e = it->second;
  e.pixels.erase(e.hasWords() ? wordsOf(language) : "");
}

}  // namespace pavo::res
