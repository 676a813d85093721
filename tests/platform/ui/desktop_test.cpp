/*
 * Tests the headless desktop services: save and open file dialogs with extension handling and
 * overwrite questions, filter parsing, the colour dialog, notification-area icons and their
 * iconify fallback, the program icon bitmap, opening files beside the program, and device-change
 * notices. Each test builds its own HeadlessBackend and HeadlessDesktop. It scripts the user's
 * answers in advance through scriptFiles, scriptColors and scriptAnswers, then checks what the
 * desktop recorded in fileDialogs, colorDialogs, messageBoxes and openedFiles. Recorder logs every
 * message a window gets, and TempDir gives each test a fresh directory under /tmp that is removed
 * at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/hid/device_change.h"
#include "platform/ui/color_dialog.h"
#include "platform/ui/device_notice.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/headless/desktop.h"
#include "platform/ui/headless/headless.h"
#include "platform/ui/help.h"
#include "platform/ui/program_icon.h"
#include "platform/ui/tray_icon.h"

using namespace pavo::ui;
using pavo::ui::headless::HeadlessBackend;
using pavo::ui::headless::HeadlessDesktop;

namespace {

// One message as Recorder received it; the defaulted equality lets EXPECT_EQ compare whole vectors
// of them in order.
struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Seen&) const = default;
};

// A window that keeps every user and device message it gets.
class Recorder : public Dialog {
 public:
  using Dialog::Dialog;
  bool OnInitDialog() override {
    MoveWindow(0, 0, 200, 100);
    return true;
  }
  // Keeps every message in arrival order, so tests can check both which notices came and their
  // sequence.
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    seen.push_back({message, wParam, lParam});
    return 0;
  }
  std::vector<Seen> seen;
};

class TempDir {
 public:
  // mkdtemp fills in the XXXXXX of the local buffer in place; path copies it into a string before
  // the buffer leaves scope.
  TempDir() {
    char tmpl[] = "/tmp/pavo_desktop_XXXXXX";
    path = mkdtemp(tmpl);
  }
  // Removes the directory with everything the test put in it, including the symbolic links.
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  // Returns the full path of name inside the directory; with create it writes a single byte so the
  // file exists, and without it the path only names a file, as the scripted answers and link paths
  // need.
  std::string file(const std::string& name, bool create = false) const {
    std::string p = path + "/" + name;
    if (create) std::ofstream(p) << "x";
    return p;
  }
  std::string path;
};

// Name and pattern pairs separated by '|', ending in "||"; AsksTheToolkitWithTitleFiltersAndOwner
// shows this parsing into two filters.
const char16_t kProfileFilter[] = u"pro(*.pro)|*.pro|All Files(*.*)|*.*||";

// ---- file dialogs ----

struct SaveCase {
  const char* name;
  std::vector<std::string> existing;  // files there before
  std::vector<const char*> answers;   // names the user confirms in turn, "" cancels
  std::vector<int> boxAnswers;        // answers to the overwrite questions
  // What DoModal must return.
  int result;
  const char* saved;                  // file name of the result
  // How many overwrite questions must be asked.
  int questions;
  std::vector<std::pair<const char*, const char*>> links = {};  // name, what it points to
};

class SaveDialog : public ::testing::TestWithParam<SaveCase> {};

// Worked case replace_no_then_other: keys.pro exists, the answer "keys" becomes keys.pro, one
// question is answered IDNO, the next answer "other" becomes other.pro, which is free, so the
// result is IDOK with other.pro after one question.
TEST_P(SaveDialog, AppendsTheExtensionThenAsksBeforeReplacing) {
  const SaveCase& c = GetParam();
  HeadlessBackend ui;
  HeadlessDesktop desk;
  TempDir dir;
  for (const auto& f : c.existing) dir.file(f, true);
  // symlink(target, linkpath) places the link inside the directory; its target is a bare relative
  // name, so "gone.pro" leads nowhere and "keys.pro" leads to itself.
  for (const auto& [name, to] : c.links) ASSERT_EQ(symlink(to, dir.file(name).c_str()), 0) << name;
  std::vector<std::optional<std::string>> answers;
  // An empty answer becomes nullopt, which the scripted chooser treats as the user cancelling.
  for (const char* a : c.answers) answers.push_back(*a ? std::optional(dir.file(a)) : std::nullopt);
  desk.scriptFiles(answers);
  ui.scriptAnswers(c.boxAnswers);
  CFileDialog dlg(false, u"pro", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kProfileFilter);
  EXPECT_EQ(dlg.DoModal(), c.result);
  // Cases with an empty saved name expect no path at all.
  EXPECT_EQ(dlg.GetPathBytes(), *c.saved ? dir.file(c.saved) : std::string());
  ASSERT_EQ(ui.messageBoxes().size(), static_cast<std::size_t>(c.questions));
  for (const auto& box : ui.messageBoxes()) {
    // Each question must be a Yes/No box about the name with its .pro extension.
    EXPECT_EQ(box.type & MB_TYPEMASK, MB_YESNO);
    EXPECT_NE(box.text.find(u".pro already exists."), std::u16string::npos);
  }
}

// The lambda names each instance after its case, so a failure reads as, for example, link_loop
// rather than a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDialog,
    ::testing::Values(
        SaveCase{"appended", {}, {"keys"}, {}, IDOK, "keys.pro", 0},
        SaveCase{"own_extension_kept", {}, {"keys.xml"}, {}, IDOK, "keys.xml", 0},
        SaveCase{"trailing_dot", {}, {"keys."}, {}, IDOK, "keys.pro", 0},
        // The question is about the name as it will be saved.
        SaveCase{"bare_name_exists_only", {"keys"}, {"keys"}, {}, IDOK, "keys.pro", 0},
        SaveCase{"replace_yes", {"keys.pro"}, {"keys"}, {IDYES}, IDOK, "keys.pro", 1},
        SaveCase{"replace_no_then_other", {"keys.pro"}, {"keys", "other"}, {IDNO}, IDOK, "other.pro", 1},
        SaveCase{"replace_no_then_cancel", {"keys.pro"}, {"keys", ""}, {IDNO}, IDCANCEL, "", 1},
        SaveCase{"cancelled", {}, {""}, {}, IDCANCEL, "", 0},
        // A link is a name that is there, whether or not it leads anywhere.
        SaveCase{"dangling_link", {}, {"keys"}, {IDYES}, IDOK, "keys.pro", 1, {{"keys.pro", "gone.pro"}}},
        SaveCase{"link_loop", {}, {"keys", ""}, {IDNO}, IDCANCEL, "", 1, {{"keys.pro", "keys.pro"}}}),
    [](const auto& test) { return std::string(test.param.name); });

// The dialogs are opened from inside a modal owner so the requests carry a nonzero owner; the save
// one gets the default title, the open one the title set before DoModal.
TEST(FileDialog, AsksTheToolkitWithTitleFiltersAndOwner) {
  HeadlessBackend ui;
  HeadlessDesktop desk;
  Recorder owner;
  ui.onModal([&](Dialog& d) {
    CFileDialog save(false, u"pro", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kProfileFilter);
    save.DoModal();
    CFileDialog open(true, u"bin", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"bin(*.bin)|*.bin");
    open.SetTitle(u"Firmware");
    open.DoModal();
    d.EndDialog(IDOK);
  });
  owner.DoModal();
  ASSERT_EQ(desk.fileDialogs().size(), 2u);
  const FileDialogRequest& s = desk.fileDialogs()[0];
  EXPECT_FALSE(s.open);
  EXPECT_EQ(s.title, u"Save As");
  EXPECT_EQ(s.filters, (std::vector<FileFilter>{{u"pro(*.pro)", {u"*.pro"}}, {u"All Files(*.*)", {u"*.*"}}}));
  EXPECT_NE(s.owner, 0u);
  const FileDialogRequest& o = desk.fileDialogs()[1];
  EXPECT_TRUE(o.open);
  EXPECT_EQ(o.title, u"Firmware");
  EXPECT_EQ(o.filters, (std::vector<FileFilter>{{u"bin(*.bin)", {u"*.bin"}}}));
}

// Only the first pair survives: the name with an empty pattern and everything after it yield no
// filter, and patterns split on ';' lose their spaces; empty or name-only text yields none.
TEST(FileDialog, ParsesFilterTexts) {
  EXPECT_EQ(ParseFileFilter(u"a(*.a;*.b)|*.a; *.b|no patterns||b|*.b"),
            (std::vector<FileFilter>{{u"a(*.a;*.b)", {u"*.a", u"*.b"}}}));
  EXPECT_TRUE(ParseFileFilter(u"").empty());
  EXPECT_TRUE(ParseFileFilter(u"name only").empty());
}

// fw does not exist but fw.bin does, so the extension is added; README exists as typed; missing
// exists in neither form and comes back as typed.
TEST(FileDialog, OpenTakesTheExtensionOnlyWhenItNamesTheFile) {
  HeadlessBackend ui;
  HeadlessDesktop desk;
  TempDir dir;
  dir.file("fw.bin", true);
  dir.file("README", true);
  desk.scriptFiles({dir.file("fw"), dir.file("README"), dir.file("missing")});
  for (const char* expected : {"fw.bin", "README", "missing"}) {
    CFileDialog dlg(true, u"bin", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"bin(*.bin)|*.bin");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathBytes(), dir.file(expected));
  }
  EXPECT_TRUE(ui.messageBoxes().empty());  // an open dialog replaces nothing
}

// Bytes that are not valid UTF-8 keep their raw path with .pro appended but give an empty UTF-16
// name; the valid UTF-8 path converts into full name, file name and extension.
TEST(FileDialog, NamesThatAreNotUtf8ComeBackAsBytesOnly) {
  HeadlessBackend ui;
  HeadlessDesktop desk;
  desk.scriptFiles({std::string("/tmp/pavo_\xff\xfe"), std::string("/tmp/\xed\x95\x9c.pro")});
  CFileDialog latin(false, u"pro");
  ASSERT_EQ(latin.DoModal(), IDOK);
  EXPECT_EQ(latin.GetPathBytes(), "/tmp/pavo_\xff\xfe.pro");
  EXPECT_EQ(latin.GetPathName(), u"");  // never another file's name
  CFileDialog korean(false, u"pro");
  ASSERT_EQ(korean.DoModal(), IDOK);
  EXPECT_EQ(korean.GetPathName(), u"/tmp/\xd55c.pro");
  EXPECT_EQ(korean.GetFileName(), u"\xd55c.pro");
  EXPECT_EQ(korean.GetFileExt(), u"pro");
}

// Without a HeadlessDesktop there is no chooser and DoModal reports cancel; a quit posted while
// the chooser is open also cancels and discards the path it returned.
TEST(FileDialog, CancelledByQuitOrMissingToolkit) {
  HeadlessBackend ui;
  {
    CFileDialog none(false, u"pro");
    EXPECT_EQ(none.DoModal(), IDCANCEL);  // no desktop service at all
  }
  HeadlessDesktop desk;
  desk.onFileDialog([](const FileDialogRequest&) {
    PostQuitMessage(0);  // the program ends while the chooser is open
    return std::optional<std::string>("/tmp/keys.pro");
  });
  CFileDialog dlg(false, u"pro");
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(dlg.GetPathBytes().empty());
}

// ---- colour dialog ----

TEST(ColorDialog, RoundTripsTheColourAndCancels) {
  HeadlessBackend ui;
  HeadlessDesktop desk;
  const UINT flags = CC_FULLOPEN | CC_RGBINIT;
  // Consumed one per DoModal in order: kUnchanged confirms without touching the colour, a colour
  // confirms that colour, and nullopt cancels.
  desk.scriptColors({HeadlessDesktop::kUnchanged, RGB(10, 20, 30), std::nullopt, HeadlessDesktop::kUnchanged});
  CColorDialog same(RGB(255, 111, 0), flags);
  EXPECT_EQ(same.DoModal(), IDOK);
  EXPECT_EQ(same.GetColor(), RGB(255, 111, 0));
  CColorDialog changed(RGB(255, 111, 0), flags);
  EXPECT_EQ(changed.DoModal(), IDOK);
  EXPECT_EQ(changed.GetColor(), RGB(10, 20, 30));
  CColorDialog cancelled(RGB(1, 2, 3), flags);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3));
  CColorDialog black(RGB(9, 9, 9), CC_FULLOPEN);  // without CC_RGBINIT it opens on black
  EXPECT_EQ(black.DoModal(), IDOK);
  EXPECT_EQ(black.GetColor(), RGB(0, 0, 0));
  // All four requests are recorded, the cancelled one included.
  ASSERT_EQ(desk.colorDialogs().size(), 4u);
  EXPECT_EQ(desk.colorDialogs()[0].initial, RGB(255, 111, 0));
  EXPECT_EQ(desk.colorDialogs()[0].flags, flags);
  // The dialog opened without CC_RGBINIT was asked with initial colour 0.
  EXPECT_EQ(desk.colorDialogs()[3].initial, 0u);
}

// ---- notification-area icon ----

class Tray : public ::testing::Test {
 protected:
  // The icon is bound to main's handle with id 128; each test adds it itself.
  void SetUp() override {
    main.Create(nullptr);
    main.ShowWindow(SW_SHOW);
    icon.window = main.GetSafeHwnd();
    icon.id = 128;
    icon.tip = u"Pavo";
  }
  HeadlessBackend ui;
  HeadlessDesktop desk;
  Recorder main;
  NotifyIconData icon;
};

TEST_F(Tray, AddChangeTipRemove) {
  EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, icon));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, icon));  // one icon per id
  ASSERT_NE(desk.trayIcon(icon.window, 128), nullptr);
  icon.tip = u"Pavo 2";
  EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, icon));
  EXPECT_EQ(desk.trayIcon(icon.window, 128)->tip, u"Pavo 2");
  EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, icon));
  EXPECT_TRUE(desk.trayIcons().empty());
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, icon));  // harmless twice
  EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, icon));
}

TEST_F(Tray, MouseActionsReachTheWindowAsItsNotice) {
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, icon));
  main.ShowWindow(SW_HIDE);
  EXPECT_FALSE(ui.isVisible(main.GetSafeHwnd()));
  // A mouse action on a known icon reaches its window as WM_TRAY_NOTIFY with the id as wParam and
  // the mouse message as lParam, even while the window is hidden.
  desk.trayMouse(icon.window, 128, WM_LBUTTONDBLCLK);
  desk.trayMouse(icon.window, 128, WM_RBUTTONUP);
  desk.trayMouse(icon.window, 7, WM_RBUTTONUP);  // no such icon
  ui.runUntilIdle();
  EXPECT_EQ(main.seen, (std::vector<Seen>{{WM_TRAY_NOTIFY, 128, WM_LBUTTONDBLCLK}, {WM_TRAY_NOTIFY, 128, WM_RBUTTONUP}}));
  Shell_NotifyIcon(NIM_DELETE, icon);
  desk.trayMouse(icon.window, 128, WM_LBUTTONDBLCLK);
  ui.runUntilIdle();
  // Once the icon is deleted, actions on it reach nobody.
  EXPECT_EQ(main.seen.size(), 2u);
}

TEST_F(Tray, IconGoesWithItsWindow) {
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, icon));
  // Destroying the window also removes every icon added for it.
  main.DestroyWindow();
  EXPECT_TRUE(desk.trayIcons().empty());
  EXPECT_EQ(FindNotifyIcon(icon.window, 128), nullptr);
}

// Without a notification area, hiding a window that has an icon iconifies it instead. Restoring
// the window is then reported as a double click on the icon, id 128.
TEST_F(Tray, WithoutANotificationAreaHidingIconifies) {
  desk.setNotificationArea(false);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, icon));
  main.ShowWindow(SW_HIDE);
  EXPECT_TRUE(desk.iconified(main.GetSafeHwnd()));
  EXPECT_TRUE(ui.isVisible(main.GetSafeHwnd()));  // still on the screen, in the task bar
  desk.restore(main.GetSafeHwnd());
  ui.runUntilIdle();
  EXPECT_EQ(main.seen, (std::vector<Seen>{{WM_TRAY_NOTIFY, 128, WM_LBUTTONDBLCLK}}));
  // A window without an icon hides as usual.
  Shell_NotifyIcon(NIM_DELETE, icon);
  main.ShowWindow(SW_SHOW);
  main.ShowWindow(SW_HIDE);
  EXPECT_FALSE(ui.isVisible(main.GetSafeHwnd()));
}

TEST(ProgramIcon, DrawsAnOpaqueCapOnATransparentSquare) {
  Bitmap icon = ProgramIcon(48);
  ASSERT_TRUE(icon.valid());
  EXPECT_EQ(icon.width(), 48);
  // The top byte of a pixel is its alpha: 0 at the corner, 0xFF on the rim at (24, 4); a size of 0
  // gives no bitmap.
  EXPECT_EQ(icon.pixel(0, 0) >> 24, 0u);        // corner outside the rounded cap
  EXPECT_EQ(icon.pixel(24, 4) >> 24, 0xFFu);    // the rim
  EXPECT_FALSE(ProgramIcon(0).valid());
}

// ---- opening files ----

// The running test program: a file that is there beside the program.
std::string ownFileName() {
  char buf[4096];
  // readlink writes no terminator, so its returned length sizes the string; on failure n is -1 and
  // the path is empty.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  const std::string path(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  // With no '/' rfind gives npos and npos + 1 wraps to 0, so substr returns the whole string,
  // which is empty in the failure case.
  return path.substr(path.rfind('/') + 1);
}

TEST(Help, OpensTheFileBesideTheProgram) {
  HeadlessBackend ui;
  HeadlessDesktop desk;
  EXPECT_TRUE(OpenProgramFile(ownFileName()));
  EXPECT_FALSE(OpenProgramFile("Pavo.chm"));  // not there: no handler is asked
  EXPECT_FALSE(OpenProgramFile("../etc/passwd"));  // only a plain name
  EXPECT_FALSE(OpenProgramFile(""));
  // A relative name is resolved against the current directory, as the second recorded path shows.
  EXPECT_TRUE(ShellOpenFile("relative.txt"));
  ASSERT_EQ(desk.openedFiles().size(), 2u);
  EXPECT_EQ(desk.openedFiles()[0], ProgramDirectory() + "/" + ownFileName());
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(desk.openedFiles()[1], std::string(cwd) + "/relative.txt");
  // No handler for it: told as a failure.
  desk.setHandlerFound(false);
  EXPECT_FALSE(OpenProgramFile(ownFileName()));
  // A failed open is not added to openedFiles.
  EXPECT_EQ(desk.openedFiles().size(), 2u);
}

// ---- device-change notices ----

TEST(DeviceNotice, ReachesHiddenWindowsFromAnyThread) {
  // The registered window is never shown and still gets notices; other was never registered and
  // gets none.
  HeadlessBackend ui;
  HeadlessDesktop desk;
  Recorder registered, other;
  registered.Create(nullptr);  // never shown
  other.Create(nullptr);
  RegisterDeviceNotification(registered.GetSafeHwnd());
  // notifyDeviceChange(false) arrives as DBT_DEVICEREMOVECOMPLETE even from another thread, and
  // BroadcastDeviceChange(true) as DBT_DEVICEARRIVAL, in the order raised.
  std::thread([] { pavo::hid::notifyDeviceChange(false); }).join();  // the simulated keyboard unplugged
  BroadcastDeviceChange(true);
  ui.runUntilIdle();
  EXPECT_EQ(registered.seen, (std::vector<Seen>{{WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0},
                                                {WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0}}));
  EXPECT_TRUE(other.seen.empty());
  UnregisterDeviceNotification(registered.GetSafeHwnd());
  BroadcastDeviceChange(true);
  ui.runUntilIdle();
  // After UnregisterDeviceNotification no further notice reaches the window.
  EXPECT_EQ(registered.seen.size(), 2u);
}

// onModal fires for both dialogs, told apart by address. The child's turn raises the notice and
// dispatches it while main sits under the child's modal loop.
TEST(DeviceNotice, ReachesAWindowUnderAModalDialog) {
  HeadlessBackend ui;
  HeadlessDesktop desk;
  Recorder main;
  Recorder child(&main);
  std::vector<Seen> seenDuringModal;
  ui.onModal([&](Dialog& d) {
    if (&d == &main) {
      RegisterDeviceNotification(main.GetSafeHwnd());
      child.DoModal();
      main.EndDialog(IDOK);
      return;
    }
    pavo::hid::notifyDeviceChange(false);
    ui.runUntilIdle();
    seenDuringModal = main.seen;
    d.EndDialog(IDOK);
  });
  main.DoModal();
  EXPECT_EQ(seenDuringModal, (std::vector<Seen>{{WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0}}));
}

TEST(DeviceNotice, DroppedForAWindowThatIsGone) {
  HeadlessBackend ui;
  HeadlessDesktop desk;
  HWND gone;
  {
    // The Recorder is destroyed at the end of this block, which must drop its registration.
    Recorder w;
    w.Create(nullptr);
    gone = w.GetSafeHwnd();
    RegisterDeviceNotification(gone);
  }
  EXPECT_FALSE(IsDeviceNotificationRegistered(gone));
  BroadcastDeviceChange(false);  // nothing to reach, nothing breaks
  ui.runUntilIdle();
}

}  // namespace
