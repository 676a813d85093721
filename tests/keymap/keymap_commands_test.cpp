// The key assignment dialog's click commands: what OK stores for each page,
// Cancel storing nothing, Clear, Default and the double-click wait.
#include <gtest/gtest.h>

#include <functional>

#include "keymap/keymap_settings_dialog.h"
#include "keymap/virtual_keyboard_dialog.h"
#include "keymap_fixture.h"
#include "platform/ui/messages.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

using KeyMapCommands = KeyMapTest;

CKeyList listOf(std::initializer_list<const char16_t*> items) {
  CKeyList list;
  list.SizeOfView = 9;
  for (const char16_t* item : items) list.SetItem(20000, item);
  return list;
}

// The key starts as a multimedia key with a list of its own, so a page
// that stores nothing shows the old code and list.
TEST_F(KeyMapCommands, OkStoresThePageShown) {
  // Key 10 on the top layer, so entry() is 10 * 2 + 0 = 20, the model slot that every case seeds,
  // and that OK writes and the checks read.
  forKey(10, 0);
  using Dlg = CRixDialogKeyMapSettings;
  // Each case lists the clicks to make before OK, then the mode, HW code and list that the model
  // must hold once OK has run.
  struct Case {
    const char* what;
    std::function<void(Dlg&)> choose;
    int mode;
    int hwCode;
    std::vector<std::u16string> list;
  };
  // The list every case seeds; it is expected back whenever the stored page carries no list of its
  // own.
  const std::vector<std::u16string> old = {u"old"};
  const Case cases[] = {
      {"single key",
       [this](Dlg& d) {
         // Page 1 is selected by its tab; the VK code is then set straight on the dialog rather
         // than picked, and OK turns it into theConfig.vkToHw[65].
         clickItem(d, layout::ID_KM_FIRST_TAB);
         d.singleKeyCode = 65;
       },
       KEY_MODE_SINGLE, theConfig.vkToHw[65], old},
      {"single key without HW code",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB);
         // A VK code with no HW code behind it stores nothing, so the entry reads as mode NONE
         // with the seeded 115 and list kept.
         d.singleKeyCode = 1023;
       },
       KEY_MODE_NONE, 115, old},
      {"combination",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB);
         clickItem(d, layout::ID_KM_SINGLE);  // the selected radio hands over to Combo
         // Only the Combo radio makes OK read comboKeys; the two names go back in this order.
         d.comboKeys = listOf({u"A", u"B"});
       },
       KEY_MODE_COMBO, 0, {u"A", u"B"}},
      {"macro",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB + 1);
         // Events and the delay item between them are copied into the key's list as they stand.
         d.macroEvents = listOf({u"A Down", u"<30 ms>", u"A UP"});
       },
       KEY_MODE_MACRO, 0, {u"A Down", u"<30 ms>", u"A UP"}},
      {"empty macro", [this](Dlg& d) { clickItem(d, layout::ID_KM_FIRST_TAB + 1); },
       KEY_MODE_NONE, 115, old},
      {"emulation",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB + 2);
         d.emuKeys = listOf({u"A"});
       },
       KEY_MODE_EMULATION, 0, {u"A"}},
      {"multimedia",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB + 3);
         // An icon on the multimedia page; the expected 121 is the code it carries, which OK
         // stores as the HW code with the old list kept.
         clickItem(d, 409);
       },
       KEY_MODE_MULTIMEDIA, 121, old},
      {"multimedia icon clicked off",
       [this](Dlg& d) {
         // No tab is clicked: a multimedia key opens on its own page with its icon chosen, so this
         // click takes the choice away and leaves -1.
         clickItem(d, 401);  // the key's own icon, 115
         EXPECT_EQ(d.multimediaCode, -1);
       },
       KEY_MODE_NONE, 115, old},
      {"mouse",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB + 4);
         // Mouse page (tab 4); the double-click item's code, 199, becomes the HW code.
         clickItem(d, layout::ID_KM_LEFT_DOUBLE_CLICK);
       },
       KEY_MODE_MOUSE, 199, old},
      {"power",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB + 6);
         clickItem(d, layout::ID_KM_SLEEP);
       },
       KEY_MODE_POWER, 76, old},
      {"choices on other pages are lost",
       [this](Dlg& d) {
         // Sleep is chosen on page 7, then page 5 is shown with nothing chosen; OK reads only the
         // page shown, so it stores NONE.
         clickItem(d, layout::ID_KM_FIRST_TAB + 6);
         clickItem(d, layout::ID_KM_SLEEP);
         clickItem(d, layout::ID_KM_FIRST_TAB + 4);
       },
       KEY_MODE_NONE, 115, old},
      {"clear", [this](Dlg& d) { clickItem(d, layout::ID_KM_CLEAR); }, KEY_MODE_NONE, 115, old},
  };
  // The entry is reseeded on each pass, because the previous case's OK wrote to it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    theConfig.keyMode[entry()] = KEY_MODE_MULTIMEDIA;
    theConfig.keyHwCode[entry()] = 115;
    theConfig.keyList[entry()] = listOf({u"old"});
    // open runs the lambda once the dialog is shown and returns DoModal's result; it ends with
    // Cancel only if the lambda did not end it.
    const int result = open([&](Dlg& d) {
      c.choose(d);
      clickItem(d, layout::ID_KM_OK);
    });
    // OK ends with IDOK even when what it stores is mode NONE.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(theConfig.keyMode[entry()], c.mode);
    EXPECT_EQ(theConfig.keyHwCode[entry()], c.hwCode);
    EXPECT_EQ(theConfig.keyList[entry()].items, c.list);
  }
}

