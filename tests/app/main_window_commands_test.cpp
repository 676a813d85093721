// The main window's commands, the notification icon and device changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "app/firmware_dialog.h"
#include "app/progress_dialog.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "layout/main_window_layout.h"
#include "platform/text/codepage.h"
#include "platform/ui/help.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

// Window coordinates of the buttons the tests click, passed unchanged to ui.click, so they hit
// their buttons only while the window is drawn unscaled.
constexpr Point kLanguage{900, 110};
constexpr Point kReadCounters{797, 110};
constexpr Point kHelp{1179, 35};
constexpr Point kHide{1152, 35};
constexpr Point kExit{1206, 35};
constexpr Point kSave{62, 110};
constexpr Point kOpen{167, 110};
constexpr Point kClear{275, 110};
constexpr Point kWrite{380, 110};
constexpr Point kBacklightSlot{485, 110};  // item 94; the write button on types 2 and 3
constexpr Point kReadAll{587, 110};
constexpr Point kFirmware{690, 110};
constexpr Point kLayer{1138, 107};
constexpr Point kEscKey{245, 197};

// The exit path's questions as the window shows them. ExitSequence compares the recorded box texts
// to these verbatim, so any change to the window's wording must be copied here.
const std::u16string kDirtyQuestion = u"Configuration don't be writted,continue to exit??";
const std::u16string kSaveQuestion = u"Save configuration file of key??";

// The result of a main window that was still open when the test ended it.
constexpr int kStillOpen = 4321;
// Posted by run after body. Main::OnMessage ends the dialog with kStillOpen on it, so a window
// that the tested command left open still returns from DoModal.
constexpr UINT WM_TEST_END = WM_USER + 500;

// Counts what the hooks for the other dialogs were asked.
class Main : public CRixDlg {
 public:
  // Counts the backlight hook's calls in place of the backlight dialog the base class would open.
  int backlight = 0;
  // The key numbers OnKeyItem was given, in the order of the clicks.
  std::vector<int> keys;

  // Only WM_TEST_END is taken here. Every other message reaches CRixDlg::OnMessage unchanged, so
  // the window behaves as the real one.
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TEST_END) {
      EndDialog(kStillOpen);
      return 0;
    }
    return CRixDlg::OnMessage(message, wParam, lParam);
  }

 protected:
  // Overridden so a click on the backlight button is counted and opens no dialog that would need
  // an answer.
  void OnBacklight() override { ++backlight; }
  void OnKeyItem(int key) override { keys.push_back(key); }
};

// theConfig is one model shared by every test, so whatever a command changes must be undone here
// or it leaks into the next test.
class Commands : public AppTest {
 protected:
  // What the commands change of the model beyond what the window resets.
  void TearDown() override {
    // -1 is the no-data value the panel test also restores. Opening the window does not reset
    // these counters, the extreme keys or the lock.
    for (int& count : theConfig.pressCount) count = -1;
    theConfig.highestKey = theConfig.lowestKey = -1;
    theConfig.configDirty = 0;
    theConfig.inputLocked = 0;
    theConfig.currentLayer = LAYER_TOP;
    // The base TearDown runs last, after the model is back to its plain state.
    AppTest::TearDown();
  }

  // Runs the main window with body once it is open; kStillOpen when the
  // window was still open after body, else the result it ended with.
  template <typename F>
  INT_PTR run(Main& dlg, F body) {
    // The hook fires for every modal dialog, including message boxes' owners, save prompts and
    // progress. The guard runs body only for the tested window, so nested dialogs do not run body
    // again.
    ui.onModal([&](Dialog& d) {
      if (&d != &dlg) return;
      body(dlg);
      // Posted rather than ended directly, so it is handled after whatever body queued. A window
      // that body already ended keeps its own result, which is how run tells a real exit from
      // kStillOpen.
      d.PostMessage(WM_TEST_END);
    });
    const INT_PTR result = dlg.DoModal();
    // Cleared so a later DoModal in the same test does not call body on a Main that no longer
    // exists.
    ui.onModal(nullptr);
    return result;
  }
  // Makes a fresh Main for each call, so the hook counters start at zero.
  template <typename F>
  INT_PTR run(F body) {
    Main dlg;
    return run(dlg, body);
  }

