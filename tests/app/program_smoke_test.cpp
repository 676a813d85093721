// The real program on a virtual X server with a simulated keyboard: its main
// window appears at the right size with the picture of its device type.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "layout/bitmap_ids.h"
#include "layout/keymap_layout.h"
#include "layout/main_window_layout.h"
#include "layout/virtual_keyboard_layout.h"
#include "model/keyboard_config.h"
#include "platform/strings/u16.h"
#include "platform/ui/gtk/gtk_backend.h"
#include "platform/ui/skin_module.h"
#include "tests/simulator/keyboard_choice.h"
#include "tests/support/xvfb_helpers.h"

// Last: its macros would change names above.
#include <X11/Xlib.h>

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

using pavo::testing::grabScreen;
using pavo::testing::xdotool;

// Bounding box of the pixels that are not black (the bare screen).
Rect drawnArea(const Bitmap& screen) {
  Rect box{screen.width(), screen.height(), 0, 0};
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) {
      if ((screen.pixel(x, y) & 0xFFFFFFu) == 0) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  return box;
}

// Share of the pixels of area (screen) equal to the picture's.
double match(const Bitmap& screen, Point origin, const Bitmap& picture, const layout::Box& area) {
  int same = 0, all = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      ++all;
      same += screen.colorAt(origin.x + x, origin.y + y) == picture.colorAt(x, y);
    }
  return all ? static_cast<double>(same) / all : 0;
}

struct Case {
  const char* product;
  int deviceType;
};

class ProgramSmoke : public testing::TestWithParam<Case> {};

TEST_P(ProgramSmoke, MainWindowShowsItsPicture) {
  const Case c = GetParam();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pavo-smoke-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string shot = std::string(PAVO_ARTIFACT_DIR) + "/pavo_main_" + c.product + ".png";
  std::filesystem::create_directories(PAVO_ARTIFACT_DIR);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("PAVO_KEYBOARD", (std::string("simulated:") + c.product).c_str(), 1);
    setenv("PAVO_KEYBOARD_STATE", (dir / "state").c_str(), 1);
    execl(PAVO_PROGRAM, PAVO_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }

  Bitmap screen;
  Rect area;
  const Rect want{330, 200, 330 + layout::kMainWidth, 200 + layout::kMainHeight};
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!gtk::saveScreenshot(shot)) continue;
    screen = Bitmap::loadPng(shot);
    if (!screen.valid()) continue;
    area = drawnArea(screen);
    if (area == want) break;
  }
  // Once more after the first paint has settled.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(gtk::saveScreenshot(shot));
  screen = Bitmap::loadPng(shot);
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);

  ASSERT_TRUE(screen.valid());
  EXPECT_EQ(drawnArea(screen), want);

  SkinModule skin;
  ASSERT_TRUE(skin.load()) << skin.error();
  Bitmap mine = skin.bitmap(layout::mainBitmapIds(c.deviceType).background);
  Bitmap other = skin.bitmap(layout::mainBitmapIds(c.deviceType == 1 ? 2 : 1).background);
  const Point origin{want.left, want.top};
  // The tool bar shows this device type's buttons.
  const layout::Box toolbar{10, 86, 960, 92};
  // Without the backlight button the first slot stays empty.
  const layout::Box firstSlot{17, 118, 108, 127};
  EXPECT_GT(match(screen, origin, mine, toolbar), 0.95);
  EXPECT_GT(match(screen, origin, mine, firstSlot), 0.95);
  EXPECT_LT(match(screen, origin, other, firstSlot), 0.5);
  // The keyboard outside the keys (marks and hover change those).
  EXPECT_GT(match(screen, origin, mine, {206, 157, 222, 470}), 0.95);
}

INSTANTIATE_TEST_SUITE_P(Types, ProgramSmoke, testing::Values(Case{"503a", 1}, Case{"513a", 2}),
                         [](const auto& test) { return std::string(test.param.product); });


// Clicks with the pointer at a screen point, through the X server.
void clickAt(int x, int y) {
  ASSERT_TRUE(xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
}

int storedRecords(const std::filesystem::path& state) {
  std::ifstream in(state);
  std::string line;
  int records = 0;
  while (std::getline(in, line)) records += line.rfind("record ", 0) == 0;
  return records;
}

// Waits until the screen shows a picture of the skin module at origin.
bool waitFor(const std::string& shot, const Bitmap& picture, Point origin, const layout::Box& area, Bitmap& screen) {
  for (int i = 0; i < 60; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!gtk::saveScreenshot(shot)) continue;
    screen = Bitmap::loadPng(shot);
    if (screen.valid() && match(screen, origin, picture, area) > 0.9) return true;
  }
  return false;
}

