// The real program on a virtual X server with a simulated keyboard: its main
// window appears at the right size with the picture of its device type.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "layout/bitmap_ids.h"
#include "layout/main_window_layout.h"
#include "platform/ui/gtk/gtk_backend.h"
#include "platform/ui/skin_module.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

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
                         [](const auto& info) { return std::string(info.param.product); });


// Clicks with the pointer at a screen point, through the X server.
void clickAt(int x, int y) {
  const std::string command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1";
  ASSERT_EQ(std::system(command.c_str()), 0);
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
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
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

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!gtk::init(&argc, &argv)) {
    std::fprintf(stderr, "no display to open\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
