#pragma once
// Runs a call that must never wait on a named pipe. One that still runs
// after a few seconds is let go: the pipe gets a writer, opened without
// waiting and closed again, so that an open waiting for one returns and a
// read ends. The test then fails instead of hanging.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <utility>

namespace pavo::testing {

// call's result; waited tells whether it had to be let go.
template <typename Call>
auto callReleasingPipe(const std::string& pipe, Call call, bool& waited) {
  auto running = std::async(std::launch::async, std::move(call));
  waited = running.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
  while (running.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
  }
  return running.get();
}

}  // namespace pavo::testing