  // Waits for idle so the click's handler, and all it posts, have run before the caller checks the
  // model or the boxes.
  void click(CRixDlg& dlg, Point p) {
    ui.click(dlg.GetSafeHwnd(), p);
    ui.runUntilIdle();
  }

  // All box texts in the order shown. Comparing with a vector checks both their number and their
  // order.
  std::vector<std::u16string> boxTexts() const {
    std::vector<std::u16string> v;
    for (const auto& b : ui.messageBoxes()) v.push_back(b.text);
    return v;
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
};

// Each case scripts the box answers in order and whether the save dialog returns a path. For
// example, "Yes, No" with dirty 1: the dirty question is answered Yes (go on exiting), the save
// question No, so the window ends with IDOK and no file. With dirty 0 only the save question is
// asked.
TEST_F(Commands, ExitSequence) {
  struct Case {
    const char* name;
    int dirty;
    std::vector<int> answers;
    bool fileChosen;  // the save dialog confirms a path
    std::vector<std::u16string> questions;
    bool exits;
    bool saved;
  };
  const Case cases[] = {
      {"No", 1, {IDNO}, false, {kDirtyQuestion}, false, false},
      {"Yes, No", 1, {IDYES, IDNO}, false, {kDirtyQuestion, kSaveQuestion}, true, false},
      {"Yes, Yes, cancelled", 1, {IDYES, IDYES}, false, {kDirtyQuestion, kSaveQuestion}, true, false},
      {"Yes, Yes, saved", 1, {IDYES, IDYES}, true, {kDirtyQuestion, kSaveQuestion}, true, true},
      {"nothing changed", 0, {IDNO}, false, {kSaveQuestion}, true, false},
  };
  // Prepared once for every case, so each case removes the file and clears the recorded boxes
  // itself.
  prepare(1);
  for (const Case& c : cases) {
    const std::string file = path("exit.pro");
    std::filesystem::remove(file);
    ui.clearMessageBoxes();
    ui.scriptAnswers(c.answers);
    // One scripted result for the single save dialog a case can open. With nullopt the dialog is
    // cancelled, and the window still exits.
    desktop.scriptFiles({c.fileChosen ? std::optional<std::string>(file) : std::nullopt});
    const INT_PTR result = run([&](CRixDlg& dlg) {
      // Set inside body because opening the window resets the model, so a value set before DoModal
      // would be lost.
      theConfig.configDirty = c.dirty;
      click(dlg, kExit);
    });
    // Only the "No" case keeps the window open. Every other path, whether it saved or not, ends
    // with IDOK.
    EXPECT_EQ(result, c.exits ? IDOK : kStillOpen) << c.name;
    EXPECT_EQ(boxTexts(), c.questions) << c.name;
    for (const auto& box : ui.messageBoxes()) {
      EXPECT_EQ(box.caption, u"Pavo");
      EXPECT_EQ(box.type, MB_YESNO | MB_ICONQUESTION);
    }
    EXPECT_EQ(std::filesystem::exists(file), c.saved) << c.name;
  }
}

TEST_F(Commands, ExitQuestionsInKorean) {
  prepare(1);
  // The language is set before run, and the window's opening leaves it as it is.
  theConfig.language = LANG_KOREA;
  ui.scriptAnswers({IDYES, IDNO});
  run([&](CRixDlg& dlg) {
    theConfig.configDirty = 1;
    click(dlg, kExit);
  });
  EXPECT_EQ(boxTexts(), (std::vector<std::u16string>{u"해당 설정을 저장하지 않고 종료하시겠습니까?",
                                                      u"설정한 키를 저장하시겠습니까?"}));
}

// The chosen folder does not exist, so the save fails. Its failure box is captioned with AppName,
// unlike the questions' "Pavo", and the exit is abandoned.
TEST_F(Commands, AFailedSaveBeforeExitKeepsTheProgramRunning) {
  prepare(1);
  ui.scriptAnswers({IDYES, IDYES});
  desktop.scriptFiles({path("no-such-folder/keys.pro")});
  const INT_PTR result = run([&](CRixDlg& dlg) {
    theConfig.configDirty = 1;
    click(dlg, kExit);
  });
  EXPECT_EQ(result, kStillOpen);
  EXPECT_EQ(boxTexts().back(), u"Can't save the profile file!");
  EXPECT_EQ(ui.messageBoxes().back().caption, AppName());
}

// The three scripted paths are used in order: a save into a missing folder, an open of a file that
// is no profile, and an open of a file that does not exist.
TEST_F(Commands, SaveAndOpenFailuresAreToldAndChangeNothing) {
  prepare(1);
  {
    std::ofstream(path("broken.pro")) << "this is not a profile";
  }
  run([&](CRixDlg& dlg) {
    theConfig.keyMode[30 * 2] = KEY_MODE_MACRO;
    // Taken after the change, so equal arrays afterwards prove that neither refused open loaded
    // part of a file.
    const std::vector<int> modes(std::begin(theConfig.keyMode), std::end(theConfig.keyMode));
    const std::vector<int> codes(std::begin(theConfig.keyHwCode), std::end(theConfig.keyHwCode));
    desktop.scriptFiles({path("no-such-folder/keys.pro"), path("broken.pro"), path("missing.pro")});
    click(dlg, kSave);
    click(dlg, kOpen);
    // A click less than 500 ms after an open is ignored (see ClicksWaitHalfASecondAfterAnOpen).
    // Without this advance the second open would be dropped and only two boxes would appear.
    ui.advance(600);
    click(dlg, kOpen);
    EXPECT_EQ(boxTexts(), (std::vector<std::u16string>{u"Can't save the profile file!", u"Can't open the profile file!",
                                                       u"Can't open the profile file!"}));
    for (const auto& box : ui.messageBoxes()) EXPECT_EQ(box.caption, AppName());
    EXPECT_EQ(std::vector<int>(std::begin(theConfig.keyMode), std::end(theConfig.keyMode)), modes);
    EXPECT_EQ(std::vector<int>(std::begin(theConfig.keyHwCode), std::end(theConfig.keyHwCode)), codes);
  });
  // The save and open dialogs as the profile needs them.
  ASSERT_GE(desktop.fileDialogs().size(), 2u);
  // The first dialog was the save and the second the open. The filter check below holds for the
  // save dialog.
  EXPECT_FALSE(desktop.fileDialogs()[0].open);
  EXPECT_TRUE(desktop.fileDialogs()[1].open);
  EXPECT_EQ(desktop.fileDialogs()[0].filters,
            (std::vector<FileFilter>{{u"pro(*.pro)", {u"*.pro"}}, {u"All Files(*.*)", {u"*.*"}}}));
}

// A name the chooser gives in bytes that are not UTF-8 is refused by name,
// and a save before exit that is refused so keeps the program running.
TEST_F(Commands, AFileNameThatIsNotUtf8IsToldAsSuch) {
  prepare(1);
  // The byte \xE9 on its own is not valid UTF-8, so this path cannot be decoded as UTF-8 text.
  const std::string latin1 = path("caf\xE9.pro");
  // Trace: the two IDOKs close the save and open failure boxes. IDYES, IDYES answer the dirty and
  // save questions on exit. The third scripted path makes that save fail again, so the boxes are
  // failure, failure, question, question, failure. That makes five, with boxes[4] the last
  // failure, and the window stays open.
  ui.scriptAnswers({IDOK, IDOK, IDYES, IDYES});
  desktop.scriptFiles({latin1, latin1, latin1});
  const INT_PTR result = run([&](CRixDlg& dlg) {
    click(dlg, kSave);
    click(dlg, kOpen);
    ui.advance(600);
    theConfig.configDirty = 1;
    click(dlg, kExit);
  });
  EXPECT_EQ(result, kStillOpen);
  // The reason is appended after a line break to the plain failure text.
  const std::u16string why = u"\r\nThe file name is not UTF-8 text and can't be used.";
  const std::vector<std::u16string> boxes = boxTexts();
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[0], u"Can't save the profile file!" + why);
  EXPECT_EQ(boxes[1], u"Can't open the profile file!" + why);
  EXPECT_EQ(boxes[4], u"Can't save the profile file!" + why);
  EXPECT_FALSE(std::filesystem::exists(latin1));
}

