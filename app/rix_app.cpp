#include "app/rix_app.h"

#include "app/main_window.h"
#include "layout/bitmap_ids.h"
#include "model/keyboard_config.h"
#include "platform/msg/post.h"
#include "platform/ui/clock.h"
#include "platform/ui/window.h"

using namespace pavo::ui;

CRixApp theApp;

CRixApp::CRixApp() : pause([](int ms) { Sleep(static_cast<std::uint32_t>(ms)); }) {}

CRixApp::~CRixApp() = default;

int CRixApp::DetectWithRetries(const std::function<int()>& detect, const std::function<void(int)>& pause) {
  int type = detect();
  for (int retry = 0; type == DEVICE_TYPE_NONE && retry < 11; ++retry) {
    type = detect();
    pause(1000);
  }
  return type;
}

bool CRixApp::LoadSkin(int deviceType) {
  if (!resourceModule.loaded() && !resourceModule.load()) {
    AfxMessageBox(fromUtf8(resourceModule.error()));
    return false;
  }
  // Pictures of dialogs that are not there yet may be missing; the main
  // window, the progress dialog and the firmware dialog need theirs. Only
  // the main window's are drawn now, the others when a dialog first shows
  // them.
  auto optional = [this](int id) { return resourceModule.deferredBitmap(id); };
  bool ok = true;
  auto require = [&](Bitmap b) {
    if (!b.valid() && ok) {
      AfxMessageBox(fromUtf8(resourceModule.error()));
      ok = false;
    }
    return b;
  };
  auto drawn = [&](int id) { return require(resourceModule.bitmap(id)); };
  auto required = [&](int id) { return require(resourceModule.deferredBitmap(id)); };
  using namespace pavo::layout;
  auto load = [](Bitmap (&bitmaps)[3], const BitmapIds& ids, auto&& take) {
    bitmaps[0] = take(ids.background);
    bitmaps[1] = take(ids.hover);
    bitmaps[2] = take(ids.pressed);
  };
  load(mainBitmaps, mainBitmapIds(deviceType), drawn);
  for (int page = 1; page <= 7; ++page) load(keyMapPageBitmaps[page - 1], keyMapPageBitmapIds(page, deviceType), optional);
  load(firmwareBitmaps, kFirmwareBitmapIds, required);
  lightSettingsBitmaps[0] = optional(IDB_LIGHT_SETTINGS_BACKGROUND);
  lightSettingsBitmaps[1] = optional(IDB_LIGHT_SETTINGS_ACTIVE);
  scrollBarBitmap = optional(IDB_SCROLL_BAR);
  load(progressBitmaps, kProgressBitmapIds, required);
  multiSelectBitmaps[0] = optional(IDB_MULTI_SELECT_BACKGROUND);
  multiSelectBitmaps[1] = optional(IDB_MULTI_SELECT_ACTIVE);
  load(virtualKeyboardBitmaps, kVirtualKeyboardBitmapIds, optional);
  ctlBrush = Brush{RGB(20, 20, 20)};
  for (int i = 0; i < kFontCount; ++i) fonts[i] = fontPixelHeight(i);
  return ok;
}

void CRixApp::FreeSkin() {
  for (Bitmap& b : mainBitmaps) b = Bitmap();
  for (auto& page : keyMapPageBitmaps)
    for (Bitmap& b : page) b = Bitmap();
  for (Bitmap& b : firmwareBitmaps) b = Bitmap();
  for (Bitmap& b : lightSettingsBitmaps) b = Bitmap();
  scrollBarBitmap = Bitmap();
  for (Bitmap& b : progressBitmaps) b = Bitmap();
  for (Bitmap& b : multiSelectBitmaps) b = Bitmap();
  for (Bitmap& b : virtualKeyboardBitmaps) b = Bitmap();
  resourceModule.unload();
}

bool CRixApp::InitInstance() {
  exitCode = 0;
  // Workers reach the windows through posted messages.
  pavo::msg::setSink(&PostMessage);

  theConfig.deviceType = DetectWithRetries([] { return theConfig.device.DetectDeviceType(); }, pause);

  if (!LoadSkin(theConfig.deviceType)) {
    FreeSkin();
    exitCode = 1;
    return false;
  }
  theConfig.InitTables();

  {
    CRixDlg dialog;
    dialog.DoModal();
  }
  FreeSkin();
  return false;
}
