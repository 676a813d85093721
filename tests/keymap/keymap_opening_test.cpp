// The key assignment dialog's opening: the page and state of every key
// mode, the items per device type, the edits per language and the scale.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "keymap_fixture.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

using Opening = KeyMapTest;

// Builds a key list by adding each item through SetItem and then setting the playback delay, which
// is 30 unless another is given.
CKeyList sequence(std::initializer_list<const char16_t*> items, int delay = 30) {
  CKeyList list;
  for (const char16_t* item : items) list.SetItem(20000, item);
  list.Delay = delay;
  return list;
}

// A names list whose entries hold the sequences given.
CKeyList names(std::initializer_list<std::pair<const char16_t*, CKeyList>> entries) {
  // Nine visible rows; each name is added, and its sequence is attached as the sub-list at the
  // cursor left by that SetItem.
  CKeyList list;
  list.SizeOfView = 9;
  for (const auto& [name, seq] : entries) {
    list.SetItem(200000, name);
    list.SetSubList(list.CursorPos, seq);
  }
  // The view and the cursor are reset, so the list starts at its first entry as a loaded one
  // would.
  list.ViewStartAt = 0;
  list.CursorPos = 0;
  return list;
}

TEST_F(Opening, SingleKeyShowsTheKeyOfItsHwCode) {
  forKey(7, 1);
  // The HW code mapped from 65 must map back to 65; the other cases lie outside the table and must
  // show -1.
  const int hwOfA = theConfig.vkToHw[65];
  ASSERT_GT(hwOfA, 0);
  struct Case {
    int hwCode;
    int want;
  };
  // A HW code outside the code table shows no key rather than reading past it.
  const Case cases[] = {{hwOfA, 65}, {-1, -1}, {KEY_CODE_TABLE_SIZE, -1}, {1 << 20, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hwCode);
    theConfig.keyMode[entry()] = KEY_MODE_SINGLE;
    theConfig.keyHwCode[entry()] = c.hwCode;
    open([&](CRixDialogKeyMapSettings& d) {
      // A single key opens on page 1, with the single option selected and the combo label not
      // selected.
      EXPECT_EQ(d.currentPage, 1);
      EXPECT_EQ(d.singleMode, 1);
      EXPECT_EQ(d.singleKeyCode, c.want);
      EXPECT_TRUE(d.FindItem(layout::ID_KM_SINGLE)->selected);
      EXPECT_FALSE(d.FindItem(layout::ID_KM_LABEL_COMBO)->selected);
    });
  }
}

