// The main window's pictures in the skin module: as the module's build drew
// them, or drawn when asked for should one not unpack.
#include "layout/bitmap_ids.h"
#include "layout/main_window_layout.h"
#include "res/main_window/main_window_pictures.h"
#include "res/main_window/stored_pictures.h"
#include "res/paint/picture_bitmap.h"

extern "C" {
// These two labels bound the stored pictures' bytes, so their size is end minus start. Hidden
// visibility keeps both names out of the exported symbols.
extern const unsigned char pavoStoredMainPictures[] __attribute__((visibility("hidden")));
extern const unsigned char pavoStoredMainPicturesEnd[] __attribute__((visibility("hidden")));
}
// .incbin places the file named by PAVO_STORED_MAIN_PICTURES, 16-byte aligned, in a read-only
// section between the two labels.
__asm__(".pushsection .rodata.pavo_main_pictures,\"a\",@progbits\n"
        ".balign 16\n"
        ".globl pavoStoredMainPictures\n"
        ".hidden pavoStoredMainPictures\n"
        "pavoStoredMainPictures:\n"
        ".incbin \"" PAVO_STORED_MAIN_PICTURES "\"\n"
        ".globl pavoStoredMainPicturesEnd\n"
        ".hidden pavoStoredMainPicturesEnd\n"
        "pavoStoredMainPicturesEnd:\n"
        ".popsection\n");

namespace {

using namespace pavo::layout;
using pavo::skin::Picture;
constexpr int W = kMainWidth, H = kMainHeight;

// An empty result means the id was not found among the stored pictures or did not unpack, and only
// then is the picture painted.
Picture storedOrDrawn(int id, const char* language) {
  Picture p = pavo::skin::storedMainWindowPicture(
      pavoStoredMainPictures, static_cast<std::size_t>(pavoStoredMainPicturesEnd - pavoStoredMainPictures), id,
      language);
  if (!p.pixels.empty()) return p;  // moved out whole: a copy would be another window's worth of pixels
  return pavo::skin::mainWindowPicture(id, language);
}

// Twelve entries, the three looks of each of the four types, all at the main window's size and all
// served by storedOrDrawn.
PAVO_RES_LANGUAGE_PICTURE(storedOrDrawn, IDB_MAIN_BACKGROUND, W, H);
PAVO_RES_LANGUAGE_PICTURE(storedOrDrawn, IDB_MAIN_HOVER, W, H);
PAVO_RES_LANGUAGE_PICTURE(storedOrDrawn, IDB_MAIN_PRESSED, W, H);
PAVO_RES_LANGUAGE_PICTURE(storedOrDrawn, IDB_MAIN_513A_BACKGROUND, W, H);
PAVO_RES_LANGUAGE_PICTURE(storedOrDrawn, IDB_MAIN_513A_HOVER, W, H);
PAVO_RES_LANGUAGE_PICTURE(storedOrDrawn, IDB_MAIN_513A_PRESSED, W, H);
PAVO_RES_LANGUAGE_PICTURE(storedOrDrawn, IDB_MAIN_523A_BACKGROUND, W, H);
PAVO_RES_LANGUAGE_PICTURE(storedOrDrawn, IDB_MAIN_523A_HOVER, W, H);
PAVO_RES_LANGUAGE_PICTURE(storedOrDrawn, IDB_MAIN_523A_PRESSED, W, H);
PAVO_RES_LANGUAGE_PICTURE(storedOrDrawn, IDB_MAIN_533A_BACKGROUND, W, H);
PAVO_RES_LANGUAGE_PICTURE(storedOrDrawn, IDB_MAIN_533A_HOVER, W, H);
PAVO_RES_LANGUAGE_PICTURE(storedOrDrawn, IDB_MAIN_533A_PRESSED, W, H);

}  // namespace
