// The simulated keyboard's state file when it cannot be read or written: the
// keyboard says so, and what the file held is never lost.
#include "simulator/state_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "simulator/keyboard.h"

namespace fs = std::filesystem;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
using pavo::sim::Keyboard;
using pavo::sim::Payload;

namespace {

std::string contents(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Payload record(std::uint8_t key) { return Payload{0x00, 0xF0, 1, key, 0, 1, 4}; }

// What the folder holds beside the state file and the names given.
std::vector<std::string> others(const fs::path& dir, std::vector<std::string> known = {}) {
  known.push_back("state");
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) found.push_back(name);
  }
  return found;
}

// Permissions do not hold back the superuser.
bool privileged() { return ::geteuid() == 0; }

class StateFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pavo-sim-statefile-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "state";
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    std::error_code ec;
    if (fs::exists(file_)) fs::permissions(file_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // A state file as a keyboard left it: key 1 stored, version "OLD".
  std::string writeOld() {
    {
      Keyboard kb(0x503a, 0, {}, file_.string());
      kb.setVersion("OLD");
      kb.setRecord(0, {record(1)});
    }
    return contents(file_);
  }
  fs::path dir_, file_;
};

TEST_F(StateFile, SaveIsCompleteAndLeavesNoWorkFile) {
  std::string old = writeOld();
  EXPECT_NE(old.find("version 4f4c44"), std::string::npos);
  EXPECT_EQ(others(dir_), std::vector<std::string>{});
  Keyboard kb(0x503a, 0, {}, file_.string());
  EXPECT_EQ(kb.version(), "OLD");
  EXPECT_EQ(kb.record(0), std::vector<Payload>{record(1)});
}

// Whatever lies beside the state file under a likely work-file name is left
// alone, and the state file keeps its permissions.
TEST_F(StateFile, SaveFollowsNoPlantedLinkAndKeepsThePermissions) {
  writeOld();
  const fs::path target = dir_ / "target";
  std::ofstream(target) << "precious";
  for (const char* name : {"state.tmp", "state~", "state.new"}) fs::create_symlink(target, dir_ / name);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  {
    Keyboard kb(0x503a, 0, {}, file_.string());
    CaptureStderr();
    kb.setVersion("NEW");
    EXPECT_EQ(GetCapturedStderr(), "");
  }
  EXPECT_EQ(contents(target), "precious");
  EXPECT_FALSE(fs::is_symlink(file_));
  EXPECT_NE(contents(file_).find("version 4e4557"), std::string::npos);
  EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(others(dir_, {"target", "state.tmp", "state~", "state.new"}), std::vector<std::string>{});
}

TEST_F(StateFile, AnUnreadableFileIsNeitherUsedNorReplaced) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
  };
  const Case cases[] = {
      {"directory", [](const fs::path& f) { fs::create_directory(f); }},
      {"no read permission",
       [](const fs::path& f) {
         std::ofstream(f) << "version 4f4c44\n";
         fs::permissions(f, fs::perms::none);
       }},
  };
  for (const Case& c : cases) {
    if (std::string(c.name) == "no read permission" && privileged()) continue;
    SCOPED_TRACE(c.name);
    fs::remove_all(file_);
    c.spoil(file_);
    CaptureStderr();
    {
      Keyboard kb(0x503a, 0, {}, file_.string());
      EXPECT_EQ(kb.version(), "PAVO 87 V1.00 SIM 503a");  // starts new
      kb.setRecord(0, {record(2)});
    }
    std::string said = GetCapturedStderr();
    EXPECT_NE(said.find("simulated keyboard 503a: cannot "), std::string::npos) << said;
    EXPECT_NE(said.find(file_.string()), std::string::npos) << said;
    EXPECT_NE(said.find("it keeps nothing this run"), std::string::npos) << said;
    EXPECT_EQ(others(dir_), std::vector<std::string>{});
    if (fs::is_regular_file(file_)) {
      fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(contents(file_), "version 4f4c44\n");
    } else {
      EXPECT_TRUE(fs::is_directory(file_));
    }
  }
}

TEST_F(StateFile, AFailedSaveSaysSoAndKeepsTheOldFile) {
  struct Case {
    const char* name;
    std::function<void()> spoil, mend;
  };
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  const Case cases[] = {
      // The state file turned into a folder while the keyboard ran.
      {"folder in its place",
       [&] {
         fs::remove(file_);
         fs::create_directories(file_ / "inside");
       },
       [&] { fs::remove_all(file_); }},
      // The disk fills up during the write.
      {"file size limit",
       [&] {
         ::signal(SIGXFSZ, SIG_IGN);
         rlimit small = limit;
         small.rlim_cur = 400;
         ::setrlimit(RLIMIT_FSIZE, &small);
       },
       [&] {
         ::setrlimit(RLIMIT_FSIZE, &limit);
         ::signal(SIGXFSZ, SIG_DFL);
       }},
      {"read-only folder", [&] { fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec); },
       [&] { fs::permissions(dir_, fs::perms::owner_all); }},
  };
  for (const Case& c : cases) {
    if (std::string(c.name) == "read-only folder" && privileged()) continue;
    SCOPED_TRACE(c.name);
    fs::remove_all(file_);
    const std::string old = writeOld();
    Keyboard kb(0x503a, 0, {}, file_.string());
    c.spoil();
    CaptureStderr();
    kb.setRecord(1, {record(2)});
    std::string said = GetCapturedStderr();
    c.mend();
    const std::vector<std::string> left = others(dir_);
    EXPECT_NE(said.find("simulated keyboard 503a: cannot "), std::string::npos) << said;
    EXPECT_NE(said.find("its state file stays as it was"), std::string::npos) << said;
    EXPECT_EQ(left, std::vector<std::string>{});
    if (fs::is_regular_file(file_)) {
      EXPECT_EQ(contents(file_), old);
    }
  }
  // Without a folder to hold it there is nothing to lose, and it is said.
  fs::path lost = dir_ / "missing" / "state";
  Keyboard kb(0x503a, 0, {}, lost.string());
  CaptureStderr();
  kb.setVersion("NEW");
  EXPECT_NE(GetCapturedStderr().find("cannot create"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

}  // namespace
