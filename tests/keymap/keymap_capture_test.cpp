// The key assignment dialog: key capture, macro recording and the event
// list's menu, with keys typed through the capture service.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <string>
#include <vector>

#include "keymap_typing_fixture.h"
#include "platform/keys/capture.h"
#include "platform/ui/input_state.h"
#include "tests/support/picture_compare.h"

using namespace pavo::ui;
namespace layout = pavo::layout;
using Items = std::vector<std::u16string>;

namespace {

// Opens the dialog on key 5 of layer 0. It names one predefined combo, macro and emulation,
// because a capture will not start without a named entry.
class KeyCapture : public KeyTypingTest {
 protected:
  void SetUp() override {
    KeyTypingTest::SetUp();
    forKey(5, 0);
    theConfig.predefinedCombos.SetItem(200000, u"c1");
    theConfig.predefinedMacros.SetItem(200000, u"m1");
    theConfig.predefinedEmus.SetItem(200000, u"e1");
  }

  // Opens the page of a Record item and starts its capture.
  static void start(CRixDialogKeyMapSettings& d, int recordId) {
    // The page index is the hundreds of the Record item's id, minus one. A combo recording starts
    // only in singleMode 0.
    d.SelectPage(recordId / 100 - 1);
    if (recordId == layout::ID_KM_COMBO_RECORD) d.singleMode = 0;
    d.StartCapture(recordId);
  }
  // The entry is the names list's sub-list at its cursor, which is where a stopped capture writes
  // its result.
  static Items entryOf(const CKeyList& names) { return names.GetSubList(names.CursorPos).items; }
  void rightClickRow(CRixDialogKeyMapSettings& d, int row) {
    const Rect& r = d.FindItem(layout::ID_KM_EVENT_ROW_FIRST + row)->rect;
    ui.mouse(d.GetSafeHwnd(), MouseInput::RightUp, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ui.runUntilIdle();
  }

  // The items a scroll bar's range stands for: its positions run 0..count.
  static int rangeOf(CSkinScrollBar& bar) {
    SCROLLINFO si;
    bar.GetScrollInfo(&si);
    return si.nMax - si.nPage + 1;
  }
};

// Starting grabs the keys for the dialog and swaps the Record label for the Stop label. Stopping
// undoes both and keeps the last captured code.
TEST_F(KeyCapture, SingleKeyTakesThePressedKeyAndShowsRecording) {
  open([&](CRixDialogKeyMapSettings& d) {
    start(d, layout::ID_KM_SINGLE_RECORD);
    EXPECT_EQ(d.singleCaptureActive, 1);
    EXPECT_EQ(service.grabbed, d.GetSafeHwnd());
    EXPECT_TRUE(d.FindItem(layout::ID_KM_SINGLE_RECORD)->selected);
    EXPECT_FALSE(d.FindItem(layout::ID_KM_LABEL_SINGLE_RECORD)->textVisible);
    EXPECT_TRUE(d.FindItem(layout::ID_KM_LABEL_SINGLE_STOP)->textVisible);

    // KEY_A arrives as code 65 and KEY_B as 66. A second press without a release counts as a
    // repeat and leaves the code alone.
    press(KEY_A);
    EXPECT_EQ(d.singleKeyCode, 65);
    // A held key's repeats are not taken again.
    d.singleKeyCode = -1;
    press(KEY_A);
    EXPECT_EQ(d.singleKeyCode, -1);
    release(KEY_A);
    press(KEY_B);
    EXPECT_EQ(d.singleKeyCode, 66);
    EXPECT_TRUE(ui.messageBoxes().empty());

    // Any id other than this capture's own items ends the capture and returns false.
    EXPECT_FALSE(d.StopCapture(layout::ID_KM_MACRO_RECORD - 100));
    EXPECT_EQ(d.singleCaptureActive, 0);
    EXPECT_EQ(service.grabbed, 0u);
    EXPECT_FALSE(d.FindItem(layout::ID_KM_SINGLE_RECORD)->selected);
    EXPECT_TRUE(d.FindItem(layout::ID_KM_LABEL_SINGLE_RECORD)->textVisible);
    EXPECT_FALSE(d.FindItem(layout::ID_KM_LABEL_SINGLE_STOP)->textVisible);
    EXPECT_EQ(d.singleKeyCode, 66);
  });
}

// After each key, the partly repainted picture must match a full repaint at every scale.
TEST_F(KeyCapture, TheCapturedKeyIsShownAtEveryScale) {
  for (float scale : {1.0f, 4.0f / 3.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    theConfig.uiScale = scale;
    open([&](CRixDialogKeyMapSettings& d) {
      start(d, layout::ID_KM_SINGLE_RECORD);
      ui.runUntilIdle();
      for (unsigned key : {KEY_K, KEY_F7}) {
        tap(key);
        const Bitmap shown = ui.picture(d.GetSafeHwnd()).clone();
        // What a whole repaint shows now.
        d.Invalidate(false);
        ui.runUntilIdle();
        EXPECT_EQ(pavo::testing::differingPixels(shown, ui.picture(d.GetSafeHwnd())), 0) << key;
      }
    });
  }
}

// A key with no hardware code shows a box with its codes once. singleKeyCode still takes 1023.
TEST_F(KeyCapture, SingleKeyWithoutHwCodeShowsItsCodesOnce) {
  open([&](CRixDialogKeyMapSettings& d) {
    start(d, layout::ID_KM_SINGLE_RECORD);
    press(KEY_HANGEUL);
    press(KEY_HANGEUL);  // held: no second box
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].text, u"a=21, b=0, c=1023");
    EXPECT_EQ(d.singleKeyCode, 1023);
  });
}

// A single capture starts only in mode 1. A combo starts only in mode 0 with named entries. Macro
// and emulation do not start with empty names, and MACRO_RECORD + 1 is not a Record item.
TEST_F(KeyCapture, StartNeedsItsPageAndModeAndANamedEntry) {
  struct Case {
    int recordId;
    int singleMode;
    bool emptyNames;
    bool starts;
  };
  const Case cases[] = {
      {layout::ID_KM_SINGLE_RECORD, 1, false, true}, {layout::ID_KM_SINGLE_RECORD, 0, false, false},
      {layout::ID_KM_COMBO_RECORD, 0, false, true},  {layout::ID_KM_COMBO_RECORD, 1, false, false},
      {layout::ID_KM_COMBO_RECORD, 0, true, false},  {layout::ID_KM_MACRO_RECORD, 1, true, false},
      {layout::ID_KM_EMU_RECORD, 1, true, false},    {layout::ID_KM_MACRO_RECORD + 1, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recordId);
    open([&](CRixDialogKeyMapSettings& d) {
      d.SelectPage(c.recordId / 100 - 1);
      d.singleMode = c.singleMode;
      if (c.emptyNames) d.comboNames.Clear(), d.macroNames.Clear(), d.emuNames.Clear();
      d.StartCapture(c.recordId);
      const bool running = d.singleCaptureActive || d.comboCaptureActive || d.macroRecording || d.emuCaptureActive;
      EXPECT_EQ(running, c.starts);
      EXPECT_EQ(service.grabbed != 0, c.starts);
    });
  }
}

// Clicking this capture's own Virtual item returns true and the capture keeps running. Clicking
// its Record item or Close stops it with false. OK and Cancel stop single and combo captures with
// true, but macro and emulation captures with false.
TEST_F(KeyCapture, StopTellsWhetherTheClickGoesOn) {
  struct Case {
    int recordId;
    int clicked;
    bool goesOn;
    bool stillRunning;
  };
  const Case cases[] = {
      {layout::ID_KM_SINGLE_RECORD, layout::ID_KM_SINGLE_VIRTUAL, true, true},
      {layout::ID_KM_SINGLE_RECORD, layout::ID_KM_SINGLE_RECORD, false, false},
      {layout::ID_KM_SINGLE_RECORD, layout::ID_KM_OK, true, false},
      {layout::ID_KM_SINGLE_RECORD, layout::ID_KM_CLOSE, false, false},
      {layout::ID_KM_COMBO_RECORD, layout::ID_KM_COMBO_VIRTUAL, true, true},
      {layout::ID_KM_COMBO_RECORD, layout::ID_KM_CANCEL, true, false},
      {layout::ID_KM_COMBO_RECORD, -1, false, false},
      {layout::ID_KM_MACRO_RECORD, layout::ID_KM_OK, false, false},
      {layout::ID_KM_EMU_RECORD, layout::ID_KM_CANCEL, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.recordId << " " << c.clicked);
    open([&](CRixDialogKeyMapSettings& d) {
      start(d, c.recordId);
      EXPECT_EQ(d.StopCapture(c.clicked), c.goesOn);
      const bool running = d.singleCaptureActive || d.comboCaptureActive || d.macroRecording || d.emuCaptureActive;
      EXPECT_EQ(running, c.stillRunning);
      EXPECT_EQ(service.grabbed != 0, c.stillRunning);
      EXPECT_EQ(d.FindItem(c.recordId)->selected, c.stillRunning);
    });
  }
}

// Starting clears the old keys. LeftCtrl is named by event code 162, a repeat is dropped, and
// pressing A again after its release counts. Once six keys are in, KEY_E is dropped.
TEST_F(KeyCapture, CombinationTakesSixKeysAndWritesThemToItsEntry) {
  open([&](CRixDialogKeyMapSettings& d) {
    d.comboKeys.SetItem(20000, u"old");
    start(d, layout::ID_KM_COMBO_RECORD);
    EXPECT_EQ(d.comboKeys.Count(), 0);
    press(KEY_LEFTCTRL);
    press(KEY_LEFTCTRL);  // repeat
    press(KEY_A);
    release(KEY_A);
    press(KEY_A);  // again after its release
    for (unsigned k : {KEY_B, KEY_C, KEY_D, KEY_E}) press(k);
    const Items six{theConfig.GetEventName(162, false), u"A", u"A", u"B", u"C", u"D"};
    EXPECT_EQ(d.comboKeys.items, six);
    EXPECT_FALSE(d.StopCapture(-1));
    EXPECT_EQ(entryOf(d.comboNames), six);
  });
}

// With delays kept, the 120 ms between press and release is recorded, and a 50 ms closing pause
// follows the last event. With auto interval there are no delays. Cycles, Delay, PlayMode and the
// interval mode all survive the recording.
TEST_F(KeyCapture, MacroRecordsEventsWithTheDelaysBetweenThem) {
  for (bool autoDelay : {false, true}) {
    SCOPED_TRACE(autoDelay);
    open([&](CRixDialogKeyMapSettings& d) {
      d.macroEvents.SetItem(20000, u"X Down");
      d.macroEvents.Cycles = 3;
      d.macroEvents.Delay = 44;
      d.macroEvents.PlayMode = PLAY_TOGGLE;
      d.macroEvents.IsAutoInterval = autoDelay;
      start(d, layout::ID_KM_MACRO_RECORD);
      EXPECT_EQ(d.macroEvents.Count(), 0);
      press(KEY_A);
      ui.advance(120);
      release(KEY_A);
      EXPECT_FALSE(d.StopCapture(layout::ID_KM_OK));
      const Items expected =
          autoDelay ? Items{u"A Down", u"A UP"} : Items{u"A Down", u"<120 ms>", u"A UP", u"<50 ms>"};
      EXPECT_EQ(d.macroEvents.items, expected);
      // The whole recording, its closing pause included, is in the entry.
      EXPECT_EQ(entryOf(d.macroNames), expected);
      EXPECT_EQ(d.macroEvents.Cycles, 3);
      EXPECT_EQ(d.macroEvents.Delay, 44);
      EXPECT_EQ(d.macroEvents.PlayMode, PLAY_TOGGLE);
      EXPECT_EQ(d.macroEvents.IsAutoInterval, autoDelay);
      EXPECT_EQ(rangeOf(d.listScrollBar), static_cast<int>(expected.size()));
    });
  }
}

// A closing pause alone would go to the keyboard as a macro of one event
// whose code is the pause's 50 ms.
TEST_F(KeyCapture, RecordingWithoutKeysLeavesTheMacroEmpty) {
  // A recording with no keys leaves an empty macro and no closing pause. After OK, the key's mode
  // is KEY_MODE_NONE.
  EXPECT_EQ(open([&](CRixDialogKeyMapSettings& d) {
              clickItem(d, layout::ID_KM_FIRST_TAB + 1);
              clickItem(d, layout::ID_KM_MACRO_RECORD);
              ASSERT_TRUE(d.macroRecording);
              release(KEY_Z);  // held before the start: not counted
              clickItem(d, layout::ID_KM_MACRO_RECORD);
              EXPECT_FALSE(d.macroRecording);
              EXPECT_EQ(d.macroEvents.Count(), 0);
              EXPECT_EQ(entryOf(d.macroNames), Items{});
              EXPECT_EQ(rangeOf(d.listScrollBar), 0);
              clickItem(d, layout::ID_KM_OK);
            }),
            IDOK);
  EXPECT_EQ(theConfig.keyMode[entry()], KEY_MODE_NONE);
}

// The stray release adds nothing and no leading delay. The repeat at 100 ms restarts the timing,
// so only 20 ms is recorded before A UP. The 70000 ms gap is capped at 65535.
TEST_F(KeyCapture, MacroDropsRepeatsAndStrayReleases) {
  open([&](CRixDialogKeyMapSettings& d) {
    start(d, layout::ID_KM_MACRO_RECORD);
    release(KEY_Z);  // held before the start: not counted, and no delay before the first event
    ui.advance(30);
    press(KEY_A);
    ui.advance(100);
    press(KEY_A);  // auto-repeat: dropped, but it restarts the measurement
    ui.advance(20);
    release(KEY_A);
    ui.advance(70000);
    press(KEY_B);
    d.StopCapture(-1);
    EXPECT_EQ(d.macroEvents.items, (Items{u"A Down", u"<20 ms>", u"A UP", u"<65535 ms>", u"B Down", u"<50 ms>"}));
  });
}

// Keypad Enter (269) is named apart from Enter (13), and Shift's sides by 160 and 161. A plain
// VK_SHIFT becomes the right side, because VK_RSHIFT is the one down, and the right side again on
// release.
TEST_F(KeyCapture, KeypadEnterAndShiftSidesHaveTheirOwnNames) {
  const std::u16string keypadEnter = theConfig.GetEventName(269, false);
  ASSERT_NE(keypadEnter, theConfig.GetEventName(13, false));
  open([&](CRixDialogKeyMapSettings& d) {
    d.macroEvents.IsAutoInterval = true;
    start(d, layout::ID_KM_MACRO_RECORD);
    for (unsigned k : {KEY_KPENTER, KEY_ENTER, KEY_LEFTSHIFT, KEY_RIGHTSHIFT}) tap(k);
    // A plain Shift as another capture may hand it over: the side that is
    // down, and on release the side whose state changed.
    ui.setKeyDown(VK_RSHIFT, true);
    d.OnHookedKey(VK_SHIFT, 0);
    ui.setKeyDown(VK_RSHIFT, false);
    d.OnHookedKey(VK_SHIFT | HOOK_KEY_UP, 0);
    const std::u16string enter = theConfig.GetEventName(13, false);
    const std::u16string left = theConfig.GetEventName(160, false), right = theConfig.GetEventName(161, false);
    EXPECT_EQ(d.macroEvents.items, (Items{keypadEnter + u" Down", keypadEnter + u" UP", enter + u" Down", enter + u" UP",
                                          left + u" Down", left + u" UP", right + u" Down", right + u" UP",
                                          right + u" Down", right + u" UP"}));
    EXPECT_EQ(CRixDialogKeyMapSettings::lastRightShiftState, GetKeyState(VK_RSHIFT));
  });
}

// 900 taps make 1800 events. With auto interval the list stops at 1600. With delays it stops at
// 799 rows: rows run Down, delay, UP, delay, so row 798 (798 % 4 = 2) is A UP.
TEST_F(KeyCapture, MacroLimitsAreKept) {
  for (bool autoDelay : {false, true}) {
    SCOPED_TRACE(autoDelay);
    open([&](CRixDialogKeyMapSettings& d) {
      d.macroEvents.IsAutoInterval = autoDelay;
      start(d, layout::ID_KM_MACRO_RECORD);
      for (int i = 0; i < 900; ++i) {
        service.press(KEY_A);
        service.release(KEY_A);
      }
      ui.runUntilIdle();
      d.StopCapture(-1);
      const int limit = autoDelay ? 1600 : 799;
      ASSERT_EQ(d.macroEvents.Count(), limit);
      EXPECT_EQ(d.macroEvents.items.back(), u"A UP");  // no closing pause past the limit
      EXPECT_EQ(entryOf(d.macroNames).size(), static_cast<std::size_t>(limit));
    });
  }
}

// Only presses are taken, repeats dropped and at most six kept, so the later taps of D, E and F
// fill it and F is dropped. The Delay of 77 is left unchanged.
TEST_F(KeyCapture, EmulationTakesPressesOnlyAndKeepsItsInterval) {
  open([&](CRixDialogKeyMapSettings& d) {
    d.emuKeys.Delay = 77;
    start(d, layout::ID_KM_EMU_RECORD);
    tap(KEY_A);
    press(KEY_B);
    press(KEY_B);  // repeat
    release(KEY_B);
    tap(KEY_A);
    for (unsigned k : {KEY_C, KEY_D, KEY_E, KEY_F}) tap(k);
    const Items six{u"A", u"B", u"A", u"C", u"D", u"E"};
    EXPECT_EQ(d.emuKeys.items, six);
    EXPECT_EQ(d.emuKeys.Delay, 77);
    EXPECT_EQ(rangeOf(d.listScrollBar), 6);
    EXPECT_FALSE(d.StopCapture(layout::ID_KM_CANCEL));
    EXPECT_EQ(entryOf(d.emuNames), six);
  });
}

// Whether the dialog ends by OK, Cancel, destruction or a quit message, the grab is released. The
// service's press then returns false, since no window takes it.
TEST_F(KeyCapture, CaptureIsReleasedHoweverTheDialogEnds) {
  enum class Way { Ok, Cancel, Destroyed, Quit };
  for (Way way : {Way::Ok, Way::Cancel, Way::Destroyed, Way::Quit}) {
    SCOPED_TRACE(static_cast<int>(way));
    HWND window = 0;
    open([&](CRixDialogKeyMapSettings& d) {
      window = d.GetSafeHwnd();
      start(d, layout::ID_KM_MACRO_RECORD);
      ASSERT_EQ(service.grabbed, window);
      switch (way) {
        case Way::Ok: d.OnItemCommand(layout::ID_KM_OK); break;
        case Way::Cancel: d.OnItemCommand(layout::ID_KM_CANCEL); break;
        case Way::Destroyed: d.DestroyWindow(); break;
        case Way::Quit: PostQuitMessage(0); break;
      }
      ui.runUntilIdle();
    });
    EXPECT_EQ(service.grabbed, 0u);
    EXPECT_EQ(pavo::keys::captureWindow(), 0u);
    EXPECT_FALSE(service.press(KEY_A));
  }
}

// The event list's menu, opened on a row of page 2.
class EventMenu : public KeyCapture {
 protected:
  // Replaces the macro list with the given rows, moves the view and cursor to the top, and sets
  // the scroll range to the new count.
  void withEvents(const Items& items, bool autoDelay, const std::function<void(CRixDialogKeyMapSettings&)>& hook) {
    open([&](CRixDialogKeyMapSettings& d) {
      d.SelectPage(1);
      d.macroEvents.items.clear();
      d.macroEvents.subLists.clear();
      for (const auto& t : items) d.macroEvents.SetItem(20000, t);
      d.macroEvents.ViewStartAt = 0;
      d.macroEvents.CursorPos = 0;
      d.macroEvents.IsAutoInterval = autoDelay;
      AdjustScrollRange(&d.listScrollBar, -20000);
      AdjustScrollRange(&d.listScrollBar, d.macroEvents.Count());
      hook(d);
    });
  }
};

// Command 1137 is Left Click > Click, 1145 a Wheel item and 1147 Delete. A right-click on an empty
// row, or in a language without menu texts, opens no further menu.
TEST_F(EventMenu, OffersMouseActionsInTheLanguage) {
  withEvents({u"A Down"}, false, [&](CRixDialogKeyMapSettings& d) {
    rightClickRow(d, 0);
    ASSERT_EQ(ui.menus().size(), 1u);
    const auto& items = ui.menus()[0].items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].text, u"Left Click");
    ASSERT_EQ(items[0].popup.size(), 3u);
    EXPECT_EQ(items[0].popup[2].text, u"Click");
    EXPECT_EQ(items[0].popup[2].id, 1137u);
    EXPECT_EQ(items[3].text, u"Wheel");
    EXPECT_EQ(items[3].popup[1].id, 1145u);
    EXPECT_EQ(items[4].text, u"Delete");
    EXPECT_EQ(items[4].id, 1147u);

    rightClickRow(d, 1);  // no item in that row
    theConfig.language = "fr-FR";
    rightClickRow(d, 0);  // no texts for the language
    EXPECT_EQ(ui.menus().size(), 1u);
  });
}