TEST_F(KeyMapCommands, FnIsStoredOnBothLayers) {
  // Key 30 gives entry 60 on the top layer and entry 61 on the Fn layer.
  forKey(30, 0);
  // A list on the Fn-layer slot shows whether storing FN overwrites it.
  theConfig.keyList[entry() + 1] = listOf({u"kept"});
  open([&](CRixDialogKeyMapSettings& d) {
    clickItem(d, layout::ID_KM_FIRST_TAB + 5);
    // An item on page 6 (tab 5) whose code, HW_FN, is stored on both layers.
    clickItem(d, 615);
    clickItem(d, layout::ID_KM_OK);
  });
  // Both slots get mode FUNCTION and HW_FN, yet the Fn-layer slot keeps its own list.
  for (int i : {entry(), entry() + 1}) {
    EXPECT_EQ(theConfig.keyMode[i], KEY_MODE_FUNCTION);
    EXPECT_EQ(theConfig.keyHwCode[i], HW_FN);
  }
  EXPECT_EQ(theConfig.keyList[entry() + 1].items, std::vector<std::u16string>{u"kept"});
}

// The on-screen keyboard's pick becomes the single key, or the combination
// in click order; its Cancel changes nothing.
TEST_F(KeyMapCommands, OnScreenKeyboardGivesTheSingleKeyAndTheCombination) {
  forKey(10, 0);
  theConfig.predefinedCombos.SetItem(200000, u"c1");
  // HW codes of keys on the loaded skin; FindKeyItem looks keyboard items up by these.
  constexpr int kHwB = 60, kHwLeftCtrl = 67, kHwA = 43, kHwC = 58;
  std::vector<int> picks;
  bool pickOk = true;
  // This replaces the fixture's modal hook. The settings dialog still runs onDialog, while the
  // nested on-screen keyboard is driven by picks and pickOk.
  ui.onModal([&](Dialog& dialog) {
    if (auto* k = dynamic_cast<CRixDialogKeyMapSettings*>(&dialog)) {
      if (onDialog) onDialog(*k);
      return;
    }
    auto* vk = dynamic_cast<CVirtualKeyboardDlg*>(&dialog);
    ASSERT_NE(vk, nullptr);
    // Lets the keyboard dialog finish showing before any click reaches it.
    ui.runUntilIdle();
    auto clickAt = [&](const Rect& r) {
      ui.click(vk->GetSafeHwnd(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      // Waiting past the double-click time makes each click stand alone instead of pairing with
      // the next one.
      ui.advance(kDoubleClickMs + 100);
    };
    // FindKeyItem gives an index into Items(); the picks are clicked in list order.
    for (int hw : picks) clickAt(vk->Items()[static_cast<std::size_t>(vk->FindKeyItem(hw))].rect);
    // Labels can share an id with a command item, so only the non-label OK or Cancel item is
    // clicked.
    for (CSkinItem& item : vk->Items())
      if (!item.isLabel && item.id == (pickOk ? layout::ID_VK_OK : layout::ID_VK_CANCEL)) clickAt(item.rect);
  });

  picks = {kHwB};
  open([&](CRixDialogKeyMapSettings& d) {
    clickItem(d, layout::ID_KM_SINGLE_VIRTUAL);
    // Picking B gives the single key its VK code, hwToVk[60]; OK then stores 60 back as the HW
    // code.
    EXPECT_EQ(d.singleKeyCode, theConfig.hwToVk[kHwB]);
    clickItem(d, layout::ID_KM_OK);
  });
  EXPECT_EQ(theConfig.keyMode[entry()], KEY_MODE_SINGLE);
  EXPECT_EQ(theConfig.keyHwCode[entry()], kHwB);

  // Seven keys clicked: the seventh is refused.
  picks = {kHwLeftCtrl, kHwA, kHwC, 1, 2, 3, 4};
  open([&](CRixDialogKeyMapSettings& d) {
    clickItem(d, layout::ID_KM_COMBO);
    clickItem(d, layout::ID_KM_COMBO_VIRTUAL);
    // Names follow click order: Left Ctrl is named by GetEventName(162, false), A and C by their
    // own names, then the three HW code names; the seventh pick, 4, is absent.
    const std::vector<std::u16string> combo = {theConfig.GetEventName(162, false), u"A", u"C",
                                               theConfig.GetHwCodeName(1), theConfig.GetHwCodeName(2),
                                               theConfig.GetHwCodeName(3)};
    EXPECT_EQ(d.comboKeys.items, combo);
    // A second round picks A but ends the keyboard with Cancel, so the combination must stay as it
    // was.
    pickOk = false;
    picks = {kHwA};
    clickItem(d, layout::ID_KM_COMBO_VIRTUAL);
    EXPECT_EQ(d.comboKeys.items, combo);
    clickItem(d, layout::ID_KM_OK);
  });
  EXPECT_EQ(theConfig.keyMode[entry()], KEY_MODE_COMBO);
  // All six names reach the stored list.
  EXPECT_EQ(theConfig.keyList[entry()].Count(), 6);
}

// The named lists of pages 1 to 3 go back whole, but only the page shown's.
TEST_F(KeyMapCommands, OkReplacesOnlyThePageShownsNamedList) {
  forKey(10, 0);
  theConfig.predefinedCombos.SetItem(200000, u"c1");
  open([&](CRixDialogKeyMapSettings& d) {
    clickItem(d, layout::ID_KM_FIRST_TAB + 1);
    // New on the macro page adds an unnamed entry and opens the name editor.
    clickItem(d, layout::ID_KM_MACRO_NEW);
    d.inplaceEdit.SetWindowText(u"m");
    clickItem(d, layout::ID_KM_FIRST_TAB);  // commits the name, and nothing else
    // Still page 2: the tab click only committed the name.
    EXPECT_EQ(d.currentPage, 2);
    // This second click actually shows page 1; Combo mode then lets Delete remove the only combo
    // entry, c1.
    clickItem(d, layout::ID_KM_FIRST_TAB);
    clickItem(d, layout::ID_KM_SINGLE);
    clickItem(d, layout::ID_KM_COMBO_DELETE);
    clickItem(d, layout::ID_KM_OK);
  });
  // OK writes back only the combo names: c1 is gone, and the macro named "m" on a page not shown
  // never reaches predefinedMacros.
  EXPECT_EQ(theConfig.predefinedCombos.Count(), 0);
  EXPECT_EQ(theConfig.predefinedMacros.Count(), 0);
  // The combo page with no keys in the combination stores mode NONE.
  EXPECT_EQ(theConfig.keyMode[entry()], KEY_MODE_NONE);
}

TEST_F(KeyMapCommands, CancelAndCloseStoreNothing) {
  forKey(10, 0);
  theConfig.predefinedMacros.SetItem(200000, u"m1");
  theConfig.keyMode[entry()] = KEY_MODE_SINGLE;
  theConfig.keyHwCode[entry()] = 10;
  // 0 stands for ending through OnClose rather than a click.
  for (int endWith : {layout::ID_KM_CANCEL, layout::ID_KM_CLOSE, 0}) {
    SCOPED_TRACE(endWith);
    const int result = open([&](CRixDialogKeyMapSettings& d) {
      clickItem(d, layout::ID_KM_FIRST_TAB + 1);
      clickItem(d, layout::ID_KM_MACRO_ROW_FIRST);  // the cursor row: rename
      d.inplaceEdit.SetWindowText(u"renamed");
      clickItem(d, layout::ID_KM_MACRO_NEW);  // commits only
      // The second click on New adds an entry, now that no editor is open.
      clickItem(d, layout::ID_KM_MACRO_NEW);
      clickItem(d, layout::ID_KM_FIRST_TAB + 3);  // commits only
      // The second tab click shows the multimedia page, and the icon click chooses 115.
      clickItem(d, layout::ID_KM_FIRST_TAB + 3);
      clickItem(d, 401);
      EXPECT_EQ(d.multimediaCode, 115);
      if (endWith != 0)
        clickItem(d, endWith);
      else
        d.OnClose();  // the window manager's close
    });
    // All three ways out return IDCANCEL, and the rename, the new macro and the icon choice all
    // stay out of the model.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(theConfig.predefinedMacros.items, std::vector<std::u16string>{u"m1"});
    EXPECT_EQ(theConfig.keyMode[entry()], KEY_MODE_SINGLE);
    EXPECT_EQ(theConfig.keyHwCode[entry()], 10);
  }
}

TEST_F(KeyMapCommands, DefaultOpensThePageOfTheKeysDefault) {
  struct Case {
    int key, layer;
    int page;
    int singleKeyCode;  // page 1
    int functionCode;   // page 6
    int storedMode;
  };
  // Top layer: key 5 is a key, 72 the FN function; Fn layer: key 2 has no
  // function (HW code 0), key 1 locks the keyboard.
  forKey(1, 0);
  // -1 marks the code that the page shown does not use. Key 2 on the Fn layer defaults to HW code
  // 0, so page 1 shows hwToVk[0] and OK stores NONE.
  const Case cases[] = {
      {5, 0, 1, theConfig.hwToVk[5], -1, KEY_MODE_SINGLE},
      {72, 0, 6, -1, HW_FN, KEY_MODE_FUNCTION},
      {2, 1, 1, theConfig.hwToVk[0], -1, KEY_MODE_NONE},
      {1, 1, 6, -1, 150, KEY_MODE_FUNCTION},
  };
  for (const Case& c : cases) {
    // The trace value is the entry index, key * 2 + layer.
    SCOPED_TRACE(c.key * 2 + c.layer);
    theConfig.currentKey = c.key;
    theConfig.currentLayer = c.layer;
    // Power mode makes the dialog open on page 7, which the assertion below requires before
    // Default moves off it.
    theConfig.keyMode[entry()] = KEY_MODE_POWER;
    theConfig.keyHwCode[entry()] = 77;
    open([&](CRixDialogKeyMapSettings& d) {
      ASSERT_EQ(d.currentPage, 7);
      clickItem(d, layout::ID_KM_DEFAULT);
      EXPECT_EQ(d.currentPage, c.page);
      EXPECT_EQ(d.singleKeyCode, c.singleKeyCode);
      EXPECT_EQ(d.functionCode, c.functionCode);
      if (c.page == 1) {
        // singleMode 1 is the Single radio selected.
        EXPECT_EQ(d.singleMode, 1);
      }
      // Nothing reaches the model before OK.
      EXPECT_EQ(theConfig.keyMode[entry()], KEY_MODE_POWER);
      clickItem(d, layout::ID_KM_OK);
    });
    EXPECT_EQ(theConfig.keyMode[entry()], c.storedMode);
  }
}

TEST_F(KeyMapCommands, SingleAndComboRadiosHandOver) {
  forKey(10, 0);
  open([&](CRixDialogKeyMapSettings& d) {
    const int single = layout::ID_KM_SINGLE, combo = layout::ID_KM_COMBO;
    // Clicked id -> mode after it, from Single.
    const std::pair<int, int> clicks[] = {{combo, 0}, {combo, 1}, {single, 0}, {single, 1}, {single, 0}, {combo, 1}};
    for (std::size_t i = 0; i < std::size(clicks); ++i) {
      SCOPED_TRACE(i);
      const auto [id, mode] = clicks[i];
      clickItem(d, id);
      EXPECT_EQ(d.singleMode, mode);
      // Each radio and its label always show the same selected state.
      EXPECT_EQ(d.FindItem(single)->selected, mode == 1);
      EXPECT_EQ(d.FindItem(layout::ID_KM_LABEL_SINGLE)->selected, mode == 1);
      EXPECT_EQ(d.FindItem(combo)->selected, mode == 0);
      EXPECT_EQ(d.FindItem(layout::ID_KM_LABEL_COMBO)->selected, mode == 0);
    }
  });
}

Point centre(CRixDialogKeyMapSettings& d, int id) {
  // Midpoint of the item's rect with integer halves, for example left 10 and right 21 give 15.
  const Rect& r = d.FindItem(id)->rect;
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The first click of a double click is dropped: on a name row that is not
// the cursor row the pair only moves the cursor; on the cursor row it opens
// the rename editor.
TEST_F(KeyMapCommands, DoubleClickActsOnce) {
  forKey(10, 0);
  // Three macro names in rows sized to the page, with the cursor on m1.
  theConfig.predefinedMacros.SizeOfView = layout::kMacroRows;
  for (const char16_t* name : {u"m1", u"m2", u"m3"}) theConfig.predefinedMacros.SetItem(200000, name);
  theConfig.predefinedMacros.CursorPos = 0;
  open([&](CRixDialogKeyMapSettings& d) {
    clickItem(d, layout::ID_KM_FIRST_TAB + 1);
    // Centre of the third name row, which is not the cursor row.
    const Point row = centre(d, layout::ID_KM_MACRO_ROW_FIRST + 2);
    ui.click(d.GetSafeHwnd(), row);
    // A second click 100 ms later makes a double click. The first click is dropped and the second
    // acts alone, so it only moves the cursor to row 2.
    ui.click(d.GetSafeHwnd(), row, 100);
    // Advancing past the wait lets the click that is still pending run.
    ui.advance(1000);
    EXPECT_EQ(d.macroNames.CursorPos, 2);
    EXPECT_FALSE(d.nameEditOpen);
    // Now the row is the cursor row, so the same pair opens the rename editor holding m3.
    ui.click(d.GetSafeHwnd(), row);
    ui.click(d.GetSafeHwnd(), row, 100);
    ui.advance(1000);
    EXPECT_TRUE(d.nameEditOpen);
    EXPECT_EQ(ui.lineEdit(d.inplaceEdit.GetSafeHwnd())->text, u"m3");
  });
}

// A click whose wait outlives the dialog does nothing: here OK waits while
// Cancel, clicked 50 ms later, ends the dialog.
TEST_F(KeyMapCommands, ClickWaitingWhenTheDialogEndsDoesNothing) {
  forKey(10, 0);
  theConfig.keyMode[entry()] = KEY_MODE_MULTIMEDIA;
  theConfig.keyHwCode[entry()] = 115;
  const int result = open([&](CRixDialogKeyMapSettings& d) {
    // Choosing another icon gives OK something new to store.
    clickItem(d, 409);
    // The OK click is held while the dialog waits to see whether a second click follows.
    ui.click(d.GetSafeHwnd(), centre(d, layout::ID_KM_OK));
    // Cancel, clicked 50 ms later on another item, ends the dialog before the wait runs out.
    ui.click(d.GetSafeHwnd(), centre(d, layout::ID_KM_CANCEL), 50);
    ui.advance(1000);
    EXPECT_TRUE(d.HasEnded());
  });
  EXPECT_EQ(result, IDCANCEL);
  // The held OK never ran, so the seeded 115 stays.
  EXPECT_EQ(theConfig.keyHwCode[entry()], 115);
}

}  // namespace
