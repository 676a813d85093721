/*
 * Drives the firmware update dialog through the headless window layer against a simulated
 * keyboard, clicking its buttons at fixed points and checking the edits, the message boxes, the
 * bar picture and the worker's results. Each test plugs a fresh keyboard with its own state file,
 * optionally seeded with a version and given faults, and hands the Open dialog a file through
 * g_chosen. Recording sits between the worker's messages and the dialog, so a test can hold them
 * back and count the progress values the dialog received. Firmware files are built here as Intel
 * HEX text, each data record with its checksum.
 */
#include "app/firmware_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "tests/support/pipe_release.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

// Points in dialog coordinates that the tests click, named for the buttons they hit.
constexpr Point kGetVersion{276, 86};
constexpr Point kOpen{300, 124};
constexpr Point kUpdate{88, 218};
constexpr Point kCancel{282, 218};
constexpr Point kClose{343, 27};

// The English box texts the tests compare against; other languages are spelled out in the tests
// that need them.
const std::u16string kSuccessEn =
    u"The Firmware is downloaded successfully.\r\nPlease keep the USB plug in until Update complete\r\n"
    u"Keyboard will be restarted.";
const std::u16string kFailedEn = u"Firmware download failed.";
const std::u16string kNotOpenedEn = u"Can't open firmware file";

// The file the Open dialog answers with; empty: cancelled.
std::u16string g_chosen;

// Keeps the progress values the dialog received: one per record sent while
// a file has fewer than 150 records.
class Recording : public CRixDialogFirmwareUpdate {
 public:
  // While not holding, each progress message is noted twice: as the value the worker sent, and,
  // after the dialog handled it, as the percent the dialog derived from it.
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // While held, the worker's news waits as if the worker were slow,
    // however the machine's load has it run.
    if (holding && (message == WM_DEVICE_PROGRESS || message == WM_DEVICE_DONE)) {
      held.emplace_back(message, wParam);
      return 0;
    }
    if (message == WM_DEVICE_PROGRESS) progress.push_back(static_cast<int>(wParam));
    LRESULT r = CRixDialogFirmwareUpdate::OnMessage(message, wParam, lParam);
    if (message == WM_DEVICE_PROGRESS) percents.push_back(downloadPercent);
    return r;
  }
  // Hands over what came while held, in its order, before anything newer.
  void release() {
    // holding is cleared first so the replayed messages reach the dialog instead of being queued
    // again; exchange empties held before the loop runs.
    holding = false;
    for (auto [message, wParam] : std::exchange(held, {})) OnMessage(message, wParam, 0);
  }
  std::vector<int> progress;
  std::vector<int> percents;
  bool holding = false;
  std::vector<std::pair<UINT, WPARAM>> held;
};

