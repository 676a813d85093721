#pragma once
// What the tests on a virtual X server share: xdotool, screenshots, and a
// dialog that takes them until the screen shows its picture.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/ui/graphics.h"
#include "platform/ui/types.h"

namespace pavo::testing {

// Whether xdotool can be run at all.
bool xdotoolInstalled();
// Runs xdotool with the arguments, its output dropped; true when it succeeded.
bool xdotool(const std::string& args);

// The whole screen now, taken through the scratch file; invalid when it
// could not be taken.
ui::Bitmap grabScreen(const std::string& scratch);
// Share of the painted picture's pixels the screen shows at where's top
// left, not counting those in skip (a part of the picture something else
// covers, such as an edit).
double shownShare(const ui::Bitmap& screen, const ui::Rect& where, const ui::Bitmap& painted,
                  const ui::Rect& skip = {});
// Keeps the part r of the screen as a PNG file.
bool keepPart(const ui::Bitmap& screen, const ui::Rect& r, const std::string& path);

// A dialog that, once shown, takes a screenshot at each tick until the
// screen shows its picture (or after twenty), keeps the window's part of the
// last one at path and ends with Cancel.
template <class Base>
class ScreenshotDialog : public Base {
 public:
  static constexpr ui::UINT_PTR kShotTimer = 77;

  std::string path;
  double share = 0;  // of the picture, in the last screenshot
  int tries = 0;

  bool OnInitDialog() override {
    Base::OnInitDialog();
    shown();
    this->SetTimer(kShotTimer, 300);
    return true;
  }
  void OnTimer(ui::UINT_PTR id) override {
    if (id != kShotTimer) return Base::OnTimer(id);
    if (!readyForShot()) return;
    const std::string whole = path + ".screen.png";
    const ui::Bitmap screen = grabScreen(whole);
    if (screen.valid()) {
      const ui::Rect r = this->GetWindowRect();
      share = shownShare(screen, r, this->Picture(), covered());
      taken(screen);
      keepPart(screen, r, path);
    }
    std::error_code ec;
    std::filesystem::remove(whole, ec);
    if (share > 0.97 || ++tries >= 20) {
      this->KillTimer(kShotTimer);
      this->EndDialog(ui::IDCANCEL);
    }
  }

 protected:
  // After the dialog's own OnInitDialog.
  virtual void shown() {}
  // Before each screenshot; false skips this tick.
  virtual bool readyForShot() { return true; }
  // The part of the picture the screen may show otherwise.
  virtual ui::Rect covered() const { return {}; }
  // After each screenshot, with the whole screen.
  virtual void taken(const ui::Bitmap& screen) { (void)screen; }
};

}  // namespace pavo::testing
