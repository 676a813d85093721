// The key assignment dialog's named lists, in-place editor, number edits,
// delay modes and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keymap/keymap_settings_dialog.h"
#include "keymap_fixture.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

using Texts = std::vector<std::u16string>;

// Every test here starts on key 10, top layer, with each predefined list's view set to the
// dialog's row count for its page.
class KeyMapLists : public KeyMapTest {
 protected:
  void SetUp() override {
    KeyMapTest::SetUp();
    forKey(10, 0);
    // The lists as the model keeps them: viewed by the dialog's rows.
    theConfig.predefinedCombos.SizeOfView = layout::kComboRows;
    theConfig.predefinedMacros.SizeOfView = layout::kMacroRows;
    theConfig.predefinedEmus.SizeOfView = layout::kEmuRows;
  }
  // An entry of a predefined list with its sequence.
  static void addEntry(CKeyList& names, const char16_t* name, const Texts& sequence = {}) {
    names.SetItem(200000, name);
    // The entry's own list holds the sequence, and each item gets an empty sublist, so item and
    // sublist counts match.
    names.subLists.back().items = sequence;
    names.subLists.back().subLists.resize(sequence.size());
  }
  static void scroll(CRixDialogKeyMapSettings& d, CSkinScrollBar& bar, int code, int pos = 0) {
    // Sends the message a scroll bar control would: the code in the low word, the position in the
    // high word and the bar's handle in lParam.
    d.SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), static_cast<LPARAM>(bar.GetSafeHwnd()));
  }
  // Reads the text held by the window layer for the edit, not the dialog's copy.
  std::u16string shown(const LineEdit& e) { return ui.lineEdit(e.GetSafeHwnd())->text; }
};

TEST_F(KeyMapLists, NewProposesTheFirstFreeName) {
  struct Case {
    std::string language;
    int tab;
    int newId;
    Texts names;
    std::u16string proposed;
  };
  // The proposed name is the language's base name plus the lowest unused number: with 1 and 3
  // taken it is 2. An unknown language proposes nothing.
  const Case cases[] = {
      {LANG_EN_US, 1, layout::ID_KM_MACRO_NEW, {u"New Macro 1", u"New Macro 3"}, u"New Macro 2"},
      {LANG_ZH_CN, 2, layout::ID_KM_EMU_NEW, {u"模拟击键1"}, u"模拟击键2"},
      {LANG_KOREA, 0, layout::ID_KM_COMBO_NEW, {}, u"키 조합1"},
      {"xx", 1, layout::ID_KM_MACRO_NEW, {}, u""},  // the edit keeps what it held
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    theConfig.language = c.language;
    CKeyList* lists[] = {&theConfig.predefinedCombos, &theConfig.predefinedMacros, &theConfig.predefinedEmus};
    CKeyList& predefined = *lists[c.tab];
    predefined.Clear();
    for (const std::u16string& name : c.names) addEntry(predefined, name.c_str(), {u"A"});
    open([&](CRixDialogKeyMapSettings& d) {
      clickItem(d, layout::ID_KM_FIRST_TAB + c.tab);
      // New on the combo page acts only in Combo mode.
      if (c.tab == 0) clickItem(d, layout::ID_KM_SINGLE);  // combo mode
      clickItem(d, c.newId);
      CKeyList& names = c.tab == 0 ? d.comboNames : c.tab == 1 ? d.macroNames : d.emuNames;
      const CKeyList& working = c.tab == 0 ? d.comboKeys : c.tab == 1 ? d.macroEvents : d.emuKeys;
      ASSERT_EQ(names.Count(), static_cast<int>(c.names.size()) + 1);
      // The new entry stays unnamed until the editor commits.
      EXPECT_EQ(names.items.back(), u"");  // named when the edit commits
      EXPECT_EQ(working.Count(), 0);
      EXPECT_TRUE(d.nameEditOpen);
      EXPECT_TRUE(d.inplaceEdit.IsWindowVisible());
      EXPECT_EQ(shown(d.inplaceEdit), c.proposed);
      // The editor must lie exactly over the cursor's name row; for tab 1 with cursor 2 the id is
      // 200 + 21 + 2 = 223.
      const int row = (c.tab + 1) * 100 + 21 + names.CursorPos;
      EXPECT_EQ(d.inplaceEdit.GetWindowRect(), d.FindItem(row)->rect);
      // Losing focus commits the proposed text as the entry's name and hides the editor.
      d.OnKillFocusInplaceEdit();
      EXPECT_EQ(names.items.back(), c.proposed);
      EXPECT_FALSE(d.inplaceEdit.IsWindowVisible());
      clickItem(d, layout::ID_KM_OK);
    });
    // OK stores the new entry, since its page was the one shown.
    EXPECT_EQ(predefined.Count(), static_cast<int>(c.names.size()) + 1);
  }
}

