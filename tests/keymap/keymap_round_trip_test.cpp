// A combination and a recorded macro assigned in the key dialog, written to
// the simulated keyboard, read back, and kept through a saved profile.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <string>
#include <vector>

#include "keymap_typing_fixture.h"

using namespace pavo::ui;
namespace layout = pavo::layout;
using Items = std::vector<std::u16string>;

namespace {

class KeyMapRoundTrip : public KeyTypingTest {
 protected:
  void SetUp() override {
    KeyTypingTest::SetUp();
    prepare(1);
    theConfig.ResetToDefaults();
  }

  // The key 1..87 whose top-layer default is the key of a letter.
  static int keyOf(char letter) {
    const int hw = theConfig.vkToHw[static_cast<unsigned char>(letter)];
    for (int key = 1; key < KEY_INDEX_COUNT; ++key)
      if (hw != 0 && theConfig.GetDefaultHwCode(key, 0) == hw) return key;
    return -1;
  }

  // A list assignment is its mode, its items and how a macro plays; the
  // HW code field means nothing for it, nor the common interval while the
  // macro keeps a delay per event.
  struct Assignment {
    int mode;
    Items items;
    int playMode, cycles, delay;
    bool autoDelay;
    bool operator==(const Assignment&) const = default;
  };
  static Assignment at(int key) {
    const CKeyList& l = theConfig.keyList[key * 2];
    return {theConfig.keyMode[key * 2], l.items, l.PlayMode, l.Cycles, l.IsAutoInterval ? l.Delay : 0,
            l.IsAutoInterval};
  }
};

TEST_F(KeyMapRoundTrip, CombinationAndMacroSurviveTheKeyboardAndAProfile) {
  const int keyA = keyOf('A'), keyS = keyOf('S');
  ASSERT_GT(keyA, 0);
  ASSERT_GT(keyS, 0);

  // A: Left Ctrl + C as a combination.
  theConfig.currentKey = keyA;
  theConfig.currentLayer = 0;
  EXPECT_EQ(open([&](CRixDialogKeyMapSettings& d) {
              clickItem(d, layout::ID_KM_FIRST_TAB);
              clickItem(d, layout::ID_KM_COMBO);
              ASSERT_EQ(d.singleMode, 0);
              newEntry(d, layout::ID_KM_COMBO_NEW, u"copy", layout::ID_KM_COMBO_RECORD);
              ASSERT_TRUE(d.comboCaptureActive);
              press(KEY_LEFTCTRL);
              press(KEY_C);
              release(KEY_C);
              release(KEY_LEFTCTRL);
              clickItem(d, layout::ID_KM_COMBO_RECORD);
              EXPECT_FALSE(d.comboCaptureActive);
              clickItem(d, layout::ID_KM_OK);
            }),
            IDOK);
  const Assignment combo = at(keyA);
  EXPECT_EQ(combo.mode, KEY_MODE_COMBO);
  ASSERT_EQ(combo.items, (Items{theConfig.GetEventName(162, false), u"C"}));

  // S: a macro recorded with pauses between the keys.
  theConfig.currentKey = keyS;
  EXPECT_EQ(open([&](CRixDialogKeyMapSettings& d) {
              clickItem(d, layout::ID_KM_FIRST_TAB + 1);
              newEntry(d, layout::ID_KM_MACRO_NEW, u"hi", layout::ID_KM_MACRO_RECORD);
              ASSERT_TRUE(d.macroRecording);
              press(KEY_H);
              ui.advance(120);
              release(KEY_H);
              ui.advance(300);
              press(KEY_I);
              ui.advance(80);
              release(KEY_I);
              clickItem(d, layout::ID_KM_MACRO_RECORD);
              EXPECT_FALSE(d.macroRecording);
              clickItem(d, layout::ID_KM_OK);
            }),
            IDOK);
  const Assignment macro = at(keyS);
  EXPECT_EQ(macro.mode, KEY_MODE_MACRO);
  EXPECT_FALSE(macro.autoDelay);
  ASSERT_GE(macro.items.size(), 7u);
  EXPECT_EQ(Items(macro.items.begin(), macro.items.begin() + 7),
            (Items{u"H Down", u"<120 ms>", u"H UP", u"<300 ms>", u"I Down", u"<80 ms>", u"I UP"}));

  // The profile keeps the dialog's assignments whole.
  const std::u16string profile = (dir_ / "round-trip.xml").u16string();
  ASSERT_TRUE(theConfig.SaveProfile(profile));

  // Written as the main window's Write does, then read back into a reset
  // model. The keyboard holds key codes only: events come back as bare
  // names, without the pause after the last one.
  ASSERT_EQ(transfer(OP_WRITE_KEYS), IDOK);
  theConfig.ResetToDefaults();
  ASSERT_NE(at(keyA), combo);
  ASSERT_EQ(transfer(OP_READ_ALL), IDOK);
  EXPECT_EQ(at(keyA), combo);
  Assignment fromKeyboard = macro;
  fromKeyboard.items = {u"H", u"<120 ms>", u"H", u"<300 ms>", u"I", u"<80 ms>", u"I"};
  EXPECT_EQ(at(keyS).items, fromKeyboard.items);
  EXPECT_EQ(at(keyS), fromKeyboard);

  theConfig.ResetToDefaults();
  ASSERT_TRUE(theConfig.LoadProfile(profile));
  EXPECT_EQ(at(keyA).items, combo.items);
  EXPECT_EQ(at(keyA), combo);
  EXPECT_EQ(at(keyS).items, macro.items);
  EXPECT_EQ(at(keyS), macro);
}

}  // namespace