// The save is given "mine" without an extension and writes mine.pro, which the second scripted
// path then opens.
TEST_F(Commands, SavedProfileOpensAgain) {
  prepare(1);
  run([&](CRixDlg& dlg) {
    theConfig.keyMode[30 * 2] = KEY_MODE_SINGLE;
    theConfig.keyHwCode[30 * 2] = 9;
    desktop.scriptFiles({path("mine"), path("mine.pro")});
    click(dlg, kSave);  // saved as mine.pro
    // Clear resets the key, so the value seen after the open can only have come from the file.
    click(dlg, kClear);
    EXPECT_NE(theConfig.keyHwCode[30 * 2], 9);
    // No advance is needed between the save and this open, because only an open starts the
    // half-second lock.
    click(dlg, kOpen);
    EXPECT_EQ(theConfig.keyHwCode[30 * 2], 9);
    EXPECT_TRUE(ui.messageBoxes().empty());
  });
}

TEST_F(Commands, ClicksWaitHalfASecondAfterAnOpen) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // nullopt: the dialog is cancelled
  };
  prepare(1);
  {
    std::ofstream(path("broken.pro")) << "nope";
  }
  // A cancelled dialog and a refused file both start the lock.
  for (const Case& c : {Case{"cancelled", std::nullopt}, Case{"refused", path("broken.pro")}}) {
    run([&](CRixDlg& dlg) {
      // The box takes 400 ms to be read; the lock starts after it.
      ui.onMessageBox([&](const headless::MessageBoxRecord&) {
        ui.advance(400);
        return IDOK;
      });
      desktop.scriptFiles({c.file});
      theConfig.language = LANG_EN_US;
      click(dlg, kOpen);
      // The lock is on as soon as the open returns.
      EXPECT_EQ(theConfig.inputLocked, 1) << c.name;
      ui.click(dlg.GetSafeHwnd(), kLanguage, 490);
      // The language click came inside the locked span and was ignored. 10 ms more passes the 500
      // ms after the box, so the lock drops, and a new click switches English to Korean.
      ui.advance(495);
      EXPECT_EQ(theConfig.language, LANG_EN_US) << c.name;
      ui.advance(10);
      EXPECT_EQ(theConfig.inputLocked, 0) << c.name;
      click(dlg, kLanguage);
      EXPECT_EQ(theConfig.language, LANG_KOREA) << c.name;
      ui.onMessageBox(nullptr);
    });
  }
}

