// The start with its workers (detection, skin module, the main window's
// pictures drawn on threads of their own) shows the very first frame of the
// start without them.
#include "app/start_preparation.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/main_window.h"
#include "layout/bitmap_ids.h"
#include "app_fixture.h"
#include "tests/support/picture_compare.h"

using namespace pavo::ui;

namespace {

using StartPreparation = AppTest;

struct FirstFrame {
  int deviceType = -1;
  Bitmap picture;
};

FirstFrame firstFrame(pavo::ui::headless::HeadlessBackend& ui) {
  FirstFrame frame;
  ui.onModal([&](Dialog& d) {
    d.UpdateWindow();
    frame.picture = ui.picture(d.GetSafeHwnd()).clone();
    d.EndDialog(IDOK);
  });
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_EQ(theApp.exitCode, 0);
  EXPECT_TRUE(ui.messageBoxes().empty());
  frame.deviceType = theConfig.deviceType;
  theConfig.device.__closeDev();
  return frame;
}

TEST_F(StartPreparation, FirstFrameIsTheSameWithTheWorkers) {
  struct Case {
    const char* keyboard;
    int screenHeight;
  };
  for (Case c : {Case{"503a", 1080}, Case{"523a", 2160}}) {
    SCOPED_TRACE(c.keyboard);
    SCOPED_TRACE(c.screenHeight);
    useKeyboard(c.keyboard);
    ui.setScreenSize({3840, c.screenHeight});
    const FirstFrame alone = firstFrame(ui);
    theApp.Prepare();
    ASSERT_TRUE(theApp.preparation.Started());
    const FirstFrame prepared = firstFrame(ui);
    EXPECT_FALSE(theApp.preparation.Started());
    EXPECT_EQ(prepared.deviceType, alone.deviceType);
    ASSERT_TRUE(alone.picture.valid());
    EXPECT_EQ(alone.picture.width(), c.screenHeight == 1080 ? 1260 : 2520);
    EXPECT_EQ(pavo::testing::differingPixels(prepared.picture, alone.picture), 0);
  }
}

// The workers lay out the main window's captions: its first paint makes
// fewer layouts than a start without them, and the frame stays the same.
TEST_F(StartPreparation, TheFirstPaintFindsItsCaptionsLaidOut) {
  auto layoutsOfTheFirstPaint = [&](bool prepared) {
    DropTextLayouts();
    if (prepared) theApp.Prepare();
    std::size_t before = 0, after = 0;
    ui.onModal([&](Dialog& d) {
      theApp.preparation.Finish();  // the workers are done
      before = TextLayoutCount();
      d.UpdateWindow();
      after = TextLayoutCount();
      d.EndDialog(IDOK);
    });
    EXPECT_FALSE(theApp.InitInstance());
    theConfig.device.__closeDev();
    if (prepared) {
      EXPECT_GT(before, 0u);
    }
    return after - before;
  };
  const std::size_t alone = layoutsOfTheFirstPaint(false);
  const std::size_t prepared = layoutsOfTheFirstPaint(true);
  EXPECT_GT(alone, 0u);
  EXPECT_LT(prepared, alone);
}

// The workers' pictures are used only where they fit: another language, or
// the pictures of another device type, are drawn as without them.
TEST_F(StartPreparation, PicturesAreTakenOnlyForWhatWasPrepared) {
  theApp.Prepare();
  const int type = theApp.preparation.DeviceType();
  EXPECT_FALSE(theApp.preparation.Prepared(type, "KOREA"));
  EXPECT_FALSE(theApp.preparation.Prepared(type + 1, theConfig.language));
  ASSERT_TRUE(theApp.LoadSkin(type));
  EXPECT_FALSE(theApp.preparation.Prepared(type, theConfig.language));  // taken
  Bitmap background = theApp.resourceModule.bitmap(pavo::layout::mainBitmapIds(type).background);
  EXPECT_EQ(theApp.mainBitmaps[0].pixels(), background.pixels());
  Bitmap framed[2];
  // At scale 1 nothing is stretched; another bitmap is not the prepared one.
  theApp.preparation.SetScale(1.0f);
  EXPECT_FALSE(theApp.preparation.TakeFramed(theApp.mainBitmaps[0], theApp.mainBitmaps[2], 1.0f, framed[0], framed[1]));
  EXPECT_FALSE(theApp.preparation.TakeFramed(background, theApp.mainBitmaps[2], 1.0f, framed[0], framed[1]));
  EXPECT_FALSE(framed[0].valid());
  theApp.FreeSkin();
  EXPECT_FALSE(theApp.preparation.Started());
}

}  // namespace
