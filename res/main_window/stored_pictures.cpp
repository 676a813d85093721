/*
 * Packs every main window picture, in each kept language, into one byte run, and finds one picture
 * back in that run. The writer draws each id in each language, deflates its pixels at zlib level
 * 9, and appends a header followed by the deflated bytes. The reader walks those records from the
 * start, skipping each one by its header's size, until both the id and the language match. Only
 * that one record is inflated.
 */
#include "res/main_window/stored_pictures.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

#include "layout/main_window_layout.h"
#include "res/main_window/main_window_pictures.h"

namespace pavo::skin {
namespace {

// Each picture: this header, then its pixels deflated.
struct Header {
  char magic[4];
  std::int32_t id;
  char language[8];
  std::int32_t width;
  std::int32_t height;
  std::uint32_t size;  // of the deflated pixels that follow
};
constexpr char kMagic[4] = {'P', 'V', 'M', '1'};

}  // namespace

const char* const kStoredLanguages[3] = {"en-US", "KOREA", "zh-CN"};

std::vector<unsigned char> storeMainWindowPictures() {
  std::vector<unsigned char> out;
  for (int id : mainWindowPictureIds()) {
    for (const char* language : kStoredLanguages) {
      const Picture p = mainWindowPicture(id, language);
      // One picture that cannot be drawn empties the whole result, and the store program takes an
      // empty result as failure.
      if (p.pixels.empty()) return {};
      const uLong raw = static_cast<uLong>(p.pixels.size() * sizeof(std::uint32_t));
      // compressBound gives the worst-case deflated size. compress2 then rewrites packed to the
      // number of bytes it actually used, and only those bytes are appended.
      uLongf packed = compressBound(raw);
      std::vector<unsigned char> buffer(packed);
      if (compress2(buffer.data(), &packed, reinterpret_cast<const Bytef*>(p.pixels.data()), raw, 9) != Z_OK)
        return {};
      Header h{};
      std::memcpy(h.magic, kMagic, sizeof kMagic);
      h.id = id;
      // Copies at most seven characters. Header{} left the rest zero, so the name stays terminated
      // for the eight-byte compare on lookup.
      std::strncpy(h.language, language, sizeof h.language - 1);
      h.width = p.width;
      h.height = p.height;
      h.size = static_cast<std::uint32_t>(packed);
      const auto* head = reinterpret_cast<const unsigned char*>(&h);
      out.insert(out.end(), head, head + sizeof h);
      out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(packed));
    }
  }
  return out;
}

Picture storedMainWindowPicture(const unsigned char* data, std::size_t size, int id, const char* language) {
  if (data == nullptr || language == nullptr) return {};
  std::size_t at = 0;
  // at never passes size. It moves past a header only after this check, and past the data only
  // after h.size has been bounded by what remains, so size - at cannot wrap.
  while (size - at >= sizeof(Header)) {
    Header h;
    std::memcpy(&h, data + at, sizeof h);
    at += sizeof h;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.size > size - at) return {};
    if (h.id == id && std::strncmp(h.language, language, sizeof h.language) == 0) {
      if (h.width != layout::kMainWidth || h.height != layout::kMainHeight) return {};
      Picture p;
      p.width = h.width;
      p.height = h.height;
      p.pixels.resize(static_cast<std::size_t>(h.width) * h.height);
      const uLong raw = static_cast<uLong>(p.pixels.size() * sizeof(std::uint32_t));
      uLongf unpacked = raw;
      if (uncompress(reinterpret_cast<Bytef*>(p.pixels.data()), &unpacked, data + at, h.size) != Z_OK ||
          unpacked != raw)
        return {};
      return p;
    }
    at += h.size;
  }
  return {};
}

}  // namespace pavo::skin
