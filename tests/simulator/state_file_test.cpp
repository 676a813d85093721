// The simulated keyboard's state file when it cannot be read or written: the
// keyboard says so, and what the file held is never lost.
#include "simulator/state_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <time.h>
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

constexpr const char* kNewVersion = "PAVO 87 V1.00 SIM 503a";

// Starts a keyboard on file in a child process and has it store a key. A
// start that waits on the file or reads it without end is cut off after a
// few seconds, so that the test fails instead of hanging. True when the
// child ended by itself with the keyboard started new; what it said on
// stderr comes back in said.
bool startsNewInTime(const std::string& file, std::string& said) {
  std::fflush(nullptr);
  CaptureStderr();
  const pid_t child = ::fork();
  if (child == 0) {
    bool fresh;
    {
      Keyboard kb(0x503a, 0, {}, file);
      kb.setRecord(0, {record(2)});
      fresh = kb.version() == kNewVersion;
    }
    std::fflush(nullptr);
    ::_exit(fresh ? 0 : 1);
  }
  int status = 0;
  bool ended = false;
  for (int i = 0; child > 0 && i < 500 && !ended; ++i) {
    ended = ::waitpid(child, &status, WNOHANG) == child;
    if (!ended) {
      const timespec pause{0, 10 * 1000 * 1000};
      ::nanosleep(&pause, nullptr);
    }
  }
  if (child > 0 && !ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  said = GetCapturedStderr();
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The kind of thing a name is (a link counts as itself).
mode_t kindOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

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

// Only a regular file is read: a pipe is not waited on, a device not read
// without end, a file too big not read at all. The keyboard starts new and
// keeps nothing, and the name stays what it was.
TEST_F(StateFile, WhatIsNoRegularFileIsRefusedAtOnce) {
  const std::string dir = dir_.string();
  struct Case {
    const char* name;
    std::string file;
    std::function<void(const std::string&)> make;  // none: the file is there
    const char* why;
  };
  const std::string notAFile = "it is not a regular file";
  const std::string tooBig = "it holds more than " + std::to_string(pavo::sim::kMaxStateFileBytes) + " bytes";
  const Case cases[] = {
      {"named pipe", file_.string(), [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       notAFile.c_str()},
      {"link to a named pipe", file_.string(),
       [&](const std::string& f) {
         ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
         fs::create_symlink(dir + "/pipe", f);
       },
       notAFile.c_str()},
      {"character device", "/dev/zero", nullptr, notAFile.c_str()},
      {"folder", file_.string(), [](const std::string& f) { fs::create_directory(f); }, notAFile.c_str()},
      {"over the cap", file_.string(),
       [](const std::string& f) {
         std::ofstream(f) << "version 4f4c44\n";
         fs::resize_file(f, pavo::sim::kMaxStateFileBytes + 1);
       },
       tooBig.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (c.make) c.make(c.file);
    const mode_t kind = kindOf(c.file);
    std::string said;
    EXPECT_TRUE(startsNewInTime(c.file, said)) << said;
    EXPECT_NE(said.find("simulated keyboard 503a: cannot read \"" + c.file + "\": " + c.why +
                        "; it keeps nothing this run"),
              std::string::npos)
        << said;
    EXPECT_EQ(kindOf(c.file), kind);
    EXPECT_EQ(others(dir_, {"pipe"}), std::vector<std::string>{});
  }
  EXPECT_EQ(fs::file_size(file_), std::uintmax_t(pavo::sim::kMaxStateFileBytes) + 1);
}

// A save puts a file in place of a regular file or of a name not there,
// also through a link; never in place of a pipe, a device or a folder.
TEST_F(StateFile, ASaveReplacesOnlyARegularFile) {
  const std::string dir = dir_.string();
  const std::string file = file_.string();
  struct Case {
    const char* name;
    std::function<void()> make;
    bool saved;
  };
  const Case cases[] = {
      {"named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, false},
      {"folder", [&] { fs::create_directory(file_); }, false},
      {"link to a named pipe",
       [&] {
         ASSERT_EQ(::mkfifo((dir + "/target").c_str(), 0600), 0);
         fs::create_symlink(dir + "/target", file_);
       },
       false},
      // As ever: the link gives way to the file, what it led to is kept.
      {"link to a regular file",
       [&] {
         std::ofstream(dir + "/target") << "version 4f4c44\n";
         fs::create_symlink(dir + "/target", file_);
       },
       true},
      {"link to nothing", [&] { fs::create_symlink(dir + "/target", file_); }, true},
      {"nothing", [] {}, true},
  };
  pavo::sim::KeyboardState state;
  state.version = "NEW";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make();
    const mode_t kind = kindOf(file);
    const mode_t target = kindOf(dir + "/target");
    const std::string targetText = target == S_IFREG ? contents(dir_ / "target") : "";
    std::string error;
    EXPECT_EQ(pavo::sim::saveState(file, state, &error), c.saved) << error;
    EXPECT_EQ(kindOf(dir + "/target"), target);
    if (target == S_IFREG) {
      EXPECT_EQ(contents(dir_ / "target"), targetText);
    }
    EXPECT_EQ(others(dir_, {"target"}), std::vector<std::string>{});
    if (c.saved) {
      EXPECT_EQ(kindOf(file), S_IFREG);
      EXPECT_NE(contents(file_).find("version 4e4557\n"), std::string::npos);
    } else {
      EXPECT_EQ(error, "cannot replace \"" + file + "\": it is not a regular file");
      EXPECT_EQ(kindOf(file), kind);
    }
  }
}

TEST_F(StateFile, ADeviceNodeIsNeitherReadNorReplaced) {
  if (!privileged()) GTEST_SKIP() << "making a device node needs the superuser";
  const std::string node = file_.string();
  ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
  std::string said;
  EXPECT_TRUE(startsNewInTime(node, said)) << said;
  EXPECT_NE(said.find("cannot read \"" + node + "\": it is not a regular file; it keeps nothing this run"),
            std::string::npos)
      << said;
  EXPECT_EQ(kindOf(node), S_IFCHR);
  std::string error;
  EXPECT_FALSE(pavo::sim::saveState(node, pavo::sim::KeyboardState{}, &error));
  EXPECT_EQ(error, "cannot replace \"" + node + "\": it is not a regular file");
  EXPECT_EQ(kindOf(node), S_IFCHR);
  EXPECT_EQ(others(dir_), std::vector<std::string>{});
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