TEST(ProgramSmokeCommands, FirmwareDialogOpensAndWriteReachesTheKeyboard) {
  if (!pavo::testing::xdotoolInstalled()) GTEST_SKIP() << "xdotool is not installed";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pavo-smoke-write-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
  const std::filesystem::path state = dir / "state";
  const std::string shot = std::string(PAVO_ARTIFACT_DIR) + "/pavo_firmware_dialog.png";

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("PAVO_KEYBOARD", "simulated:503a", 1);
    setenv("PAVO_KEYBOARD_STATE", state.c_str(), 1);
    execl(PAVO_PROGRAM, PAVO_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  SkinModule skin;
  ASSERT_TRUE(skin.load()) << skin.error();
  const Point main{330, 200};
  Bitmap screen;
  const bool mainShown =
      waitFor(shot, skin.bitmap(layout::mainBitmapIds(1).background), main, {206, 157, 222, 470}, screen);
  // The firmware dialog, centred over the main window.
  const Point firmware{330 + (layout::kMainWidth - 370) / 2, 200 + (layout::kMainHeight - 250) / 2};
  bool firmwareShown = false;
  int records = 0;
  if (mainShown) {
    clickAt(main.x + 690, main.y + 110);
    firmwareShown = waitFor(shot, skin.bitmap(128), firmware, {16, 60, 354, 190}, screen);
    clickAt(firmware.x + 282, firmware.y + 218);  // Cancel
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    clickAt(main.x + 380, main.y + 110);  // WriteKeys
    for (int i = 0; i < 100 && records == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      records = storedRecords(state);
    }
  }
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(mainShown);
  EXPECT_TRUE(firmwareShown);
  // The default table of a 503a holds a record for every key on the top layer.
  EXPECT_GE(records, 87);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// ---- a profile opened, written and read back by a second start ----

// What a command prints, or "" when it cannot run.
std::string outputOf(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    pclose(pipe);
  }
  return text;
}

// The shown toplevel windows whose title is exactly title ("" when none).
// xdotool matches names as a regular expression without regard to case, so
// the titles are compared here.
std::string shownWindow(const std::string& title) {
  std::istringstream ids(outputOf("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
  for (std::string id; ids >> id;) {
    std::string name = outputOf("xdotool getwindowname " + id + " 2>/dev/null");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    if (name == title) return id;
  }
  return "";
}

// Polls done every 100 ms until it holds or timeoutMs passed.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// Pixels of area (at origin) that differ between two screens.
int differing(const Bitmap& a, const Bitmap& b, Point origin, const layout::Box& area) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      n += a.colorAt(origin.x + x, origin.y + y) != b.colorAt(origin.x + x, origin.y + y);
  return n;
}

// The records of the simulated keyboard's state file, by index.
std::map<int, std::string> recordsOf(const std::filesystem::path& state) {
  std::ifstream in(state);
  std::map<int, std::string> records;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string what, bytes;
    int index = -1;
    if (fields >> what >> index >> bytes && what == "record") records[index] = bytes;
  }
  return records;
}

// Indexes whose record is not the same in both (also those one lacks).
std::vector<int> differentRecords(const std::map<int, std::string>& a, const std::map<int, std::string>& b) {
  std::vector<int> indexes;
  for (int i = 0; i < 2 * 87; ++i) {
    const auto x = a.find(i), y = b.find(i);
    if ((x == a.end()) != (y == b.end()) || (x != a.end() && x->second != y->second)) indexes.push_back(i);
  }
  return indexes;
}

// The real program on a simulated keyboard (product id, 503a by default)
// keeping its tables in state; ended with the object, whatever the test did.
class RunningProgram {
 public:
  RunningProgram(const std::filesystem::path& state, const std::filesystem::path& home,
                 const std::string& product = "503a", const std::map<std::string, std::string>& more = {},
                 const std::filesystem::path& errors = {}) {
    std::map<std::string, std::string> set = {
        {"PAVO_KEYBOARD", "simulated:" + product},
        {"PAVO_KEYBOARD_STATE", state.string()},
        // The file chooser keeps its settings and recent files away from the user's.
        {"GSETTINGS_BACKEND", "memory"},
        {"GTK_USE_PORTAL", "0"},
        {"XDG_DATA_HOME", home.string()},
        {"XDG_CONFIG_HOME", home.string()},
        {"XDG_CACHE_HOME", home.string()},
    };
    set.insert(more.begin(), more.end());
    // Made before the fork: the child only calls exec.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (set.count(entry.substr(0, entry.find('='))) == 0) env.push_back(entry);
    }
    for (const auto& [name, value] : set) env.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char program[] = PAVO_PROGRAM;
    char* argv[] = {program, nullptr};
    const std::string errorsTo = errors.string();
    pid_ = fork();
    if (pid_ == 0) {
      if (!errorsTo.empty()) {
        const int fd = open(errorsTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
      }
      execve(program, argv, envp.data());
      _exit(127);
    }
  }
  ~RunningProgram() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

class ProgramRoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("pavo-smoke-profile-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "home");
    std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
    ASSERT_TRUE(skin_.load()) << skin_.error();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static Point centre(int id) {
    for (const layout::ItemSpec& item : layout::mainWindowItems(1))
      if (item.id == id)
        return {kMain.x + (item.rect.left + item.rect.right) / 2, kMain.y + (item.rect.top + item.rect.bottom) / 2};
    ADD_FAILURE() << "no item " << id;
    return kMain;
  }
  static layout::Box keyRect(int key) { return layout::kKeys[key - 1].rect; }

  bool mainWindowShown() {
    Bitmap screen;
    return waitFor(scratch().string(), skin_.bitmap(layout::mainBitmapIds(1).background), kMain, {206, 157, 222, 470},
                   screen);
  }
  // The screen once it stayed the same twice in a row with no other window
  // over the main window, checked by shows; invalid when that never came.
  Bitmap settledScreen(const std::function<bool(const Bitmap&)>& shows) {
    Bitmap last, now;
    const bool settled = waitUntil(
        [&] {
          now = grabScreen(scratch().string());
          const bool same = now.valid() && last.valid() && differing(now, last, kMain, kKeyboard) == 0;
          last = now;
          return same && shown("Open").empty() && shown("Pavo").empty() && shows(now);
        },
        15000);
    return settled ? now : Bitmap{};
  }
  // Clicks item id until the "OK!!" box of a finished transfer appears (the
  // clicks just after an open are refused), then closes the box.
  bool runToSuccess(int id) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      clickAt(centre(id).x, centre(id).y);
      if (waitUntil([] { return !shown("Pavo").empty(); }, 3000)) return closeBox();
    }
    return false;
  }
  // Opens path through the file chooser as a user would: Ctrl+L, the path, Enter.
  bool openProfile(const std::filesystem::path& path) {
    const Point open = centre(layout::ID_OPEN);
    for (int attempt = 0; attempt < 5 && shown("Open").empty(); ++attempt) {
      xdotool("mousemove " + std::to_string(open.x) + " " + std::to_string(open.y) + " click 1");
      waitUntil([] { return !shown("Open").empty(); }, 5000);
    }
    const std::string chooser = shown("Open");
    if (chooser.empty()) return false;
    if (!xdotool("windowfocus --sync " + chooser) || !xdotool("key --clearmodifiers ctrl+l") ||
        !xdotool("type --delay 20 '" + path.string() + "'"))
      return false;
    // The chooser takes Enter once it has read what was typed.
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (waitUntil([] { return shown("Open").empty(); }, 1000)) return true;
      xdotool("windowfocus --sync " + chooser + " key Return");
    }
    return shown("Open").empty();
  }
  static bool closeBox() {
    for (int attempt = 0; attempt < 10; ++attempt) {
      const std::string box = shown("Pavo");
      if (box.empty()) return true;
      xdotool("windowfocus --sync " + box + " key Return");
      waitUntil([] { return shown("Pavo").empty(); }, 1000);
    }
    return shown("Pavo").empty();
  }
  static std::string shown(const std::string& title) { return shownWindow(title); }
  std::filesystem::path scratch() const { return dir_ / "screen.png"; }

  // Differs from the defaults on three keys of the top layer (a combination
  // and a macro, both marked on the keyboard, and a plain key sending
  // another key's code) and one of the Fn layer.
  std::filesystem::path writeProfile() {
    CKeyboardConfig config;
    config.deviceType = 1;
    config.ResetToDefaults();
    CKeyList combo;
    combo.SizeOfView = 6;
    combo.SetItem(200000, u"LCTRL");
    combo.SetItem(200000, u"C");
    CKeyList macro;
    macro.SizeOfView = 9;
    for (const char16_t* item : {u"A Down", u"<30 ms>", u"A UP"}) macro.SetItem(200000, item);
    config.keyMode[comboKey_ * 2] = KEY_MODE_COMBO;
    config.keyList[comboKey_ * 2].Assign(combo);
    config.keyMode[macroKey_ * 2] = KEY_MODE_MACRO;
    config.keyList[macroKey_ * 2].Assign(macro);
    config.keyHwCode[remappedKey_ * 2] = config.GetDefaultHwCode(keyNamed(u"F"), 0);
    config.keyMode[fnMacroKey_ * 2 + 1] = KEY_MODE_MACRO;
    config.keyList[fnMacroKey_ * 2 + 1].Assign(macro);
    const std::filesystem::path path = dir_ / "changed.pro";
    return config.SaveProfile(pavo::str::fromLatin1(path.string())) ? path : std::filesystem::path{};
  }

  static constexpr Point kMain{330, 200};
  static constexpr layout::Box kKeyboard{222, 173, 1058, 470};
  static int keyNamed(std::u16string_view caption) {
    for (const layout::KeySpec& k : layout::kKeys)
      if (caption == k.caption) return k.key;
    ADD_FAILURE() << "no such key";
    return 1;
  }
  const int comboKey_ = keyNamed(u"A"), macroKey_ = keyNamed(u"S"), remappedKey_ = keyNamed(u"D"),
            fnMacroKey_ = keyNamed(u"G");
  std::filesystem::path dir_;
  SkinModule skin_;
};

