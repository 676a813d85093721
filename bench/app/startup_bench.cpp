// Start-up as a user meets it: whole processes on the X display this runs
// on (run it under `xvfb-run -a -s "-screen 0 1920x1080x24"`, or with a
// 3840x2160 screen for the large one). Each round starts three processes,
// one after another with a pause between them and in an order that turns
// round by round: the program with the simulated keyboard, an empty GTK 3
// window of the main window's size with GL as the desktop has it, and the
// same window with GL disabled (as the program runs itself). Each is timed
// from its start until it first draws a window; then it idles until its
// resident memory settles, which is read, and it is ended.
//
//   startup_bench [rounds]      (9 by default)
//
// Prints the medians with their spread and the ratios it is judged by:
// program / empty window, per round, as median and spread.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/interleaved.h"
#include "platform/ui/gtk/gtk_backend.h"

extern char** environ;

namespace {

using pavo::bench::LoadAverage;
using pavo::bench::Spread;
using pavo::bench::SpreadOf;

constexpr int kDefaultRounds = 9;
constexpr int kMainWidth = 1260, kMainHeight = 680;  // the main window at scale 1
// Between two processes, so that neither starts in the other's wake.
constexpr auto kPause = std::chrono::milliseconds(500);
// Memory is read once it has not changed for a while after the first draw.
constexpr auto kSettleFirst = std::chrono::milliseconds(1000);
constexpr auto kSettleStep = std::chrono::milliseconds(250);
constexpr int kSettleSteps = 16;

struct Run {
  double seconds = -1;
  long rssKb = -1;
};

long residentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Resident memory once two readings a step apart agree (or after the last step).
long settledKb(pid_t pid) {
  std::this_thread::sleep_for(kSettleFirst);
  long previous = residentKb(pid);
  for (int i = 0; i < kSettleSteps; ++i) {
    std::this_thread::sleep_for(kSettleStep);
    const long now = residentKb(pid);
    if (now == previous) break;
    previous = now;
  }
  return previous;
}

// Starts argv with extra environment, waits for its first-draw line, reads
// its settled resident memory and ends it.
Run timeStart(std::vector<std::string> args, const std::vector<std::string>& extraEnv) {
  Run run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  // Both ends above 3 and closed on exec; the child gets the write end as 3.
  for (int& fd : fds) {
    int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    fd = high;
  }
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  env.push_back("PAVO_FIRST_DRAW_FD=3");
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return run;
  }
  char buf[16];
  ssize_t n = read(fds[0], buf, sizeof buf);
  const auto drawn = std::chrono::steady_clock::now();
  close(fds[0]);
  if (n > 0) {
    run.seconds = std::chrono::duration<double>(drawn - start).count();
    run.rssKb = settledKb(pid);
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return run;
}

struct Side {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<double> seconds, mib;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--empty-window") == 0) {
    int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    return pavo::ui::gtk::runEmptyWindow(&argc, &argv, w, h);
  }
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "needs an X display: xvfb-run -a -s \"-screen 0 1920x1080x24\" %s\n", argv[0]);
    return 1;
  }
  const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
  const pavo::ui::Size screen = pavo::ui::gtk::displaySize();
  if (screen.cx <= 0) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  // The main window's size on this screen, as the program scales it.
  float scale = static_cast<float>(screen.cy / 1080.0);
  if (scale < 1.0f) scale = 1.0f;
  const int width = static_cast<int>(static_cast<float>(kMainWidth) * scale);
  const int height = static_cast<int>(static_cast<float>(kMainHeight) * scale);

  char self[4096];
  ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) return 1;
  self[len] = 0;
  const std::string state = "/tmp/pavo-startup-bench-" + std::to_string(getpid());
  const std::vector<std::string> empty = {self, "--empty-window", std::to_string(width), std::to_string(height)};
  Side sides[] = {
      {"program", {PAVO_PROGRAM}, {"PAVO_KEYBOARD=simulated:503a", "PAVO_KEYBOARD_STATE=" + state}, {}, {}},
      {"empty GTK 3 window, GL as the desktop has it", empty, {}, {}, {}},
      {"empty GTK 3 window, GL disabled", empty, {"GDK_GL=disable"}, {}, {}},
  };
  constexpr int kSides = 3;
  const double loadBefore = LoadAverage();
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < kSides; ++k) {
      Side& side = sides[(round + k) % kSides];
      Run r = timeStart(side.args, side.env);
      if (r.seconds < 0) {
        std::fprintf(stderr, "round %d: %s drew no window\n", round, side.name);
        unlink(state.c_str());
        return 1;
      }
      side.seconds.push_back(r.seconds);
      if (r.rssKb > 0) side.mib.push_back(static_cast<double>(r.rssKb) / 1024.0);
      std::this_thread::sleep_for(kPause);
    }
  }
  unlink(state.c_str());

  std::printf("screen %dx%d, windows %dx%d (scale %.2f), %d rounds, load average %.2f before, %.2f after\n",
              screen.cx, screen.cy, width, height, scale, rounds, loadBefore, LoadAverage());
  for (const Side& side : sides) {
    const Spread t = SpreadOf(side.seconds), m = SpreadOf(side.mib);
    std::printf("%-46s start-up %.3f s (%.3f..%.3f), resident at idle %.1f MiB (%.1f..%.1f)\n", side.name, t.median,
                t.low, t.high, m.median, m.low, m.high);
  }
  for (int k = 1; k < kSides; ++k) {
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) ratios.push_back(sides[0].seconds[i] / sides[k].seconds[i]);
    const Spread r = SpreadOf(ratios);
    std::printf("ratio program / %s: %.2f (spread %.2f..%.2f)\n", sides[k].name, r.median, r.low, r.high);
  }
  return 0;
}
