// The key assignment dialog: opening for a key, pages and item lookups.
#include "keymap/keymap_settings_dialog.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "keymap_fixture.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

using KeyMap = KeyMapTest;

// The main window with its key command in reach.
class Main : public CRixDlg {
 public:
  using CRixDlg::OnKeyItem;
};

// OK sets configDirty. Cancel leaves it as it was. Close, started at 1, keeps it, so Close is
// shown not to clear it.
TEST_F(KeyMap, KeyCommandMarksTheConfigurationChangedOnOk) {
  forKey(1, 0);
  // The layer is set before the key command runs, so the dialog should open on layer 1 while the
  // command only picks the key.
  theConfig.currentLayer = 1;
  struct Case {
    int endWith;
    int dirtyBefore;
    int dirtyAfter;
  };
  const Case cases[] = {{layout::ID_KM_OK, 0, 1}, {layout::ID_KM_CANCEL, 0, 0}, {layout::ID_KM_CLOSE, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endWith);
    theConfig.configDirty = c.dirtyBefore;
    int openedFor = -1, openedLayer = -1;
    // onDialog runs while the dialog is modal. It records which key and layer the command set
    // before opening, then ends the dialog with the case's item.
    onDialog = [&](CRixDialogKeyMapSettings& d) {
      openedFor = theConfig.currentKey;
      openedLayer = theConfig.currentLayer;
      EXPECT_TRUE(d.IsWindowVisible());
      clickItem(d, c.endWith);
    };
    Main main;
    // Opens the dialog modally for key 42. It returns only after the item clicked in onDialog has
    // closed it.
    main.OnKeyItem(42);
    EXPECT_EQ(openedFor, 42);
    EXPECT_EQ(openedLayer, 1);
    EXPECT_EQ(theConfig.configDirty, c.dirtyAfter);
  }
}

TEST_F(KeyMap, UnassignedKeyOpensTheSingleKeyPage) {
  forKey(5, 0);
  // Modes 9 and -3 lie outside the known modes and must fall back the way KEY_MODE_NONE does.
  for (int mode : {KEY_MODE_NONE, 9, -3}) {
    SCOPED_TRACE(mode);
    theConfig.keyMode[entry()] = mode;
    open([&](CRixDialogKeyMapSettings& d) {
      EXPECT_EQ(d.currentPage, 1);
      EXPECT_EQ(d.singleMode, 1);
      EXPECT_EQ(d.singleKeyCode, -1);
      EXPECT_TRUE(d.FindItem(layout::ID_KM_SINGLE)->selected);
      EXPECT_TRUE(d.FindItem(layout::ID_KM_LABEL_SINGLE)->selected);
      EXPECT_FALSE(d.FindItem(layout::ID_KM_COMBO)->selected);
      EXPECT_FALSE(d.FindItem(layout::ID_KM_LABEL_COMBO)->selected);
      EXPECT_EQ(d.ownWnd, d.GetSafeHwnd());
      EXPECT_EQ(ui.windowRect(d.GetSafeHwnd()).Width(), layout::kKeyMapWidth);
    });
  }
}

TEST_F(KeyMap, PagesShowTheirEditsAndScrollBars) {
  forKey(5, 0);
  // These two calls give the macro page the names that the 2 in page 2's namesMax counts.
  theConfig.predefinedMacros.SetItem(200000, u"m1");
  theConfig.predefinedMacros.SetItem(200000, u"m2");
  struct Case {
    int tab;
    bool loop, loopEnabled, delay, combo, names, list;
    int namesMax;
    int namesPage;
  };
  // Each expected nMax is the page's name count plus its page size less one. Page 2 has two macros
  // and nine rows, so 2 + 8 = 10.
  const Case cases[] = {
      {0, false, false, false, true, true, false, 0 + 5, 6},
      {1, true, true, true, false, true, true, 2 + 8, 9},
      {2, true, true, false, false, true, true, 0 + 8, 9},
      {3, false, false, false, false, false, false, 0, 0},
      {6, false, false, false, false, false, false, 0, 0},
  };
  open([&](CRixDialogKeyMapSettings& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.tab);
      d.SelectPage(c.tab);
      EXPECT_EQ(d.currentPage, c.tab + 1);
      EXPECT_EQ(d.loopEdit.IsWindowVisible(), c.loop);
      EXPECT_EQ(d.loopEdit.IsWindowEnabled(), c.loopEnabled);
      EXPECT_EQ(d.delayEdit.IsWindowVisible(), c.delay);
      // No case enables the delay edit, even on page 2 where it is shown.
      EXPECT_FALSE(d.delayEdit.IsWindowEnabled());
      EXPECT_FALSE(d.inplaceEdit.IsWindowVisible());
      EXPECT_EQ(d.comboTextEdit.IsWindowVisible(), c.combo);
      EXPECT_EQ(d.nameScrollBar.IsWindowVisible(), c.names);
      EXPECT_EQ(d.listScrollBar.IsWindowVisible(), c.list);
      if (c.names) {
        SCROLLINFO info;
        d.nameScrollBar.GetScrollInfo(&info);
        EXPECT_EQ(info.nMax, c.namesMax);
        EXPECT_EQ(info.nPage, c.namesPage);
        EXPECT_EQ(info.nPos, 0);
      }
    }
    // A tab outside 0..6 changes nothing.
    d.SelectPage(7);
    EXPECT_EQ(d.currentPage, 7);
    d.SelectPage(-1);
    EXPECT_EQ(d.currentPage, 7);
  });
}

TEST_F(KeyMap, FindItemIndexTellsNotFoundApart) {
  // Device type 3 is used so that item 601, present only on other device types, is absent here.
  forKey(5, 0, 3);
  open([&](CRixDialogKeyMapSettings& d) {
    // ID_KM_DEFAULT sits in slot 0, so a found first item must stay apart from kNoItem.
    EXPECT_EQ(d.FindItemIndex(layout::ID_KM_DEFAULT), 0);
    // 608 no device type has; 601 only the wireless ones.
    EXPECT_EQ(d.FindItemIndex(608), CRixDialogKeyMapSettings::kNoItem);
    EXPECT_EQ(d.FindItemIndex(601), CRixDialogKeyMapSettings::kNoItem);
    EXPECT_EQ(d.FindItem(601), nullptr);
    // Two labels share 262 ("Auto delay" and "ms"): the first is found,
    // and both are in the table.
    const int slot = d.FindItemIndex(layout::ID_KM_LABEL_AUTO_DELAY);
    ASSERT_NE(slot, CRixDialogKeyMapSettings::kNoItem);
    EXPECT_EQ(d.Items()[static_cast<std::size_t>(slot)].Caption(LANG_EN_US), u"Auto delay");
    int shared = 0;
    for (const CSkinItem& item : d.Items()) shared += item.id == layout::ID_KM_LABEL_AUTO_DELAY;
    EXPECT_EQ(shared, 2);
    // An unknown id changes nothing when asked to repaint.
    ui.runUntilIdle();
    const int before = ui.paintCount(d.GetSafeHwnd());
    d.InvalidateItems(608);
    ui.runUntilIdle();
    EXPECT_EQ(ui.paintCount(d.GetSafeHwnd()), before);
  });
}

}  // namespace
