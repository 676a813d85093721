// The main window's pictures kept in the skin module are the ones its code
// draws, and a damaged store gives none (the module then draws them).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "layout/bitmap_ids.h"
#include "platform/ui/graphics.h"
#include "platform/ui/skin_module.h"
#include "res/main_window/main_window_pictures.h"
#include "res/main_window/stored_pictures.h"

namespace {

using pavo::skin::Picture;

// True only when the bitmap is valid, has the picture's size and matches it row by row. Each
// bitmap row starts stride/4 pixels after the previous one, because stride counts bytes and can
// exceed width*4. The picture's rows are packed back to back, so row y starts at y*width.
bool samePixels(const pavo::ui::Bitmap& b, const Picture& p) {
  if (!b.valid() || b.width() != p.width || b.height() != p.height) return false;
  for (int y = 0; y < p.height; ++y) {
    const std::uint32_t* row = b.pixels() + static_cast<std::ptrdiff_t>(y) * (b.stride() / 4);
    if (std::memcmp(row, p.pixels.data() + static_cast<std::size_t>(y) * p.width, p.width * 4u) != 0) return false;
  }
  return true;
}

TEST(StoredMainPictures, TheModuleGivesWhatTheDrawingGivesInEveryLanguage) {
  pavo::ui::SkinModule skin;
  ASSERT_TRUE(skin.load()) << skin.error();
  // These are the stored languages plus one the store has no entry for. So both a picture read
  // from the store and one the module draws itself are compared with the drawing code.
  std::vector<std::string> languages(std::begin(pavo::skin::kStoredLanguages), std::end(pavo::skin::kStoredLanguages));
  languages.push_back("de-DE");  // the English words, as any other language
  for (int id : pavo::skin::mainWindowPictureIds()) {
    for (const std::string& language : languages) {
      const Picture drawn = pavo::skin::mainWindowPicture(id, language.c_str());
      EXPECT_TRUE(samePixels(skin.bitmap(id, language), drawn)) << "picture " << id << " in " << language;
    }
  }
}

TEST(StoredMainPictures, ADamagedStoreGivesNoPicture) {
  // This is the whole store as one byte buffer. storedMainWindowPicture reads a single picture out
  // of such a buffer, given its pointer and byte count.
  const std::vector<unsigned char> store = pavo::skin::storeMainWindowPictures();
  ASSERT_FALSE(store.empty());
  const int id = pavo::layout::IDB_MAIN_PRESSED;
  auto stored = [&](const std::vector<unsigned char>& s, int which, const char* language) {
    return pavo::skin::storedMainWindowPicture(s.data(), s.size(), which, language);
  };
  const Picture whole = stored(store, id, "KOREA");
  ASSERT_FALSE(whole.pixels.empty());
  // The intact store must give exactly the drawn pixels, so the empty results below can come only
  // from the bad request or the damage.
  EXPECT_EQ(whole.pixels, pavo::skin::mainWindowPicture(id, "KOREA").pixels);

  // Each kind of miss gives empty pixels rather than failing: a language not stored, an unknown
  // id, a null language, and a null buffer of size zero.
  EXPECT_TRUE(stored(store, id, "de-DE").pixels.empty());
  EXPECT_TRUE(stored(store, 4242, "KOREA").pixels.empty());
  EXPECT_TRUE(stored(store, id, nullptr).pixels.empty());
  EXPECT_TRUE(pavo::skin::storedMainWindowPicture(nullptr, 0, id, "KOREA").pixels.empty());
  // Cut short anywhere, or a byte changed, the picture at the end is not given.
  const int last = pavo::skin::mainWindowPictureIds().back();
  const char* lastLanguage = pavo::skin::kStoredLanguages[2];
  // This picture is checked whole first, so an empty result after cutting or flipping is caused by
  // the damage and not by the picture being absent.
  ASSERT_FALSE(stored(store, last, lastLanguage).pixels.empty());
  // The store is cut by 1 byte, by 100 bytes and by half its bytes. Losing a single tail byte must
  // be noticed, as must losing most of the data.
  for (std::size_t cut : {std::size_t{1}, std::size_t{100}, store.size() / 2}) {
    const std::vector<unsigned char> shorter(store.begin(), store.end() - static_cast<std::ptrdiff_t>(cut));
    EXPECT_TRUE(stored(shorter, last, lastLanguage).pixels.empty()) << "cut by " << cut;
  }
  std::vector<unsigned char> changed = store;
  // This flips one bit (0x40) of the byte 200 from the end. A store of the right length with one
  // changed bit must still be refused.
  changed[changed.size() - 200] ^= 0x40;
  EXPECT_TRUE(stored(changed, last, lastLanguage).pixels.empty());
}

}  // namespace
