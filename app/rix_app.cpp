#include "app/rix_app.h"

#include "app/main_window.h"
#include "app/main_window_layout.h"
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
  // window and the progress dialog need theirs.
  auto optional = [this](int id) { return resourceModule.bitmap(id); };
  bool ok = true;
  auto required = [&](int id) {
    Bitmap b = resourceModule.bitmap(id);
    if (!b.valid() && ok) {
      AfxMessageBox(fromUtf8(resourceModule.error()));
      ok = false;
    }
    return b;
  };
  const pavo::layout::BitmapIds main = pavo::layout::mainBitmapIds(deviceType);
  mainBitmaps[0] = required(main.background);
  mainBitmaps[1] = required(main.hover);
  mainBitmaps[2] = required(main.pressed);
  for (int n = 1; n <= 7; ++n) {
    int background = 104 + 3 * n;
    if (n == 6) {
      switch (deviceType) {
        case DEVICE_TYPE_513A: background = 151; break;
        case DEVICE_TYPE_523A: background = 152; break;
        case DEVICE_TYPE_533A: background = 153; break;
        default: break;
      }
    }
    keyMapPageBitmaps[n - 1][0] = optional(background);
    keyMapPageBitmaps[n - 1][1] = optional(105 + 3 * n);
    keyMapPageBitmaps[n - 1][2] = optional(106 + 3 * n);
  }
  for (int i = 0; i < 3; ++i) firmwareBitmaps[i] = optional(128 + i);
  lightSettingsBitmaps[0] = optional(131);
  lightSettingsBitmaps[1] = optional(132);
  scrollBarBitmap = optional(138);
  const pavo::layout::BitmapIds progress = pavo::layout::kProgressBitmapIds;
  progressBitmaps[0] = required(progress.background);
  progressBitmaps[1] = required(progress.hover);
  progressBitmaps[2] = required(progress.pressed);
  multiSelectBitmaps[0] = optional(142);
  multiSelectBitmaps[1] = optional(143);
  virtualKeyboardBitmaps[0] = optional(158);
  virtualKeyboardBitmaps[1] = optional(159);
  virtualKeyboardBitmaps[2] = optional(157);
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
