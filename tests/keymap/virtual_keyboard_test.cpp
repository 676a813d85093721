// The on-screen keyboard on the headless window layer: picking one key or a
// combination, the double-click rule and its waits on the virtual clock,
// the result line, scaling and its pictures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "keymap/virtual_keyboard_dialog.h"
#include "layout/virtual_keyboard_layout.h"
#include "tests/support/picture_compare.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

// HW codes of a few keys.
constexpr int kEsc = 1, kW = 30, kA = 43, kS = 44, kD = 45, kF = 46, kG = 47, kH = 48, kJ = 49;
// Far enough apart that two clicks on one key are not a double click.
constexpr std::uint32_t kApart = kDoubleClickMs + 100;

class VirtualKeyboardTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    prepare(1);
    ui.setStallTimeout(3000);
    theConfig.language = LANG_EN_US;
  }
  void TearDown() override {
    ui.onModal(nullptr);
    AppTest::TearDown();
  }

  // Opens the dialog in a mode, runs the script once it shows and returns
  // what DoModal gave.
  INT_PTR run(CVirtualKeyboardDlg& dlg, int mode, const std::function<void(CVirtualKeyboardDlg&)>& script) {
    dlg.pickMode = mode;
    ui.onModal([&](Dialog&) {
      ui.runUntilIdle();
      script(dlg);
      // A script that leaves the dialog open cancels it.
      if (!dlg.Ended()) dlg.OnCancel();
    });
    return dlg.DoModal();
  }

  static Point centreOf(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  static Point keyPoint(CVirtualKeyboardDlg& dlg, int hw) {
    return centreOf(dlg.Items()[static_cast<std::size_t>(dlg.FindKeyItem(hw))].rect);
  }
  // Releases the button over a key or item, afterMs from now, and lets
  // the waits run out.
  void clickKey(CVirtualKeyboardDlg& dlg, int hw, std::uint32_t afterMs = 0) {
    ui.click(dlg.GetSafeHwnd(), keyPoint(dlg, hw), afterMs);
    ui.advance(afterMs + kApart);
  }
  void clickItem(CVirtualKeyboardDlg& dlg, int id) {
    for (CSkinItem& item : dlg.Items())
      if (item.id == id && !item.isLabel) {
        ui.click(dlg.GetSafeHwnd(), centreOf(item.rect));
        ui.advance(kApart);
        return;
      }
    ADD_FAILURE() << "no item " << id;
  }
  // Two clicks on a key, the second press gapMs after the first release.
  void doubleClickKey(CVirtualKeyboardDlg& dlg, int hw, std::uint32_t gapMs) {
    ui.click(dlg.GetSafeHwnd(), keyPoint(dlg, hw));
    ui.click(dlg.GetSafeHwnd(), keyPoint(dlg, hw), gapMs);
    ui.advance(gapMs + kApart);
  }
  static std::vector<int> picked(CVirtualKeyboardDlg& dlg) {
    std::vector<int> v;
    for (const CSkinItem& item : dlg.Items())
      if (item.selected) v.push_back(item.value);
    return v;
  }
  static std::vector<int> combo() {
    return std::vector<int>(theConfig.virtualKeyCombo, theConfig.virtualKeyCombo + 6);
  }
  std::u16string shownText(CVirtualKeyboardDlg& dlg) {
    ui.runUntilIdle();
    return dlg.resultEdit.GetWindowText();
  }
};

TEST(VirtualKeyboardLayout, KeysByIdAndHwCode) {
  const auto items = layout::virtualKeyboardItems();
  std::vector<bool> seen(256, false);
  for (int i = 0; i < layout::kVirtualKeyCount; ++i) {
    const layout::ItemSpec& key = items[layout::kVirtualKeyboardFirstKeyItem + i];
    ASSERT_EQ(key.id, layout::ID_VK_FIRST_KEY + i);
    ASSERT_EQ(key.value, layout::virtualKeyHwCode(key.id)) << key.id;
    EXPECT_FALSE(seen[key.value]) << key.value;
    seen[key.value] = true;
    EXPECT_TRUE(key.value <= 74 || (key.value >= 78 && key.value <= 107)) << key.value;
    // Keys lie on the picture and never overlap, so a click finds one key.
    EXPECT_GT(key.rect.width(), 30) << key.id;
    EXPECT_GT(key.rect.height(), 30) << key.id;
    EXPECT_LE(key.rect.right, layout::kVirtualKeyboardWidth);
    for (int j = 0; j < i; ++j) {
      const layout::Box& o = items[layout::kVirtualKeyboardFirstKeyItem + j].rect;
      EXPECT_TRUE(key.rect.right <= o.left || o.right <= key.rect.left || key.rect.bottom <= o.top ||
                  o.bottom <= key.rect.top)
          << key.id << " overlaps " << layout::ID_VK_FIRST_KEY + j;
    }
  }
  EXPECT_EQ(items[layout::kVirtualKeyboardFirstKeyItem + layout::kVirtualKeyCount - 1].id, layout::ID_VK_LAST_KEY);
}

