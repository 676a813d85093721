// The module's entry points.
#include <cstdint>

#include "platform/msg/post.h"
#include "res/skin.h"

extern "C" PAVO_EXPORT int pavo_res_bitmap(int id, const char* language, int* width, int* height,
                                           const std::uint32_t** pixels) {
  return pavo::res::findBitmap(id, language, width, height, pixels) ? 1 : 0;
}

// The caller holds none of the picture's pixels any more.
extern "C" PAVO_EXPORT void pavo_res_release(int id, const char* language) { pavo::res::releaseBitmap(id, language); }
