// The first-draw line of PAVO_FIRST_DRAW_FD goes only to a pipe that takes
// it; any other value does nothing, neither blocks nor raises SIGPIPE.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/ui/gtk/gtk_backend.h"

namespace {

using pavo::ui::gtk::sendDrawnLine;

// A pipe whose ends lie above the standard streams, the read end non-blocking.
struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (pipe(fds) != 0) return;
    read = fds[0];
    write = fds[1];
    fcntl(read, F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
  std::string drain() const {
    std::string got;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(read, buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<std::size_t>(n));
    return got;
  }
};

class FirstDrawHook : public testing::Test {
 protected:
  // The default action, so that a stray SIGPIPE would end the test.
  void SetUp() override { previous_ = signal(SIGPIPE, SIG_DFL); }
  void TearDown() override {
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    signal(SIGPIPE, previous_);
  }
  sighandler_t previous_ = SIG_DFL;
};

TEST_F(FirstDrawHook, OnlyAPipeWithRoomAndAReaderGetsTheLine) {
  Pipe good;
  ASSERT_GE(good.write, 3);
  sendDrawnLine(std::to_string(good.write).c_str());
  EXPECT_EQ(good.drain(), "drawn\n");

  const std::string number = std::to_string(good.write);
  for (const char* text : {"", "abc", "-1", "99999999999999999999", "2147483648"}) {
    sendDrawnLine(text);
    EXPECT_EQ(good.drain(), "") << text;
  }
  sendDrawnLine(nullptr);
  sendDrawnLine((number + "x").c_str());
  EXPECT_EQ(good.drain(), "");

  // A closed descriptor.
  Pipe closed;
  const int gone = closed.write;
  close(closed.write);
  closed.write = -1;
  sendDrawnLine(std::to_string(gone).c_str());
  EXPECT_EQ(closed.drain(), "");
}

TEST_F(FirstDrawHook, OtherKindsOfDescriptorAreLeftAlone) {
  // A file.
  char name[] = "/tmp/pavo-first-draw-XXXXXX";
  const int file = mkstemp(name);
  ASSERT_GE(file, 3);
  unlink(name);
  sendDrawnLine(std::to_string(file).c_str());
  EXPECT_EQ(lseek(file, 0, SEEK_END), 0);
  close(file);

  // A socket, as the display connection is.
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  fcntl(sockets[1], F_SETFL, O_NONBLOCK);
  sendDrawnLine(std::to_string(sockets[0]).c_str());
  char c;
  EXPECT_EQ(recv(sockets[1], &c, 1, 0), -1);
  close(sockets[0]);
  close(sockets[1]);

  // A standard stream, even when it is a pipe.
  Pipe err;
  const int saved = dup(2);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(dup2(err.write, 2), 2);
  sendDrawnLine("2");
  dup2(saved, 2);
  close(saved);
  EXPECT_EQ(err.drain(), "");
}

TEST_F(FirstDrawHook, AGoneReaderOrAFullPipeDoesNoHarm) {
  Pipe gone;
  close(gone.read);
  gone.read = -1;
  sendDrawnLine(std::to_string(gone.write).c_str());  // alive: no SIGPIPE

  // Filled to the brim, then blocking again: the line would wait forever.
  Pipe full;
  fcntl(full.write, F_SETFL, O_NONBLOCK);
  const std::string block(4096, 'x');
  while (write(full.write, block.data(), block.size()) > 0) {
  }
  while (write(full.write, "x", 1) > 0) {
  }
  fcntl(full.write, F_SETFL, 0);
  sendDrawnLine(std::to_string(full.write).c_str());
  EXPECT_EQ(full.drain().find("drawn"), std::string::npos);
}

}  // namespace
