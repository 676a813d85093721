/*
 * One atomic sink, swapped and read from any thread; a post reaches it only with a nonzero window.
 */
#include "platform/msg/post.h"

#include <atomic>

namespace pavo::msg {
namespace {
std::atomic<Sink> g_sink{nullptr};
}

Sink setSink(Sink sink) { return g_sink.exchange(sink); }

bool post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Sink sink = g_sink.load();
  return sink != nullptr && window != 0 && sink(window, message, wParam, lParam);
}

}  // namespace pavo::msg
