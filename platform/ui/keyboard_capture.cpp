#include "platform/ui/keyboard_capture.h"

#include "platform/ui/window.h"
#include "platform/ui/window_gone.h"

namespace pavo::ui {

KeyboardCapture::KeyboardCapture(KeyboardGrab& grab) : grab_(grab) {
  grab_.setListener(this);
  AddWindowGoneHandler(&KeyboardCapture::windowGone);
  previous_ = keys::setCaptureService(this);
}

KeyboardCapture::~KeyboardCapture() {
  // Ends a running capture through stopCapture, so the grab goes first.
  keys::setCaptureService(previous_);
  if (grabbed_ != 0) grab_.ungrab(grabbed_);
  grab_.setListener(nullptr);
}

bool KeyboardCapture::startCapture(HWND window) {
  if (grabbed_ != 0) {
    grab_.ungrab(grabbed_);
    grabbed_ = 0;
  }
  if (window == 0 || FromHandle(window) == nullptr || QuitRequested()) return false;
  if (!grab_.grab(window)) return false;
  grabbed_ = window;
  return true;
}

void KeyboardCapture::stopCapture(HWND window) {
  if (window == 0 || window != grabbed_) return;
  grabbed_ = 0;
  grab_.ungrab(window);
}

void KeyboardCapture::grabbedKey(HWND window, unsigned evdevCode, bool release, std::uint32_t time) {
  if (window == 0 || window != grabbed_) return;
  // A quit request ends the capture at once, so the keyboard types again
  // even before the loops have unwound.
  if (QuitRequested()) {
    keys::windowDestroyed(window);
    return;
  }
  keys::deliverKey(window, evdevCode, release, time);
}

void KeyboardCapture::grabLost(HWND window) { keys::windowDestroyed(window); }

void KeyboardCapture::windowGone(HWND window) { keys::windowDestroyed(window); }

}  // namespace pavo::ui