TEST_F(KeyMapLists, NewAndDeleteNeedComboMode) {
  addEntry(theConfig.predefinedCombos, u"c1");
  open([&](CRixDialogKeyMapSettings& d) {
    // No Combo radio was clicked, so New and Delete leave the names alone and open no editor.
    clickItem(d, layout::ID_KM_COMBO_NEW);
    clickItem(d, layout::ID_KM_COMBO_DELETE);
    EXPECT_EQ(d.comboNames.items, Texts{u"c1"});
    EXPECT_FALSE(d.nameEditOpen);
  });
}

TEST_F(KeyMapLists, RenameTakesTheTextAsTyped) {
  addEntry(theConfig.predefinedMacros, u"m1");
  addEntry(theConfig.predefinedMacros, u"m2");
  for (const char16_t* typed : {u"", u"m1", u"Mine"}) {
    SCOPED_TRACE(std::string(typed, typed + std::char_traits<char16_t>::length(typed)));
    open([&](CRixDialogKeyMapSettings& d) {
      clickItem(d, layout::ID_KM_FIRST_TAB + 1);
      // The cursor is on m2, so a click on its row opens the rename editor with that name.
      const int cursorRow = layout::ID_KM_MACRO_ROW_FIRST + d.macroNames.CursorPos;
      clickItem(d, cursorRow);
      ASSERT_TRUE(d.nameEditOpen);
      EXPECT_EQ(shown(d.inplaceEdit), u"m2");
      // The pasted text becomes the name exactly as typed, whether it is empty or duplicates m1.
      ui.paste(d.inplaceEdit.GetSafeHwnd(), typed);
      ui.blurEdit(d.inplaceEdit.GetSafeHwnd());
      ui.runUntilIdle();
      EXPECT_FALSE(d.nameEditOpen);
      EXPECT_EQ(d.macroNames.items, (Texts{u"m1", typed}));
    });
  }
}

TEST_F(KeyMapLists, DeleteRemovesTheCursorEntryAndLoadsTheNext) {
  addEntry(theConfig.predefinedEmus, u"e1", {u"A"});
  addEntry(theConfig.predefinedEmus, u"e2", {u"B"});
  addEntry(theConfig.predefinedEmus, u"e3", {u"C"});
  // The cursor on e2 makes the page load B as the working keys.
  theConfig.predefinedEmus.CursorPos = 1;
  open([&](CRixDialogKeyMapSettings& d) {
    clickItem(d, layout::ID_KM_FIRST_TAB + 2);
    EXPECT_EQ(d.emuKeys.items, Texts{u"B"});
    clickItem(d, layout::ID_KM_EMU_DELETE);
    // The entry after the deleted one moves under the cursor, and its sequence, C, is loaded.
    EXPECT_EQ(d.emuNames.items, (Texts{u"e1", u"e3"}));
    EXPECT_EQ(d.emuKeys.items, Texts{u"C"});
    SCROLLINFO info;
    d.nameScrollBar.GetScrollInfo(&info);
    // The bar's nMax is count + 8: two names left give 10.
    EXPECT_EQ(info.nMax, 2 + 8);
    // Two deletes empty the list, and the third, on an empty list, must change nothing.
    for (int i = 0; i < 3; ++i) clickItem(d, layout::ID_KM_EMU_DELETE);  // the last one on an empty list
    EXPECT_EQ(d.emuNames.Count(), 0);
    EXPECT_EQ(d.emuKeys.Count(), 0);
    d.listScrollBar.GetScrollInfo(&info);
    // The same count + 8 rule gives the key list bar 8 once no keys are left.
    EXPECT_EQ(info.nMax, 0 + 8);
  });
}

