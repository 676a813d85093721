// Every page of the key dialog, on both layers of every device type: what
// OK stored shows again when the dialog reopens, after the keyboard was
// written and read back, and after a profile was saved and opened.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <functional>
#include <string>
#include <vector>

#include "keymap_typing_fixture.h"

using namespace pavo::ui;
namespace layout = pavo::layout;
using Items = std::vector<std::u16string>;

namespace {

// What the dialog shows of a key when it opens.
struct Shown {
  // The dialog's page number, read back as it stands when the dialog opens; the round-trip cases
  // compare it like every other field.
  int page = 0;
  int singleMode = 0, singleKeyCode = 0;
  Items comboKeys, macroEvents, emuKeys;
  int playMode = 0, cycles = 0, delay = 0, emuDelay = 0;
  bool autoDelay = false;
  int multimedia = 0, mouse = 0, function = 0, power = 0;
  // The defaulted comparison checks every field, including the three item lists, so one EXPECT_EQ
  // catches any difference; describe supplies the readable text for the failure message.
  bool operator==(const Shown&) const = default;
};

// Builds one line for a failure message: the page, the single key, the four page codes and the
// macro settings first, then the combo, macro and emulation lists in that order.
std::string describe(const Shown& s) {
  std::string out = "page " + std::to_string(s.page) + " single " + std::to_string(s.singleMode) + "/" +
                    std::to_string(s.singleKeyCode) + " codes " + std::to_string(s.multimedia) + "," +
                    std::to_string(s.mouse) + "," + std::to_string(s.function) + "," + std::to_string(s.power) +
                    " play " + std::to_string(s.playMode) + " cycles " + std::to_string(s.cycles) + " delay " +
                    std::to_string(s.delay) + " auto " + std::to_string(s.autoDelay) + " emuDelay " +
                    std::to_string(s.emuDelay) + " items";
  for (const Items* l : {&s.comboKeys, &s.macroEvents, &s.emuKeys}) {
    out += " [";
    // Each UTF-16 unit is copied as one char, and every item is followed by ';' so that empty or
    // adjacent items stay apart.
    for (const auto& t : *l) out += std::string(t.begin(), t.end()) + ";";
    out += "]";
  }
  return out;
}

class KeyMapModes : public KeyTypingTest {
 protected:
  void chord(unsigned a, unsigned b) {
    press(a);
    press(b);
    release(b);
    release(a);
  }
  // Opens the dialog on the current key and copies what it shows into a Shown, so the three states
  // of the round trip can be compared field by field.
  Shown shown() {
    Shown s;
    open([&](CRixDialogKeyMapSettings& d) {
      // Pending UI work is run first, so the fields are read only once the dialog has finished
      // setting itself up.
      ui.runUntilIdle();
      s.page = d.currentPage;
      s.singleMode = d.singleMode;
      s.singleKeyCode = d.singleKeyCode;
      s.comboKeys = d.comboKeys.items;
      s.macroEvents = d.macroEvents.items;
      s.emuKeys = d.emuKeys.items;
      s.playMode = d.macroEvents.PlayMode;
      s.cycles = d.macroEvents.Cycles;
      s.delay = d.macroEvents.Delay;
      s.autoDelay = d.macroEvents.IsAutoInterval;
      s.emuDelay = d.emuKeys.Delay;
      s.multimedia = d.multimediaCode;
      s.mouse = d.mouseCode;
      s.function = d.functionCode;
      s.power = d.powerCode;
    });
    return s;
  }
};

// One page of the dialog: set drives the dialog to a value, and mode is the key mode the model
// must hold after OK.
struct Case {
  const char* what;
  std::function<void(CRixDialogKeyMapSettings&)> set;
  int mode;
  // What the keyboard gives back where it differs: a macro's events come
  // back as bare key names.
  Items fromKeyboard = {};
};

TEST_F(KeyMapModes, EveryPageShowsWhatWasSetAfterTheKeyboardAndAProfile) {
  using Dlg = CRixDialogKeyMapSettings;
  const Case cases[] = {
      {"single",
       [this](Dlg& d) {
         // The first record click starts recording and the second ends it, so the single key is
         // the B tapped in between.
         clickItem(d, layout::ID_KM_FIRST_TAB);
         clickItem(d, layout::ID_KM_SINGLE_RECORD);
         tap(KEY_B);
         clickItem(d, layout::ID_KM_SINGLE_RECORD);
       },
       KEY_MODE_SINGLE},
      {"macro held auto",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB + 1);
         // Adds an entry named ho and gives the record button's id; the record click after the tap
         // ends that recording.
         newEntry(d, layout::ID_KM_MACRO_NEW, u"ho", layout::ID_KM_MACRO_RECORD);
         tap(KEY_H, 100);
         clickItem(d, layout::ID_KM_MACRO_RECORD);
         // Changes the play mode and the auto-delay switch and types a delay, so more than the
         // events has to survive the trip.
         clickItem(d, layout::ID_KM_PLAY_TOGGLE);
         clickItem(d, layout::ID_KM_AUTO_DELAY);
         d.delayEdit.SetWindowText(u"75");
         // Lets the dialog take in the typed text before OK is clicked.
         ui.runUntilIdle();
       },
       KEY_MODE_MACRO,
       {u"H", u"H"}},
      {"emulation",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB + 2);
         newEntry(d, layout::ID_KM_EMU_NEW, u"abc", layout::ID_KM_EMU_RECORD);
         tap(KEY_A);
         tap(KEY_B);
         clickItem(d, layout::ID_KM_EMU_RECORD);
         // As with the delay above, the typed 250 is taken in by the idle run that follows.
         d.loopEdit.SetWindowText(u"250");
         ui.runUntilIdle();
       },
       KEY_MODE_EMULATION},
      {"multimedia",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB + 3);
         clickItem(d, 409);
       },
       KEY_MODE_MULTIMEDIA},
      {"mouse",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB + 4);
         clickItem(d, 502);
       },
       KEY_MODE_MOUSE},
      {"double click",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB + 4);
         clickItem(d, layout::ID_KM_LEFT_DOUBLE_CLICK);
       },
       KEY_MODE_MOUSE},
      {"function",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB + 5);
         clickItem(d, 610);
       },
       KEY_MODE_FUNCTION},
      {"power",
       [this](Dlg& d) {
         clickItem(d, layout::ID_KM_FIRST_TAB + 6);
         clickItem(d, layout::ID_KM_SLEEP);
       },
       KEY_MODE_POWER},
      {"none",
       [this](Dlg& d) { clickItem(d, layout::ID_KM_CLEAR); }, KEY_MODE_NONE},
  };
  // Indexed by type - 1, so device types 1 to 4 each use their own product.
  const char* products[] = {"503a", "513a", "523a", "533a"};
  for (int type = 1; type <= 4; ++type) {
    for (int layer = 0; layer <= 1; ++layer) {
      for (const Case& c : cases) {
        // Names the case, type and layer, so a failure inside the loops can be traced to its
        // combination.
        SCOPED_TRACE(std::string(c.what) + " type " + std::to_string(type) + " layer " + std::to_string(layer));
        // Frees the skin and closes the device, so each combination starts from a fresh keyboard
        // and dialog and not from the previous case's state.
        theApp.FreeSkin();
        theConfig.device.__closeDev();
        useKeyboard(products[type - 1]);
        forKey(30, layer, type);
        theConfig.ResetToDefaults();
        EXPECT_EQ(open([&](Dlg& d) {
                    c.set(d);
                    clickItem(d, layout::ID_KM_OK);
                  }),
                  IDOK);
        // OK must store the case's mode for the chosen key before anything is read back.
        EXPECT_EQ(theConfig.keyMode[entry()], c.mode);
        // Reopens the dialog, so set is what the dialog shows of the stored key and not the values
        // that were typed.
        const Shown set = shown();
        const std::u16string profile = (dir_ / "modes.pro").u16string();
        // Saved before the keyboard round trip, so loading later restores exactly what OK stored.
        ASSERT_TRUE(theConfig.SaveProfile(profile));

        ASSERT_EQ(transfer(OP_WRITE_KEYS), IDOK);
        // Resets the model between writing and reading, so everything read back can only have come
        // from the keyboard.
        theConfig.ResetToDefaults();
        ASSERT_EQ(transfer(OP_READ_ALL), IDOK);
        const Shown read = shown();
        Shown expected = set;
        // Only the macro events may differ after the keyboard; with "macro held auto", the
        // recording is expected back as {H, H}.
        if (!c.fromKeyboard.empty()) expected.macroEvents = c.fromKeyboard;
        EXPECT_EQ(read, expected) << "expected: " << describe(expected) << "\nread: " << describe(read);

        theConfig.ResetToDefaults();
        ASSERT_TRUE(theConfig.LoadProfile(profile));
        const Shown loaded = shown();
        // The profile is compared against the unmodified set, since a saved profile keeps the full
        // event names.
        EXPECT_EQ(loaded, set) << "set:  " << describe(set) << "\nload: " << describe(loaded);
      }
    }
  }
}

}  // namespace

