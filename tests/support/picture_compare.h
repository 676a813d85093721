#pragma once
// Pictures a test compares with the ones kept in its data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/ui/graphics.h"

namespace pavo::testing {

// Pixels that differ between two pictures of one size (-1: sizes differ).
inline int differingPixels(const ui::Bitmap& a, const ui::Bitmap& b) {
  if (!a.valid() || !b.valid() || a.width() != b.width() || a.height() != b.height()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// The picture shown must be the one kept as <dataDir>/<name>.
// PAVO_WRITE_PICTURES=<dir> writes the pictures shown now there instead.
inline void expectUnchangedPicture(const ui::Bitmap& shown, const std::string& dataDir, const std::string& name) {
  if (const char* dir = getenv("PAVO_WRITE_PICTURES")) {
    ASSERT_TRUE(shown.savePng(std::string(dir) + "/" + name));
    return;
  }
  const ui::Bitmap before = ui::Bitmap::loadPng(dataDir + "/" + name);
  ASSERT_TRUE(before.valid()) << name;
  EXPECT_EQ(differingPixels(shown, before), 0) << name;
}

}  // namespace pavo::testing
