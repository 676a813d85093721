/*
 * Gathers every dialog's pictures behind one id list and one render call. pictureIds joins the
 * dialogs' id lists in kDialogs order, and renderPicture asks each dialog's painter in that same
 * order until one returns pixels, so it relies on every painter returning an empty picture for an
 * id that is not its own.
 */
#include "res/skin_pictures.h"

#include "res/backlight/backlight_pictures.h"
#include "res/firmware/firmware_pictures.h"
#include "res/keymap/keymap_pictures.h"
#include "res/main_window/main_window_pictures.h"
#include "res/progress/progress_pictures.h"
#include "res/scroll_bar/scroll_bar_pictures.h"
#include "res/virtual_keyboard/virtual_keyboard_pictures.h"

namespace pavo::skin {
namespace {

// One line per dialog; pictures with words of their own take the language.
struct DialogPictures {
  std::vector<int> (*ids)();
  Picture (*render)(int id);
  // Set only for dialogs whose pictures carry words; when set it is called instead of render,
  // which may then stay null, as in the main window's line.
  Picture (*renderIn)(int id, const char* language) = nullptr;
};
const DialogPictures kDialogs[] = {
    {mainWindowPictureIds, nullptr, mainWindowPicture},
    {progressPictureIds, progressPicture},
    {firmwarePictureIds, firmwarePicture},
    {backlightPictureIds, backlightPicture},
    {virtualKeyboardPictureIds, virtualKeyboardPicture},
    {keyMapPictureIds, keyMapPicture},
    {scrollBarPictureIds, scrollBarPicture},
};

}  // namespace

const std::vector<int>& pictureIds() {
  // Built once, on the first call, and kept for the life of the program.
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    for (const DialogPictures& d : kDialogs) {
      std::vector<int> own = d.ids();
      v.insert(v.end(), own.begin(), own.end());
    }
    return v;
  }();
  return ids;
}

Picture renderPicture(int id, const char* language) {
  for (const DialogPictures& d : kDialogs) {
    // An empty picture means the id belongs to another dialog, so the loop moves on to the next
    // line.
    Picture p = d.renderIn != nullptr ? d.renderIn(id, language) : d.render(id);
    if (!p.pixels.empty()) return p;
  }
  return {};
}

}  // namespace pavo::skin
