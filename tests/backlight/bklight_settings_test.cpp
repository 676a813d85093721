/*
 * Drives the backlight colour editor through the fixture's headless desktop. Each test arranges
 * the model's colour table in theConfig, then installs onSettings, onPanel or onOther callbacks
 * that run while a dialog is modal, and acts by clicking items, pressing keys or moving the
 * pointer. The dialog edits a working copy, workColors, seeded from theConfig.areaColor. Checks
 * made after DoModal returns show whether that copy reached the model. Colour choosers are
 * answered in order from desk.scriptColors, and transfers go through the keyboard behind
 * theConfig.device, with faults chosen by setFaults.
 */
#include "backlight/bklight_settings_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/main_window.h"
#include "app/progress_dialog.h"
#include "backlight_fixture.h"

using namespace pavo::ui;
using pavo::ui::headless::HeadlessDesktop;
namespace layout = pavo::layout;

namespace {

using Settings = BacklightTest;

// Writes one RGB triple into row index as given, with no clamping, so tests can store out-of-range
// values such as 300.
void setColour(int (&table)[layout::kLightIndexCount][3], int index, int r, int g, int b) {
  table[index][0] = r;
  table[index][1] = g;
  table[index][2] = b;
}

TEST_F(Settings, OpensWithTheModelsColours) {
  preparePlain();
  setColour(theConfig.areaColor, 0, 7, 8, 9);
  setColour(theConfig.areaColor, 30, 300, 2, 3);  // above 255: shown by its low 8 bits
  CRixDialogBkLightSettings dlg;
  onSettings = [&](CRixDialogBkLightSettings& d) {
    // The working copy starts as an exact copy of the model, the unclamped 300 included.
    EXPECT_EQ(colours(d.workColors), colours(theConfig.areaColor));
    EXPECT_TRUE(d.hiddenEdit.IsAlive());
    EXPECT_FALSE(d.hiddenEdit.IsWindowVisible());
    EXPECT_EQ(d.hiddenEdit.GetFont(), 13);
    EXPECT_EQ(ui.windowRect(d.GetSafeHwnd()).Width(), layout::kLightSettingsWidth);
    // The chooser is offered the low 8 bits; a cancel keeps the stored value.
    desk.scriptColors({std::nullopt});
    // Item 99 + k edits colour index k, so item 129 is index 30 and the chooser is seeded from
    // workColors[30].
    clickItem(d, item(d, 129));
    ASSERT_EQ(chooserInitial().size(), 1u);
    // The low 8 bits of 300 are 300 - 256 = 44, which gives RGB(44, 2, 3).
    EXPECT_EQ(chooserInitial()[0], RGB(44, 2, 3));
    // The cancelled chooser leaves 300 rather than 44, so the truncation applies only to what the
    // chooser is shown.
    EXPECT_EQ(d.workColors[30][0], 300);
    clickItem(d, item(d, layout::ID_LIGHT_OK));
  };
  // OK copies the working table back, so both the unclamped 300 and index 0's 7, 8, 9 reach the
  // model.
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(theConfig.areaColor[30][0], 300);
  EXPECT_EQ(theConfig.areaColor[0][2], 9);
}

TEST_F(Settings, PickingAKeysColour) {
  preparePlain();
  setColour(theConfig.areaColor, 5, 1, 2, 3);
  // Each case scripts one chooser answer: a new colour, kUnchanged, which must leave 1, 2, 3 in
  // place, or nullopt for a cancel.
  struct Case {
    const char* what;
    std::optional<COLORREF> answer;
    int want[3];
    // Whether the click must add a paint beyond those counted before it.
    bool repaint;
  };
  const Case cases[] = {
      {"new colour", RGB(40, 50, 60), {40, 50, 60}, true},
      {"same colour", HeadlessDesktop::kUnchanged, {1, 2, 3}, false},
      {"cancelled", std::nullopt, {1, 2, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh dialog on each pass, so every case starts from the model's 1, 2, 3.
    CRixDialogBkLightSettings dlg;
    onSettings = [&](CRixDialogBkLightSettings& d) {
      // The pointer rests on the key first, so its hover change is painted.
      const Rect& r = item(d, 99 + 5).rect;
      // The pointer moves to the key's centre first, and the idle run flushes that hover paint, so
      // paints counts only what the click adds.
      ui.mouse(d.GetSafeHwnd(), MouseInput::Move, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      ui.runUntilIdle();
      const int paints = ui.paintCount(d.GetSafeHwnd());
      // Earlier passes leave chooser records behind, so the size check compares against this count
      // to see exactly one new chooser.
      const std::size_t asked = desk.colorDialogs().size();
      desk.scriptColors({c.answer});
      clickItem(d, item(d, 99 + 5));
      ASSERT_EQ(desk.colorDialogs().size(), asked + 1);
      const auto& record = desk.colorDialogs().back();
      EXPECT_EQ(record.initial, RGB(1, 2, 3));
      EXPECT_EQ(record.owner, d.GetSafeHwnd());
      // The chooser opens fully expanded and seeded with the key's current colour.
      EXPECT_EQ(record.flags, CC_FULLOPEN | CC_RGBINIT);
      EXPECT_EQ(d.workColors[5][0], c.want[0]);
      EXPECT_EQ(d.workColors[5][1], c.want[1]);
      EXPECT_EQ(d.workColors[5][2], c.want[2]);
      // Only a changed colour repaints; a same-colour answer or a cancel leaves the paint count
      // where it was.
      EXPECT_EQ(ui.paintCount(d.GetSafeHwnd()) > paints, c.repaint);
      clickItem(d, item(d, layout::ID_LIGHT_CANCEL));
    };
    // Every pass leaves through Cancel, so the model keeps 1 whatever the case chose.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(theConfig.areaColor[5][0], 1);  // Cancel drops the working copy
  }
}

TEST_F(Settings, DefaultAndSetAllCoverIndexZero) {
  preparePlain();
  // Index 0 is filled as well, so a reset of any index shows.
  for (int i = 0; i < layout::kLightIndexCount; ++i) setColour(theConfig.areaColor, i, 9, 9, 9);
  const std::vector<int> before = colours(theConfig.areaColor);
  CRixDialogBkLightSettings dlg;
  onSettings = [&](CRixDialogBkLightSettings& d) {
    // Default zeroes the whole working table, index 0 included, while leaving the model alone.
    clickItem(d, item(d, layout::ID_LIGHT_DEFAULT));
    EXPECT_EQ(colours(d.workColors), std::vector<int>(layout::kLightIndexCount * 3, 0));
    EXPECT_EQ(colours(theConfig.areaColor), before);  // the model is not touched

    // Two queued answers: the first Set All is cancelled, and the second sets 1, 128, 255.
    desk.scriptColors({std::nullopt, RGB(1, 128, 255)});
    clickItem(d, item(d, layout::ID_LIGHT_SET_ALL));
    // After Default the chooser is seeded with black, read from the zeroed table.
    EXPECT_EQ(chooserInitial().back(), RGB(0, 0, 0));
    // The cancelled Set All changes no entry.
    EXPECT_EQ(colours(d.workColors), std::vector<int>(layout::kLightIndexCount * 3, 0));
    clickItem(d, item(d, layout::ID_LIGHT_SET_ALL));
    // The accepted Set All reaches every index from 0 to kLightIndexCount - 1.
    for (int i = 0; i < layout::kLightIndexCount; ++i) {
      EXPECT_EQ(d.workColors[i][0], 1) << i;
      EXPECT_EQ(d.workColors[i][1], 128) << i;
      EXPECT_EQ(d.workColors[i][2], 255) << i;
    }
    clickItem(d, item(d, layout::ID_LIGHT_CANCEL));
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(colours(theConfig.areaColor), before);
}

TEST_F(Settings, MultiKeyColoursTheTickedKeys) {
  preparePlain();
  setColour(theConfig.areaColor, 0, 4, 4, 4);
  theConfig.areaSelected[7] = true;  // left over from an earlier run: cleared
  CRixDialogBkLightSettings dlg;
  onPanel = [&](CRixDialogBkLightMultiSelect& p) {
    // The panel shows the dialog's working colours, not the model's.
    EXPECT_EQ(colours(p.shownColors), colours(dlg.workColors));
    // Ticks keys 3 and 87 through items 99 + k; Set Color then applies the one scripted answer to
    // both.
    clickItem(p, item(p, 99 + 3));
    clickItem(p, item(p, 99 + 87));
    desk.scriptColors({RGB(10, 20, 30)});
    clickItem(p, item(p, layout::ID_MULTI_SET_COLOR));
  };
  onSettings = [&](CRixDialogBkLightSettings& d) {
    // Set before the panel opens, so it must survive the panel's Set Color untouched.
    setColour(d.workColors, 12, 5, 6, 7);
    clickItem(d, item(d, layout::ID_LIGHT_MULTI_KEY));
    // Opening the panel clears the stale tick on index 7, so 7 is not coloured.
    EXPECT_FALSE(theConfig.areaSelected[7]);
    for (int i : {3, 87}) {
      EXPECT_EQ(d.workColors[i][0], 10);
      EXPECT_EQ(d.workColors[i][1], 20);
      EXPECT_EQ(d.workColors[i][2], 30);
    }
    EXPECT_EQ(d.workColors[0][0], 4);  // never ticked
    EXPECT_EQ(d.workColors[12][0], 5);
    // Index 7 keeps the model's zero although it was ticked before the run.
    EXPECT_EQ(d.workColors[7][0], 0);

    // Closing the panel changes nothing.
    onPanel = [&](CRixDialogBkLightMultiSelect& p) {
      // Ticks index 12 but closes without Set Color, so index 12 keeps its 5.
      clickItem(p, item(p, 99 + 12));
      clickItem(p, item(p, layout::ID_MULTI_CLOSE));
    };
    clickItem(d, item(d, layout::ID_LIGHT_MULTI_KEY));
    EXPECT_EQ(d.workColors[12][0], 5);
    clickItem(d, item(d, layout::ID_LIGHT_OK));
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // OK carries the panel's colour for key 3 into the model.
  EXPECT_EQ(theConfig.areaColor[3][1], 20);
}

TEST_F(Settings, WaysOut) {
  preparePlain();
  struct Case {
    const char* what;
    // act performs one exit; result is DoModal's expected return, and stored says whether the
    // working 2 must reach the model.
    std::function<void(BacklightTest*, CRixDialogBkLightSettings&)> act;
    INT_PTR result;
    bool stored;
  };
  const Case cases[] = {
      {"OK", [](BacklightTest* t, CRixDialogBkLightSettings& d) { t->clickItem(d, t->item(d, 94)); }, IDOK, true},
      {"Enter", [](BacklightTest* t, CRixDialogBkLightSettings& d) { t->key(d, VK_RETURN); }, IDOK, true},
      {"Cancel", [](BacklightTest* t, CRixDialogBkLightSettings& d) { t->clickItem(d, t->item(d, 92)); }, IDCANCEL,
       false},
      {"close", [](BacklightTest* t, CRixDialogBkLightSettings& d) { t->clickItem(d, t->item(d, 88)); }, IDCANCEL,
       false},
      {"Escape", [](BacklightTest* t, CRixDialogBkLightSettings& d) { t->key(d, VK_ESCAPE); }, IDCANCEL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Resets the model on each pass, because an OK or Enter pass leaves 2 there.
    setColour(theConfig.areaColor, 40, 1, 1, 1);
    CRixDialogBkLightSettings dlg;
    onSettings = [&](CRixDialogBkLightSettings& d) {
      setColour(d.workColors, 40, 2, 2, 2);
      c.act(this, d);
    };
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(theConfig.areaColor[40][0], c.stored ? 2 : 1);
  }
  // None of the five exits shows a message box.
  EXPECT_TRUE(ui.messageBoxes().empty());
}

// Read and Write through the progress dialog against the simulated keyboard.
TEST_F(Settings, ReadTakesTheKeyboardsColours) {
  preparePlain();
  // Keys 1 to 87 get distinct triples k, 2k, 255 - k; key 87, for example, gets 87, 174, 168.
  for (int k = 1; k <= 87; ++k) setColour(theConfig.areaColor, k, k, 2 * k, 255 - k);
  // Sends them to the keyboard, and keyboard records the whole table as Read must bring it back.
  ASSERT_TRUE(theConfig.WriteLightToDevice());
  const std::vector<int> keyboard = colours(theConfig.areaColor);
  // Zeroes the model, so any colours that appear after Read must have come from the device.
  std::memset(theConfig.areaColor, 0, sizeof theConfig.areaColor);

  CRixDialogBkLightSettings dlg;
  onSettings = [&](CRixDialogBkLightSettings& d) {
    clickItem(d, item(d, layout::ID_LIGHT_READ));
    // Read fills the working copy with exactly what the keyboard holds, then reports success in
    // one box.
    EXPECT_EQ(colours(d.workColors), keyboard);
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].text, u"OK!");
    EXPECT_EQ(ui.messageBoxes()[0].caption, AppName());
    clickItem(d, item(d, layout::ID_LIGHT_CANCEL));
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Read's transfer wrote the model itself; Cancel keeps it.
  EXPECT_EQ(colours(theConfig.areaColor), keyboard);
}

TEST_F(Settings, FailedReadChangesNothing) {
  // Each fault makes the Read fail in a different way; each pass closes the device and frees the
  // skin at its end, so the next pass starts over.
  for (const char* fault : {"fail_write:1", "short_table", "unplug_after:3"}) {
    SCOPED_TRACE(fault);
    setFaults(fault);
    preparePlain();
    setColour(theConfig.areaColor, 20, 1, 2, 3);
    const std::vector<int> model = colours(theConfig.areaColor);
    ui.clearMessageBoxes();
    CRixDialogBkLightSettings dlg;
    onSettings = [&](CRixDialogBkLightSettings& d) {
      // An edit the model lacks, which lets the test tell the working copy from the model.
      setColour(d.workColors, 21, 4, 5, 6);
      const std::vector<int> work = colours(d.workColors);
      clickItem(d, item(d, layout::ID_LIGHT_READ));
      // A failed Read leaves both the working copy and the model as they were, and reports the
      // failure in one box.
      EXPECT_EQ(colours(d.workColors), work);
      EXPECT_EQ(colours(theConfig.areaColor), model);
      ASSERT_EQ(ui.messageBoxes().size(), 1u);
      EXPECT_EQ(ui.messageBoxes()[0].text, u"Keyboard transfer failed!");
      clickItem(d, item(d, layout::ID_LIGHT_CANCEL));
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(colours(theConfig.areaColor), model);
    theConfig.device.__closeDev();
    theApp.FreeSkin();
  }
}

TEST_F(Settings, WriteEndsTheDialogWhateverTheKeyboardSays) {
  struct Case {
    const char* faults;
    const char16_t* message;
  };
  int shade = 0;
  for (const Case& c : {Case{nullptr, u"OK!"}, Case{"fail_write:1", u"Keyboard transfer failed!"},
                        Case{"unplug_after:3", u"Keyboard transfer failed!"}}) {
    ++shade;  // each run writes colours the keyboard does not hold yet
    SCOPED_TRACE(c.faults ? c.faults : "none");
    if (c.faults) setFaults(c.faults);
    preparePlain();
    ui.clearMessageBoxes();
    CRixDialogBkLightSettings dlg;
    onSettings = [&](CRixDialogBkLightSettings& d) {
      // The green of index 50 differs on each pass, so a pass cannot succeed by finding the colour
      // already on the keyboard.
      setColour(d.workColors, 50, 90, 90 + shade, 92);
      // Write ends the dialog itself, so nothing closes it here, even when the transfer fails.
      clickItem(d, item(d, layout::ID_LIGHT_WRITE));
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].text, c.message);
    // The model keeps the chosen colours, so nothing is lost.
    EXPECT_EQ(theConfig.areaColor[50][1], 90 + shade);
    theConfig.device.__closeDev();
    theApp.FreeSkin();
  }
}

// A transfer the user cancels shows no box: Read keeps the working colours,
// Write still ends the dialog with the colours in the model.
TEST_F(Settings, CancelledTransfers) {
  preparePlain();
  // A delay fault slows the transfer, so that the progress dialog is shown and can be cancelled.
  setFaults("delay_ms:2");
  theConfig.device.__closeDev();
  // The device is reopened after setFaults, so that it runs with the delay.
  ASSERT_TRUE(theConfig.device.__createDev());
  // Each progress dialog is cancelled as soon as it runs; any other dialog is left alone.
  onOther = [](Dialog& d) {
    if (auto* progress = dynamic_cast<CRixDialogProgress*>(&d)) progress->OnCancel();
  };
  CRixDialogBkLightSettings dlg;
  onSettings = [&](CRixDialogBkLightSettings& d) {
    setColour(d.workColors, 9, 1, 2, 3);
    const std::vector<int> work = colours(d.workColors);
    clickItem(d, item(d, layout::ID_LIGHT_READ));
    EXPECT_EQ(colours(d.workColors), work);
    // A cancelled Read leaves the editor open and shows no box.
    EXPECT_TRUE(d.IsModalRunning());
    // Write still closes the editor with IDOK, and the model takes the working colours even though
    // the transfer was cancelled.
    clickItem(d, item(d, layout::ID_LIGHT_WRITE));
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(ui.messageBoxes().empty());
  EXPECT_EQ(theConfig.areaColor[9][2], 3);
}

// Each key wears a two-pixel frame of its colour just outside its rectangle.
TEST_F(Settings, KeyFramesInTheirColours) {
  preparePlain();
  setColour(theConfig.areaColor, 30, 255, 0, 0);     // pure red stays pure here
  setColour(theConfig.areaColor, 70, 0, 255, 300);   // low 8 bits
  setColour(theConfig.areaColor, 31, 1, 3, 255);     // the colour key
  CRixDialogBkLightSettings dlg;
  onSettings = [&](CRixDialogBkLightSettings& d) {
    // Settles painting, so the picture holds the finished frame.
    ui.runUntilIdle();
    const Bitmap& shown = ui.picture(d.GetSafeHwnd());
    struct Case {
      int key;
      COLORREF colour;
    };
    // Key 70's blue of 300 is drawn as 44; key 1's frame is expected black.
    for (Case c : {Case{30, RGB(255, 0, 0)}, Case{70, RGB(0, 255, 44)}, Case{1, RGB(0, 0, 0)}}) {
      // kLightKeys is indexed from 0 while key indexes start at 1, hence c.key - 1.
      const auto r = layout::kLightKeys[c.key - 1].rect;
      const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
      // Samples two pixels out on each side across the middle, plus two corners: the frame runs
      // from r.left - 2 to r.right + 1.
      for (Point p : {Point{r.left - 2, my}, Point{r.left - 1, my}, Point{r.right, my}, Point{r.right + 1, my},
                      Point{mx, r.top - 2}, Point{mx, r.top - 1}, Point{mx, r.bottom}, Point{mx, r.bottom + 1},
                      Point{r.left - 2, r.top - 2}, Point{r.right + 1, r.bottom + 1}})
        EXPECT_EQ(shown.colorAt(p.x, p.y), c.colour) << c.key << " at " << p.x << "," << p.y;
      // Pixels just inside the rectangle show background, so the frame lies wholly outside it.
      EXPECT_EQ(shown.colorAt(r.left, my), kBackground) << c.key;
      EXPECT_EQ(shown.colorAt(r.right - 1, r.bottom - 1), kBackground) << c.key;
    }
    // The window's shape comes from its background alone, so a frame in the
    // colour key shows that colour rather than a hole.
    const auto r = layout::kLightKeys[31 - 1].rect;
    EXPECT_EQ(shown.colorAt(r.left - 1, r.top + 5), RGB(1, 3, 255));
    const std::vector<Rect>* shape = ui.shape(d.GetSafeHwnd());
    ASSERT_NE(shape, nullptr);
    auto inShape = [&](Point p) {
      for (const Rect& part : *shape)
        if (part.PtInRect(p)) return true;
      return false;
    };
    // The frame pixel lies inside the window region, so it is not cut out as transparent.
    EXPECT_TRUE(inShape({r.left - 1, r.top + 5}));
    // Keys get no hover picture, buttons do.
    ui.mouse(d.GetSafeHwnd(), MouseInput::Move, {r.left + 5, r.top + 5});
    ui.runUntilIdle();
    // A hovered key keeps background inside its rectangle.
    EXPECT_EQ(ui.picture(d.GetSafeHwnd()).colorAt(r.left + 5, r.top + 5), kBackground);
    const Rect ok = item(d, layout::ID_LIGHT_OK).rect;
    ui.mouse(d.GetSafeHwnd(), MouseInput::Move, {ok.left + 2, ok.top + 2});
    ui.runUntilIdle();
    // A hovered button is drawn in the active colour.
    EXPECT_EQ(ui.picture(d.GetSafeHwnd()).colorAt(ok.left + 2, ok.top + 2), kActive);
    d.EndDialog(IDCANCEL);
  };
  dlg.DoModal();
}

// Labels are passive at every scale: the title drags the window and no
// caption ever acts.
TEST_F(Settings, LabelsTakeNoClicks) {
  for (float scale : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    preparePlain();
    theConfig.uiScale = scale;
    CRixDialogBkLightSettings dlg;
    onSettings = [&](CRixDialogBkLightSettings& d) {
      // The window width scales with uiScale and is truncated to int; at 1.5 it is 1.5 times
      // kLightSettingsWidth, rounded down.
      EXPECT_EQ(ui.windowRect(d.GetSafeHwnd()).Width(), static_cast<int>(layout::kLightSettingsWidth * scale));
      const std::vector<int> before = colours(d.workColors);
      // Each label's centre must either fall on an active item drawn over it or hit-test as
      // caption.
      for (const CSkinItem& label : d.Items()) {
        if (!label.isLabel) continue;
        const Point p{(label.rect.left + label.rect.right) / 2, (label.rect.top + label.rect.bottom) / 2};
        const int code = d.OnNcHitTest(p);
        // An active item (scaled) may lie under a caption (in bitmap pixels);
        // the click is then the item's. The title never has one under it.
        if (code == HTCLIENT && label.id != layout::ID_LIGHT_CLOSE) continue;
        EXPECT_EQ(code, HTCAPTION) << label.id;
        const std::size_t drags = ui.drags().size();
        // A caption click starts a window drag rather than an action: one drag is recorded and the
        // dialog stays modal.
        click(d, p);
        EXPECT_EQ(ui.drags().size(), drags + 1) << label.id;
        EXPECT_EQ(ui.drags().back().hitCode, HTCAPTION);
        EXPECT_TRUE(d.IsModalRunning());
      }
      // No label opened a chooser, changed a colour or showed a box.
      EXPECT_TRUE(chooserInitial().empty());
      EXPECT_EQ(colours(d.workColors), before);
      EXPECT_TRUE(ui.messageBoxes().empty());
      clickItem(d, item(d, layout::ID_LIGHT_CANCEL));
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    theConfig.device.__closeDev();
    theApp.FreeSkin();
  }
}

TEST_F(Settings, HitTestCodes) {
  preparePlain();
  CRixDialogBkLightSettings dlg;
  onSettings = [&](CRixDialogBkLightSettings& d) {
    const int w = layout::kLightSettingsWidth, h = layout::kLightSettingsHeight;
    struct Case {
      Point p;
      int code;
    };
    // w - 6 is still caption but w - 5 is the right edge, so the sizing border is the last five
    // columns; h - 5 likewise gives the bottom edge, and the corner gives HTBOTTOMRIGHT.
    for (Case c : {Case{{625, 25}, HTCAPTION}, Case{{1228, 20}, HTCLIENT}, Case{{230, 120}, HTCLIENT},
                   Case{{w - 6, 200}, HTCAPTION}, Case{{w - 5, 200}, HTRIGHT}, Case{{300, h - 5}, HTBOTTOM},
                   Case{{w - 1, h - 1}, HTBOTTOMRIGHT}, Case{{908, 130}, HTCAPTION}})
      EXPECT_EQ(d.OnNcHitTest(c.p), c.code) << c.p.x << "," << c.p.y;
    d.EndDialog(IDCANCEL);
  };
  dlg.DoModal();
}

}  // namespace

namespace {

// Both dialogs on the real skin in each language, with a few colours set;
// the pictures are kept in the artefacts folder.
TEST_F(Settings, RealSkinInEachLanguage) {
  // prepare(1) must load the skin bitmaps both dialogs draw from; the asserts stop the test if it
  // did not.
  prepare(1);
  ASSERT_TRUE(theApp.lightSettingsBitmaps[0].valid());
  ASSERT_TRUE(theApp.multiSelectBitmaps[1].valid());
  // Each row is index, red, green, blue.
  const int lit[][4] = {{1, 255, 0, 0}, {30, 0, 255, 0}, {31, 0, 120, 255}, {32, 255, 200, 0},
                        {70, 255, 0, 255}, {84, 0, 255, 255}, {54, 255, 255, 255}, {27, 255, 90, 0}};
  for (auto& l : lit) setColour(theConfig.areaColor, l[0], l[1], l[2], l[3]);
  // The pictures are saved there as PNGs, and each save's result is checked.
  std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
  for (const std::string& language : {LANG_EN_US, LANG_KOREA, LANG_ZH_CN}) {
    theConfig.language = language;
    CRixDialogBkLightSettings dlg;
    onPanel = [&](CRixDialogBkLightMultiSelect& p) {
      // Ticks keys 30 to 33 and hovers Set Color, so the picture shows ticks and a hover state.
      for (int k : {30, 31, 32, 33}) clickItem(p, item(p, 99 + k));
      const Rect& set = item(p, layout::ID_MULTI_SET_COLOR).rect;
      ui.mouse(p.GetSafeHwnd(), MouseInput::Move, {set.left + 5, set.top + 5});
      ui.runUntilIdle();
      EXPECT_TRUE(ui.picture(p.GetSafeHwnd()).savePng(std::string(PAVO_ARTIFACT_DIR) + "/backlight_panel_" +
                                                      language + ".png"));
      clickItem(p, item(p, layout::ID_MULTI_CLOSE));
    };
    onSettings = [&](CRixDialogBkLightSettings& d) {
      const Rect& ok = item(d, layout::ID_LIGHT_OK).rect;
      ui.mouse(d.GetSafeHwnd(), MouseInput::Move, {ok.left + 5, ok.top + 5});
      ui.runUntilIdle();
      const Bitmap& shown = ui.picture(d.GetSafeHwnd());
      EXPECT_EQ(shown.width(), layout::kLightSettingsWidth);
      EXPECT_TRUE(shown.savePng(std::string(PAVO_ARTIFACT_DIR) + "/backlight_settings_" + language + ".png"));
      // Opening the panel runs onPanel, which saves its picture and closes it, before Cancel ends
      // the editor.
      clickItem(d, item(d, layout::ID_LIGHT_MULTI_KEY));
      clickItem(d, item(d, layout::ID_LIGHT_CANCEL));
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}

}  // namespace

namespace {

// Colours chosen in the dialog reach the keyboard, come back from it after a
// new start, and survive a profile.
TEST_F(Settings, ColoursSurviveTheKeyboardARestartAndAProfile) {
  preparePlain();
  int want[layout::kLightIndexCount][3];
  // Every index starts at 10, 20, 30; 5 and 70 then differ, matching the three scripted answers in
  // order.
  for (auto& entry : want) entry[0] = 10, entry[1] = 20, entry[2] = 30;
  setColour(want, 5, 200, 100, 50);
  setColour(want, 70, 255, 0, 0);
  {
    CRixDialogBkLightSettings dlg;
    onSettings = [&](CRixDialogBkLightSettings& d) {
      desk.scriptColors({RGB(10, 20, 30), RGB(200, 100, 50), RGB(255, 0, 0)});
      // Set All takes the first answer and keys 5 and 70 the next two; Write then ends the dialog.
      clickItem(d, item(d, layout::ID_LIGHT_SET_ALL));
      clickItem(d, item(d, 99 + 5));
      clickItem(d, item(d, 99 + 70));
      clickItem(d, item(d, layout::ID_LIGHT_WRITE));
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].text, u"OK!");
  }
  // Write also kept the colours in the model, index 0 included.
  EXPECT_EQ(colours(theConfig.areaColor), colours(want));

  // A new start: the model forgets, the keyboard is found afresh from its state.
  theConfig.device.__closeDev();
  std::memset(theConfig.areaColor, 0, sizeof theConfig.areaColor);
  // A changed fault string makes the next open build a new keyboard from its saved state.
  setFaults(",");
  ASSERT_TRUE(theConfig.device.__createDev());
  {
    CRixDialogBkLightSettings dlg;
    onSettings = [&](CRixDialogBkLightSettings& d) {
      clickItem(d, item(d, layout::ID_LIGHT_READ));
      clickItem(d, item(d, layout::ID_LIGHT_OK));
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  // Index 0 belongs to no key and does not travel.
  want[0][0] = want[0][1] = want[0][2] = 0;
  // The model was zeroed before the read, and index 0 stayed zero afterwards.
  EXPECT_EQ(colours(theConfig.areaColor), colours(want));

  const std::u16string profile = pavo::ui::fromUtf8((dir_ / "colours.pro").string());
  ASSERT_TRUE(theConfig.SaveProfile(profile));
  // Zeroing between save and load shows that the load restored the colours.
  std::memset(theConfig.areaColor, 0, sizeof theConfig.areaColor);
  ASSERT_TRUE(theConfig.LoadProfile(profile));
  EXPECT_EQ(colours(theConfig.areaColor), colours(want));
}

using MainWindowBacklight = BacklightTest;

// The backlight button opens the editor on the device types that have it.
TEST_F(MainWindowBacklight, ItemOpensTheEditor) {
  for (int type : {1, 2, 3, 4}) {
    SCOPED_TRACE(type);
    // One product per device type, indexed by type - 1.
    static const char* products[] = {"503a", "513a", "523a", "533a"};
    useKeyboard(products[type - 1]);
    prepare(type);
    theConfig.device.__closeDev();  // the main window opens it
    int opened = 0;
    onSettings = [&](CRixDialogBkLightSettings& d) {
      ++opened;
      clickItem(d, item(d, layout::ID_LIGHT_CANCEL));
    };
    CRixDlg main;
    // onOther fires for other dialogs as well; only the main window is acted on.
    onOther = [&](Dialog& d) {
      if (&d != &main) return;
      CSkinItem* button = nullptr;
      for (CSkinItem& i : main.Items())
        if (i.id == layout::ID_BACKLIGHT && !i.isLabel) button = &i;
      // The button exists exactly on the types that have a backlight.
      EXPECT_EQ(button != nullptr, layout::hasBacklight(type));
      if (button != nullptr) clickItem(d, *button);
      // The command sent directly also opens the editor, and opens nothing on types without a
      // backlight.
      main.OnItemCommand(layout::ID_BACKLIGHT);
      main.OnItemCommand(layout::ID_EXIT);
    };
    EXPECT_EQ(main.DoModal(), IDOK);
    // Where a backlight exists the editor opens twice: once from the button click and once from
    // the direct command.
    EXPECT_EQ(opened, layout::hasBacklight(type) ? 2 : 0);
    theConfig.device.__closeDev();
    theApp.FreeSkin();
  }
}

}  // namespace

namespace {

// Every caption of both dialogs, in each language, fits its box in the font
// it is drawn in.
TEST_F(Settings, EveryCaptionFitsItsBoxInEachLanguage) {
  // A scratch canvas used only to measure text, so its size does not matter.
  const Bitmap scratch = Bitmap::create(8, 8, RGB(0, 0, 0));
  Canvas dc(scratch);
  std::vector<layout::ItemSpec> labels;
  for (const auto& item : layout::lightSettingsItems())
    if (item.kind == layout::Kind::Label) labels.push_back(item);
  for (const auto& item : layout::multiSelectItems())
    if (item.kind == layout::Kind::Label) labels.push_back(item);
  // The two dialogs have ten labels between them; any other count fails here.
  ASSERT_EQ(labels.size(), 10u);
  for (const layout::ItemSpec& item : labels) {
    const Rect box{item.rect.left, item.rect.top, item.rect.right, item.rect.bottom};
    // Each label is checked in all three languages.
    for (const char16_t* text : {item.korea, item.zhCn, item.enUs}) {
      const std::u16string caption = text;
      const UINT format = static_cast<UINT>(DT_CENTER);
      // FittingFont picks a font index for the caption in its box, and the measurements then use
      // that font.
      const int font = CSkinnedDialog::FittingFont(dc, caption, box, format, item.fontIndex);
      const int previous = dc.SelectFont(font);
      EXPECT_LE(dc.GetTextExtent(caption).cx, box.Width()) << item.id << " " << pavo::ui::toUtf8(caption);
      EXPECT_LE(dc.GetTextExtent(caption).cy, box.Height()) << item.id << " " << pavo::ui::toUtf8(caption);
      // Restores the previous font, so each measurement starts from the same state.
      dc.SelectFont(previous);
    }
  }
}

}  // namespace
