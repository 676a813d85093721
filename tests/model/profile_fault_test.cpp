// Profiles under faults: a save that runs out of room, a read-only target, a
// save killed at a random point, a load of every cut of a valid file and of
// files damaged inside.
// Whatever happens, the file on disk is the old profile or the new one whole,
// and a load gives the model the file's whole content or changes nothing.
// Saves that must fail run in a forked child, so that its limits, rights and
// death stay its own.
#include <fcntl.h>
#include <grp.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "profile_test_util.h"
#include "xml/xml_text_file.h"

namespace {

using namespace profile_test;
namespace fs = std::filesystem;

// Exit codes of a child that saves.
constexpr int kSaveFailed = 10;
constexpr int kSaved = 11;
constexpr int kCannotSetUp = 12;

int waitChild(pid_t pid, bool* killed = nullptr) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (killed) *killed = WIFSIGNALED(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs f in a child process and gives its exit code (-1 when it died). An
// exception that escapes f ends the child as it would end the program.
int inChild(const std::function<int()>& f) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    try {
      ::_exit(f());
    } catch (...) {
      std::abort();
    }
  }
  if (pid < 0) return -1;
  return waitChild(pid);
}

int saveResult(const CKeyboardConfig& c, const fs::path& p) {
  return c.SaveProfile(widePath(p)) ? kSaved : kSaveFailed;
}

void sleepMicroseconds(long us) {
  timespec t{us / 1000000, (us % 1000000) * 1000};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

class ProfileFaults : public TempDir {
 protected:
  void SetUp() override {
    TempDir::SetUp();
    path_ = dir_ / "keys.pro";
    oldModel_ = model(3);
    newModel_ = model(8);
    ASSERT_TRUE(oldModel_->SaveProfile(widePath(path_)));
    oldBytes_ = readBytes(path_);
    asLoaded(*oldModel_);
    asLoaded(*newModel_);
  }

  static std::unique_ptr<CKeyboardConfig> model(int seed) {
    auto c = std::make_unique<CKeyboardConfig>();
    fillSample(*c, seed);
    return c;
  }

  void TearDown() override {
    CXmlTextFile::unnamedTemporaries = true;
    TempDir::TearDown();
  }

  // A 60-event macro on every key of both layers in the old profile, on
  // every other one in the new; the old one saved.
  void makeLarge() {
    CKeyList macro;
    for (int i = 0; i < 60; ++i) macro.SetItem(200000, i % 2 ? u"A UP" : u"A Down");
    for (int e = 2; e < KEY_ENTRY_COUNT; ++e) {
      oldModel_->keyList[e].Assign(macro);
      if (e % 2) newModel_->keyList[e].Assign(macro);
    }
    ASSERT_TRUE(oldModel_->SaveProfile(widePath(path_)));
    oldBytes_ = readBytes(path_);
  }

  // The name a save to path_ gives its temporary file.
  bool isTemporaryName(const std::string& name) const {
    const std::string stem = "." + path_.filename().string() + ".pavo-";
    return name.size() == stem.size() + 6 && name.rfind(stem, 0) == 0 &&
           std::all_of(name.begin() + static_cast<long>(stem.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  }

  // Files beside the profile: temporary files of saves that never finished.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name != path_.filename().string()) names.push_back(name);
    }
    return names;
  }

  // "" when the file loads whole and equal to want.
  std::string loadsAs(const fs::path& file, const CKeyboardConfig& want) const {
    auto c = std::make_unique<CKeyboardConfig>();
    if (!c->LoadProfile(widePath(file))) return "the profile no longer loads";
    return configDiff(*c, want);
  }
  std::string loadsAs(const CKeyboardConfig& want) const { return loadsAs(path_, want); }

  fs::path path_;
  std::unique_ptr<CKeyboardConfig> oldModel_, newModel_;
  std::string oldBytes_;
};

TEST_F(ProfileFaults, DiskFullKeepsTheOldProfile) {
  // The size the new profile takes, from a save beside it.
  fs::create_directories(dir_ / "scratch");
  ASSERT_TRUE(newModel_->SaveProfile(widePath(dir_ / "scratch" / "new.pro")));
  const std::string newBytes = readBytes(dir_ / "scratch" / "new.pro");
  fs::remove_all(dir_ / "scratch");
  const rlim_t full = newBytes.size();
  ASSERT_GT(full, 4096u);

  // Room for 0 bytes, 1, less than one write buffer, half and all but one;
  // then exactly enough, which must succeed.
  const rlim_t limits[] = {0, 1, 100, full / 2, full - 1, full};
  int rounds = 0, faults = 0, failures = 0, unreported = 0;
  for (rlim_t limit : limits) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    const bool fits = limit >= full;
    int got = inChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
      rlimit r{limit, limit};
      if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return kCannotSetUp;
      return saveResult(*newModel_, path_);
    });
    ASSERT_NE(got, kCannotSetUp);
    ++rounds;
    faults += !fits;
    failures += got == kSaveFailed;
    unreported += !fits && got != kSaveFailed;
    if (fits) {
      EXPECT_EQ(got, kSaved);
      EXPECT_EQ(readBytes(path_), newBytes);
      EXPECT_EQ(loadsAs(*newModel_), "");
    } else {
      EXPECT_EQ(got, kSaveFailed);
      EXPECT_EQ(readBytes(path_), oldBytes_);
      EXPECT_EQ(loadsAs(*oldModel_), "");
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
  }
  std::printf("disk full: %d rounds, %d faults injected, %d failures reported, %d unreported\n", rounds, faults,
              failures, unreported);
  EXPECT_EQ(unreported, 0);
}

