// The firmware update dialog's pictures in the skin module.
#include "layout/bitmap_ids.h"
#include "layout/firmware_layout.h"
#include "res/firmware/firmware_pictures.h"
#include "res/paint/picture_bitmap.h"

namespace {

using namespace pavo::layout;
using pavo::skin::firmwarePicture;
constexpr int W = kFirmwareWidth, H = kFirmwareHeight;

PAVO_RES_PICTURE(firmwarePicture, IDB_FIRMWARE_BACKGROUND, W, H);
PAVO_RES_PICTURE(firmwarePicture, IDB_FIRMWARE_HOVER, W, H);
PAVO_RES_PICTURE(firmwarePicture, IDB_FIRMWARE_PRESSED, W, H);

}  // namespace
