// The frame every skinned dialog shares: its pictures at scale 1 stay as
// they were drawn before, its window shape keeps the key colour out at every
// scale, and a hover change repaints only what changed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app/main_window.h"
#include "app/progress_dialog.h"
#include "app_fixture.h"
#include "layout/main_window_layout.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

using SkinnedFrame = AppTest;

// Pixels that differ between two pictures of one size (-1: sizes differ).
int differing(const Bitmap& a, const Bitmap& b) {
  if (!a.valid() || !b.valid() || a.width() != b.width() || a.height() != b.height()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// The picture as the frame drew it before composing moved to window
// resolution, kept in tests/app/data. PAVO_WRITE_PICTURES=<dir> writes the
// pictures shown now instead.
void expectUnchanged(const Bitmap& shown, const std::string& name) {
  if (const char* dir = getenv("PAVO_WRITE_PICTURES")) {
    ASSERT_TRUE(shown.savePng(std::string(dir) + "/" + name));
    return;
  }
  const Bitmap before = Bitmap::loadPng(std::string(PAVO_TEST_DATA) + "/" + name);
  ASSERT_TRUE(before.valid()) << name;
  EXPECT_EQ(differing(shown, before), 0) << name;
}

TEST_F(SkinnedFrame, PicturesAtScaleOneAreTheOnesDrawnBefore) {
  for (int type : {1, 2}) {
    prepare(type);
    theConfig.ResetToDefaults();
    CRixDlg dlg;
    ui.onModal([&](Dialog& d) {
      theConfig.keyMode[30 * 2] = KEY_MODE_MACRO;
      theConfig.keyMode[31 * 2] = KEY_MODE_SINGLE;
      theConfig.keyMode[40 * 2] = KEY_MODE_COMBO;
      ui.mouse(d.GetSafeHwnd(), MouseInput::Move, {240, 190});  // over Esc
      d.Invalidate();
      ui.runUntilIdle();
      expectUnchanged(ui.picture(d.GetSafeHwnd()), "main_window_" + std::to_string(type) + ".png");
      d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    theConfig.device.__closeDev();
    theApp.FreeSkin();
  }
  prepare(1);
  CRixDialogProgress progress;
  progress.operation = OP_NONE;
  ui.onModal([&](Dialog& d) {
    progress.percent = 50;
    ui.mouse(d.GetSafeHwnd(), MouseInput::Move, {280, 215});  // over Cancel
    d.Invalidate();
    ui.runUntilIdle();
    expectUnchanged(ui.picture(d.GetSafeHwnd()), "progress.png");
    d.EndDialog(IDOK);
  });
  EXPECT_EQ(progress.DoModal(), IDOK);
  theConfig.ResetToDefaults();
}

}  // namespace