// The toggle goes to Korean only from English. Both Korean and Chinese go to English.
TEST_F(Commands, LanguageToggle) {
  prepare(1);
  struct Case {
    std::string from, to;
  };
  for (const Case& c : {Case{LANG_EN_US, LANG_KOREA}, Case{LANG_KOREA, LANG_EN_US}, Case{LANG_ZH_CN, LANG_EN_US}})
    run([&](CRixDlg& dlg) {
      theConfig.language = c.from;
      click(dlg, kLanguage);
      EXPECT_EQ(theConfig.language, c.to) << c.from;
    });
}

// Clearing changes the keys but neither asks nor touches the changed flag. A write resets the flag
// even when nothing was changed since the last one, and ends with the success box.
TEST_F(Commands, ClearKeepsTheChangedFlagWritingClearsIt) {
  prepare(1);
  run([&](CRixDlg& dlg) {
    theConfig.configDirty = 1;
    theConfig.keyMode[30 * 2] = KEY_MODE_MACRO;
    click(dlg, kClear);
    EXPECT_EQ(theConfig.keyMode[30 * 2], KEY_MODE_SINGLE);
    EXPECT_EQ(theConfig.configDirty, 1);
    EXPECT_TRUE(ui.messageBoxes().empty());  // no question
    // Writing clears it, also with nothing changed.
    click(dlg, kWrite);
    EXPECT_EQ(theConfig.configDirty, 0);
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].text, u"OK!!");
    EXPECT_EQ(ui.messageBoxes()[0].caption, u"Pavo");
    EXPECT_EQ(ui.messageBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
  });
}