// Adds an Open dialog that answers with g_chosen, English text, and helpers that plug keyboards
// and write files; TearDown clears the stored firmware path so it does not reach the next test.
class Firmware : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    g_chosen.clear();
    desktop.onFileDialog([](const FileDialogRequest&) -> std::optional<std::string> {
      if (g_chosen.empty()) return std::nullopt;
      return toUtf8(g_chosen);
    });
    theConfig.language = LANG_EN_US;
  }
  void TearDown() override {
    theConfig.language = LANG_EN_US;
    theConfig.firmwarePath.clear();
    AppTest::TearDown();
  }

  // A fresh simulated keyboard (its own state file) with faults and a version.
  void plug(const char* faults = nullptr, const std::string& version = {}) {
    // The counter gives every call a new state file name, and a new name in PAVO_KEYBOARD_STATE
    // makes the simulator build a fresh keyboard, so nothing from an earlier plug carries over.
    static int fresh = 0;
    const auto state = dir_ / ("state-firmware-" + std::to_string(++fresh));
    // The version goes in as the state file's version line, each byte as two lower-case hex
    // digits: "V1" is written as 5631. The simulator takes it only up to 62 bytes.
    if (!version.empty()) {
      std::string hex;
      for (unsigned char ch : version) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", ch);
        hex += two;
      }
      std::ofstream(state) << "version " << hex << "\n";
    }
    setenv("PAVO_KEYBOARD_STATE", state.c_str(), 1);
    if (faults)
      setFaults(faults);
    else
      unsetenv("PAVO_SIM_FAULTS");
    // The open handle is closed first so prepare opens the keyboard the new variables describe.
    theConfig.device.__closeDev();
    prepare(1);
  }

  // A firmware file of n records, the last the end-of-file record.
  std::u16string writeFirmware(const std::string& name, int records) {
    std::string text;
    for (int i = 0; i + 1 < records; ++i) {
      // Each data record holds the 16 bytes 00..0F at address 16 x i; its checksum is the two's
      // complement of the byte sum of count, both address bytes and data. For i = 1: 0x10 + 0x00 +
      // 0x10 + 120 = 152, so the checksum is 256 - 152 = 0x68.
      unsigned sum = 0x10 + ((i * 16) >> 8) + ((i * 16) & 0xFF);
      char line[64];
      int n = std::snprintf(line, sizeof line, ":10%04X00", i * 16);
      for (int b = 0; b < 16; ++b) {
        n += std::snprintf(line + n, sizeof line - n, "%02X", b);
        sum += b;
      }
      // The outer % 256 turns a sum that is already a multiple of 256 into 00 rather than 100.
      std::snprintf(line + n, sizeof line - n, "%02X\r\n", (0x100 - sum % 256) % 256);
      text += line;
    }
    // The end-of-file record counts as one of the n records, so three records give two data
    // records.
    text += ":00000001FF\r\n";
    return writeFile(name, text);
  }
  std::u16string writeFile(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    // Binary mode keeps the \r\n line ends exactly as written.
    std::ofstream(path, std::ios::binary) << text;
    return fromUtf8(path.string());
  }

  // Runs until the dialog has shown a box (real time for the worker).
  bool waitForBox(std::size_t count = 1) {
    // Boxes accumulate until clearMessageBoxes, so a count of 2 waits for the box after the one
    // already seen.
    return ui.runUntil([&] { return ui.messageBoxes().size() >= count; }, 20000);
  }

};

std::u16string editText(pavo::ui::headless::HeadlessBackend& ui, HWND dialog, int index) {
  auto edits = ui.edits(dialog);
  return index < static_cast<int>(edits.size()) ? edits[index].text : u"<none>";
}

TEST_F(Firmware, OpensWithTheVersionInItsEdits) {
  struct Case {
    std::string version;
    std::u16string shown;
    const char* faults;
  };
  // Each version is seeded into the state file, so the dialog shows it on opening, before any
  // click; the third case shows the text stops at the first zero byte.
  const Case cases[] = {
      {"V2.05", u"V2.05", nullptr},
      // The whole reply without a zero among its 62 characters.
      {std::string(62, 'A'), std::u16string(62, u'A'), nullptr},
      {std::string("V3\0junk", 7), u"V3", nullptr},
  };
  for (const Case& c : cases) {
    plug(nullptr, c.version);
    ui.clearMessageBoxes();
    CRixDialogFirmwareUpdate dlg;
    ui.onModal([&](Dialog& d) {
      auto edits = ui.edits(d.GetSafeHwnd());
      ASSERT_EQ(edits.size(), 2u);
      EXPECT_EQ(edits[0].text, c.shown);
      EXPECT_EQ(edits[0].rect, (Rect{44, 78, 206, 96}));
      EXPECT_EQ(edits[1].rect, (Rect{112, 116, 255, 135}));
      EXPECT_EQ(edits[0].textColor, RGB(255, 111, 0));
      EXPECT_EQ(edits[1].background, RGB(20, 20, 20));
      EXPECT_TRUE(edits[0].style.readOnly && edits[1].style.readOnly);
      // The path field shows the end of a long path: the file's name.
      EXPECT_FALSE(edits[0].style.showEnd);
      EXPECT_TRUE(edits[1].style.showEnd);
      EXPECT_FALSE(edits[1].style.multiLine || edits[1].style.wordWrap);
      EXPECT_EQ(theConfig.progressWnd, d.GetSafeHwnd());
      // Closing this way ends the dialog with IDCANCEL and shows no box.
      ui.click(d.GetSafeHwnd(), kClose);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(ui.messageBoxes().empty());
  }
}

TEST_F(Firmware, AFailedVersionReadIsToldAndTheEditKeepsItsText) {
  plug("fail_read:2", "V1");  // the read on Get Version fails
  CRixDialogFirmwareUpdate dlg;
  ui.onModal([&](Dialog& d) {
    EXPECT_TRUE(ui.messageBoxes().empty());
    ui.click(d.GetSafeHwnd(), kGetVersion);
    ui.runUntilIdle();
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].text, u"Failed on reading keyboard version infomation");
    EXPECT_EQ(ui.messageBoxes()[0].caption, AppName());
    // The failed read leaves the edit with the version read at opening, and the dialog stays open.
    EXPECT_EQ(editText(ui, d.GetSafeHwnd(), 0), u"V1");
    EXPECT_TRUE(d.IsAlive());
    d.EndDialog(IDCANCEL);
  });
  dlg.DoModal();
}