TEST_F(VirtualKeyboardTest, ItemsNamesAndTips) {
  CVirtualKeyboardDlg dlg;
  run(dlg, PICK_SINGLE_KEY, [&](CVirtualKeyboardDlg& d) {
    ASSERT_EQ(d.Items().size(), 110u);
    const CSkinItem& title = d.Items()[3];
    EXPECT_TRUE(title.isLabel);
    EXPECT_EQ(title.text.at(LANG_KOREA), u"가상 키보드");
    EXPECT_EQ(title.text.at(LANG_ZH_CN), u"虚拟键盘");
    EXPECT_EQ(title.tip.at(LANG_ZH_CN), u"tip");
    struct Tip {
      int hw;
      const char16_t* name;
      const char16_t* tip;
    };
    for (Tip t : {Tip{68, u"Win", u"LWin"}, Tip{74, u"Ctrl", u"RCtrl"}, Tip{78, u"PrtScreen", u"PrintScreen"},
                  Tip{67, u"Ctrl", u"Ctrl"}, Tip{107, u"KPEnter", u"KPEnter"}}) {
      const CSkinItem& key = d.Items()[static_cast<std::size_t>(d.FindKeyItem(t.hw))];
      EXPECT_EQ(key.text.at(LANG_EN_US), t.name) << t.hw;
      EXPECT_EQ(key.tip.at(LANG_ZH_CN), t.tip) << t.hw;
      EXPECT_FALSE(key.isLabel);
    }
    EXPECT_EQ(d.FindKeyItem(75), 0);
    EXPECT_EQ(d.FindKeyItem(-1), 0);
    EXPECT_EQ(d.FindKeyItem(78), layout::kVirtualKeyboardFirstKeyItem + 74);
  });
}