TEST_F(ProgramRoundTrip, OpenedProfileIsWrittenAndReadBackByTheNextStart) {
  if (!pavo::testing::xdotoolInstalled()) GTEST_SKIP() << "xdotool is not installed";
  const std::filesystem::path profile = writeProfile();
  ASSERT_FALSE(profile.empty());
  const std::filesystem::path state = dir_ / "state";
  auto everyKeyButChanged = [&](const Bitmap& a, const Bitmap& b) {
    for (int key = 1; key <= 87; ++key)
      if (key != comboKey_ && key != macroKey_ && differing(a, b, kMain, keyRect(key)) != 0) return false;
    return true;
  };

  // No key under the pointer: a hovered key looks different.
  ASSERT_TRUE(xdotool("mousemove 5 5"));
  std::map<int, std::string> defaults, written;
  Bitmap opened;
  {
    RunningProgram first(state, dir_ / "home");
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(mainWindowShown());
    const Bitmap fresh = settledScreen([](const Bitmap&) { return true; });
    ASSERT_TRUE(fresh.valid());
    // The defaults first, to tell the profile's entries from them.
    ASSERT_TRUE(runToSuccess(layout::ID_WRITE_KEYS));
    defaults = recordsOf(state);

    ASSERT_TRUE(openProfile(profile));
    // The two marked keys change; no other key does.
    opened = settledScreen([&](const Bitmap& now) {
      return differing(now, fresh, kMain, keyRect(comboKey_)) > 0 && differing(now, fresh, kMain, keyRect(macroKey_)) > 0;
    });
    ASSERT_TRUE(opened.valid()) << "the opened profile's marks never showed";
    EXPECT_TRUE(everyKeyButChanged(opened, fresh));
    ASSERT_TRUE(gtk::saveScreenshot(std::string(PAVO_ARTIFACT_DIR) + "/pavo_main_profile_opened.png"));
    ASSERT_TRUE(runToSuccess(layout::ID_WRITE_KEYS));
    written = recordsOf(state);
  }
  // The keyboard holds the profile: the four changed entries and nothing else.
  EXPECT_EQ(written.size(), defaults.size());
  EXPECT_EQ(differentRecords(defaults, written).size(), 4u) << testing::PrintToString(differentRecords(defaults, written));

  // The next start reads the keyboard: the same marks show, and writing
  // what it read gives the keyboard the same table again.
  RunningProgram second(state, dir_ / "home");
  ASSERT_TRUE(second.started());
  ASSERT_TRUE(mainWindowShown());
  ASSERT_TRUE(runToSuccess(layout::ID_READ_ALL));
  const Bitmap read = settledScreen([&](const Bitmap& now) { return differing(now, opened, kMain, kKeyboard) == 0; });
  EXPECT_TRUE(read.valid()) << "the keyboard read back does not show as the opened profile did";
  ASSERT_TRUE(runToSuccess(layout::ID_WRITE_KEYS));
  EXPECT_EQ(differentRecords(recordsOf(state), written), std::vector<int>{});
}

