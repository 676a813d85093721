/*
 * Helpers for tests on a virtual display. They run xdotool through the shell and take screenshots
 * by saving them to a scratch PNG and loading it back. They also measure how much of a painted
 * bitmap the screen shows, and save a cropped part of a screenshot.
 */
#include "tests/support/xvfb_helpers.h"

#include <cstdlib>

#include "platform/ui/gtk/gtk_backend.h"

namespace pavo::testing {

// command -v exits with 0 only when the tool is found on the PATH.
bool xdotoolInstalled() { return std::system("command -v xdotool >/dev/null") == 0; }

bool xdotool(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0; }

ui::Bitmap grabScreen(const std::string& scratch) {
  if (!ui::gtk::saveScreenshot(scratch)) return {};
  return ui::Bitmap::loadPng(scratch);
}

// skip is in picture coordinates, while where places the picture on the screen. An empty count
// gives 0 rather than a division by zero.
double shownShare(const ui::Bitmap& screen, const ui::Rect& where, const ui::Bitmap& painted, const ui::Rect& skip) {
  int same = 0, all = 0;
  for (int y = 0; y < painted.height(); ++y)
    for (int x = 0; x < painted.width(); ++x) {
      if (skip.PtInRect({x, y})) continue;
      ++all;
      same += screen.colorAt(where.left + x, where.top + y) == painted.colorAt(x, y);
    }
  return all ? static_cast<double>(same) / all : 0;
}

bool keepPart(const ui::Bitmap& screen, const ui::Rect& r, const std::string& path) {
  ui::Bitmap crop = ui::Bitmap::create(r.Width(), r.Height());
  {
    // The canvas lives in its own scope, so it is gone before the crop is saved.
    ui::Canvas c(crop);
    c.BitBlt(0, 0, r.Width(), r.Height(), screen, r.left, r.top);
  }
  return crop.savePng(path);
}

}  // namespace pavo::testing
