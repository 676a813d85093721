/*
 * Tests the program's start and its main window. Start-up is covered by device detection with
 * retries, the ways the start stops (no keyboard, a keyboard already in use, a skin module that
 * lacks a picture) and the skin pictures chosen for each device type. The window itself is covered
 * by its scale from the screen height, when its pictures get made, its hit-test codes, the key
 * marks, the info panel, the Enter, Escape and Close keys, and the model reset it does on opening.
 * Most tests call prepare(type) from AppTest and open a CRixDlg. An onModal hook runs the checks
 * while the window is modal and then ends it with IDOK. Loops close the device and free the skin
 * before the next prepare.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include "layout/bitmap_ids.h"
#include "layout/main_window_layout.h"
#include "app_fixture.h"
#include "tests/support/picture_compare.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

// The detector returns type 2 on call foundOnCall and 0 before it. With 0 it never finds one.
TEST(StartUp, DetectionRetries) {
  struct Case {
    int foundOnCall;  // 0: never
    int calls;
    int pauses;
  };
  // One pause of 1000 ms separates tries, none comes after a find, and there are at most 12 tries.
  // Found on call 4 gives 4 calls and 3 pauses. Never found gives 12 calls, 11 pauses and type 0.
  for (Case c : {Case{1, 1, 0}, Case{4, 4, 3}, Case{0, 12, 11}}) {
    int calls = 0, pauses = 0;
    int type = CRixApp::DetectWithRetries(
        [&] { return ++calls == c.foundOnCall ? 2 : 0; },
        [&](int ms) {
          EXPECT_EQ(ms, 1000);
          ++pauses;
        });
    EXPECT_EQ(type, c.foundOnCall ? 2 : 0);
    EXPECT_EQ(calls, c.calls) << c.foundOnCall;
    EXPECT_EQ(pauses, c.pauses) << c.foundOnCall;
  }
}

using MainWindow = AppTest;

TEST_F(MainWindow, NoKeyboardEndsTheProgramWithTheMessage) {
  // With no keyboard, all 11 pauses pass before the message. The exit code stays 0, unlike the
  // failed skin start, which ends with 1.
  noKeyboard();
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_EQ(theApp.exitCode, 0);
  EXPECT_EQ(pauses.size(), 11u);
  EXPECT_EQ(theConfig.deviceType, 0);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, u"Keyboard is not connected!");
  EXPECT_EQ(ui.messageBoxes()[0].caption, AppName());
}

TEST_F(MainWindow, UnreadableVersionEndsTheProgramWithTheMessage) {
  // A keyboard that is held is refused without any retry, and no window is shown.
  setFaults("held");
  int shown = 0;
  ui.onModal([&](Dialog&) { ++shown; });
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_EQ(theApp.exitCode, 0);
  EXPECT_TRUE(pauses.empty());
  EXPECT_EQ(shown, 0);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, u"Keyboard has be occupied!");
}

TEST_F(MainWindow, VersionReadIsRefusedWhileAnotherExchangeRuns) {
  prepare(1);
  // The test holds an exchange while the window opens. With no hook to end it, DoModal still
  // returns IDOK, so the window closes itself after refusing the version read.
  CExchangeScope other;
  CRixDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, u"Keyboard has be occupied!");
}

TEST_F(MainWindow, BitmapsFollowTheDeviceType) {
  // For each device type, the background id and the sixth key-map page's id the test expects. Type
  // 0 gets type 1's pictures.
  const int expected[][2] = {{0, 101}, {1, 101}, {2, 146}, {3, 149}, {4, 155}};
  const int page6[] = {122, 122, 151, 152, 153};
  for (auto [type, background] : expected) {
    ASSERT_TRUE(theApp.LoadSkin(type));
    Bitmap want = theApp.resourceModule.bitmap(background);
    ASSERT_TRUE(want.valid());
    EXPECT_EQ(theApp.mainBitmaps[0].pixels(), want.pixels()) << type;
    EXPECT_EQ(theApp.mainBitmaps[1].pixels(), theApp.resourceModule.bitmap(layout::mainBitmapIds(type).hover).pixels());
    EXPECT_EQ(theApp.mainBitmaps[2].pixels(),
              theApp.resourceModule.bitmap(layout::mainBitmapIds(type).pressed).pixels());
    // The progress dialog's third picture is the same for every type.
    EXPECT_EQ(theApp.progressBitmaps[2].pixels(), theApp.resourceModule.bitmap(141).pixels());
    Bitmap p6 = theApp.resourceModule.bitmap(page6[type]);
    ASSERT_TRUE(p6.valid());
    EXPECT_EQ(theApp.keyMapPageBitmaps[5][0].pixels(), p6.pixels());
  }
}

// Every dialog takes its size from its pictures: a skin module that lacks
// any of them (here the on-screen keyboard's background) stops the start
// with the reason, before a window opens.
TEST_F(MainWindow, SkinWithoutAPictureStopsTheStart) {
  // The module loads, because it has pictures for the other ids. Only InitInstance's check of
  // every dialog's pictures refuses it, unloads it and ends with exit code 1.
  ASSERT_TRUE(theApp.resourceModule.load(PAVO_INCOMPLETE_SKIN_DIR)) << theApp.resourceModule.error();
  int shown = 0;
  ui.onModal([&](Dialog&) { ++shown; });
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_EQ(theApp.exitCode, 1);
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(theApp.resourceModule.loaded());
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  const std::u16string& text = ui.messageBoxes()[0].text;
  EXPECT_NE(text.find(u"has no bitmap 158."), std::u16string::npos) << toUtf8(text);
  EXPECT_NE(text.find(u"cannot start"), std::u16string::npos) << toUtf8(text);
}

TEST_F(MainWindow, ScaleFromTheScreenHeight) {
  struct Case {
    int height;
    float scale;
    int editFont;
  };
  // 768 is clamped to scale 1. For 1440 the scale is 1.3333334, so the window is 1680 by 906,
  // centred at (2560 − 1680) × 0.5 = 440, and the edit uses font 17.
  for (Case c : {Case{1080, 1.0f, 13}, Case{768, 1.0f, 13}, Case{1440, 1.3333334f, 17}}) {
    ui.setScreenSize({2560, c.height});
    prepare(1);
    CRixDlg dlg;
    ui.onModal([&](Dialog& d) {
      EXPECT_EQ(theConfig.uiScale, c.scale) << c.height;
      Rect r = ui.windowRect(d.GetSafeHwnd());
      EXPECT_EQ(r.Width(), static_cast<int>(1260 * c.scale));
      EXPECT_EQ(r.Height(), static_cast<int>(680 * c.scale));
      EXPECT_EQ(r.left, static_cast<int>((2560 - 1260 * c.scale) * 0.5f));
      auto edits = ui.edits(d.GetSafeHwnd());
      ASSERT_EQ(edits.size(), 1u);
      EXPECT_EQ(edits[0].font, c.editFont);
      EXPECT_EQ(edits[0].rect.left, static_cast<int>(27 * c.scale));
      EXPECT_EQ(edits[0].rect.bottom, static_cast<int>(650 * c.scale));
      EXPECT_EQ(edits[0].textColor, RGB(255, 111, 0));
      EXPECT_EQ(edits[0].background, RGB(20, 20, 20));
      // Items scaled, labels not.
      const auto& items = dlg.Items();
      EXPECT_EQ(items[13].id, 100);
      EXPECT_EQ(items[13].rect.left, static_cast<int>(222 * c.scale));
      EXPECT_EQ(items[13].rect.bottom, static_cast<int>(221 * c.scale));
      // Item 109 keeps its unscaled box at every scale.
      EXPECT_EQ(items[109].rect, (Rect{1050, 100, 1110, 125}));
      d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  // The index is not 13 times the scale: at 4.0 it is 49, not 52.
  EXPECT_EQ(ScaledFontIndex(13, 4.0f), 49);
  EXPECT_EQ(ScaledFontIndex(13, 1.3333334f), 17);
}

// The first paint shows the background and the pressed keys; the hover
// picture is drawn only once the window is on the screen, and looks as it
// always did when first shown.
TEST_F(MainWindow, HoverPictureIsDrawnAfterTheFirstPaint) {
  for (int height : {1080, 2160}) {
    SCOPED_TRACE(height);
    ui.setScreenSize({3840, height});
    prepare(1);
    int made[3] = {};
    for (int i = 0; i < 3; ++i) {
      const Bitmap real = theApp.mainBitmaps[i];
      // Each picture is replaced by a deferred one with the same size that counts how often it is
      // actually made.
      theApp.mainBitmaps[i] = Bitmap::deferred(real.width(), real.height(), [&made, i, real] {
        ++made[i];
        return real;
      });
    }
    CRixDlg dlg;
    ui.onModal([&](Dialog& d) {
      d.UpdateWindow();
      // The first paint made the background and the pressed picture once each, and the hover
      // picture not yet.
      EXPECT_EQ(made[0], 1);
      EXPECT_EQ(made[1], 0);
      EXPECT_EQ(made[2], 1);
      // The hover picture is made only after this delay.
      ui.advance(CRixDlg::kHoverPictureMs);
      EXPECT_EQ(made[1], 1);
      // Over "Esc", which is not assigned.
      theConfig.keyMode[1 * 2] = KEY_MODE_NONE;
      const float s = theConfig.uiScale;
      const layout::Box esc = layout::kKeys[0].rect;
      ui.mouse(d.GetSafeHwnd(), MouseInput::Move,
               {static_cast<int>((esc.left + 10) * s), static_cast<int>((esc.top + 10) * s)});
      ui.runUntilIdle();
      const Bitmap& shown = ui.picture(d.GetSafeHwnd());
      // The hover picture is scaled to the window's size with blue as its key colour, as the
      // window draws it. Every third pixel inside a 2-pixel margin is compared.
      const Bitmap hover = scaleKeyed(theApp.mainBitmaps[1], RGB(0, 0, 255), static_cast<int>(1260 * s),
                                      static_cast<int>(680 * s));
      for (int y = static_cast<int>(esc.top * s) + 2; y < static_cast<int>(esc.bottom * s) - 2; y += 3)
        for (int x = static_cast<int>(esc.left * s) + 2; x < static_cast<int>(esc.right * s) - 2; x += 3)
          ASSERT_EQ(shown.pixel(x, y), hover.pixel(x, y)) << x << "," << y;
      // Drawing the hover did not make the picture again.
      EXPECT_EQ(made[1], 1);
      d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    theApp.FreeSkin();
    theConfig.device.__closeDev();
  }
}

// At a scale other than 1 the window copies only from its pictures made at
// its size, and the module's background and pressed pictures are given back
// at the first paint: the window shows the pictures as the module draws
// them, and after a language switch (which has them drawn again) and back
// it is the same window to the pixel.
TEST_F(MainWindow, PicturesGivenBackAtTheFirstPaintLookAsDrawn) {
  for (int height : {1620, 2160}) {
    SCOPED_TRACE(height);
    ui.setScreenSize({3840, height});
    prepare(1);
    CRixDlg dlg;
    ui.onModal([&](Dialog& d) {
      const HWND h = d.GetSafeHwnd();
      const float s = theConfig.uiScale;
      auto at = [s](int x, int y) { return Point{static_cast<int>(x * s), static_cast<int>(y * s)}; };
      theConfig.keyMode[1 * 2] = KEY_MODE_NONE;  // "Esc" shows the background
      ui.mouse(h, MouseInput::Move, at(1000, 600));  // the device card
      dlg.Invalidate();
      ui.runUntilIdle();
      const Bitmap first = ui.picture(h).clone();
      const layout::BitmapIds ids = layout::mainBitmapIds(1);
      // The module's English picture, scaled the way the window scales it, so each key's centre
      // can be compared with the pressed or plain picture.
      auto drawn = [&](int id) {
        return scaleKeyed(theApp.resourceModule.bitmap(id, LANG_EN_US).clone(), RGB(0, 0, 255), first.width(),
                          first.height());
      };
      const Bitmap background = drawn(ids.background), pressed = drawn(ids.pressed);
      int keys[2] = {};
      for (const CSkinItem& item : dlg.Items()) {
        if (item.id < layout::ID_FIRST_KEY || item.isLabel) continue;
        const Point c{(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2};
        // Counted by selection, so both the plain and the pressed case must occur at least once.
        ++keys[item.selected];
        ASSERT_EQ(first.pixel(c.x, c.y), (item.selected ? pressed : background).pixel(c.x, c.y)) << item.id;
      }
      EXPECT_GT(keys[0], 0);
      EXPECT_GT(keys[1], 0);
      // Two clicks go from English to Korean and back, which has the pictures drawn again.
      for (int i = 0; i < 2; ++i) {
        ui.click(h, at(900, 110));  // the language button
        ui.mouse(h, MouseInput::Move, at(1000, 600));
        ui.runUntilIdle();
      }
      ASSERT_EQ(theConfig.language, LANG_EN_US);
      dlg.Invalidate();
      ui.runUntilIdle();
      EXPECT_EQ(pavo::testing::differingPixels(ui.picture(h), first), 0);
      d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    theApp.FreeSkin();
    theConfig.device.__closeDev();
  }
}

TEST_F(MainWindow, ItemTablesPerDeviceType) {
  for (int type : {1, 2}) {
    prepare(type);
    CRixDlg dlg;
    ui.onModal([&](Dialog& d) {
      auto& items = dlg.Items();
      int filled = 0;
      for (const CSkinItem& item : items) filled += item.id > 0;
      // Type 1 has two more filled items than type 2. One of them is item 9, id 94, the backlight
      // button.
      EXPECT_EQ(filled, type == 1 ? 118 : 116);
      EXPECT_EQ(items[5].rect.left, type == 1 ? 15 : 120);  // save
      EXPECT_EQ(items[9].id, type == 1 ? 94 : -1);
      EXPECT_EQ(items[13 + 40].Caption("en-US"), u"\\");
      // Item 100 has a caption for "en-US" and an empty one for a language it does not know.
      EXPECT_EQ(items[100].Caption("en-US"), u"한글");
      EXPECT_EQ(items[100].Caption("xx"), u"");
      d.EndDialog(IDOK);
    });
    dlg.DoModal();
    theConfig.device.__closeDev();
  }
}

// Runs the main window and calls body with it open.
template <typename F>
void withMainWindow(AppTest& t, pavo::ui::headless::HeadlessBackend& ui, F body) {
  CRixDlg dlg;
  ui.onModal([&](Dialog& d) {
    body(dlg);
    d.EndDialog(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  (void)t;
}

TEST_F(MainWindow, HitTestCodes) {
  prepare(1);
  withMainWindow(*this, ui, [&](CRixDlg& dlg) {
    struct Case {
      Point p;
      int code;
    };
    // The window is 1260 by 680, with a 5-pixel right and bottom border (x 1255–1259, y 675–679).
    // Key and button areas give HTCLIENT, and the other empty areas HTCAPTION, so the window can
    // be dragged from them.
    const Case cases[] = {
        {{1254, 300}, HTCAPTION},  {{1255, 300}, HTRIGHT},      {{1259, 300}, HTRIGHT},
        {{600, 674}, HTCAPTION},   {{600, 675}, HTBOTTOM},      {{1259, 679}, HTBOTTOMRIGHT},
        {{222, 173}, HTCLIENT},    {{267, 220}, HTCLIENT},      {{268, 200}, HTCAPTION},  // Esc's right edge
        {{340, 490}, HTCAPTION},   {{1120, 100}, HTCLIENT},     {{1000, 600}, HTCAPTION},
    };
    for (const Case& c : cases) EXPECT_EQ(dlg.OnNcHitTest(c.p), c.code) << c.p.x << "," << c.p.y;
    // The last point tested is kept as the mouse point.
    EXPECT_EQ(dlg.mousePoint, (Point{1000, 600}));
  });
}

TEST_F(MainWindow, KeyMarksPressedKeysAndLayerLabels) {
  prepare(1);
  withMainWindow(*this, ui, [&](CRixDlg& dlg) {
    const Bitmap& pressed = theApp.mainBitmaps[2];
    const Bitmap& background = theApp.mainBitmaps[0];
    // Key 30 ("W") a macro, key 31 ("E") a single key, key 32 ("R") nothing.
    theConfig.keyMode[30 * 2] = KEY_MODE_MACRO;
    theConfig.keyMode[31 * 2] = KEY_MODE_SINGLE;
    theConfig.keyMode[32 * 2] = KEY_MODE_NONE;
    theConfig.keyMode[32 * 2 + 1] = KEY_MODE_POWER;
    dlg.Invalidate();
    ui.runUntilIdle();
    const Bitmap& shown = ui.picture(dlg.GetSafeHwnd());
    const layout::Box w = layout::kKeys[29].rect, e = layout::kKeys[30].rect, r = layout::kKeys[31].rect;
    // x of the mark drawn at the key's bottom: green for a macro. A single key shows only the
    // pressed picture, and a key with nothing assigned shows the background.
    const int u = (w.width() - 14) / 2;
    EXPECT_EQ(shown.colorAt(w.left + u + 2, w.bottom - 2), RGB(0, 255, 0));
    EXPECT_EQ(shown.colorAt(w.left + 10, w.top + 10), pressed.colorAt(w.left + 10, w.top + 10));
    EXPECT_EQ(shown.colorAt(e.left + u + 2, e.bottom - 2), pressed.colorAt(e.left + u + 2, e.bottom - 2));
    EXPECT_EQ(shown.colorAt(r.left + u + 2, r.bottom - 2), background.colorAt(r.left + u + 2, r.bottom - 2));
    EXPECT_TRUE(dlg.Items()[13 + 29].selected);
    EXPECT_FALSE(dlg.Items()[13 + 31].selected);
    EXPECT_TRUE(dlg.Items()[109].selected);   // TopLayer green
    EXPECT_FALSE(dlg.Items()[110].selected);

    // The Fn layer: other keys, other marks, the other label.
    theConfig.currentLayer = LAYER_FN;
    // Set by hand to match the Fn layer, as the layer button would.
    dlg.Items()[12].selected = true;
    dlg.Invalidate();
    ui.runUntilIdle();
    const Bitmap& fn = ui.picture(dlg.GetSafeHwnd());
    // On the Fn layer, key 32's power mode gets a red mark and key 30 is shown plain.
    EXPECT_EQ(fn.colorAt(r.left + u + 2, r.bottom - 2), RGB(255, 0, 0));
    EXPECT_EQ(fn.colorAt(w.left + u + 2, w.bottom - 2), background.colorAt(w.left + u + 2, w.bottom - 2));
    EXPECT_FALSE(dlg.Items()[109].selected);
    EXPECT_TRUE(dlg.Items()[110].selected);
    theConfig.currentLayer = LAYER_TOP;
  });
}

TEST_F(MainWindow, PanelShowsTheKeyUnderThePointer) {
  prepare(1);
  withMainWindow(*this, ui, [&](CRixDlg& dlg) {
    const HWND h = dlg.GetSafeHwnd();
    auto panel = [&] { return ui.edits(h).at(0).text; };
    // The header when the pointer is over no key: the values stay blank.
    const std::u16string header = u"Pavo Programming Software [Ver. 1.0.3]\r\n\r\nHighest:       Lowest:      \r\nCounter: ";
    ui.mouse(h, MouseInput::Move, {400, 110});  // a button
    ui.runUntilIdle();
    EXPECT_EQ(panel(), header);

    theConfig.pressCount[1] = 42;
    theConfig.pressCount[2] = 7;
    theConfig.highestKey = 1;
    theConfig.lowestKey = 2;
    // Over Esc (key 1) the panel shows the highest key 1 (Esc) and the lowest key 2 (F1), key 1's
    // count, and its top and Fn assignments from keyMode[2] and keyMode[3].
    ui.mouse(h, MouseInput::Move, {240, 190});  // Esc
    ui.runUntilIdle();
    const std::u16string want = u"Pavo Programming Software [Ver. 1.0.3]\r\n\r\nHighest: Esc  Lowest: F1 \r\nCounter: 42"
                                u"\r\n\r\nTop layer Key: " +
                                theConfig.modeNames[2][theConfig.keyMode[2]] + u" " + theConfig.GetAssignmentText(1, 0) +
                                u"\r\n\r\nFn layer Key: " + theConfig.modeNames[2][theConfig.keyMode[3]] + u" " +
                                theConfig.GetAssignmentText(1, 1) + u"\r\n\r\n";
    EXPECT_EQ(panel(), want);
    EXPECT_NE(theConfig.GetAssignmentText(1, 0), u"");

    theConfig.language = "KOREA";
    dlg.Invalidate();
    ui.runUntilIdle();
    EXPECT_EQ(panel().rfind(u"Pavo 설정 프로그램 [Ver. 1.0.3]", 0), 0u);
    // For a language without panel texts, only the count is shown.
    theConfig.language = "de";
    EXPECT_EQ(dlg.PanelText(1), u"42");  // only the count
    theConfig.language = "en-US";
    // The counters are restored, because the window does not reset them.
    for (int k = 0; k < KEY_INDEX_COUNT; ++k) theConfig.pressCount[k] = -1;
    theConfig.highestKey = theConfig.lowestKey = -1;
  });
}

TEST_F(MainWindow, EnterDoesNothingEscapeAndCloseGoThroughExit) {
  prepare(1);
  for (bool byClose : {false, true}) {
    CRixDlg dlg;
    bool stillOpen = false;
    ui.onModal([&](Dialog& d) {
      // Enter must leave the window open. Then Escape or WM_CLOSE ends it with IDOK, the same
      // result the exit button gives.
      ui.key(d.GetSafeHwnd(), VK_RETURN, true);
      ui.runUntilIdle();
      stillOpen = d.IsModalRunning() && d.IsAlive();
      if (byClose)
        d.PostMessage(WM_CLOSE);
      else
        ui.key(d.GetSafeHwnd(), VK_ESCAPE, true);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen);
  }
}

TEST_F(MainWindow, OpeningResetsTheModel) {
  prepare(1);
  theConfig.configDirty = 1;
  theConfig.inputLocked = 1;
  theConfig.currentLayer = LAYER_FN;
  theConfig.keyMode[30 * 2] = KEY_MODE_MACRO;
  // Opening the window undid all four changes made before it.
  withMainWindow(*this, ui, [&](CRixDlg&) {
    EXPECT_EQ(theConfig.configDirty, 0);
    EXPECT_EQ(theConfig.inputLocked, 0);
    EXPECT_EQ(theConfig.currentLayer, LAYER_TOP);
    EXPECT_EQ(theConfig.keyMode[30 * 2], KEY_MODE_SINGLE);
  });
}

}  // namespace
