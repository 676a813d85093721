#pragma once
// Inside the skin module: every bitmap is registered by id with its size and
// the function that draws it; it is drawn on first request and kept until the
// module is unloaded. A picture that holds words of its own is drawn and kept
// once per language.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

typedef struct _cairo cairo_t;

namespace pavo::res {

// Memory for pixels that are all painted next: it comes zeroed (transparent)
// from calloc, which takes fresh pages from the system without writing them,
// and sizing a vector of it writes nothing more.
template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) { std::free(p); }
  template <typename U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
  }
  template <typename U>
  bool operator==(const ZeroedAllocator<U>&) const {
    return true;
  }
};
using Pixels = std::vector<std::uint32_t, ZeroedAllocator<std::uint32_t>>;

// Draws the whole picture, width x height pixels, on an opaque black ground.
using DrawFunction = void (*)(cairo_t* cr, int width, int height);
// The same for a picture with words, in a language ("en-US", "KOREA" or
// "zh-CN").
using LanguageDrawFunction = void (*)(cairo_t* cr, int width, int height, const char* language);

// Or: makes the whole picture, width x height opaque pixels, and hands them
// over to be kept as they are; a picture of another size becomes black.
using RenderFunction = Pixels (*)(int width, int height);
using LanguageRenderFunction = Pixels (*)(int width, int height, const char* language);

// Registers a bitmap; a second registration of an id is refused (false).
bool registerBitmap(int id, int width, int height, DrawFunction draw);
bool registerLanguageBitmap(int id, int width, int height, LanguageDrawFunction draw);
bool registerRenderedBitmap(int id, int width, int height, RenderFunction render);
bool registerRenderedLanguageBitmap(int id, int width, int height, LanguageRenderFunction render);

// The picture of an id in a language, drawn on first use; false for an
// unknown id. "KOREA" and "zh-CN" have words of their own, any other
// language (null too) gives the English picture; a picture without words is
// the same in every language. With pixels null only the size is given and
// nothing is drawn.
bool findBitmap(int id, const char* language, int* width, int* height, const std::uint32_t** pixels);
// Frees the pixels findBitmap gave for an id in a language; asked for again,
// the picture is drawn again. Only for pixels nobody reads any more.
void releaseBitmap(int id, const char* language);

}  // namespace pavo::res

// Registers a bitmap from a source file of the module at load time.
#define PAVO_RES_CONCAT2(a, b) a##b
#define PAVO_RES_CONCAT(a, b) PAVO_RES_CONCAT2(a, b)
#define PAVO_RES_BITMAP(id, width, height, draw)                                        \
  [[maybe_unused]] static const bool PAVO_RES_CONCAT(pavoResRegistered, __LINE__) = \
      ::pavo::res::registerBitmap((id), (width), (height), (draw))
#define PAVO_RES_LANGUAGE_BITMAP(id, width, height, draw)                               \
  [[maybe_unused]] static const bool PAVO_RES_CONCAT(pavoResRegistered, __LINE__) = \
      ::pavo::res::registerLanguageBitmap((id), (width), (height), (draw))
#define PAVO_RES_RENDERED_BITMAP(id, width, height, render)                             \
  [[maybe_unused]] static const bool PAVO_RES_CONCAT(pavoResRegistered, __LINE__) = \
      ::pavo::res::registerRenderedBitmap((id), (width), (height), (render))
#define PAVO_RES_RENDERED_LANGUAGE_BITMAP(id, width, height, render)                    \
  [[maybe_unused]] static const bool PAVO_RES_CONCAT(pavoResRegistered, __LINE__) = \
      ::pavo::res::registerRenderedLanguageBitmap((id), (width), (height), (render))