TEST_F(Firmware, UpdateBeforeOpenIsRefusedUntilAFileIsOpened) {
  struct Case {
    std::string language;
    std::u16string box;
  };
  const Case cases[] = {
      {LANG_EN_US, kNotOpenedEn},
      {LANG_ZH_CN, u"打开固件文件失败"},
      {LANG_KOREA, u"펌웨어 파일을 열지 못했습니다"},
  };
  // One keyboard serves every language; only the box text follows theConfig.language.
  plug();
  const std::u16string file = writeFirmware("ok.bin", 3);
  for (const Case& c : cases) {
    theConfig.language = c.language;
    ui.clearMessageBoxes();
    CRixDialogFirmwareUpdate dlg;
    ui.onModal([&](Dialog& d) {
      const HWND h = d.GetSafeHwnd();
      ui.click(h, kUpdate);
      ASSERT_TRUE(waitForBox());
      EXPECT_EQ(ui.messageBoxes()[0].text, c.box);
      EXPECT_FALSE(dlg.updateAllowed);
      // Still refused, also after a cancelled Open.
      ui.click(h, kUpdate, 10);
      ui.click(h, kOpen, 20);
      ui.click(h, kUpdate, 30);
      ui.advance(1000);
      // A cancelled Open leaves updateAllowed false, so none of the three later clicks shows
      // another box or starts an exchange, even after ui.advance(1000).
      EXPECT_FALSE(ui.runUntil([&] { return ui.messageBoxes().size() > 1; }, 300));
      EXPECT_FALSE(ExchangeRunning());
      // An opened file allows it again.
      g_chosen = file;
      ui.click(h, kOpen);
      ui.click(h, kUpdate, 10);
      ui.advance(20);
      // The second box is the download's result, which comes only once the opened file was
      // accepted.
      ASSERT_TRUE(waitForBox(2));
      EXPECT_EQ(editText(ui, h, 1), file);
      g_chosen.clear();
      d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    // The opened path stays in the configuration after the dialog closes.
    EXPECT_EQ(theConfig.firmwarePath, file);
  }
  // The last Open request asked for a file to open, offering only the .bin filter.
  ASSERT_FALSE(desktop.fileDialogs().empty());
  const FileDialogRequest& request = desktop.fileDialogs().back();
  EXPECT_TRUE(request.open);
  EXPECT_EQ(request.filters, (std::vector<FileFilter>{{u"bin(*.bin)", {u"*.bin"}}}));
}

TEST_F(Firmware, ResultsPickTheirBoxes) {
  struct Case {
    const char* name;
    std::string file;  // "-": none; "big": over 16 MiB
    const char* faults;
    std::u16string box;
    bool allowedAfter;
    std::size_t recordsSent;  // of 20 when the file is a good one
  };
  // Each data record carries one zero byte at address 0, and its checksum FF is 256 minus the byte
  // sum 01.
  const std::string good = [] {
    std::string t;
    for (int i = 0; i < 19; ++i) t += ":0100000000FF\r\n";
    return t + ":00000001FF\r\n";
  }();
  // For the halfway case, write 1 is the version read and writes 2..11 carry records 1..10, so
  // write 12 fails on record 11 and ten progress values arrive.
  const Case cases[] = {
      {"good", good, nullptr, kSuccessEn, true, 20},
      // The keyboard fails halfway: the 12th write (the version read took one).
      {"halfway", good, "fail_write:12", kFailedEn, true, 10},
      {"empty", "", nullptr, kFailedEn, true, 0},
      {"not firmware", "hello\r\n", nullptr, kFailedEn, true, 0},
      // Refused as that is, before any record goes.
      {"text behind a zero byte", good + std::string(1, '\0') + good, nullptr, kFailedEn, true, 0},
      {"records behind the end record", good + good, nullptr, kFailedEn, true, 0},
      {"missing", "-", nullptr, kNotOpenedEn, false, 0},
      {"too big", "big", nullptr, kFailedEn, true, 0},
  };
  for (const Case& c : cases) {
    plug(c.faults);
    std::u16string path;
    // Only a file that cannot be opened leaves Update refused afterwards; every other failure
    // allows it again.
    if (c.file == "-") {
      path = fromUtf8((dir_ / "gone.bin").string());
    } else if (c.file == "big") {
      path = writeFile("big.bin", ":");
      // truncate makes the file one byte over the worker's limit without writing its contents.
      ASSERT_EQ(truncate((dir_ / "big.bin").c_str(), CFirmwareWorker::kMaxFileBytes + 1), 0);
    } else {
      path = writeFile("f.bin", c.file);
    }
    g_chosen = path;
    ui.clearMessageBoxes();
    Recording dlg;
    ui.onModal([&](Dialog& d) {
      ui.click(d.GetSafeHwnd(), kOpen);
      ui.click(d.GetSafeHwnd(), kUpdate, 10);
      ui.advance(20);
      ASSERT_TRUE(waitForBox()) << c.name;
      EXPECT_EQ(ui.messageBoxes()[0].text, c.box) << c.name;
      EXPECT_EQ(ui.messageBoxes()[0].type & MB_TYPEMASK, MB_OK);
      EXPECT_EQ(dlg.updateAllowed, c.allowedAfter) << c.name;
      EXPECT_FALSE(dlg.Downloading());
      d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    // progress is read after DoModal, so it counts every record the keyboard took before the box
    // appeared.
    EXPECT_EQ(dlg.progress.size(), c.recordsSent) << c.name;
    EXPECT_FALSE(ExchangeRunning());
  }
}

TEST_F(Firmware, TooBigAFileIsToldInTheCurrentLanguage) {
  plug();
  g_chosen = writeFile("big.bin", "");
  // 17 MiB lies past the limit, and the failure box follows the Korean setting.
  ASSERT_EQ(truncate((dir_ / "big.bin").c_str(), 17 * 1024 * 1024), 0);
  theConfig.language = LANG_KOREA;
  CRixDialogFirmwareUpdate dlg;
  ui.onModal([&](Dialog& d) {
    ui.click(d.GetSafeHwnd(), kOpen);
    ui.click(d.GetSafeHwnd(), kUpdate, 10);
    ui.advance(20);
    ASSERT_TRUE(waitForBox());
    EXPECT_EQ(ui.messageBoxes()[0].text, u"펌웨어 다운로드 실패!");
    d.EndDialog(IDCANCEL);
  });
  dlg.DoModal();
}

// Nothing the Open dialog can answer holds the worker, and the dialog with
// it: what is no regular file is refused without waiting on it.
TEST_F(Firmware, WhatIsNoRegularFileIsNotReadAndNotWaitedOn) {
  const std::string pipe = (dir_ / "pipe.bin").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = (dir_ / "folder.bin").string();
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  struct Case {
    const char* name;
    std::string path;
  };
  // A named pipe, a device and a folder are each given straight to ReadFirmwareFile, with no
  // dialog in between.
  const Case cases[] = {{"named pipe", pipe}, {"device", "/dev/null"}, {"folder", folder}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool waited = false;
    const auto [result, text] = pavo::testing::callReleasingPipe(
        pipe,
        [&] {
          // The text starts as "kept", so the empty text checked below shows the function cleared
          // it on refusal.
          std::string read = "kept";
          const WPARAM r = CFirmwareWorker::ReadFirmwareFile(fromUtf8(c.path), read);
          return std::pair(r, read);
        },
        waited);
    EXPECT_FALSE(waited) << "the read waited on the file";
    EXPECT_EQ(result, DEVICE_DONE_FILE_NOT_READ);
    EXPECT_EQ(text, "");
  }
}

// A name in bytes that are not UTF-8 has no wide name: it is told at Open,
// and the file is not taken.
TEST_F(Firmware, AFileNameThatIsNotUtf8IsToldAtOpen) {
  const std::pair<std::string, std::u16string> cases[] = {
      {LANG_EN_US, u"The file name is not UTF-8 text and can't be used."},
      {LANG_ZH_CN, u"无法使用该文件名：它不是 UTF-8 文本"},
      {LANG_KOREA, u"파일 이름이 UTF-8 텍스트가 아니어서 사용할 수 없습니다"},
  };
  plug();
  // The byte 0xE9 on its own is no valid UTF-8 sequence, so this name has no wide form.
  writeFirmware("caf\xE9.bin", 3);
  const std::string latin1 = (dir_ / "caf\xE9.bin").string();
  // This answer replaces the fixture's and passes the raw bytes back unconverted.
  desktop.onFileDialog([&](const FileDialogRequest&) -> std::optional<std::string> { return latin1; });
  for (const auto& [language, box] : cases) {
    theConfig.language = language;
    ui.clearMessageBoxes();
    CRixDialogFirmwareUpdate dlg;
    ui.onModal([&](Dialog& d) {
      ui.click(d.GetSafeHwnd(), kOpen);
      ASSERT_TRUE(waitForBox());
      EXPECT_EQ(ui.messageBoxes()[0].text, box);
      // Nothing of the name is taken: the stored file and the path edit both stay empty.
      EXPECT_EQ(dlg.firmwareFile, u"");
      EXPECT_EQ(editText(ui, d.GetSafeHwnd(), 1), u"");
      d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
  }
}

TEST_F(Firmware, TheBarStartsAtOnePercentThenFollowsTheLibrary) {
  plug("delay_ms:100");  // the bar is seen before the first record is through
  g_chosen = writeFirmware("ten.bin", 10);
  Recording dlg;
  // Holding keeps every progress message back, so the bar can be checked before the first one
  // arrives.
  dlg.holding = true;
  ui.onModal([&](Dialog& d) {
    const HWND h = d.GetSafeHwnd();
    ui.click(h, kOpen);
    ui.click(h, kUpdate, 10);
    ui.advance(10);
    ui.runUntilIdle();
    // Before any progress the dialog shows 1 percent. If the bar's 290 pixels run from x 40 to
    // 329, 1 percent is 2.9 pixels, cut to 2: x 40 and 41.
    EXPECT_EQ(dlg.downloadPercent, 1);
    const Bitmap& shown = ui.picture(h);
    const Bitmap& fill = theApp.firmwareBitmaps[2];
    const Bitmap& empty = theApp.firmwareBitmaps[0];
    ASSERT_TRUE(shown.valid());
    EXPECT_EQ(shown.colorAt(41, 160), fill.colorAt(41, 160));    // 2 pixels of 290
    EXPECT_EQ(shown.colorAt(42, 160), empty.colorAt(42, 160));
    // The held messages now reach the dialog in the order they came.
    dlg.release();
    ASSERT_TRUE(waitForBox());
    EXPECT_EQ(ui.messageBoxes()[0].text, kSuccessEn);
    ui.runUntilIdle();
    // Full at 150.
    EXPECT_EQ(ui.picture(h).colorAt(329, 160), fill.colorAt(329, 160));
    d.EndDialog(IDCANCEL);
  });
  dlg.DoModal();
  // With 10 records each adds 150 / 10 = 15, and the dialog shows value v as v x 100 / 150: 45
  // becomes 30.
  EXPECT_EQ(dlg.progress, (std::vector<int>{15, 30, 45, 60, 75, 90, 105, 120, 135, 150}));
  EXPECT_EQ(dlg.percents, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST_F(Firmware, ADownloadCannotBeCutShortNorDoubled) {
  // At 20 ms a report, the 30-record download is still running while the test clicks everything.
  plug("delay_ms:20");
  const std::u16string file = writeFirmware("thirty.bin", 30);
  g_chosen = file;
  Recording dlg;
  bool aliveThroughout = true;
  ui.onModal([&](Dialog& d) {
    const HWND h = d.GetSafeHwnd();
    ui.click(h, kOpen);
    ui.click(h, kUpdate, 10);
    ui.click(h, kUpdate, 11);  // a quick second click
    ui.advance(20);
    ASSERT_TRUE(dlg.Downloading());
    EXPECT_TRUE(ExchangeRunning());
    EXPECT_FALSE(CExchangeScope().owned());
    const std::size_t prompts = desktop.fileDialogs().size();
    // Open would pick this other file if it were taken during the download; the path edit below
    // shows it was not.
    g_chosen = writeFirmware("other.bin", 2);
    // Every button, both keys and WM_CLOSE are tried mid-download, and all must leave the dialog
    // and the download as they were.
    for (Point p : {kClose, kCancel, kGetVersion, kOpen, kUpdate}) ui.click(h, p);
    ui.key(h, VK_ESCAPE, true);
    ui.key(h, VK_RETURN, true);
    d.PostMessage(WM_CLOSE);
    ui.advance(50);
    aliveThroughout = d.IsAlive() && dlg.Downloading();
    EXPECT_EQ(desktop.fileDialogs().size(), prompts);
    EXPECT_EQ(editText(ui, h, 1), file);
    ASSERT_TRUE(waitForBox());
    EXPECT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].text, kSuccessEn);
    // Once the result box is up, Cancel is honoured and DoModal returns IDCANCEL.
    ui.click(h, kCancel);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(aliveThroughout);
  // The count covers one download only, and the percent is back to 0 once it ends.
  EXPECT_EQ(dlg.progress.size(), 30u);  // one download
  EXPECT_EQ(dlg.downloadPercent, 0);
  EXPECT_FALSE(ExchangeRunning());
}

TEST_F(Firmware, PicturesShowHoverAndCaptions) {
  plug();
  for (const std::string& lang : {LANG_EN_US, LANG_KOREA, LANG_ZH_CN}) {
    theConfig.language = lang;
    CRixDialogFirmwareUpdate dlg;
    ui.onModal([&](Dialog& d) {
      const HWND h = d.GetSafeHwnd();
      // The pointer rests over the Update button before the picture is read.
      ui.mouse(h, MouseInput::Move, {60, 205});
      ui.runUntilIdle();
      const Bitmap& shown = ui.picture(h);
      ASSERT_TRUE(shown.valid());
      EXPECT_EQ(shown.width(), layout::kFirmwareWidth);
      // The Update button under the pointer comes from the hover picture,
      // Cancel from the background.
      EXPECT_EQ(shown.colorAt(50, 203), theApp.firmwareBitmaps[1].colorAt(50, 203));
      EXPECT_EQ(shown.colorAt(240, 203), theApp.firmwareBitmaps[0].colorAt(240, 203));
      // The title is drawn on the background.
      int inked = 0;
      for (int y = 13; y < 45; ++y)
        for (int x = 100; x < 266; ++x) inked += shown.colorAt(x, y) != theApp.firmwareBitmaps[0].colorAt(x, y);
      EXPECT_GT(inked, 50) << lang;
      std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
      // Each language's picture is saved as a PNG named by language in the artifact folder.
      EXPECT_TRUE(shown.savePng(std::string(PAVO_ARTIFACT_DIR) + "/firmware_dialog_" + lang + ".png"));
      d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
  }
}

}  // namespace