// Another entry chosen by a click or by the names bar: the working sequence
// goes to its own entry first, then the new cursor's entry is loaded, so a
// later change lands in the entry shown.
TEST_F(KeyMapLists, WorkingSequenceGoesBackToItsOwnEntry) {
  for (bool byScrollBar : {false, true}) {
    SCOPED_TRACE(byScrollBar);
    theConfig.predefinedCombos.Clear();
    addEntry(theConfig.predefinedCombos, u"c1", {u"A"});
    addEntry(theConfig.predefinedCombos, u"c2", {u"B"});
    theConfig.predefinedCombos.CursorPos = 0;
    open([&](CRixDialogKeyMapSettings& d) {
      // The working keys are changed without writing them into their entry.
      d.comboKeys.items = {u"X"};  // as the on-screen keyboard leaves it
      d.comboKeys.subLists.resize(1);
      if (byScrollBar)
        scroll(d, d.nameScrollBar, SB_LINEDOWN);
      else
        clickItem(d, layout::ID_KM_COMBO_ROW_FIRST + 1);
      // Before moving, the old cursor entry c1 takes X; then c2's B is loaded.
      EXPECT_EQ(d.comboNames.CursorPos, 1);
      EXPECT_EQ(d.comboNames.subLists[0].items, Texts{u"X"});
      EXPECT_EQ(d.comboKeys.items, Texts{u"B"});
    });
  }
  addEntry(theConfig.predefinedMacros, u"m1", {u"A Down"});
  addEntry(theConfig.predefinedMacros, u"m2", {u"B Down"});
  theConfig.predefinedMacros.CursorPos = 0;
  open([&](CRixDialogKeyMapSettings& d) {
    clickItem(d, layout::ID_KM_FIRST_TAB + 1);
    // Dragging the thumb to 1 moves the cursor to m2 and loads its events.
    scroll(d, d.nameScrollBar, SB_THUMBTRACK, 1);
    EXPECT_EQ(d.macroEvents.items, Texts{u"B Down"});
    // The loop edit writes Cycles into the working list and into the cursor's entry only, so m1
    // keeps 1.
    d.loopEdit.SetWindowText(u"7");
    EXPECT_EQ(d.macroNames.subLists[1].Cycles, 7);
    EXPECT_EQ(d.macroNames.subLists[0].Cycles, 1);
    SCROLLINFO info;
    d.listScrollBar.GetScrollInfo(&info);
    // One event gives nMax 1 + 8.
    EXPECT_EQ(info.nMax, 1 + 8);
  });
}

TEST_F(KeyMapLists, ScrollPositionStaysInRange) {
  for (int i = 0; i < 12; ++i) addEntry(theConfig.predefinedMacros, u"m");
  theConfig.predefinedMacros.ViewStartAt = 0;
  theConfig.predefinedMacros.CursorPos = 0;
  open([&](CRixDialogKeyMapSettings& d) {
    clickItem(d, layout::ID_KM_FIRST_TAB + 1);
    struct Step {
      int code, pos, expected;
    };
    // Positions run 0..count - 1 + 1 = 0..12 (nMax 20, page 9).
    const Step steps[] = {{SB_LINEUP, 0, 0},        {SB_LINEDOWN, 0, 1},  {SB_PAGEDOWN, 0, 10}, {SB_PAGEDOWN, 0, 12},
                          {SB_THUMBTRACK, 5, 5},    {SB_THUMBPOSITION, 9, 5}, {SB_PAGEUP, 0, 0},
                          {SB_THUMBTRACK, 99, 12}, {SB_ENDSCROLL, 0, 12}};
    for (const Step& s : steps) {
      SCOPED_TRACE(s.code);
      scroll(d, d.nameScrollBar, s.code, s.pos);
      SCROLLINFO info;
      d.nameScrollBar.GetScrollInfo(&info);
      EXPECT_EQ(info.nPos, s.expected);
      // The cursor follows the position but stops at 11, the last entry, because position 12 is
      // one past it.
      EXPECT_EQ(d.macroNames.ViewStartAt + d.macroNames.CursorPos, std::min(s.expected, 11));
    }
  });
}

