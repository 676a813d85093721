/*
 * Captures keys for one window at a time. InstallHook removes any running hook, records the target
 * window and installs KeyBoardProc. KeyBoardProc turns each key event into WM_HOOKED_KEY, posted
 * to that window. Both atomics are shared between those calls and the hook procedure.
 */
#include "device/hook.h"

#include <atomic>

#include "platform/keys/capture.h"

namespace {

// Per-process: the installed hook and the window it posts to.
std::atomic<pavo::keys::HookHandle> g_hook{0};
std::atomic<HWND> g_target{0};

WPARAM hookedKeyWParam(unsigned int message, std::uint32_t vkCode) {
  WPARAM w = vkCode & 0x3FFFFFFFu;
  if (message == pavo::keys::WM_SYSKEYDOWN || message == pavo::keys::WM_SYSKEYUP) w |= HOOK_SYS_KEY;
  if (message == pavo::keys::WM_KEYUP || message == pavo::keys::WM_SYSKEYUP) w |= HOOK_KEY_UP;
  return w;
}

}  // namespace

void InstallHook(HWND window) {
  UninstallHook();
  // The target is set before the hook goes in, so the first event already has its window.
  g_target = window;
  g_hook = pavo::keys::installKeyHook(window, &KeyBoardProc);
}

void UninstallHook() {
  pavo::keys::removeKeyHook(g_hook.exchange(0));
  g_target = 0;
}

long KeyBoardProc(int code, unsigned int message, long eventRecord) {
  if (code == pavo::keys::HC_ACTION && eventRecord != 0) {
    const auto* event = reinterpret_cast<const pavo::keys::KeyEventRecord*>(eventRecord);
    LPARAM l = (event->flags & pavo::keys::KEY_EVENT_EXTENDED) ? HOOK_EXTENDED : 0;
    pavo::msg::post(g_target, WM_HOOKED_KEY, hookedKeyWParam(message, event->vkCode), l);
  }
  return 1;
}
