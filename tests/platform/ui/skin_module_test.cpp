/*
 * Checks the skin module, which loads a resource library from the program folder and hands out
 * bitmaps by id. Valid bitmaps keep the same pixels on each request, and deferred bitmaps are
 * checked when asked for. A missing library, a truncated one, a named pipe or a folder in its
 * place, and an unknown id each fail with an error text naming the path or id. The exiting
 * variants show that text in a message box and exit with status 1.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/headless/headless.h"
#include "platform/ui/skin_module.h"
#include "res/test_bitmaps.h"
#include "tests/support/pipe_release.h"

using namespace pavo::ui;
using pavo::ui::headless::HeadlessBackend;

namespace {

TEST(SkinModule, GivesBitmapsByIdFromTheProgramFolder) {
  SkinModule skin;
  ASSERT_TRUE(skin.load()) << skin.error();
  Bitmap b = skin.bitmap(pavo::res::kTestBackgroundId);
  ASSERT_TRUE(b.valid()) << skin.error();
  EXPECT_EQ(b.width(), pavo::res::kTestWidth);
  EXPECT_EQ(b.height(), pavo::res::kTestHeight);
  EXPECT_EQ(b.stride(), b.width() * 4);
  EXPECT_EQ(b.colorAt(0, 0), pavo::res::kTestKey);
  EXPECT_EQ(b.colorAt(30, 30), pavo::res::kTestBlockColor);
  // The top byte is alpha, so loaded pixels must be fully opaque.
  EXPECT_EQ(b.pixel(30, 30) >> 24, 0xFFu);
  // The same pixels each time: drawn once, kept by the module.
  EXPECT_EQ(skin.bitmap(pavo::res::kTestBackgroundId).pixels(), b.pixels());

  EXPECT_FALSE(skin.bitmap(4242).valid());
  EXPECT_NE(skin.error().find("no bitmap 4242"), std::string::npos) << skin.error();
}

TEST(SkinModule, DeferredBitmapIsCheckedAtOnceAndSharesTheModulePixels) {
  SkinModule skin;
  ASSERT_TRUE(skin.load()) << skin.error();
  Bitmap later = skin.deferredBitmap(pavo::res::kTestHoverId);
  ASSERT_TRUE(later.valid()) << skin.error();
  EXPECT_EQ(later.width(), pavo::res::kTestWidth);
  EXPECT_EQ(later.height(), pavo::res::kTestHeight);
  EXPECT_EQ(later.pixels(), skin.bitmap(pavo::res::kTestHoverId).pixels());

  EXPECT_FALSE(skin.deferredBitmap(4242).valid());
  EXPECT_NE(skin.error().find("no bitmap 4242"), std::string::npos) << skin.error();
}

TEST(SkinModule, MissingModuleIsAClearError) {
  SkinModule skin;
  EXPECT_FALSE(skin.load("/nonexistent-folder"));
  EXPECT_NE(skin.error().find("/nonexistent-folder/libpavores.so could not be loaded"), std::string::npos)
      << skin.error();
  EXPECT_FALSE(skin.bitmap(pavo::res::kTestBackgroundId).valid());
}

TEST(SkinModule, AModuleCutShortIsAClearErrorNotACrash) {
  namespace fs = std::filesystem;
  const fs::path whole = fs::path(SkinModule::ProgramFolder()) / "libpavores.so";
  // The process id keeps parallel runs from sharing a folder.
  const fs::path dir = fs::temp_directory_path() / ("pavo-skin-cut-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Its program headers gone; cut in its first segment and in its code.
  for (std::uintmax_t keep : {64, 30000, 150000}) {
    SCOPED_TRACE(keep);
    fs::copy_file(whole, dir / "libpavores.so", fs::copy_options::overwrite_existing);
    fs::resize_file(dir / "libpavores.so", keep);
    SkinModule skin;
    EXPECT_FALSE(skin.load(dir.string()));
    EXPECT_NE(skin.error().find((dir / "libpavores.so").string() + " could not be loaded"), std::string::npos)
        << skin.error();
    EXPECT_FALSE(skin.loaded());
  }
  fs::remove_all(dir);
}

TEST(SkinModule, AModuleThatIsNoRegularFileIsAClearErrorAndNeverWaitedOn) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("pavo-skin-odd-" + std::to_string(::getpid()));
  const std::string module = (dir / "libpavores.so").string();
  struct Case {
    const char* name;
    int (*make)(const char* path);
  };
  const Case cases[] = {
      {"named pipe", [](const char* path) { return ::mkfifo(path, 0600); }},
      {"folder", [](const char* path) { return ::mkdir(path, 0700); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(c.make(module.c_str()), 0);
    SkinModule skin;
    bool waited = false;
    // waited reports whether the load blocked opening the pipe, which the helper then releases.
    const bool loaded = pavo::testing::callReleasingPipe(module, [&] { return skin.load(dir.string()); }, waited);
    EXPECT_FALSE(waited) << "the load waited on the file";
    EXPECT_FALSE(loaded);
    EXPECT_NE(skin.error().find(module + " could not be loaded: it is not a regular file"), std::string::npos)
        << skin.error();
  }
  fs::remove_all(dir);
}

TEST(SkinModuleDeathTest, MissingModuleOrBitmapShowsAMessageAndExitsWithStatusOne) {
  // The threadsafe style re-runs the test binary for each death check, so HeadlessBackend starts
  // fresh in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto missingModule = [] {
    HeadlessBackend ui;
    SkinModule skin;
    skin.loadOrExit("/nonexistent-folder");
  };
  EXPECT_EXIT(missingModule(), ::testing::ExitedWithCode(1), "libpavores.so could not be loaded");
  auto missingBitmap = [] {
    HeadlessBackend ui;
    SkinModule skin;
    skin.loadOrExit();
    skin.bitmapOrExit(4242);
  };
  EXPECT_EXIT(missingBitmap(), ::testing::ExitedWithCode(1), "has no bitmap 4242");
}

TEST(SkinModule, FailureMessageBoxIsEnglishWithTheProgramCaption) {
  // The box itself, as the fatal path shows it (without exiting here).
  HeadlessBackend ui;
  SkinModule skin;
  ASSERT_FALSE(skin.load("/nonexistent-folder"));
  // The caption is left empty, and the box is expected to show the program caption "Pavo".
  MessageBox(0, fromUtf8(skin.error()), {}, MB_OK | MB_ICONERROR);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].caption, u"Pavo");
  EXPECT_NE(ui.messageBoxes()[0].text.find(u"could not be loaded"), std::u16string::npos);
}

}  // namespace