TEST_F(KeyMapLists, DelayEditorReadsAndCapsTheNumber) {
  struct Case {
    const char16_t* typed;
    const char16_t* stored;
  };
  // Numbers above 65535 are capped to it, and text that is not a number, or is negative, gives 0.
  const Case cases[] = {{u"45", u"<45 ms>"}, {u"70000", u"<65535 ms>"}, {u"abc", u"<0 ms>"}, {u"-4", u"<0 ms>"}};
  addEntry(theConfig.predefinedMacros, u"m1", {u"A Down", u"<30 ms>", u"A UP"});
  for (const Case& c : cases) {
    open([&](CRixDialogKeyMapSettings& d) {
      clickItem(d, layout::ID_KM_FIRST_TAB + 1);
      const int delayRow = layout::ID_KM_EVENT_ROW_FIRST + 1;
      // The first click only moves the cursor to the delay row; a second click on the same row
      // opens the editor.
      clickItem(d, delayRow);
      EXPECT_EQ(d.macroEvents.CursorPos, 1);
      EXPECT_FALSE(d.inplaceEdit.IsWindowVisible());
      clickItem(d, delayRow);
      ASSERT_EQ(d.delayEditOpen, 1);
      EXPECT_EQ(shown(d.inplaceEdit), u"30");
      ui.paste(d.inplaceEdit.GetSafeHwnd(), c.typed);
      clickItem(d, layout::ID_KM_FIRST_TAB + 3);  // commits only
      EXPECT_EQ(d.currentPage, 2);
      EXPECT_EQ(d.delayEditOpen, 0);
      // The commit rewrites the item both in the working events and in the entry's own list.
      EXPECT_EQ(d.macroEvents.items[1], c.stored);
      EXPECT_EQ(d.macroNames.subLists[0].items[1], c.stored);
    });
  }
}

// Second clicks on an event of the macro or on an emulation key open nothing.
TEST_F(KeyMapLists, OnlyDelayItemsOpenTheEditor) {
  addEntry(theConfig.predefinedMacros, u"m1", {u"A Down", u"<>", u"<5 ms>x", u"A UP"});
  addEntry(theConfig.predefinedEmus, u"e1", {u"A", u"B"});
  open([&](CRixDialogKeyMapSettings& d) {
    clickItem(d, layout::ID_KM_FIRST_TAB + 1);
    // Row 0 is an event and row 2 only looks like a delay; a second click on either opens no
    // editor.
    for (int r : {0, 2}) {
      clickItem(d, layout::ID_KM_EVENT_ROW_FIRST + r);
      clickItem(d, layout::ID_KM_EVENT_ROW_FIRST + r);
      EXPECT_EQ(d.delayEditOpen, 0) << r;
    }
    // A delay item too short to hold a number opens empty.
    clickItem(d, layout::ID_KM_EVENT_ROW_FIRST + 1);
    clickItem(d, layout::ID_KM_EVENT_ROW_FIRST + 1);
    EXPECT_EQ(d.delayEditOpen, 1);
    EXPECT_EQ(shown(d.inplaceEdit), u"");
    // The first tab click commits the open delay editor; the second shows the emulation page.
    clickItem(d, layout::ID_KM_FIRST_TAB + 2);
    clickItem(d, layout::ID_KM_FIRST_TAB + 2);
    clickItem(d, layout::ID_KM_EMU_KEY_ROW_FIRST);
    clickItem(d, layout::ID_KM_EMU_KEY_ROW_FIRST);
    EXPECT_FALSE(d.nameEditOpen);
    EXPECT_EQ(d.delayEditOpen, 0);
    // A row past the end does nothing.
    clickItem(d, layout::ID_KM_EMU_KEY_ROW_FIRST + 5);
    EXPECT_EQ(d.emuKeys.CursorPos, 0);
  });
}

