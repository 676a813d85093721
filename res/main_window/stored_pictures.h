#pragma once
// The main window's pictures as the module's build drew them, kept in the
// module compressed: a start shows them without laying out their words
// again (each size of each font costs pango a search of its own, on every
// thread anew). The build draws them with the very code the module would
// run, on the machine that builds it, so they are the same to the byte.
#include <cstddef>
#include <string>
#include <vector>

#include "res/paint/paint.h"

namespace pavo::skin {

// The languages whose pictures are kept (the module gives any other the
// English words).
extern const char* const kStoredLanguages[3];

// Every main window picture in every kept language, one after another.
std::vector<unsigned char> storeMainWindowPictures();

// The picture of id in language from what storeMainWindowPictures gave;
// empty when it holds none or that one does not unpack whole.
Picture storedMainWindowPicture(const unsigned char* data, std::size_t size, int id, const char* language);

}  // namespace pavo::skin