// A keyboard lost on the way, or a key the keyboard cannot take as it is.
TEST_F(Commands, AFailedTransferIsToldAndKeepsTheChangedFlag) {
  // The play mode 5 case keeps the keyboard attached. In the other case the fault string makes the
  // simulated keyboard go away partway through the write.
  struct Case {
    const char* name;
    const char* faults;
    int playMode;
  };
  for (const Case& c : {Case{"play mode 5", "", 5}, Case{"unplugged", "unplug_after:40", PLAY_TIMES}}) {
    SCOPED_TRACE(c.name);
    setFaults(c.faults);
    // The program's name as the real program has it, the main window's title.
    SetAppName(u"pavo");
    // Closed so that prepare(1) starts from a closed device after the faults change.
    theConfig.device.__closeDev();
    prepare(1);
    ui.clearMessageBoxes();
    run([&](CRixDlg& dlg) {
      theConfig.configDirty = 1;
      theConfig.keyMode[30 * 2] = KEY_MODE_MACRO;
      theConfig.keyList[30 * 2].Clear();
      theConfig.keyList[30 * 2].SetItem(20000, u"A Down");
      theConfig.keyList[30 * 2].PlayMode = c.playMode;
      click(dlg, kWrite);
      // The flag stays set after a failed write, so the exit path still warns about unwritten
      // changes.
      EXPECT_EQ(theConfig.configDirty, 1);
      ASSERT_FALSE(ui.messageBoxes().empty());
      EXPECT_EQ(ui.messageBoxes()[0].text, u"Keyboard transfer failed!");
      // Captioned as the success box, not as the main window.
      EXPECT_EQ(ui.messageBoxes()[0].caption, u"Pavo");
      EXPECT_EQ(ui.messageBoxes()[0].type, MB_OK);
    });
  }
}

// Both read buttons end with a single "OK!!" box, and nothing else is shown.
TEST_F(Commands, ReadsEndWithTheSuccessBox) {
  prepare(1);
  for (Point p : {kReadCounters, kReadAll}) {
    ui.clearMessageBoxes();
    run([&](CRixDlg& dlg) {
      click(dlg, p);
      EXPECT_EQ(boxTexts(), std::vector<std::u16string>{u"OK!!"});
    });
  }
  // The counters came: 10 x key on a new simulated keyboard.
  EXPECT_EQ(theConfig.pressCount[87], 870);
}

// A key table with records the keyboard could not have sent (more codes than
// a report holds) is refused whole: the failure box, the model as it was.
TEST_F(Commands, AMalformedKeyTableIsRefusedWhole) {
  prepare(1);
  // A plain write first must succeed, so the later failure can only come from the fault set below.
  run([&](CRixDlg& dlg) { click(dlg, kWrite); });
  ASSERT_EQ(boxTexts(), std::vector<std::u16string>{u"OK!!"});
  ui.clearMessageBoxes();
  setFaults("bad_count");
  theConfig.device.__closeDev();
  // The device is opened again so the new fault is in force for the read.
  ASSERT_TRUE(theConfig.device.__createDev());
  constexpr int kKey = 30 * 2;
  run([&](CRixDlg& dlg) {
    // These changes are made after the window's reset. Finding all three unchanged after the
    // refused read shows that key modes, codes and colours were all left alone.
    theConfig.keyMode[kKey] = KEY_MODE_MACRO;
    theConfig.keyHwCode[kKey] = 0;
    theConfig.areaColor[5][1] = 77;
    click(dlg, kReadAll);
  });
  EXPECT_EQ(boxTexts(), std::vector<std::u16string>{u"Keyboard transfer failed!"});
  EXPECT_EQ(theConfig.keyMode[kKey], KEY_MODE_MACRO);
  EXPECT_EQ(theConfig.keyHwCode[kKey], 0);
  EXPECT_EQ(theConfig.areaColor[5][1], 77);
}