// With delays kept, each inserted event is paired with a <0 ms> delay so events and delays keep
// alternating. Deleting an event also removes the delay next to it: the one before A UP, or the
// one after A Down.
TEST_F(EventMenu, CommandsInsertAndDeleteKeepingEventsAndDelaysApart) {
  const std::u16string L = u"Mouse Key Left", W = u"Mouse Wheel Dn";
  struct Case {
    Items before;
    bool autoDelay;
    int row;
    UINT command;
    Items after;
  };
  const Case cases[] = {
      {{u"A Down", u"<9 ms>", u"A UP"}, false, 0, 1137, {L, u"<0 ms>", L, u"<0 ms>", u"A Down", u"<9 ms>", u"A UP"}},
      {{u"A Down", u"A UP"}, true, 1, 1137, {u"A Down", L, L, u"A UP"}},
      {{u"A Down", u"<9 ms>", u"A UP"}, false, 1, 1145, {u"A Down", u"<0 ms>", W, u"<9 ms>", u"A UP"}},
      {{u"A Down", u"<9 ms>", u"A UP"}, false, 2, 1147, {u"A Down"}},
      {{u"A Down", u"<9 ms>", u"A UP"}, false, 0, 1147, {u"A UP"}},
      {{u"A Down", u"A UP"}, true, 0, 1147, {u"A UP"}},
      {{u"A Down"}, false, 0, 1147, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " row " << c.row);
    withEvents(c.before, c.autoDelay, [&](CRixDialogKeyMapSettings& d) {
      ui.scriptMenuChoices({c.command});
      rightClickRow(d, c.row);
      EXPECT_EQ(d.macroEvents.items, c.after);
      EXPECT_EQ(entryOf(d.macroNames), c.after);
      EXPECT_EQ(rangeOf(d.listScrollBar), static_cast<int>(c.after.size()));
    });
  }
}