TEST_F(ProfileFaults, ReadOnlyTargetIsNotReplaced) {
  // As root every file is writable: the save then runs as nobody.
  struct Case {
    const char* name;
    mode_t folder;
    mode_t file;
  } cases[] = {
      {"read-only file", 0777, 0444},
      {"read-only folder", 0555, 0666},
      {"both read-only", 0555, 0444},
  };
  int rounds = 0, faults = 0, failures = 0, unreported = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(::chmod(dir_.c_str(), k.folder), 0);
    ASSERT_EQ(::chmod(path_.c_str(), k.file), 0);
    int got = inChild([&] {
      if (::geteuid() == 0) {
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) return kCannotSetUp;
      }
      // The save must fail for want of rights, not for want of the folder.
      int fd = ::open(path_.c_str(), O_RDONLY);
      if (fd < 0) return kCannotSetUp;
      ::close(fd);
      return saveResult(*newModel_, path_);
    });
    ::chmod(dir_.c_str(), 0755);
    ::chmod(path_.c_str(), 0644);
    if (got == kCannotSetUp) GTEST_SKIP() << "the test folder is not reachable without root's rights";
    ++rounds;
    ++faults;
    failures += got == kSaveFailed;
    unreported += got != kSaveFailed;
    EXPECT_EQ(got, kSaveFailed);
    EXPECT_EQ(readBytes(path_), oldBytes_);
    EXPECT_EQ(loadsAs(*oldModel_), "");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
  }
  std::printf("read-only: %d rounds, %d faults injected, %d failures reported, %d unreported\n", rounds, faults,
              failures, unreported);
}