TEST_F(ProgramRoundTrip, HelpWithoutAViewerIsToldInABoxOfTheProgramsName) {
  if (!pavo::testing::xdotoolInstalled()) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_TRUE(xdotool("mousemove 5 5"));
  // No handler for any file type: the desktop's lists of programs are empty.
  const std::string nothing = (dir_ / "home").string();
  RunningProgram program(dir_ / "state", dir_ / "home", "503a",
                         {{"XDG_DATA_DIRS", nothing}, {"XDG_CONFIG_DIRS", nothing}});
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(mainWindowShown());
  const Point help = centre(layout::ID_HELP_BUTTON);
  bool told = false;
  for (int attempt = 0; attempt < 5 && !told; ++attempt) {
    clickAt(help.x, help.y);
    told = waitUntil([] { return !shown("Pavo").empty(); }, 3000);
  }
  EXPECT_TRUE(told) << "no box titled Pavo";
  EXPECT_TRUE(closeBox());
}

// The lines of GTK's and GLib's warnings in what a program wrote to stderr.
std::vector<std::string> toolkitWarnings(const std::filesystem::path& errors) {
  std::vector<std::string> found;
  std::ifstream in(errors);
  for (std::string line; std::getline(in, line);) {
    if (line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos ||
        line.find("GLib-") != std::string::npos)
      found.push_back(line);
  }
  return found;
}

// A key pressed and let go while Ctrl is held, as a hand types it: GTK's
// file chooser warns of a press and release that come together.
bool heldCtrlKey(const std::string& key) {
  const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
  bool ok = xdotool("keydown ctrl");
  pause();
  ok = ok && xdotool("keydown " + key);
  pause();
  ok = xdotool("keyup " + key) && ok;
  pause();
  return xdotool("keyup ctrl") && ok;
}

TEST_F(ProgramRoundTrip, StandardWindowsLeaveNoToolkitWarnings) {
  if (!pavo::testing::xdotoolInstalled()) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_TRUE(xdotool("mousemove 5 5"));
  const std::filesystem::path errors = dir_ / "stderr.txt";
  const std::filesystem::path firmwareFile = dir_ / "firmware.bin";
  std::ofstream(firmwareFile) << ":00000001FF\n";
  {
    RunningProgram program(dir_ / "state", dir_ / "home", "503a", {}, errors);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(mainWindowShown());
    // A message box, answered.
    ASSERT_TRUE(runToSuccess(layout::ID_WRITE_KEYS));
    // The firmware dialog's file chooser: a path typed into its location.
    const Point firmware{kMain.x + (layout::kMainWidth - 370) / 2, kMain.y + (layout::kMainHeight - 250) / 2};
    Bitmap screen;
    clickAt(centre(layout::ID_FIRMWARE).x, centre(layout::ID_FIRMWARE).y);
    ASSERT_TRUE(waitFor(scratch().string(), skin_.bitmap(128), firmware, {16, 60, 354, 190}, screen));
    for (int attempt = 0; attempt < 5 && shown("Open").empty(); ++attempt) {
      clickAt(firmware.x + 301, firmware.y + 124);
      waitUntil([] { return !shown("Open").empty(); }, 5000);
    }
    const std::string chooser = shown("Open");
    ASSERT_FALSE(chooser.empty()) << "no file chooser";
    ASSERT_TRUE(xdotool("windowfocus --sync " + chooser));
    ASSERT_TRUE(heldCtrlKey("l"));
    ASSERT_TRUE(xdotool("type --delay 20 '" + firmwareFile.string() + "'"));
    for (int attempt = 0; attempt < 10 && !shown("Open").empty(); ++attempt) {
      if (waitUntil([] { return shown("Open").empty(); }, 1000)) break;
      xdotool("windowfocus --sync " + chooser + " key Return");
    }
    EXPECT_TRUE(shown("Open").empty()) << "the chooser stayed";
    // Cancel ends the dialog; the main window stays.
    clickAt(firmware.x + 282, firmware.y + 218);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  EXPECT_EQ(toolkitWarnings(errors), std::vector<std::string>{});
}

// ---- the desktop's start-up feedback ends with the first window ----

// The start-up messages programs send to the root window ("remove: ID=..."),
// read as a launcher reads them: from before the program starts.
class StartupMessages {
 public:
  StartupMessages() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
    begin_ = XInternAtom(display_, "_NET_STARTUP_INFO_BEGIN", False);
    more_ = XInternAtom(display_, "_NET_STARTUP_INFO", False);
    XSync(display_, False);
  }
  ~StartupMessages() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  StartupMessages(const StartupMessages&) = delete;
  StartupMessages& operator=(const StartupMessages&) = delete;
  bool open() const { return display_ != nullptr; }
  bool waitFor(const std::string& message, int timeoutMs) {
    return waitUntil(
        [&] {
          read();
          return std::find(seen_.begin(), seen_.end(), message) != seen_.end();
        },
        timeoutMs);
  }

 private:
  // A message comes in pieces of 20 bytes and ends with a zero byte.
  void read() {
    while (XPending(display_) > 0) {
      XEvent e;
      XNextEvent(display_, &e);
      if (e.type != ClientMessage || e.xclient.format != 8) continue;
      if (e.xclient.message_type == begin_)
        piece_.clear();
      else if (e.xclient.message_type != more_)
        continue;
      for (char c : e.xclient.data.b) {
        if (c == '\0') {
          seen_.push_back(piece_);
          piece_.clear();
          break;
        }
        piece_ += c;
      }
    }
  }
  Display* display_;
  Atom begin_ = 0, more_ = 0;
  std::string piece_;
  std::vector<std::string> seen_;
};