// Mode 1: the opener's key starts picked when it is one of the keys; each
// click moves the pick; clicking the picked key clears it; OK keeps it.
TEST_F(VirtualKeyboardTest, SingleKeyPicks) {
  struct Case {
    const char* what;
    int opener;
    std::vector<int> clicks;
    int result;
    std::vector<int> picked;
    std::u16string text;
  };
  const Case cases[] = {
      {"nothing clicked, opener's key shown", kA, {}, kA, {kA}, u"Single: A"},
      {"a first pick", 0, {kW}, kW, {kW}, u"Single: W"},
      {"a second key moves the pick", kA, {kS}, kS, {kS}, u"Single: S"},
      {"the picked key again clears it", kA, {kA}, 0, {}, u"Single: -- --"},
      {"picked, moved, cleared", 0, {kA, kS, kS}, 0, {}, u"Single: -- --"},
      {"opener's none", -1, {}, -1, {}, u"Single: -- --"},
      {"a code no key has", 75, {}, 75, {}, u""},
      {"from none to a key", -1, {kEsc}, kEsc, {kEsc}, u"Single: ESC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    theConfig.virtualKeySingle = c.opener;
    CVirtualKeyboardDlg dlg;
    const INT_PTR result = run(dlg, PICK_SINGLE_KEY, [&](CVirtualKeyboardDlg& d) {
      for (int hw : c.clicks) clickKey(d, hw);
      EXPECT_EQ(picked(d), c.picked);
      if (!c.text.empty()) {
        EXPECT_EQ(shownText(d), c.text);
      }
      clickItem(d, layout::ID_VK_OK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(theConfig.virtualKeySingle, c.result);
  }
}

// A double click on a key picks it and ends the dialog, whether the first
// release was dropped (second press within 100 ms) or had picked the key.
TEST_F(VirtualKeyboardTest, SingleKeyDoubleClickPicksAndCloses) {
  struct Case {
    int opener;
    std::uint32_t gapMs;
  };
  for (Case c : {Case{0, 30}, Case{0, 100}, Case{0, 250}, Case{kW, 30}, Case{kW, 250}, Case{kA, 250}}) {
    SCOPED_TRACE(std::to_string(c.opener) + " gap " + std::to_string(c.gapMs));
    theConfig.virtualKeySingle = c.opener;
    CVirtualKeyboardDlg dlg;
    EXPECT_EQ(run(dlg, PICK_SINGLE_KEY, [&](CVirtualKeyboardDlg& d) { doubleClickKey(d, kW, c.gapMs); }), IDOK);
    EXPECT_EQ(theConfig.virtualKeySingle, kW);
  }
  // On an item that is no key a double click does nothing of its own: the
  // close box cancels as its click does, and the pick stays.
  theConfig.virtualKeySingle = kA;
  CVirtualKeyboardDlg dlg;
  EXPECT_EQ(run(dlg, PICK_SINGLE_KEY,
                [&](CVirtualKeyboardDlg& d) {
                  const Point p = centreOf(d.Items()[0].rect);
                  ui.click(d.GetSafeHwnd(), p);
                  ui.click(d.GetSafeHwnd(), p, 40);
                  ui.advance(kApart);
                }),
            IDCANCEL);
  EXPECT_EQ(theConfig.virtualKeySingle, kA);
}

// A release waits 100 ms for a double click before it acts; the double
// click waits up to 300 ms for its own release.
TEST_F(VirtualKeyboardTest, WaitsRunOnTheClock) {
  theConfig.virtualKeySingle = 0;
  CVirtualKeyboardDlg dlg;
  EXPECT_EQ(run(dlg, PICK_SINGLE_KEY, [&](CVirtualKeyboardDlg& d) {
    const HWND h = d.GetSafeHwnd();
    std::uint64_t start = ui.now();
    ui.click(h, keyPoint(d, kA));
    ui.runUntilIdle();
    // The wait ends once 100 ms have passed.
    EXPECT_GE(ui.now() - start, 101u);
    EXPECT_LE(ui.now() - start, 102u);
    EXPECT_EQ(theConfig.virtualKeySingle, kA);
    // A double click whose release comes late still picks after 300 ms.
    ui.advance(kApart);
    start = ui.now();
    ui.click(h, keyPoint(d, kS));
    ui.mouse(h, MouseInput::LeftDown, keyPoint(d, kS), 50);
    ui.mouse(h, MouseInput::LeftUp, keyPoint(d, kS), 1000);
    ui.advance(60);
    EXPECT_EQ(theConfig.virtualKeySingle, kS);
    EXPECT_GE(ui.now() - start, 50u + 301u);
    EXPECT_LE(ui.now() - start, 50u + 303u);
  }), IDOK);
  EXPECT_EQ(theConfig.virtualKeySingle, kS);
}

// Mode 2: up to six keys in click order; a seventh stays unpicked;
// unpicking one closes the gap.
TEST_F(VirtualKeyboardTest, ComboPicks) {
  struct Case {
    const char* what;
    std::vector<int> clicks;
    std::vector<int> combo;
    int count;
    std::u16string text;
  };
  const Case cases[] = {
      {"nothing", {}, {0, 0, 0, 0, 0, 0}, 0, u"Combo: -- --"},
      {"click order kept", {kD, kA}, {kD, kA, 0, 0, 0, 0}, 2, u"Combo: D+A"},
      {"six keys", {kA, kS, kD, kF, kG, kH}, {kA, kS, kD, kF, kG, kH}, 6, u"Combo: A+S+D+F+G+H"},
      {"the seventh refused", {kA, kS, kD, kF, kG, kH, kJ}, {kA, kS, kD, kF, kG, kH}, 6, u"Combo: A+S+D+F+G+H"},
      {"second of three unpicked", {kA, kS, kD, kS}, {kA, kD, 0, 0, 0, 0}, 2, u"Combo: A+D"},
      {"first unpicked", {kA, kS, kA}, {kS, 0, 0, 0, 0, 0}, 1, u"Combo: S"},
      {"a full pick makes room again", {kA, kS, kD, kF, kG, kH, kA, kJ}, {kS, kD, kF, kG, kH, kJ}, 6,
       u"Combo: S+D+F+G+H+J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The opening clears whatever an earlier pick left.
    for (int i = 0; i < 6; ++i) theConfig.virtualKeyCombo[i] = 90 + i;
    theConfig.virtualKeyComboCount = 4;
    theConfig.virtualKeySingle = kA;
    CVirtualKeyboardDlg dlg;
    const INT_PTR result = run(dlg, PICK_KEY_COMBO, [&](CVirtualKeyboardDlg& d) {
      for (int hw : c.clicks) clickKey(d, hw);
      std::vector<int> expectPicked = c.combo;
      std::erase(expectPicked, 0);
      std::sort(expectPicked.begin(), expectPicked.end());
      EXPECT_EQ(picked(d), expectPicked);
      EXPECT_EQ(shownText(d), c.text);
      clickItem(d, layout::ID_VK_OK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(combo(), c.combo);
    EXPECT_EQ(theConfig.virtualKeyComboCount, c.count);
    EXPECT_EQ(theConfig.virtualKeySingle, kA);
  }
}

// In mode 2 a double click is one click when its second press comes within
// 100 ms of the first release, else two; it never ends the dialog.
TEST_F(VirtualKeyboardTest, ComboDoubleClickCountsOnceWhenQuick) {
  struct Case {
    std::uint32_t gapMs;
    int count;
  };
  for (Case c : {Case{20, 1}, Case{100, 1}, Case{101, 0}, Case{400, 0}}) {
    SCOPED_TRACE(c.gapMs);
    CVirtualKeyboardDlg dlg;
    EXPECT_EQ(run(dlg, PICK_KEY_COMBO,
                  [&](CVirtualKeyboardDlg& d) {
                    doubleClickKey(d, kA, c.gapMs);
                    EXPECT_TRUE(ui.exists(d.GetSafeHwnd()));
                    EXPECT_EQ(theConfig.virtualKeyComboCount, c.count);
                    clickItem(d, layout::ID_VK_OK);
                  }),
              IDOK);
    EXPECT_EQ(theConfig.virtualKeyComboCount, c.count);
    EXPECT_EQ(theConfig.virtualKeyCombo[0], c.count == 1 ? kA : 0);
  }
}

// A click still waiting for a double click when the dialog ends (by a quick
// click on OK or Cancel) changes nothing the opener reads.
TEST_F(VirtualKeyboardTest, AClickWaitingWhenTheDialogEndsDoesNothing) {
  struct Case {
    int mode;
    int endBy;
    INT_PTR result;
  };
  for (Case c : {Case{PICK_KEY_COMBO, layout::ID_VK_OK, IDOK}, Case{PICK_SINGLE_KEY, layout::ID_VK_OK, IDOK},
                 Case{PICK_SINGLE_KEY, layout::ID_VK_CANCEL, IDCANCEL}}) {
    SCOPED_TRACE(c.endBy);
    theConfig.virtualKeySingle = kS;
    CVirtualKeyboardDlg dlg;
    EXPECT_EQ(run(dlg, c.mode,
                  [&](CVirtualKeyboardDlg& d) {
                    ui.click(d.GetSafeHwnd(), keyPoint(d, kA));
                    for (CSkinItem& item : d.Items())
                      if (item.id == c.endBy && !item.isLabel) ui.click(d.GetSafeHwnd(), centreOf(item.rect), 50);
                    ui.advance(kApart);
                  }),
              c.result);
    EXPECT_EQ(theConfig.virtualKeySingle, kS);
    EXPECT_EQ(theConfig.virtualKeyComboCount, 0);
    EXPECT_EQ(combo(), std::vector<int>(6, 0));
  }
}

TEST_F(VirtualKeyboardTest, EndsByCloseCancelAndKeys) {
  struct Case {
    int item;  // 0: a key instead
    UINT vk;
    INT_PTR result;
  };
  for (Case c : {Case{layout::ID_VK_CLOSE, 0, IDCANCEL}, Case{layout::ID_VK_CANCEL, 0, IDCANCEL},
                 Case{0, VK_ESCAPE, IDCANCEL}, Case{0, VK_RETURN, IDOK}}) {
    SCOPED_TRACE(c.item + c.vk);
    theConfig.virtualKeySingle = 0;
    CVirtualKeyboardDlg dlg;
    EXPECT_EQ(run(dlg, PICK_SINGLE_KEY,
                  [&](CVirtualKeyboardDlg& d) {
                    clickKey(d, kD);
                    if (c.item != 0) {
                      clickItem(d, c.item);
                    } else {
                      ui.key(d.GetSafeHwnd(), c.vk, true);
                      ui.runUntilIdle();
                    }
                  }),
              c.result);
    // Whatever the clicks wrote stays; the opener reads it only after OK.
    EXPECT_EQ(theConfig.virtualKeySingle, kD);
  }
}

// Another mode toggles keys and stores nothing; no text is shown.
TEST_F(VirtualKeyboardTest, WithoutAModeKeysToggleOnly) {
  theConfig.virtualKeySingle = kS;
  theConfig.virtualKeyCombo[0] = kD;
  theConfig.virtualKeyComboCount = 1;
  CVirtualKeyboardDlg dlg;
  run(dlg, 0, [&](CVirtualKeyboardDlg& d) {
    clickKey(d, kA);
    clickKey(d, kS);
    EXPECT_EQ(picked(d), (std::vector<int>{kA, kS}));
    EXPECT_EQ(shownText(d), u"");
    doubleClickKey(d, kF, 30);
    EXPECT_TRUE(ui.exists(d.GetSafeHwnd()));
  });
  EXPECT_EQ(theConfig.virtualKeySingle, kS);
  EXPECT_EQ(theConfig.virtualKeyCombo[0], kD);
  EXPECT_EQ(theConfig.virtualKeyComboCount, 1);
}

TEST_F(VirtualKeyboardTest, ResultLineInEachLanguage) {
  struct Case {
    int mode;
    const char* language;
    std::u16string text;
  };
  const Case cases[] = {
      {PICK_SINGLE_KEY, "zh-CN", u"单键：A"},
      {PICK_SINGLE_KEY, "en-US", u"Single: A"},
      {PICK_SINGLE_KEY, "KOREA", u"단일 매크로: A"},
      {PICK_SINGLE_KEY, "en", u""},
      {PICK_KEY_COMBO, "zh-CN", u"组合键：A+S+ESC"},
      {PICK_KEY_COMBO, "en-US", u"Combo: A+S+ESC"},
      {PICK_KEY_COMBO, "KOREA", u"키 조합: A+S+ESC"},
      // Another language key: only the parts after the first key.
      {PICK_KEY_COMBO, "de-DE", u"+S+ESC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " mode " + std::to_string(c.mode));
    theConfig.language = c.language;
    theConfig.virtualKeySingle = 0;
    CVirtualKeyboardDlg dlg;
    run(dlg, c.mode, [&](CVirtualKeyboardDlg& d) {
      for (int hw : {kA, kS, kEsc}) {
        if (c.mode == PICK_SINGLE_KEY && hw != kA) break;
        clickKey(d, hw);
      }
      EXPECT_EQ(shownText(d), c.text);
    });
  }
}

// Rectangles, the edit and its font follow the scale; the font index stays
// within the 50 fonts however tall the screen.
TEST_F(VirtualKeyboardTest, ScaleAndTheEditFont) {
  struct Case {
    float scale;
    int font;
  };
  for (Case c : {Case{1.0f, 15}, Case{1.3333334f, 20}, Case{2.0f, 30}, Case{3.4f, 49}, Case{4.0f, 49}}) {
    SCOPED_TRACE(c.scale);
    theConfig.uiScale = c.scale;
    ui.setScreenSize({static_cast<int>(1920 * c.scale), static_cast<int>(1080 * c.scale)});
    theConfig.virtualKeySingle = 0;
    CVirtualKeyboardDlg dlg;
    EXPECT_EQ(run(dlg, PICK_SINGLE_KEY,
                  [&](CVirtualKeyboardDlg& d) {
                    const auto scaled = [&](int v) { return static_cast<int>(static_cast<float>(v) * c.scale); };
                    EXPECT_EQ(d.resultEdit.GetFont(), c.font);
                    EXPECT_EQ(d.resultEdit.GetRect(), (Rect{scaled(20), scaled(305), scaled(20) + scaled(500),
                                                            scaled(305) + scaled(32)}));
                    EXPECT_EQ(d.GetWindowRect().Width(), scaled(layout::kVirtualKeyboardWidth));
                    const Rect& title = d.Items()[3].rect;
                    EXPECT_EQ(title.left, 400);  // labels keep picture pixels
                    doubleClickKey(d, kG, 30);
                  }),
              IDOK);
    EXPECT_EQ(theConfig.virtualKeySingle, kG);
  }
}

// The dialog at scale 1 as it was drawn when these pictures were kept, in
// tests/keymap/data.
void expectUnchanged(const Bitmap& shown, const std::string& name) {
  pavo::testing::expectUnchangedPicture(shown, PAVO_TEST_DATA, name);
}

TEST_F(VirtualKeyboardTest, PicturesAtScaleOne) {
  struct Case {
    int mode;
    std::vector<int> clicks;
    int hover;
    const char* name;
  };
  const Case cases[] = {
      {PICK_SINGLE_KEY, {kW}, kEsc, "virtual_keyboard_single.png"},
      {PICK_KEY_COMBO, {67, 69, 107}, 82, "virtual_keyboard_combo.png"},
  };
  for (const Case& c : cases) {
    theConfig.virtualKeySingle = 0;
    CVirtualKeyboardDlg dlg;
    run(dlg, c.mode, [&](CVirtualKeyboardDlg& d) {
      for (int hw : c.clicks) clickKey(d, hw);
      ui.mouse(d.GetSafeHwnd(), MouseInput::Move, keyPoint(d, c.hover));
      d.Invalidate();
      ui.runUntilIdle();
      expectUnchanged(ui.picture(d.GetSafeHwnd()), c.name);
    });
  }
}

}  // namespace
