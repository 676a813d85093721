// Start-up as a user meets it: whole processes on the X display this runs
// on (run it under `xvfb-run -a -s "-screen 0 1920x1080x24"`). Each round
// starts the program with the simulated keyboard and an empty GTK 3 window
// of the main window's size, each timed from its start until it first draws
// a window; then the program's resident memory after it has idled. Prints
// the medians and the ratio it is judged by (program / empty window).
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

#include "platform/ui/gtk/gtk_backend.h"

extern char** environ;

namespace {

constexpr int kRounds = 7;
constexpr int kWidth = 1260, kHeight = 680;  // the main window at scale 1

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

// Starts argv with extra environment, waits for its first-draw line, then
// (idleMs later) reads its resident memory and ends it.
Run timeStart(std::vector<std::string> args, const std::vector<std::string>& extraEnv, int idleMs) {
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
  if (n > 0) run.seconds = std::chrono::duration<double>(drawn - start).count();
  if (idleMs > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
    run.rssKb = residentKb(pid);
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return run;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--empty-window") == 0) {
    return pavo::ui::gtk::runEmptyWindow(&argc, &argv, kWidth, kHeight);
  }
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "needs an X display: xvfb-run -a -s \"-screen 0 1920x1080x24\" %s\n", argv[0]);
    return 1;
  }
  char self[4096];
  ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) return 1;
  self[len] = 0;
  const std::string state = "/tmp/pavo-startup-bench-" + std::to_string(getpid());
  const std::vector<std::string> programEnv = {"PAVO_KEYBOARD=simulated:503a", "PAVO_KEYBOARD_STATE=" + state};
  std::vector<double> program, empty, rss, emptyRss;
  for (int i = 0; i < kRounds; ++i) {
    Run p = timeStart({PAVO_PROGRAM}, programEnv, i == 0 ? 2000 : 0);
    Run e = timeStart({self, "--empty-window"}, {}, i == 0 ? 2000 : 0);
    if (p.seconds < 0 || e.seconds < 0) {
      std::fprintf(stderr, "round %d: a process drew no window\n", i);
      return 1;
    }
    program.push_back(p.seconds);
    empty.push_back(e.seconds);
    if (p.rssKb > 0) rss.push_back(static_cast<double>(p.rssKb));
    if (e.rssKb > 0) emptyRss.push_back(static_cast<double>(e.rssKb));
  }
  unlink(state.c_str());
  const double mp = median(program), me = median(empty);
  std::printf("start-up to first drawn window, median of %d: program %.3f s, empty GTK 3 window %.3f s\n", kRounds,
              mp, me);
  std::printf("resident at idle: program %.1f MB, empty GTK 3 window %.1f MB\n", median(rss) / 1024.0,
              median(emptyRss) / 1024.0);
  std::printf("ratio program / empty window: %.2f\n", mp / me);
  return 0;
}