// The list scrolled under an open delay editor: the commit still goes to
// the item the editor was opened on.
TEST_F(KeyMapLists, DelayEditorCommitsIntoItsOwnRow) {
  addEntry(theConfig.predefinedMacros, u"m1", {u"A Down", u"<30 ms>", u"A UP", u"<40 ms>", u"B Down"});
  open([&](CRixDialogKeyMapSettings& d) {
    clickItem(d, layout::ID_KM_FIRST_TAB + 1);
    clickItem(d, layout::ID_KM_EVENT_ROW_FIRST + 1);
    clickItem(d, layout::ID_KM_EVENT_ROW_FIRST + 1);
    ASSERT_EQ(d.delayEditOpen, 1);
    // Scrolling moves the cursor to 3 while the editor is still open on item 1.
    scroll(d, d.listScrollBar, SB_THUMBTRACK, 3);
    EXPECT_EQ(d.macroEvents.CursorPos, 3);
    d.inplaceEdit.SetWindowText(u"99");
    d.OnKillFocusInplaceEdit();
    // Only item 1 changes; item 3's 40 ms stays.
    EXPECT_EQ(d.macroEvents.items, (Texts{u"A Down", u"<99 ms>", u"A UP", u"<40 ms>", u"B Down"}));
  });
}

TEST_F(KeyMapLists, NumberEditsClampTheirText) {
  addEntry(theConfig.predefinedMacros, u"m1", {u"A Down"});
  addEntry(theConfig.predefinedEmus, u"e1", {u"A"});
  struct Case {
    int tab;
    bool delayEdit;
    const char16_t* typed;
    const char16_t* shown;
    int value;
  };
  const Case cases[] = {
      {1, false, u"0", u"1", 1},         {1, false, u"", u"1", 1},           {1, false, u"300", u"255", 255},
      {1, false, u"42", u"42", 42},      {2, false, u"7000", u"6000", 6000}, {2, false, u"", u"", 0},
      {2, false, u"-5", u"0", 0},        {2, false, u"250", u"250", 250},    {1, true, u"-5", u"0", 0},
      {1, true, u"70000", u"60000", 60000}, {1, true, u"100", u"100", 100},
  };
  open([&](CRixDialogKeyMapSettings& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.tab) + (c.delayEdit ? " delay " : " loop ") + std::to_string(c.value));
      // SelectPage switches pages directly, without the commit a tab click would make.
      d.SelectPage(c.tab);
      LineEdit& edit = c.delayEdit ? d.delayEdit : d.loopEdit;
      edit.SetWindowText(c.typed);
      EXPECT_EQ(shown(edit), c.shown);
      // Each value goes both to the working list and to the cursor's entry.
      if (c.tab == 2) {
        EXPECT_EQ(d.emuKeys.Delay, c.value);
        EXPECT_EQ(d.emuNames.subLists[0].Delay, c.value);
      } else {
        const CKeyList& m = d.macroNames.subLists[0];
        EXPECT_EQ(c.delayEdit ? d.macroEvents.Delay : d.macroEvents.Cycles, c.value);
        EXPECT_EQ(c.delayEdit ? m.Delay : m.Cycles, c.value);
      }
    }
  });
}

TEST_F(KeyMapLists, PlayModesChooseOneRadio) {
  addEntry(theConfig.predefinedMacros, u"m1", {u"A Down"});
  open([&](CRixDialogKeyMapSettings& d) {
    clickItem(d, layout::ID_KM_FIRST_TAB + 1);
    for (int mode : {PLAY_TOGGLE, PLAY_WHILE_HELD, PLAY_TIMES}) {
      SCOPED_TRACE(mode);
      clickItem(d, layout::playModeRadioId(mode));
      EXPECT_EQ(d.macroEvents.PlayMode, mode);
      EXPECT_EQ(d.macroNames.subLists[0].PlayMode, mode);
      // The loop count can be edited only in PLAY_TIMES mode.
      EXPECT_EQ(d.loopEdit.IsWindowEnabled(), mode == PLAY_TIMES);
      for (int other : {PLAY_TIMES, PLAY_WHILE_HELD, PLAY_TOGGLE})
        EXPECT_EQ(d.FindItem(layout::playModeRadioId(other))->selected, other == mode);
    }
  });
}

