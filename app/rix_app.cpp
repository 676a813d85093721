/*
 * Holds the application object. InitInstance sets where workers post their messages, takes the
 * device type from the start preparation or from repeated detection, loads the skin, runs the main
 * window as a modal dialog and then frees everything. LoadSkin fills theApp's picture arrays,
 * drawing the main window's pictures from the module or taking the ones the preparation's workers
 * made. FreeSkin ends those workers before it resets the bitmaps and unloads the module.
 */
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

// Example: if detection fails twice and then finds a device, there are three calls and two pauses,
// and the last pause comes after the successful call; with no device it stops after 12 calls and
// returns DEVICE_TYPE_NONE.
int CRixApp::DetectWithRetries(const std::function<int()>& detect, const std::function<void(int)>& pause) {
  int type = detect();
  for (int retry = 0; type == DEVICE_TYPE_NONE && retry < 11; ++retry) {
    type = detect();
    pause(1000);
  }
  return type;
}

bool CRixApp::LoadSkin(int deviceType) {
  // Shows the module's error text with the notice that the program ends. The ok flag in require
  // makes sure it is shown only once, however many pictures are missing.
  auto refuse = [this] {
    AfxMessageBox(fromUtf8(resourceModule.error() + "\nThe program cannot start without it and will end now."),
                  MB_OK | MB_ICONERROR);
  };
  // A module that is already loaded, for example by the start's workers, is not loaded again.
  if (!resourceModule.loaded() && !resourceModule.load()) {
    refuse();
    return false;
  }
  // Every dialog takes its size from its pictures, so none may be missing.
  // Only the main window's background and pressed pictures are drawn now;
  // the others only have their size asked and are drawn when first used.
  bool ok = true;
  // Each picture is returned whether it is valid or not, so loading goes on and fills every slot.
  auto require = [&](Bitmap b) {
    if (!b.valid() && ok) {
      refuse();
      ok = false;
    }
    return b;
  };
  auto later = [&](int id) { return require(resourceModule.deferredBitmap(id)); };
  using namespace pavo::layout;
  auto load = [](Bitmap (&bitmaps)[3], const BitmapIds& ids, auto&& take) {
    bitmaps[0] = take(ids.background);
    bitmaps[1] = take(ids.hover);
    bitmaps[2] = take(ids.pressed);
  };
  // Only the main pictures are loaded in the configured language; the other dialogs' pictures are
  // fetched without one.
  if (!LoadMainBitmaps(deviceType, theConfig.language)) {
    refuse();
    ok = false;
  }
  // Pages 1 to 7 fill keyMapPageBitmaps[0] to [6], each in background, hover, pressed order.
  for (int page = 1; page <= 7; ++page) load(keyMapPageBitmaps[page - 1], keyMapPageBitmapIds(page, deviceType), later);
  load(firmwareBitmaps, kFirmwareBitmapIds, later);
  lightSettingsBitmaps[0] = later(IDB_LIGHT_SETTINGS_BACKGROUND);
  lightSettingsBitmaps[1] = later(IDB_LIGHT_SETTINGS_ACTIVE);
  scrollBarBitmap = later(IDB_SCROLL_BAR);
  load(progressBitmaps, kProgressBitmapIds, later);
  multiSelectBitmaps[0] = later(IDB_MULTI_SELECT_BACKGROUND);
  multiSelectBitmaps[1] = later(IDB_MULTI_SELECT_ACTIVE);
  load(virtualKeyboardBitmaps, kVirtualKeyboardBitmapIds, later);
  ctlBrush = Brush{RGB(20, 20, 20)};
  for (int i = 0; i < kFontCount; ++i) fonts[i] = fontPixelHeight(i);
  return ok;
}

bool CRixApp::LoadMainBitmaps(int deviceType, const std::string& language) {
  const pavo::layout::BitmapIds ids = pavo::layout::mainBitmapIds(deviceType);
  // The hover picture waits until it is first used; the other two are drawn
  // now, or by the start's workers already.
  const bool prepared = preparation.Prepared(deviceType, language);
  auto drawn = [&](int id) {
    return prepared ? resourceModule.deferredBitmap(id, language) : resourceModule.bitmap(id, language);
  };
  Bitmap pictures[3] = {drawn(ids.background), resourceModule.deferredBitmap(ids.hover, language),
                        drawn(ids.pressed)};
  for (const Bitmap& b : pictures)
    if (!b.valid()) return false;
  if (prepared) preparation.TakePictures(pictures[0], pictures[2]);
  for (int i = 0; i < 3; ++i) mainBitmaps[i] = pictures[i];
  return true;
}

bool CRixApp::StandInMainPictures(int deviceType, const std::string& language) {
  const pavo::layout::BitmapIds ids = pavo::layout::mainBitmapIds(deviceType);
  // Both are deferred, so only their sizes are known until they are first drawn; the hover picture
  // in mainBitmaps[1] is left as it is.
  Bitmap background = resourceModule.deferredBitmap(ids.background, language);
  Bitmap pressed = resourceModule.deferredBitmap(ids.pressed, language);
  if (!background.valid() || !pressed.valid()) return false;
  mainBitmaps[0] = background;
  mainBitmaps[2] = pressed;
  return true;
}

void CRixApp::ReleaseMainPictures(int deviceType, const std::string& language) {
  // The start's workers read them until they end.
  preparation.Finish();
  const pavo::layout::BitmapIds ids = pavo::layout::mainBitmapIds(deviceType);
  // Release goes by id and language, so the language must be the one the pictures were loaded
  // with.
  resourceModule.release(ids.background, language);
  resourceModule.release(ids.pressed, language);
}

void CRixApp::FreeSkin() {
  // The workers may still read the module's pictures, so they are finished first; every bitmap is
  // then reset so theApp holds none of them when the module unloads.
  preparation.Finish();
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

void CRixApp::Prepare() {
  preparation.Start(
      resourceModule, SkinModule::ProgramFolder(), [] { return theConfig.device.DetectDeviceType(); },
      theConfig.language, CRixDlg::kColourKey);
}

bool CRixApp::InitInstance() {
  exitCode = 0;
  // Workers reach the windows through posted messages.
  pavo::msg::setSink(&PostMessage);

  if (preparation.Started()) {
    preparation.SetScale(CRixDlg::ScreenScale());
    theConfig.deviceType = preparation.DeviceType();
  } else {
    theConfig.deviceType = DetectWithRetries([] { return theConfig.device.DetectDeviceType(); }, pause);
  }

  if (!LoadSkin(theConfig.deviceType)) {
    FreeSkin();
    exitCode = 1;
    return false;
  }
  theConfig.InitTables();

  {
    // The dialog lives in its own block so that it is destroyed before FreeSkin takes away the
    // pictures it drew with.
    CRixDlg dialog;
    dialog.DoModal();
  }
  FreeSkin();
  return false;
}