TEST_F(Opening, ListKeysFindTheirEntryOrAddADefaultOne) {
  forKey(9, 0);
  const CKeyList ab = sequence({u"A", u"B"}), ctrlC = sequence({u"Ctrl", u"C"});
  theConfig.predefinedCombos = names({{u"first", ab}, {u"second", ctrlC}});
  theConfig.predefinedMacros = names({{u"m", sequence({u"A Down", u"<30 ms>", u"A UP"})}});
  theConfig.predefinedEmus = names({{u"e", ab}});
  const CKeyList combosBefore = theConfig.predefinedCombos;
  struct Case {
    const char* what;
    int mode;
    CKeyList keys;
    int page;
    int names;  // entries of the names list after opening
    int cursor;
    bool added;  // a "default" entry at the end
  };
  // In the first case, ctrlC matches "second", so the cursor goes to 1 and the count stays 2;
  // Alt+Tab matches nothing, so "default" is appended as a third entry and the cursor goes to 2.
  const Case cases[] = {
      {"combo matched", KEY_MODE_COMBO, ctrlC, 1, 2, 1, false},
      {"combo unmatched", KEY_MODE_COMBO, sequence({u"Alt", u"Tab"}), 1, 3, 2, true},
      // Same items, other playback settings: a sequence of its own.
      {"combo, other delay", KEY_MODE_COMBO, sequence({u"A", u"B"}, 40), 1, 3, 2, true},
      {"macro matched", KEY_MODE_MACRO, sequence({u"A Down", u"<30 ms>", u"A UP"}), 2, 1, 0, false},
      {"macro unmatched", KEY_MODE_MACRO, sequence({u"B Down"}), 2, 2, 1, true},
      {"emulation matched", KEY_MODE_EMULATION, ab, 3, 1, 0, false},
      {"emulation unmatched", KEY_MODE_EMULATION, ctrlC, 3, 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    theConfig.keyMode[entry()] = c.mode;
    theConfig.keyList[entry()] = c.keys;
    open([&](CRixDialogKeyMapSettings& d) {
      EXPECT_EQ(d.currentPage, c.page);
      const CKeyList& list = c.page == 1 ? d.comboNames : c.page == 2 ? d.macroNames : d.emuNames;
      const CKeyList& working = c.page == 1 ? d.comboKeys : c.page == 2 ? d.macroEvents : d.emuKeys;
      EXPECT_EQ(list.Count(), c.names);
      // The absolute index of the selected entry is the start of the view plus the cursor within
      // it.
      EXPECT_EQ(list.ViewStartAt + list.CursorPos, c.cursor);
      EXPECT_EQ(list.items.back() == u"default", c.added);
      // The working list shows the key's own sequence, whether it was matched or added.
      EXPECT_TRUE(working.IsSameSequence(c.keys));
      if (c.page == 1) {
        EXPECT_EQ(d.singleMode, 0);
        EXPECT_TRUE(d.FindItem(layout::ID_KM_COMBO)->selected);
        EXPECT_TRUE(d.FindItem(layout::ID_KM_LABEL_COMBO)->selected);
        EXPECT_FALSE(d.FindItem(layout::ID_KM_SINGLE)->selected);
        EXPECT_FALSE(d.FindItem(layout::ID_KM_LABEL_SINGLE)->selected);
      }
    });
    // The model's lists change only through OK.
    EXPECT_EQ(theConfig.predefinedCombos.items, combosBefore.items);
    // The dialog added a "default" entry in the unmatched cases, yet the model's counts stay at 1.
    EXPECT_EQ(theConfig.predefinedMacros.Count(), 1);
    EXPECT_EQ(theConfig.predefinedEmus.Count(), 1);
  }
}

TEST_F(Opening, FunctionKeysOpenTheirPageWithTheirCode) {
  forKey(3, 0);
  struct Case {
    int mode;
    int hwCode;
    int page;
    // A member pointer chooses which of the dialog's code fields this case checks.
    int CRixDialogKeyMapSettings::*code;
  };
  const Case cases[] = {
      {KEY_MODE_MULTIMEDIA, 111, 4, &CRixDialogKeyMapSettings::multimediaCode},
      {KEY_MODE_MOUSE, HW_LEFT_DOUBLE_CLICK, 5, &CRixDialogKeyMapSettings::mouseCode},
      {KEY_MODE_FUNCTION, 156, 6, &CRixDialogKeyMapSettings::functionCode},
      {KEY_MODE_POWER, 76, 7, &CRixDialogKeyMapSettings::powerCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    theConfig.keyMode[entry()] = c.mode;
    theConfig.keyHwCode[entry()] = c.hwCode;
    open([&](CRixDialogKeyMapSettings& d) {
      EXPECT_EQ(d.currentPage, c.page);
      EXPECT_EQ(d.*c.code, c.hwCode);
      // The other pages' codes stay unchosen.
      int chosen = 0;
      // Counts the fields that are not -1; exactly one may be set, the one of the key's own page.
      for (int v : {d.multimediaCode, d.mouseCode, d.functionCode, d.powerCode}) chosen += v != -1;
      EXPECT_EQ(chosen, 1);
      EXPECT_EQ(d.singleMode, 1);
    });
  }
  // The icons that carry those codes: Sleep on page 7, Left Double Click on page 5.
  open([&](CRixDialogKeyMapSettings& d) {
    EXPECT_EQ(d.FindItem(layout::ID_KM_SLEEP)->code, 76);
    EXPECT_EQ(d.FindItem(layout::ID_KM_LEFT_DOUBLE_CLICK)->code, HW_LEFT_DOUBLE_CLICK);
  });
}

TEST_F(Opening, PageSixHoldsTheFunctionsOfTheDeviceType) {
  auto range = [](int first, int last) {
    std::set<int> s;
    for (int id = first; id <= last; ++id) s.insert(id);
    return s;
  };
  // Page six always has 607 and 610 to 617; wireless types add 601 to 606, and light types add 620
  // to 624 and 630 to 636.
  const std::set<int> common = [&] {
    std::set<int> s = range(610, 617);
    s.insert(607);
    return s;
  }();
  const std::set<int> wireless = range(601, 606);
  std::set<int> light = range(620, 624);
  for (int id : range(630, 636)) light.insert(id);
  struct Case {
    int deviceType;
    bool wireless, light;
  };
  const Case cases[] = {{0, false, false}, {1, true, true}, {2, true, false}, {3, false, false}, {4, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deviceType);
    // Type 0 opens the key of type 1 but sets deviceType to 0, so the icon set follows
    // theConfig.deviceType and not the key.
    forKey(3, 0, c.deviceType == 0 ? 1 : c.deviceType);
    theConfig.deviceType = c.deviceType;
    std::set<int> want = common;
    if (c.wireless) want.insert(wireless.begin(), wireless.end());
    if (c.light) want.insert(light.begin(), light.end());
    open([&](CRixDialogKeyMapSettings& d) {
      std::set<int> icons, labels;
      for (const CSkinItem& item : d.Items()) {
        if (layout::keyMapItemPage(item.id) != 6) continue;
        (item.isLabel ? labels : icons).insert(item.id);
      }
      EXPECT_EQ(icons, want);
      // Label 651 is always present; 652 comes with the light items.
      const std::set<int> wantLabels = c.light ? std::set<int>{651, 652} : std::set<int>{651};
      EXPECT_EQ(labels, wantLabels);
      // An absent item is not found by id, and the table ends early.
      EXPECT_EQ(d.FindItem(601) != nullptr, c.wireless);
      EXPECT_EQ(d.FindItem(652) != nullptr, c.light);
      // The item table must still end with a -1 id after the absent entries are left out.
      EXPECT_EQ(d.Items().back().id, -1);
    });
    // The skin is freed, so the next device type builds its page from scratch.
    theApp.FreeSkin();
  }
}

TEST_F(Opening, NumberEditsStandByLanguage) {
  forKey(3, 0);
  struct Case {
    std::string language;
    Rect loop, delay;
  };
  // Only zh-CN moves the loop and delay edits left, to x 470; the other languages, including
  // fr-FR, which has no layout of its own, use 485 and 480.
  const Case cases[] = {
      {LANG_ZH_CN, {470, 112, 506, 130}, {470, 176, 506, 194}},
      {LANG_EN_US, {485, 112, 521, 130}, {480, 176, 516, 194}},
      {LANG_KOREA, {485, 112, 521, 130}, {480, 176, 516, 194}},
      {"fr-FR", {485, 112, 521, 130}, {480, 176, 516, 194}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    theConfig.language = c.language;
    open([&](CRixDialogKeyMapSettings& d) {
      EXPECT_EQ(d.loopEdit.GetWindowRect(), c.loop);
      EXPECT_EQ(d.delayEdit.GetWindowRect(), c.delay);
      // The combo text edit does not move with the language.
      EXPECT_EQ(d.comboTextEdit.GetWindowRect(), (Rect{380, 138, 521, 190}));
    });
  }
}

TEST_F(Opening, ScaleMovesItemsButNotLabels) {
  forKey(3, 0);
  struct Case {
    float scale;
    Rect row, loop;
    int editFont, comboFont;
  };
  // At 1.5 the row is scaled while the combo list label keeps its unscaled rect; at 4.0 the edit
  // font of 49 and the combo font of 44 show the cap.
  const Case cases[] = {
      {1.5f, {321, 204, 532, 226}, {727, 168, 781, 195}, 19, 16},
      // Fonts stay within the 50 of the cache.
      {4.0f, {856, 544, 1420, 604}, {1940, 448, 2084, 520}, 49, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    theConfig.uiScale = c.scale;
    open([&](CRixDialogKeyMapSettings& d) {
      EXPECT_EQ(d.FindItem(layout::ID_KM_COMBO_ROW_FIRST)->rect, c.row);
      EXPECT_EQ(d.FindItem(layout::ID_KM_LABEL_COMBO_LIST)->rect, (Rect{214, 118, 355, 134}));
      EXPECT_EQ(d.loopEdit.GetWindowRect(), c.loop);
      EXPECT_EQ(d.loopEdit.GetFont(), c.editFont);
      EXPECT_EQ(d.inplaceEdit.GetFont(), c.editFont);
      EXPECT_EQ(d.comboTextEdit.GetFont(), c.comboFont);
      // The window width is kKeyMapWidth times the scale, cut to an int.
      EXPECT_EQ(ui.windowRect(d.GetSafeHwnd()).Width(), static_cast<int>(layout::kKeyMapWidth * c.scale));
    });
  }
}

TEST_F(Opening, ScrollBarsFillTheirPlacesAtTheScale) {
  forKey(3, 0);
  theConfig.keyMode[entry()] = KEY_MODE_MACRO;  // page 2 shows both bars
  ASSERT_TRUE(theApp.scrollBarBitmap.valid());
  for (float scale : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    theConfig.uiScale = scale;
    // The expected cell size and sheet come from the same scaling helpers, so each bar is checked
    // against what those helpers give at this scale.
    const int cell = ScaleValue(layout::kScrollBarCell, scale);
    const Bitmap sheet = ScaleScrollBarSheet(theApp.scrollBarBitmap, scale);
    open([&](CRixDialogKeyMapSettings& d) {
      ui.runUntilIdle();
      for (CSkinScrollBar* bar : {&d.nameScrollBar, &d.listScrollBar}) {
        EXPECT_EQ(bar->CellSize(), cell);
        EXPECT_EQ(ui.windowRect(bar->GetSafeHwnd()).Width(), cell);
        // The top arrow is its whole cell, up to the bar's far edge.
        const Bitmap& shown = ui.picture(bar->GetSafeHwnd());
        ASSERT_EQ(shown.width(), cell);
        // Counts the pixels of the top cell that differ from the scaled sheet; any difference
        // fails, so the arrow must be drawn exactly.
        int differing = 0;
        for (int y = 0; y < cell; ++y)
          for (int x = 0; x < cell; ++x) differing += shown.pixel(x, y) != sheet.pixel(x, y);
        EXPECT_EQ(differing, 0);
      }
    });
  }
}

TEST_F(Opening, ListViewsFromAProfileAreBroughtIntoRange) {
  forKey(3, 0);
  CKeyList bad = sequence({u"A", u"B"});
  // Every view value is out of range, both on the sub-lists and, below, on the names list itself.
  bad.SizeOfView = -7;
  bad.ViewStartAt = 1000;
  bad.CursorPos = 99;
  theConfig.predefinedMacros = names({{u"a", bad}, {u"b", bad}, {u"c", bad}});
  theConfig.predefinedMacros.SizeOfView = 0;
  theConfig.predefinedMacros.ViewStartAt = 50;
  theConfig.predefinedMacros.CursorPos = -4;
  theConfig.predefinedCombos = theConfig.predefinedMacros;
  theConfig.keyMode[entry()] = KEY_MODE_EMULATION;
  theConfig.keyList[entry()] = bad;
  open([&](CRixDialogKeyMapSettings& d) {
    struct Want {
      const CKeyList* list;
      int rows;
    };
    // Combo lists must come out with 6 rows and the macro and emulation lists with 9, wherever the
    // profile put them.
    for (const Want& w : {Want{&d.comboNames, 6}, Want{&d.comboKeys, 6}, Want{&d.macroNames, 9},
                          Want{&d.macroEvents, 9}, Want{&d.emuNames, 9}, Want{&d.emuKeys, 9}}) {
      const CKeyList& l = *w.list;
      EXPECT_EQ(l.SizeOfView, w.rows);
      EXPECT_GE(l.ViewStartAt, 0);
      EXPECT_GE(l.CursorPos, 0);
      // The max with 1 lets an empty list keep its cursor at 0.
      EXPECT_LT(l.ViewStartAt + l.CursorPos, std::max(l.Count(), 1));
      for (const CKeyList& s : l.subLists) EXPECT_LT(s.ViewStartAt + s.CursorPos, std::max(s.Count(), 1));
    }
    // The key's own sequence became the "default" entry, at the cursor.
    EXPECT_EQ(d.currentPage, 3);
    // The key's sequence matches no entry here, so it becomes the "default" entry at the cursor.
    EXPECT_EQ(d.emuNames.GetItem(d.emuNames.CursorPos), u"default");
    EXPECT_EQ(d.emuKeys.items, bad.items);
  });
}

TEST_F(Opening, InvalidateItemsRepaintsConsecutiveSlots) {
  forKey(3, 0);
  open([&](CRixDialogKeyMapSettings& d) {
    ui.runUntilIdle();
    struct Case {
      int first, last;
      Rect painted;
    };
    const Case cases[] = {
        {158, -1, {48, 166, 160, 188}},
        {141, 143, {378, 136, 522, 183}},
        {121, 121, {214, 136, 355, 151}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.first);
      d.InvalidateItems(c.first, c.last);
      ui.runUntilIdle();
      EXPECT_EQ(ui.lastPainted(d.GetSafeHwnd()), c.painted);
    }
    // First above last: nothing.
    const int paints = ui.paintCount(d.GetSafeHwnd());
    // A first greater than last must not repaint, so the paint count stays the same.
    d.InvalidateItems(143, 141);
    ui.runUntilIdle();
    EXPECT_EQ(ui.paintCount(d.GetSafeHwnd()), paints);
  });
}

// Skin pictures are drawn on first use; the dialog draws those of the page
// it opens on and the scroll bars' sheet while it is made, so that its first
// paint (and a screenshot of it) never waits for them, also when it opens
// on a page without scroll bars.
TEST_F(Opening, PicturesAreDrawnWhileTheDialogIsMade) {
  struct Case {
    int mode;
    int code;
    int page;
  };
  for (const Case& c : {Case{KEY_MODE_SINGLE, 43, 1}, Case{KEY_MODE_MULTIMEDIA, 120, 4}}) {
    SCOPED_TRACE(c.page);
    forKey(7, 0);
    theConfig.keyMode[entry()] = c.mode;
    theConfig.keyHwCode[entry()] = c.code;
    // Made pictures of the opened page and of the sheet, counted.
    int made = 0;
    // Replaces a bitmap with a deferred one of the same size, which counts each time it is drawn.
    auto counted = [&made](Bitmap& b) {
      // A copy is kept before b is overwritten, and the deferred bitmap captures it by value, so
      // it still has the real picture afterwards.
      const Bitmap real = b;
      ASSERT_TRUE(real.valid());
      b = Bitmap::deferred(real.width(), real.height(), [&made, real] {
        ++made;
        return real;
      });
    };
    for (Bitmap& b : theApp.keyMapPageBitmaps[c.page - 1]) counted(b);
    counted(theApp.scrollBarBitmap);

    struct Probe : CRixDialogKeyMapSettings {
      // Holds a reference to the counter, so OnInitDialog reads its value at that moment.
      explicit Probe(const int& count) : count_(count) {}
      bool OnInitDialog() override {
        const bool result = CRixDialogKeyMapSettings::OnInitDialog();
        // The count is taken right after the base OnInitDialog, before any paint, so only pictures
        // drawn while the dialog is made are counted.
        madeWhenBuilt = count_;
        return result;
      }
      const int& count_;
      int madeWhenBuilt = -1;
    };
    Probe dlg(made);
    // Cancel closes the dialog as soon as it runs, so DoModal returns without any further drawing.
    onDialog = [](CRixDialogKeyMapSettings& d) { d.OnItemCommand(layout::ID_KM_CANCEL); };
    dlg.DoModal();
    EXPECT_EQ(dlg.currentPage, c.page);
    // The same count is expected on page 1 and on page 4.
    EXPECT_EQ(dlg.madeWhenBuilt, 4);
    theApp.FreeSkin();
  }
}

}  // namespace