TEST_F(KeyMapLists, DelayModesConvertOnlyOnAChange) {
  addEntry(theConfig.predefinedMacros, u"m1", {u"A Down", u"<120 ms>", u"A UP"});
  open([&](CRixDialogKeyMapSettings& d) {
    clickItem(d, layout::ID_KM_FIRST_TAB + 1);
    // Delay is set directly, so the later record click without any edit would insert 30.
    d.macroEvents.Delay = 30;
    // Record delay is already in force, so clicking it changes no items.
    clickItem(d, layout::ID_KM_RECORD_DELAY);  // already in force
    EXPECT_EQ(d.macroEvents.items, (Texts{u"A Down", u"<120 ms>", u"A UP"}));
    // Switching to auto delay removes the delay items from both the working list and the entry,
    // and enables the delay edit.
    clickItem(d, layout::ID_KM_AUTO_DELAY);
    EXPECT_TRUE(d.macroEvents.IsAutoInterval);
    EXPECT_EQ(d.macroEvents.items, (Texts{u"A Down", u"A UP"}));
    EXPECT_EQ(d.macroNames.subLists[0].items, d.macroEvents.items);
    EXPECT_TRUE(d.delayEdit.IsWindowEnabled());
    // Clicking auto delay again is no change, so nothing is converted.
    clickItem(d, layout::ID_KM_AUTO_DELAY);
    EXPECT_EQ(d.macroEvents.items, (Texts{u"A Down", u"A UP"}));
    d.delayEdit.SetWindowText(u"30");
    // Going back to record delay puts the delay edit's value between consecutive events.
    clickItem(d, layout::ID_KM_RECORD_DELAY);
    EXPECT_FALSE(d.macroEvents.IsAutoInterval);
    EXPECT_EQ(d.macroEvents.items, (Texts{u"A Down", u"<30 ms>", u"A UP"}));
    EXPECT_FALSE(d.delayEdit.IsWindowEnabled());
    EXPECT_TRUE(d.FindItem(layout::ID_KM_RECORD_DELAY)->selected);
    EXPECT_FALSE(d.FindItem(layout::ID_KM_AUTO_DELAY)->selected);
  });
}

// 1600 events in auto-delay mode keep their first 400, with 399 delays.
TEST_F(KeyMapLists, PerEventRebuildKeeps799Items) {
  Texts events;
  // 1600 events alternating down and up, stored in auto-delay mode.
  for (int i = 0; i < 1600; ++i) events.push_back(i % 2 == 0 ? u"A Down" : u"A UP");
  addEntry(theConfig.predefinedMacros, u"m1", events);
  theConfig.predefinedMacros.subLists[0].IsAutoInterval = true;
  open([&](CRixDialogKeyMapSettings& d) {
    clickItem(d, layout::ID_KM_FIRST_TAB + 1);
    // The rebuild keeps the first 400 events and puts a delay between each pair: 400 + 399 = 799
    // items.
    clickItem(d, layout::ID_KM_RECORD_DELAY);
    ASSERT_EQ(d.macroEvents.Count(), 799);
    EXPECT_EQ(d.macroEvents.items.front(), u"A Down");
    EXPECT_EQ(d.macroEvents.items.back(), u"A UP");
    // Viewed at its end, the cursor on the last item.
    EXPECT_EQ(d.macroEvents.ViewStartAt + d.macroEvents.CursorPos, 798);
    SCROLLINFO info;
    d.listScrollBar.GetScrollInfo(&info);
    // The key list bar follows the count + 8 rule: 799 + 8.
    EXPECT_EQ(info.nMax, 799 + 8);
  });
}

}  // namespace