TEST_F(ProfileFaults, KilledSavesLeaveOnlyTheProfile) {
  // Large profiles, so that a save takes long enough to be cut anywhere.
  makeLarge();

  // How long a whole save in a child takes here.
  const fs::path scratch = dir_ / "scratch";
  fs::create_directories(scratch);
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(inChild([&] { return saveResult(*newModel_, scratch / "new.pro"); }), kSaved);
  const long saveUs = static_cast<long>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
  const std::string newBytes = readBytes(scratch / "new.pro");
  fs::remove_all(scratch);
  ASSERT_NE(newBytes, oldBytes_);

  unsigned seed = 19;
  if (const char* s = std::getenv("PAVO_FAULT_SEED")) seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
  std::printf("killed saves: seed %u, a save takes %ld us\n", seed, saveUs);
  std::mt19937 rng(seed);
  // Kills spread over the whole save and a little past its end.
  std::uniform_int_distribution<long> delay(0, saveUs + saveUs / 5);

  // Temporary files without a name, and named ones as on file systems that
  // have none.
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary files" : "named temporary files");
    CXmlTextFile::unnamedTemporaries = unnamed;
    const int rounds = 40;
    int killed = 0, keptOld = 0, tookNew = 0, damaged = 0, partial = 0, whole = 0;
    size_t most = 0;
    bool onDiskIsOld = true;
    for (int round = 1; round <= rounds; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      const CKeyboardConfig& from = onDiskIsOld ? *oldModel_ : *newModel_;
      const CKeyboardConfig& to = onDiskIsOld ? *newModel_ : *oldModel_;
      const std::string& fromBytes = onDiskIsOld ? oldBytes_ : newBytes;
      const std::string& toBytes = onDiskIsOld ? newBytes : oldBytes_;
      long wait = delay(rng);
      std::fflush(nullptr);
      pid_t pid = ::fork();
      if (pid == 0) ::_exit(saveResult(to, path_));
      ASSERT_GT(pid, 0);
      sleepMicroseconds(wait);
      ::kill(pid, SIGKILL);
      bool died = false;
      int got = waitChild(pid, &died);
      killed += died;

      const std::string now = readBytes(path_);
      const bool kept = now == fromBytes, replaced = now == toBytes;
      if (!died) {
        EXPECT_EQ(got, kSaved);
        EXPECT_TRUE(replaced);
      }
      EXPECT_TRUE(kept || replaced) << "killed after " << wait << " us: " << now.size() << " bytes on disk";
      if (!kept && !replaced) {
        ++damaged;
        break;
      }
      keptOld += kept;
      tookNew += replaced;
      if (round % 8 == 0 || round == rounds) {
        EXPECT_EQ(loadsAs(kept ? from : to), "");
      }
      if (replaced) onDiskIsOld = !onDiskIsOld;

      // An unnamed file gets its name only when it is whole, just before it
      // replaces the profile; a named one may be cut.
      const std::vector<std::string> left = leftovers();
      most = std::max(most, left.size());
      for (const std::string& name : left) {
        EXPECT_TRUE(isTemporaryName(name)) << name;
        const std::string bytes = readBytes(dir_ / name);
        const bool isWhole = bytes == oldBytes_ || bytes == newBytes;
        whole += isWhole;
        partial += !isWhole;
        if (unnamed) {
          EXPECT_TRUE(isWhole) << name << ": " << bytes.size() << " bytes, killed after " << wait << " us";
        }
      }
    }
    // The next whole save removes what the killed ones left.
    ASSERT_TRUE(newModel_->SaveProfile(widePath(path_)));
    EXPECT_EQ(readBytes(path_), newBytes);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    std::printf("killed saves, %s temporary files: %d rounds, %d faults injected (%d old kept, %d new whole), "
                "%d damaged; seen after a round: %d partial and %d whole temporary files, at most %zu at once; "
                "%zu left after the next save\n",
                unnamed ? "unnamed" : "named", rounds, killed, keptOld, tookNew, damaged, partial, whole, most,
                leftovers().size());
    EXPECT_EQ(damaged, 0);
    EXPECT_GT(killed, 0);
    if (unnamed) {
      EXPECT_EQ(partial, 0);
    }
    ASSERT_TRUE(oldModel_->SaveProfile(widePath(path_)));
  }
}

// Bytes this process has read from files so far; -1 when it cannot tell.
long long bytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long n;
  while (io >> key >> n)
    if (key == "rchar:") return n;
  return -1;
}