TEST_F(Commands, LayerToggle) {
  prepare(1);
  run([&](CRixDlg& dlg) {
    // Item 12 follows the layer: it is selected on the Fn layer and clear on the top one.
    click(dlg, kLayer);
    EXPECT_EQ(theConfig.currentLayer, LAYER_FN);
    EXPECT_TRUE(dlg.Items()[12].selected);
    click(dlg, kLayer);
    EXPECT_EQ(theConfig.currentLayer, LAYER_TOP);
    EXPECT_FALSE(dlg.Items()[12].selected);
  });
}

TEST_F(Commands, OtherDialogsOpenFromTheirItems) {
  // Device types 2 and 3 have no backlight button, so the same point hits the write button there
  // (see kBacklightSlot).
  for (int type : {1, 2, 3}) {
    prepare(type);
    Main dlg;
    bool firmwareOpened = false;
    // No scripted answers for this case.
    ui.scriptAnswers({});
    run(dlg, [&](CRixDlg& main) {
      // Replaces run's hook while body runs, so every dialog opened from the main window is
      // cancelled at once. run clears this hook afterwards.
      ui.onModal([&](Dialog& d) {
        if (dynamic_cast<CRixDialogFirmwareUpdate*>(&d) != nullptr) firmwareOpened = true;
        if (&d != &main) d.EndDialog(IDCANCEL);
      });
      click(main, kBacklightSlot);
      click(main, kFirmware);
      // The Esc key reaches OnKeyItem with key number 1.
      click(main, kEscKey);
    });
    // Types 2 and 3 have no backlight button: the slot is the write button.
    EXPECT_EQ(dlg.backlight, type == 1 ? 1 : 0) << type;
    EXPECT_TRUE(firmwareOpened) << type;
    EXPECT_EQ(dlg.keys, std::vector<int>{1}) << type;
    // Closed so the next prepare starts with a device of the next type.
    theConfig.device.__closeDev();
  }
}

TEST_F(Commands, HelpOpensTheGuideBesideTheProgram) {
  prepare(1);
  run([&](CRixDlg& dlg) { click(dlg, kHelp); });
  // The guide's path comes from ProgramFilePath, and the file must exist there.
  EXPECT_EQ(desktop.openedFiles(), std::vector<std::string>{ProgramFilePath("pavo-help.html")});
  EXPECT_TRUE(std::filesystem::is_regular_file(ProgramFilePath("pavo-help.html")));
}

TEST_F(Commands, HelpThatCannotOpenSaysWhereTheGuideIs) {
  // With no program to open the guide, the window names the guide's path in a box in its language,
  // and nothing is recorded as opened.
  desktop.setHandlerFound(false);
  const std::u16string path = fromUtf8(ProgramFilePath("pavo-help.html"));
  struct Case {
    std::string language;
    std::u16string text;
  };
  for (const Case& c : {Case{LANG_EN_US, u"Can't open help file\r\n" + path},
                        Case{LANG_KOREA, u"도움말 파일을 열지 못했습니다\r\n" + path},
                        Case{LANG_ZH_CN, u"打开帮助文件失败\r\n" + path}}) {
    SCOPED_TRACE(c.language);
    ui.clearMessageBoxes();
    prepare(1);
    run([&](CRixDlg& dlg) {
      theConfig.language = c.language;
      click(dlg, kHelp);
    });
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].text, c.text);
    EXPECT_EQ(ui.messageBoxes()[0].caption, AppName());
    EXPECT_EQ(ui.messageBoxes()[0].type, MB_OK);
  }
  EXPECT_TRUE(desktop.openedFiles().empty());
}

