// The backlight dialogs' pictures in the skin module.
#include "layout/backlight_layout.h"
#include "layout/bitmap_ids.h"
#include "res/backlight/backlight_pictures.h"
#include "res/paint/picture_bitmap.h"

namespace {

using namespace pavo::layout;
using pavo::skin::backlightPicture;

// The background and active pictures of each backlight dialog share one size, the same width and
// height backlightPicture paints that id at.
PAVO_RES_PICTURE(backlightPicture, IDB_LIGHT_SETTINGS_BACKGROUND, kLightSettingsWidth, kLightSettingsHeight);
PAVO_RES_PICTURE(backlightPicture, IDB_LIGHT_SETTINGS_ACTIVE, kLightSettingsWidth, kLightSettingsHeight);
PAVO_RES_PICTURE(backlightPicture, IDB_MULTI_SELECT_BACKGROUND, kMultiSelectWidth, kMultiSelectHeight);
PAVO_RES_PICTURE(backlightPicture, IDB_MULTI_SELECT_ACTIVE, kMultiSelectWidth, kMultiSelectHeight);

}  // namespace