TEST_F(ProfileFaults, AFileOverTheSizeLimitIsRefusedUnread) {
  // The old profile with zero bytes after it up to one byte over the limit;
  // sparse, so that it takes no room on disk.
  const fs::path big = dir_ / "big.pro";
  writeBytes(big, oldBytes_);
  fs::resize_file(big, CKeyboardConfig::PROFILE_FILE_LIMIT + 1);
  auto c = model(8);
  asLoaded(*c);
  const long long before = bytesRead();
  EXPECT_FALSE(c->LoadProfile(widePath(big)));
  if (before >= 0) {
    EXPECT_LT(bytesRead() - before, 1 << 20) << "the file was read";
  }
  EXPECT_EQ(configDiff(*c, *newModel_), "");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// Address space this process takes now.
rlim_t addressSpace() {
  std::ifstream statm("/proc/self/statm");
  unsigned long long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(ProfileFaults, RunningOutOfMemoryRefusesALoad) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
  makeLarge();
  // Exit codes of a child that loads.
  constexpr int kLoaded = 20, kRefused = 21, kMixed = 22;
  // The large profile, and the same with many small elements in its root,
  // so that the parse has to grow its index as it goes.
  const fs::path dense = dir_ / "dense.pro";
  std::string bytes = oldBytes_;
  const size_t root = bytes.find("<PAVO>") + 6;
  std::string small;
  for (int i = 0; i < 200000; ++i) small += "<a/>";
  writeBytes(dense, bytes.insert(root, small));
  ASSERT_EQ(loadsAs(dense, *oldModel_), "");

  // Room above what the child takes already: from none in small steps over
  // what the load needs, so that every allocation of the load is the first
  // to fail in some round, then plenty.
  std::vector<rlim_t> room;
  for (rlim_t extra = 0; extra <= (16 << 20); extra += 256 << 10) room.push_back(extra);
  room.push_back(1 << 30);
  int rounds = 0, refused = 0, loaded = 0, died = 0, mixed = 0;
  for (const fs::path& file : {path_, dense})
  for (const rlim_t extra : room) {
    SCOPED_TRACE(file.filename().string() + ", room " + std::to_string(extra >> 10) + " KiB");
    const int got = inChild([&] {
      auto c = model(8), before = model(8);
      // Large blocks from fresh address space, not from what earlier tests
      // freed, so that the room is the same whatever ran before.
      ::mallopt(M_MMAP_THRESHOLD, 128 << 10);
      ::malloc_trim(0);
      // The limit holds for the load alone, so that the check has the memory
      // it needs.
      rlimit was;
      ::getrlimit(RLIMIT_AS, &was);
      rlimit r{addressSpace() + extra, was.rlim_max};
      if (::setrlimit(RLIMIT_AS, &r) != 0) return kCannotSetUp;
      const bool ok = c->LoadProfile(widePath(file));
      ::setrlimit(RLIMIT_AS, &was);
      return !configDiff(*c, ok ? *oldModel_ : *before).empty() ? kMixed : ok ? kLoaded : kRefused;
    });
    ASSERT_NE(got, kCannotSetUp);
    ++rounds;
    refused += got == kRefused;
    loaded += got == kLoaded;
    died += got == -1;
    mixed += got == kMixed;
    EXPECT_TRUE(got == kLoaded || got == kRefused) << (got == -1 ? "the load died" : "the model changed in part");
  }
  std::printf("out of memory: %d rounds, %d faults injected, %d refused, %d loaded whole, %d died, %d mixed\n",
              rounds, refused + died + mixed, refused, loaded, died, mixed);
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}

// Loads every cut of text whose length is in cuts into a model that holds
// something else: each load is refused with nothing changed, or (for a cut
// that still holds the whole root) gives the file's whole content.
void loadCuts(const fs::path& file, const std::string& text, const std::vector<size_t>& cuts, const char* what) {
  auto before = std::make_unique<CKeyboardConfig>();
  fillSample(*before, 3);
  auto whole = std::make_unique<CKeyboardConfig>();
  fillSample(*whole, 3);
  writeBytes(file, text);
  ASSERT_TRUE(whole->LoadProfile(widePath(file)));
  ASSERT_NE(configDiff(*whole, *before), "");
  const size_t rootEnd = text.rfind("</PAVO>") + 7;

  auto c = std::make_unique<CKeyboardConfig>();
  fillSample(*c, 3);
  int rounds = 0, faults = 0, refused = 0, loaded = 0, mixed = 0;
  for (size_t n : cuts) {
    // A new file for each cut: a file cut back and written again is flushed
    // to disk on close by some file systems, which makes the test slow.
    const fs::path cut = file.parent_path() / (std::to_string(n) + ".pro");
    writeBytes(cut, text.substr(0, n));
    const bool ok = c->LoadProfile(widePath(cut));
    fs::remove(cut);
    const std::string diff = configDiff(*c, ok ? *whole : *before);
    ++rounds;
    faults += n < text.size();
    ok ? ++loaded : ++refused;
    if (!diff.empty() || ok != (n >= rootEnd)) {
      ++mixed;
      ADD_FAILURE() << what << " cut to " << n << " of " << text.size() << " bytes: "
                    << (ok ? "loaded" : "refused") << (diff.empty() ? "" : ", differs at " + diff);
      if (mixed > 5) break;
    }
    if (ok) fillSample(*c, 3);
  }
  std::printf("%s: %d rounds, %d faults injected, %d refused, %d loaded whole, %d mixed\n", what, rounds,
              faults, refused, loaded, mixed);
}

TEST_F(ProfileFaults, EveryCutOfASmallProfileLoadsWholeOrNothing) {
  // Every section, a nested list, a two-byte and a three-byte character, and
  // line ends of both kinds.
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PAVO>\r\n"
      "<PredefinedCombo><List SizeOfView=\"6\"><x ID=\"0\" t1=\"Copy \xc3\xa9\">"
      "<List><x ID=\"0\" t1=\"LCTRL\"/><x ID=\"1\" t1=\"C\"/></List></x></List></PredefinedCombo>\n"
      "<PredefinedMacro><List Cycles=\"4\"><x ID=\"0\" t1=\"\xed\x95\x9c\"/></List></PredefinedMacro>\r\n"
      "<PredefinedEmu><List Delay=\"70\"><x ID=\"0\" t1=\"e\"/></List></PredefinedEmu>\r\n"
      "<BackgroundLightSettings><AREA ID=\"1\" Red=\"10\" Green=\"20\" Blue=\"30\"/>"
      "<AREA ID=\"87\" Red=\"255\" Green=\"0\" Blue=\"1\"/></BackgroundLightSettings>\r\n"
      "<CurrentSettings>\r\n<KEY ID=\"1\" Level=\"0\" Mode=\"2\" HWCode=\"4\"><ComboKey>"
      "<List><x ID=\"0\" t1=\"A\"/></List></ComboKey></KEY>\r\n"
      "<KEY ID=\"87\" Level=\"1\" Mode=\"1\" HWCode=\"156\"/>\r\n</CurrentSettings>\r\n</PAVO>\r\n";
  std::vector<size_t> cuts;
  for (size_t n = 0; n <= text.size(); ++n) cuts.push_back(n);
  loadCuts(dir_ / "cut.pro", text, cuts, "cuts of a small profile");
}

TEST_F(ProfileFaults, CutsOfASavedProfileLoadWholeOrNothing) {
  // Cut at a stride, and after every line, so that every cut right after an
  // element's end tag is among them.
  const std::string text = oldBytes_;
  std::vector<size_t> cuts;
  for (size_t n = 0; n <= text.size(); n += 211) cuts.push_back(n);
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    cuts.push_back(at + 2);
  loadCuts(dir_ / "cut.pro", text, cuts, "cuts of a saved profile");
}

TEST_F(ProfileFaults, DamageInsideAProfileIsRefusedWhole) {
  // What a crash or a bad copy leaves inside a file whose end is whole: an
  // end tag lost; each 4 KiB block of the saved profile in turn zeroed or
  // overwritten with foreign bytes; a block gone with a section's start tag.
  // (A block gone whose two ends happen to join into whole tags leaves a
  // shorter profile that is well formed; it loads as one made by hand would.)
  const std::string& text = oldBytes_;
  const size_t rootEnd = text.rfind("</PAVO>");
  ASSERT_GT(rootEnd, 8u * 4096);
  struct Form {
    std::string name;
    std::string bytes;
  };
  std::vector<Form> forms;
  for (const char* tag : {"</PredefinedCombo>", "</PredefinedEmu>", "</BackgroundLightSettings>",
                          "</CurrentSettings>", "</KEY>", "</ComboKey>", "</List>", "</x>"}) {
    // The first in the second half of the file, or the only one.
    size_t at = text.find(tag, text.size() / 2);
    if (at == std::string::npos) at = text.find(tag);
    ASSERT_NE(at, std::string::npos) << tag;
    forms.push_back({std::string("without ") + tag, std::string(text).erase(at, std::strlen(tag))});
  }
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (size_t at = 0; at + 4096 <= rootEnd; at += 4096) {
    const std::string where = " at " + std::to_string(at);
    std::string zeros = text, garbage = text;
    std::fill_n(zeros.begin() + static_cast<long>(at), 4096, '\0');
    for (size_t i = at; i < at + 4096; ++i) garbage[i] = static_cast<char>(byte(rng));
    forms.push_back({"zeros" + where, zeros});
    forms.push_back({"garbage" + where, garbage});
  }
  for (const char* section : {"<PredefinedCombo>", "<PredefinedMacro>", "<PredefinedEmu>",
                              "<BackgroundLightSettings>", "<CurrentSettings>"}) {
    const size_t at = text.find(section);
    ASSERT_NE(at, std::string::npos) << section;
    forms.push_back({std::string("a block gone from ") + section, std::string(text).erase(at, 4096)});
  }

  auto before = model(5);
  auto c = model(5);
  int rounds = 0, refused = 0, loaded = 0, changed = 0;
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    writeBytes(path_, f.bytes);
    const bool ok = c->LoadProfile(widePath(path_));
    const std::string diff = configDiff(*c, *before);
    ++rounds;
    ok ? ++loaded : ++refused;
    changed += !diff.empty();
    EXPECT_FALSE(ok);
    EXPECT_EQ(diff, "");
    if (!diff.empty()) c = model(5);
  }
  std::printf("damaged profiles: %d rounds, %d faults injected, %d refused, %d loaded, %d changed the model\n",
              rounds, rounds, refused, loaded, changed);
}

}  // namespace