// Command 1135 inserts Mouse Key Left at row 0 of a full list. The count stays at the limit, so
// rows drop off the end and "last" goes.
TEST_F(EventMenu, InsertionIntoAFullListTrimsItsEnd) {
  for (bool autoDelay : {false, true}) {
    SCOPED_TRACE(autoDelay);
    const int limit = autoDelay ? 1600 : 799;
    Items full;
    for (int i = 0; i < limit; ++i) full.push_back(autoDelay || i % 2 == 0 ? u"A Down" : u"<5 ms>");
    full.back() = u"last";
    withEvents(full, autoDelay, [&](CRixDialogKeyMapSettings& d) {
      ui.scriptMenuChoices({1135});
      rightClickRow(d, 0);
      ASSERT_EQ(d.macroEvents.Count(), limit);
      EXPECT_EQ(d.macroEvents.items[0], u"Mouse Key Left");
      EXPECT_NE(d.macroEvents.items.back(), u"last");
      EXPECT_EQ(entryOf(d.macroNames).size(), static_cast<std::size_t>(limit));
    });
  }
}

// A WM_COMMAND for Delete with no menu opened leaves all three rows in place, even with contextRow
// set.
TEST_F(EventMenu, CommandWithoutAMenuRowChangesNothing) {
  withEvents({u"A Down", u"<9 ms>", u"A UP"}, false, [&](CRixDialogKeyMapSettings& d) {
    d.contextRow = 0;
    d.SendMessage(WM_COMMAND, 1147, 0);
    EXPECT_EQ(d.macroEvents.Count(), 3);
  });
}

}  // namespace
