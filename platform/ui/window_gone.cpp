/*
 * Keeps a process-wide list of window-gone callbacks, each function at most once, and calls every
 * registered callback with the handle of a destroyed window.
 */
#include "platform/ui/window_gone.h"

#include <algorithm>
#include <vector>

namespace pavo::ui {
namespace {
std::vector<WindowGoneHandler>& handlers() {
  static std::vector<WindowGoneHandler> h;
  return h;
}
}  // namespace

void AddWindowGoneHandler(WindowGoneHandler handler) {
  auto& h = handlers();
  if (handler != nullptr && std::find(h.begin(), h.end(), handler) == h.end()) h.push_back(handler);
}

void NotifyWindowGone(HWND window) {
  // A copy: a handler may add another.
  std::vector<WindowGoneHandler> h = handlers();
  for (WindowGoneHandler f : h) f(window);
}

}  // namespace pavo::ui