TEST_F(Commands, HideToTheNotificationAreaAndBack) {
  prepare(1);
  const INT_PTR result = run([&](CRixDlg& dlg) {
    const HWND h = dlg.GetSafeHwnd();
    click(dlg, kHide);
    EXPECT_FALSE(ui.isVisible(h));
    // Hiding adds exactly one icon, with the tip and id 128 that the later notices use.
    ASSERT_EQ(desktop.trayIcons().size(), 1u);
    EXPECT_EQ(desktop.trayIcons()[0].tip, u"Pavo");
    EXPECT_EQ(desktop.trayIcons()[0].id, 128u);
    // Another icon's notice does nothing.
    EXPECT_EQ(dlg.OnTrayNotify(7, WM_LBUTTONDBLCLK), 1);
    // A double click on the window's own icon shows the window again and removes the icon.
    desktop.trayMouse(h, 128, WM_LBUTTONDBLCLK);
    ui.runUntilIdle();
    EXPECT_TRUE(ui.isVisible(h));
    EXPECT_TRUE(desktop.trayIcons().empty());
  });
  EXPECT_EQ(result, kStillOpen);
}

TEST_F(Commands, TheIconMenusExitEndsWithoutQuestionsOrIcon) {
  prepare(1);
  for (const std::string& lang : {LANG_EN_US, LANG_ZH_CN}) {
    ui.clearMessageBoxes();
    // The menu's only item is chosen. Its id, IDCANCEL, becomes the window's result, and no
    // question is asked even though the model is marked changed.
    ui.scriptMenuChoices({static_cast<UINT>(IDCANCEL)});
    const INT_PTR result = run([&](CRixDlg& dlg) {
      theConfig.language = lang;
      theConfig.configDirty = 1;
      click(dlg, kHide);
      desktop.trayMouse(dlg.GetSafeHwnd(), 128, WM_RBUTTONUP);
      ui.runUntilIdle();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(ui.messageBoxes().empty());
    EXPECT_TRUE(desktop.trayIcons().empty());
    ASSERT_FALSE(ui.menus().empty());
    const auto& items = ui.menus().back().items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, static_cast<UINT>(IDCANCEL));
    EXPECT_EQ(items[0].text, lang == LANG_ZH_CN ? u"关闭" : u"Exit");
  }
}

TEST_F(Commands, ADeviceChangeWithTheKeyboardAttachedDoesNothing) {
  prepare(1);
  const INT_PTR result = run([&](CRixDlg& dlg) {
    // Both arrival and removal are ignored while the keyboard is still there, and after a second
    // the window is still open.
    dlg.PostMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
    dlg.PostMessage(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
    ui.advance(1000);
  });
  EXPECT_EQ(result, kStillOpen);
  EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(Commands, LosingTheKeyboardEndsTheProgram) {
  prepare(1);
  const INT_PTR result = run([&](CRixDlg& dlg) {
    // The keyboard is gone before the removal notice, so the window ends with -1 and asks the
    // process to quit.
    noKeyboard();
    dlg.PostMessage(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
    ui.advance(1000);
  });
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(boxTexts(), std::vector<std::u16string>{u"Keyboard is not connected"});
  EXPECT_EQ(ui.messageBoxes()[0].caption, AppName());
}

// Changes not yet written would go with the program: a profile can keep them
// first. A failed save asks again; a cancelled file dialog or No ends. (A
// quit lasts for the process's window layer: one case per test.)
struct LostWithChanges {
  const char* name;
  int dirty;
  std::vector<int> answers;
  std::vector<const char*> files;  // nullptr: the file dialog is cancelled
  std::vector<std::u16string> boxes;
  bool saved;
};

// Lets the test framework print a case by its name.
void PrintTo(const LostWithChanges& c, std::ostream* out) { *out << c.name; }

class LostKeyboardChanges : public Commands, public testing::WithParamInterface<LostWithChanges> {};

TEST_P(LostKeyboardChanges, AreOfferedAProfileBeforeTheEnd) {
  const LostWithChanges& c = GetParam();
  prepare(1);
  ui.scriptAnswers(c.answers);
  std::vector<std::optional<std::string>> files;
  // nullptr becomes nullopt, which cancels that file dialog.
  for (const char* f : c.files) files.push_back(f ? std::optional<std::string>(path(f)) : std::nullopt);
  desktop.scriptFiles(files);
  const INT_PTR result = run([&](CRixDlg& dlg) {
    theConfig.configDirty = c.dirty;
    // A change the saved profile must carry, checked after loading it again.
    theConfig.keyMode[20 * 2] = KEY_MODE_MACRO;
    noKeyboard();
    dlg.PostMessage(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
    ui.advance(1000);
  });
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(boxTexts(), c.boxes);
  ASSERT_EQ(std::filesystem::exists(path("lost.pro")), c.saved);
  if (c.saved) {
    // Cleared first, so the load alone can restore the macro mode.
    theConfig.keyMode[20 * 2] = KEY_MODE_NONE;
    ASSERT_TRUE(theConfig.LoadProfile(pavo::text::decodeUtf8(path("lost.pro"))));
    EXPECT_EQ(theConfig.keyMode[20 * 2], KEY_MODE_MACRO);
  }
}

const std::u16string kLost = u"Keyboard is not connected";
const std::u16string kSaveFailed = u"Can't save the profile file!";

// The first IDOK closes the "not connected" box in every case. In FailedThenSaved the second IDOK
// closes the save failure, after which the question is asked again and the second path is saved.
INSTANTIATE_TEST_SUITE_P(
    Answers, LostKeyboardChanges,
    testing::Values(LostWithChanges{"NothingChanged", 0, {}, {}, {kLost}, false},
                    LostWithChanges{"No", 1, {IDOK, IDNO}, {}, {kLost, kSaveQuestion}, false},
                    LostWithChanges{"YesCancelled", 1, {IDOK, IDYES}, {nullptr}, {kLost, kSaveQuestion}, false},
                    LostWithChanges{"YesSaved", 1, {IDOK, IDYES}, {"lost.pro"}, {kLost, kSaveQuestion}, true},
                    LostWithChanges{"FailedThenSaved", 1, {IDOK, IDYES, IDOK, IDYES},
                                    {"no-such-folder/lost.pro", "lost.pro"},
                                    {kLost, kSaveQuestion, kSaveFailed, kSaveQuestion}, true}),
    [](const testing::TestParamInfo<LostWithChanges>& param) { return std::string(param.param.name); });

// The keyboard leaves while a key write runs: the write fails at the
// keyboard, or it went through before the keyboard left; a failure either
// way. (A quit lasts for the process's window layer: one case per test.)
class LostDuringATransfer : public Commands, public testing::WithParamInterface<const char*> {};

TEST_P(LostDuringATransfer, TheTransferEndsFirstAsAFailure) {
  const char* faults = GetParam();
  setFaults(faults);
  prepare(1);
  bool ranDuringTheTransfer = false;
  const INT_PTR result = run([&](CRixDlg& dlg) {
    // Acts only on the progress dialog, that is, while the write is under way.
    ui.onModal([&](Dialog& d) {
      auto* progress = dynamic_cast<CRixDialogProgress*>(&d);
      if (progress == nullptr) return;
      ASSERT_TRUE(ui.runUntil([&] { return progress->percent >= 3; }));
      // The keyboard leaves and its removal is posted while the transfer still runs.
      noKeyboard();
      dlg.PostMessage(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
      ui.runUntilIdle();
      // True only if the removal did not end the running exchange and showed no box yet. The boxes
      // below then show the transfer's failure before the "not connected" box.
      ranDuringTheTransfer = ExchangeRunning() && ui.messageBoxes().empty();
    });
    click(dlg, kWrite);
    ui.advance(1000);
  });
  EXPECT_TRUE(ranDuringTheTransfer);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(boxTexts(), (std::vector<std::u16string>{u"Keyboard transfer failed!", u"Keyboard is not connected"}));
  EXPECT_FALSE(ExchangeRunning());
}

// The first fault string also unplugs the simulated keyboard during the write. The second only
// slows it down, so the write itself can go through.
INSTANTIATE_TEST_SUITE_P(Faults, LostDuringATransfer, testing::Values("delay_ms:2,unplug_after:60", "delay_ms:2"));

}  // namespace