struct StartupCase {
  const char* name;
  const char* faults;  // of the simulated keyboard: held shows a box before any window
  const char* scale;   // GDK_SCALE: 2 puts the standard windows on a connection of their own
  const char* title;   // of the first window shown
};

class ProgramStartup : public testing::TestWithParam<StartupCase> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("pavo-smoke-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "home");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_;
};

TEST_P(ProgramStartup, FirstWindowEndsTheStartupFeedback) {
  if (!pavo::testing::xdotoolInstalled()) GTEST_SKIP() << "xdotool is not installed";
  const StartupCase c = GetParam();
  StartupMessages messages;
  ASSERT_TRUE(messages.open());
  const std::string id = std::string("pavo-smoke-") + c.name;
  RunningProgram program(dir_ / "state", dir_ / "home", "503a",
                         {{"DESKTOP_STARTUP_ID", id}, {"PAVO_SIM_FAULTS", c.faults}, {"GDK_SCALE", c.scale}});
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(waitUntil([&] { return !shownWindow(c.title).empty(); }, 15000)) << "no window titled " << c.title;
  EXPECT_TRUE(messages.waitFor("remove: ID=\"" + id + "\"", 5000)) << "the start-up feedback stays";
}

INSTANTIATE_TEST_SUITE_P(FirstWindows, ProgramStartup,
                         testing::Values(StartupCase{"main_window", "", "1", "pavo"},
                                         StartupCase{"box", "held", "1", "Pavo"},
                                         StartupCase{"scaled_box", "held", "2", "Pavo"}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- the key assignment dialog opened from a key, its pages by their tabs ----

// Where a shown window of w x h pixels stands on the screen; {-1, -1} when none is shown.
Point shownWindowOfSize(int w, int h) {
  std::istringstream ids(outputOf("xdotool search --onlyvisible --name '.*' 2>/dev/null"));
  for (std::string id; ids >> id;) {
    // "X=..", "Y=..", "WIDTH=..", "HEIGHT=.." lines.
    std::istringstream lines(outputOf("xdotool getwindowgeometry --shell " + id + " 2>/dev/null"));
    std::map<std::string, int> g;
    for (std::string line; std::getline(lines, line);)
      if (const auto eq = line.find('='); eq != std::string::npos && line.compare(0, 6, "SCREEN") != 0)
        g[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    if (g["WIDTH"] == w && g["HEIGHT"] == h) return {g["X"], g["Y"]};
  }
  return {-1, -1};
}

struct KeyDialogCase {
  const char* product;
  int deviceType;
  std::vector<int> pages;  // 1..7
};

class ProgramKeyDialog : public testing::TestWithParam<KeyDialogCase> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("pavo-smoke-keymap-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "home");
    std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The dialog's part of the screen once two grabs agree on it; invalid
  // when they never did.
  Bitmap settledDialog(Point at) {
    Bitmap last, now;
    const layout::Box area{0, 0, layout::kKeyMapWidth, layout::kKeyMapHeight};
    const bool settled = waitUntil(
        [&] {
          now = grabScreen((dir_ / "screen.png").string());
          const bool same = now.valid() && last.valid() && differing(now, last, at, area) == 0;
          last = now;
          return same;
        },
        15000);
    if (!settled) return {};
    Bitmap crop = Bitmap::create(layout::kKeyMapWidth, layout::kKeyMapHeight);
    {
      Canvas c(crop);
      c.BitBlt(0, 0, layout::kKeyMapWidth, layout::kKeyMapHeight, now, at.x, at.y);
    }
    return crop;
  }
  static Point itemCentre(int id, Point at) {
    for (const layout::KeyMapItem& k : layout::kKeyMapItems)
      if (k.item.id == id) return {at.x + (k.item.rect.left + k.item.rect.right) / 2, at.y + (k.item.rect.top + k.item.rect.bottom) / 2};
    ADD_FAILURE() << "no item " << id;
    return at;
  }
  std::filesystem::path dir_;
};

TEST_P(ProgramKeyDialog, KeyClickOpensTheDialogAndTabsShowThePages) {
  if (!pavo::testing::xdotoolInstalled()) GTEST_SKIP() << "xdotool is not installed";
  const KeyDialogCase c = GetParam();
  SkinModule skin;
  ASSERT_TRUE(skin.load()) << skin.error();
  ASSERT_TRUE(xdotool("mousemove 5 5"));
  RunningProgram program(dir_ / "state", dir_ / "home", c.product);
  ASSERT_TRUE(program.started());
  Bitmap screen;
  const Point main{330, 200};
  ASSERT_TRUE(waitFor((dir_ / "screen.png").string(), skin.bitmap(layout::mainBitmapIds(c.deviceType).background), main,
                      {206, 157, 222, 470}, screen));

  // A click on the key A opens the dialog for it.
  const layout::Box a = layout::kKeys[42].rect;
  ASSERT_EQ(std::u16string_view(layout::kKeys[42].caption), u"A");
  Point at{-1, -1};
  for (int attempt = 0; attempt < 5 && at.x < 0; ++attempt) {
    clickAt(main.x + (a.left + a.right) / 2, main.y + (a.top + a.bottom) / 2);
    waitUntil([&] { return (at = shownWindowOfSize(layout::kKeyMapWidth, layout::kKeyMapHeight)).x >= 0; }, 5000);
  }
  ASSERT_GE(at.x, 0) << "no key assignment dialog of " << layout::kKeyMapWidth << " x " << layout::kKeyMapHeight;

  Bitmap previous = settledDialog(at);
  ASSERT_TRUE(previous.valid());
  for (int page : c.pages) {
    const Point tab = itemCentre(layout::ID_KM_FIRST_TAB + page - 1, at);
    clickAt(tab.x, tab.y);
    // Away from the dialog, so that no hover shows in the picture.
    ASSERT_TRUE(xdotool("mousemove 5 5"));
    Bitmap shown;
    const layout::Box whole{0, 0, layout::kKeyMapWidth, layout::kKeyMapHeight};
    // Page 1 is open already for a key that sends a single key.
    const bool changed = waitUntil(
        [&] {
          shown = settledDialog(at);
          return shown.valid() && (page == 1 || differing(shown, previous, {0, 0}, whole) > 0);
        },
        15000);
    EXPECT_TRUE(changed) << "page " << page << " did not show";
    ASSERT_TRUE(shown.valid());
    EXPECT_TRUE(shown.savePng(std::string(PAVO_ARTIFACT_DIR) + "/keymap_" + c.product + "_page" + std::to_string(page) +
                              "_xvfb.png"));
    previous = shown;
  }
}

INSTANTIATE_TEST_SUITE_P(Types, ProgramKeyDialog,
                         testing::Values(KeyDialogCase{"503a", 1, {1, 2, 3, 4, 5, 6, 7}}, KeyDialogCase{"513a", 2, {6}}),
                         [](const auto& test) { return std::string(test.param.product); });

// ---- a macro recorded in the key dialog, and the on-screen keyboard ----

// The centre of a key dialog item on the screen, the dialog standing at at.
Point keyMapItemCentre(int id, Point at) {
  for (const layout::KeyMapItem& k : layout::kKeyMapItems)
    if (k.item.id == id) return {at.x + (k.item.rect.left + k.item.rect.right) / 2, at.y + (k.item.rect.top + k.item.rect.bottom) / 2};
  ADD_FAILURE() << "no item " << id;
  return at;
}

// The box around a run of key dialog items.
layout::Box keyMapItemsBox(int first, int last) {
  layout::Box box{10000, 10000, -1, -1};
  for (const layout::KeyMapItem& k : layout::kKeyMapItems)
    if (k.item.id >= first && k.item.id <= last) {
      box.left = std::min(box.left, k.item.rect.left);
      box.top = std::min(box.top, k.item.rect.top);
      box.right = std::max(box.right, k.item.rect.right);
      box.bottom = std::max(box.bottom, k.item.rect.bottom);
    }
  return box;
}

// Another program's window that logs the keys it is given: it takes what
// is typed while the pointer is over it, unless someone holds the keyboard.
class Witness {
 public:
  explicit Witness(std::filesystem::path log) : log_(std::move(log)) {
    const std::string command = "exec xev -geometry " + std::to_string(kSize) + "x" + std::to_string(kSize) + "+" +
                                std::to_string(kAt.x) + "+" + std::to_string(kAt.y) +
                                " -event keyboard -name pavo-witness > '" + log_.string() + "' 2>&1";
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Witness() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  Witness(const Witness&) = delete;
  Witness& operator=(const Witness&) = delete;
  std::string window() const { return shownWindow("pavo-witness"); }
  static bool pointerOver() {
    return xdotool("mousemove " + std::to_string(kAt.x + kSize / 2) + " " + std::to_string(kAt.y + kSize / 2));
  }
  int keysSeen() const {
    std::ifstream in(log_);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.rfind("KeyPress event", 0) == 0;
    return n;
  }

 private:
  static constexpr Point kAt{1650, 880};
  static constexpr int kSize = 160;
  std::filesystem::path log_;
  pid_t pid_ = -1;
};

class ProgramMacroRecording : public ProgramRoundTrip {
 protected:
  // The key table a simulated keyboard kept in its state file, read into a
  // model through the device library as the program reads it; null when the
  // keyboard could not be opened.
  static std::unique_ptr<CKeyboardConfig> readBack(const std::filesystem::path& state) {
    pavo::testing::useSimulatedKeyboard("503a", state);
    auto config = std::make_unique<CKeyboardConfig>();
    config->deviceType = 1;
    config->InitTables();
    const bool opened = config->device.__createDev();
    if (opened) config->ReadKeysFromDevice(0);
    config->device.__closeDev();
    pavo::testing::forgetSimulatedKeyboards();
    if (!opened) config.reset();
    return config;
  }
  // "<n ms>"
  static bool isDelayItem(const std::u16string& item) {
    if (item.size() < 6 || item.front() != u'<' || item.compare(item.size() - 4, 4, u" ms>") != 0) return false;
    return std::all_of(item.begin() + 1, item.end() - 4, [](char16_t c) { return c >= u'0' && c <= u'9'; });
  }
  static std::vector<std::string> toUtf8Items(const std::vector<std::u16string>& items) {
    std::vector<std::string> out;
    for (const std::u16string& item : items) out.push_back(toUtf8(item));
    return out;
  }
  // Clicks key A until the key dialog shows; where it stands, {-1, -1} when it never did.
  Point openKeyDialogForA() {
    const int a = keyNamed(u"A");
    Point at{-1, -1};
    for (int attempt = 0; attempt < 5 && at.x < 0; ++attempt) {
      const layout::Box r = keyRect(a);
      clickAt(kMain.x + (r.left + r.right) / 2, kMain.y + (r.top + r.bottom) / 2);
      waitUntil([&] { return (at = shownWindowOfSize(layout::kKeyMapWidth, layout::kKeyMapHeight)).x >= 0; }, 5000);
    }
    return at;
  }
  // Clicks a dialog item with the pointer taken away after it, so that no
  // hover shows in the next grab.
  static void click(int id, Point at) {
    const Point p = keyMapItemCentre(id, at);
    clickAt(p.x, p.y);
    xdotool("mousemove 5 5");
  }
  // The screen once two grabs agree on the dialog's box and shows holds.
  Bitmap settledDialog(Point at, const std::function<bool(const Bitmap&)>& shows, int timeoutMs = 15000) {
    Bitmap last, now;
    const layout::Box whole{0, 0, layout::kKeyMapWidth, layout::kKeyMapHeight};
    const bool settled = waitUntil(
        [&] {
          now = grabScreen(scratch().string());
          const bool same = now.valid() && last.valid() && differing(now, last, at, whole) == 0;
          last = now;
          return same && shows(now);
        },
        timeoutMs);
    return settled ? now : Bitmap{};
  }
  // Opens the on-screen keyboard with item id, keeps its picture as name
  // and closes it again.
  void keepVirtualKeyboard(int id, Point at, const std::string& name) {
    Point board{-1, -1};
    for (int attempt = 0; attempt < 5 && board.x < 0; ++attempt) {
      click(id, at);
      waitUntil([&] {
        return (board = shownWindowOfSize(layout::kVirtualKeyboardWidth, layout::kVirtualKeyboardHeight)).x >= 0;
      }, 5000);
    }
    ASSERT_GE(board.x, 0) << name << ": no on-screen keyboard";
    Bitmap last, now;
    const layout::Box whole{0, 0, layout::kVirtualKeyboardWidth, layout::kVirtualKeyboardHeight};
    ASSERT_TRUE(waitUntil(
        [&] {
          now = grabScreen(scratch().string());
          const bool same = now.valid() && last.valid() && differing(now, last, board, whole) == 0;
          last = now;
          return same;
        },
        15000));
    Bitmap crop = Bitmap::create(layout::kVirtualKeyboardWidth, layout::kVirtualKeyboardHeight);
    {
      Canvas c(crop);
      c.BitBlt(0, 0, layout::kVirtualKeyboardWidth, layout::kVirtualKeyboardHeight, now, board.x, board.y);
    }
    EXPECT_TRUE(crop.savePng(std::string(PAVO_ARTIFACT_DIR) + "/" + name));
    // Cancel ends it; the dialog under it stays.
    const layout::Box cancel = layout::kVkCancelBox;
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (shownWindowOfSize(layout::kVirtualKeyboardWidth, layout::kVirtualKeyboardHeight).x < 0) break;
      clickAt(board.x + (cancel.left + cancel.right) / 2, board.y + (cancel.top + cancel.bottom) / 2);
      waitUntil([] { return shownWindowOfSize(layout::kVirtualKeyboardWidth, layout::kVirtualKeyboardHeight).x < 0; },
                1000);
    }
    EXPECT_LT(shownWindowOfSize(layout::kVirtualKeyboardWidth, layout::kVirtualKeyboardHeight).x, 0)
        << name << ": the on-screen keyboard stayed";
    xdotool("mousemove 5 5");
  }
};

TEST_F(ProgramMacroRecording, TypedKeysAreRecordedHeldFromOtherWindowsAndWritten) {
  if (!pavo::testing::xdotoolInstalled()) GTEST_SKIP() << "xdotool is not installed";
  if (std::system("command -v xev >/dev/null") != 0) GTEST_SKIP() << "xev is not installed";
  Witness witness(dir_ / "witness.log");
  ASSERT_TRUE(waitUntil([&] { return !witness.window().empty(); }, 10000)) << "the witness window never showed";
  ASSERT_TRUE(xdotool("mousemove 5 5"));
  const std::filesystem::path state = dir_ / "state";
  RunningProgram program(state, dir_ / "home");
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(mainWindowShown());
  ASSERT_TRUE(settledScreen([](const Bitmap&) { return true; }).valid());
  ASSERT_TRUE(runToSuccess(layout::ID_WRITE_KEYS));
  const std::map<int, std::string> defaults = recordsOf(state);

  const Point at = openKeyDialogForA();
  ASSERT_GE(at.x, 0) << "no key assignment dialog";
  click(layout::ID_KM_FIRST_TAB + 1, at);
  const layout::Box events = keyMapItemsBox(layout::ID_KM_EVENT_ROW_FIRST, layout::ID_KM_EVENT_ROW_LAST);
  const layout::Box names = keyMapItemsBox(layout::ID_KM_MACRO_ROW_FIRST, layout::ID_KM_MACRO_ROW_LAST);
  const Bitmap page = settledDialog(at, [](const Bitmap&) { return true; });
  ASSERT_TRUE(page.valid());
  // A macro to record into: New names it, the next click ends the name's edit.
  click(layout::ID_KM_MACRO_NEW, at);
  ASSERT_TRUE(settledDialog(at, [&](const Bitmap& now) { return differing(now, page, at, names) > 0; }).valid())
      << "no new macro";
  click(layout::ID_KM_LABEL_MACRO_LIST, at);
  const Bitmap named = settledDialog(at, [](const Bitmap&) { return true; });
  ASSERT_TRUE(named.valid());

  // Typed over the witness while the recording runs: the dialog takes them.
  // The button shows the recording; a click that only ended the name's edit
  // is made again.
  const layout::Box button = keyMapItemsBox(layout::ID_KM_MACRO_RECORD, layout::ID_KM_MACRO_RECORD);
  // A running recording writes its button's caption in green.
  auto recordingShown = [&](const Bitmap& now) {
    int green = 0;
    for (int y = button.top; y < button.bottom; ++y)
      for (int x = button.left; x < button.right; ++x) {
        const COLORREF c = now.colorAt(at.x + x, at.y + y);
        green += GetGValue(c) > 150 && GetRValue(c) < 120 && GetBValue(c) < 120;
      }
    return green > 10;
  };
  Bitmap recording;
  for (int attempt = 0; attempt < 3 && !recording.valid(); ++attempt) {
    click(layout::ID_KM_MACRO_RECORD, at);
    recording = settledDialog(at, recordingShown, 5000);
  }
  ASSERT_TRUE(recording.valid()) << "the recording never started";
  ASSERT_TRUE(Witness::pointerOver());
  ASSERT_TRUE(xdotool("key --delay 150 b c"));
  const Bitmap recorded = settledDialog(at, [&](const Bitmap& now) { return differing(now, recording, at, events) > 0; });
  EXPECT_TRUE(recorded.valid()) << "the typed keys never showed in the event list";
  click(layout::ID_KM_MACRO_RECORD, at);
  const Bitmap stopped = settledDialog(at, [&](const Bitmap& now) { return !recordingShown(now); });
  ASSERT_TRUE(stopped.valid()) << "the recording did not stop";
  ASSERT_TRUE(gtk::saveScreenshot(std::string(PAVO_ARTIFACT_DIR) + "/keymap_macro_recorded_xvfb.png"));
  EXPECT_GT(differing(stopped, named, at, events), 0) << "no recorded events in the list";
  EXPECT_EQ(witness.keysSeen(), 0) << "keys typed during the recording reached another window";

  // OK stores the macro for A; Write gives it to the keyboard.
  click(layout::ID_KM_OK, at);
  ASSERT_TRUE(waitUntil([] { return shownWindowOfSize(layout::kKeyMapWidth, layout::kKeyMapHeight).x < 0; }, 10000))
      << "the dialog did not end";
  ASSERT_TRUE(runToSuccess(layout::ID_WRITE_KEYS));
  const std::map<int, std::string> written = recordsOf(state);
  const std::vector<int> changed = differentRecords(defaults, written);
  // Only A's entry on the top layer changed, and it holds the recorded
  // macro: B and C pressed and released, a delay after each event but the
  // last, played once.
  const int a = keyNamed(u"A");
  EXPECT_EQ(changed, std::vector<int>{a - 1});
  const std::unique_ptr<CKeyboardConfig> kept = readBack(state);
  ASSERT_NE(kept, nullptr) << "the keyboard's table could not be read back";
  EXPECT_EQ(kept->keyMode[a * 2], KEY_MODE_MACRO);
  const CKeyList& macro = kept->keyList[a * 2];
  ASSERT_EQ(macro.items.size(), 7u) << testing::PrintToString(toUtf8Items(macro.items));
  for (std::size_t j = 0; j < macro.items.size(); ++j) {
    SCOPED_TRACE(j);
    if (j % 2 == 1) {
      EXPECT_TRUE(isDelayItem(macro.items[j])) << toUtf8(macro.items[j]);
    } else {
      EXPECT_EQ(macro.items[j], j < 4 ? u"B" : u"C");
    }
  }
  EXPECT_FALSE(macro.IsAutoInterval);
  EXPECT_EQ(macro.PlayMode, PLAY_TIMES);

  // The keyboard is free: a key typed now reaches the witness.
  const std::string other = witness.window();
  ASSERT_FALSE(other.empty());
  ASSERT_TRUE(Witness::pointerOver());
  xdotool("windowfocus --sync " + other);
  ASSERT_TRUE(xdotool("key d"));
  EXPECT_TRUE(waitUntil([&] { return witness.keysSeen() >= 1; }, 5000)) << "the keyboard stayed held";
}

TEST_F(ProgramMacroRecording, OnScreenKeyboardShowsInBothModes) {
  if (!pavo::testing::xdotoolInstalled()) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_TRUE(xdotool("mousemove 5 5"));
  RunningProgram program(dir_ / "state", dir_ / "home");
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(mainWindowShown());
  ASSERT_TRUE(settledScreen([](const Bitmap&) { return true; }).valid());
  const Point at = openKeyDialogForA();
  ASSERT_GE(at.x, 0) << "no key assignment dialog";
  ASSERT_TRUE(settledDialog(at, [](const Bitmap&) { return true; }).valid());
  keepVirtualKeyboard(layout::ID_KM_SINGLE_VIRTUAL, at, "virtual_keyboard_single_program_xvfb.png");

  // Combinations: the Combination choice, an entry to pick into, then the keyboard.
  click(layout::ID_KM_COMBO, at);
  const Bitmap combo = settledDialog(at, [](const Bitmap&) { return true; });
  ASSERT_TRUE(combo.valid());
  const layout::Box names = keyMapItemsBox(layout::ID_KM_COMBO_ROW_FIRST, layout::ID_KM_COMBO_ROW_LAST);
  click(layout::ID_KM_COMBO_NEW, at);
  ASSERT_TRUE(settledDialog(at, [&](const Bitmap& now) { return differing(now, combo, at, names) > 0; }).valid())
      << "no new combination";
  click(layout::ID_KM_LABEL_COMBO_LIST, at);
  ASSERT_TRUE(settledDialog(at, [](const Bitmap&) { return true; }).valid());
  keepVirtualKeyboard(layout::ID_KM_COMBO_VIRTUAL, at, "virtual_keyboard_combo_program_xvfb.png");
}

}  // namespace
