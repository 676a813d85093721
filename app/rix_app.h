#pragma once
// CRixApp: the application object. Its InitInstance is the program's whole
// life: find the keyboard, load the skin, run the main window.
#include <functional>
#include <string>

#include "app/start_preparation.h"
#include "platform/ui/graphics.h"
#include "platform/ui/skin_module.h"

class CRixApp {
 public:
  CRixApp();
  ~CRixApp();
  CRixApp(const CRixApp&) = delete;
  CRixApp& operator=(const CRixApp&) = delete;

  // Starts the detection, the skin module's load and the main window's
  // pictures on worker threads, once the display is open; InitInstance
  // then takes what they found and made. Without it, InitInstance does it all.
  void Prepare();
  // Runs the program; always false, once the main window has ended.
  bool InitInstance();

  // Detection with its retries: the first call and up to 11 more while the
  // result is 0, each further call followed by a pause of 1000 ms.
  static int DetectWithRetries(const std::function<int()>& detect, const std::function<void(int)>& pause);

  // The pause of the detection retries; replaceable for tests.
  std::function<void(int)> pause;
  // The program's exit status: 0 once the main window has ended.
  int exitCode = 0;

  // Loads the skin module and the bitmaps of a device type, the brush and
  // the fonts. False (with a message shown) when the module or any of the
  // pictures is missing. The main window's background and pressed pictures
  // are drawn now, its hover picture once it is shown, every other one when
  // a dialog is made with it.
  bool LoadSkin(int deviceType);
  void FreeSkin();
  // The main window's pictures of a device type with their words in a
  // language (background and pressed drawn now, hover when first used);
  // false, the pictures kept, when one is missing.
  bool LoadMainBitmaps(int deviceType, const std::string& language);
  // The main window's background and pressed pictures as stand-ins of their
  // size, drawn only when first used; false, the pictures kept, when one is
  // missing.
  bool StandInMainPictures(int deviceType, const std::string& language);
  // Lets the skin module free its background and pressed pictures of the
  // main window, once no bitmap taken of them is left (stand-ins may stay).
  void ReleaseMainPictures(int deviceType, const std::string& language);

  pavo::ui::SkinModule resourceModule;
  // After the module: its workers end before the module is unloaded.
  CStartPreparation preparation;
  pavo::ui::Bitmap mainBitmaps[3];
  pavo::ui::Bitmap keyMapPageBitmaps[7][3];
  pavo::ui::Bitmap firmwareBitmaps[3];
  pavo::ui::Bitmap lightSettingsBitmaps[2];
  pavo::ui::Bitmap scrollBarBitmap;
  pavo::ui::Bitmap progressBitmaps[3];
  pavo::ui::Bitmap multiSelectBitmaps[2];
  pavo::ui::Bitmap virtualKeyboardBitmaps[3];
  pavo::ui::Brush ctlBrush;
  // Font i has the character height -i (0: the default height); the
  // dialogs select them by index.
  int fonts[pavo::ui::kFontCount] = {};
};

extern CRixApp theApp;
