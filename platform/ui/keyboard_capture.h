#pragma once
// The device library's capture service on a keyboard grab: installing the
// key hook grabs the keyboard for the hook's window, the grabbed keys go to
// the hook, and the capture ends on every way out: the hook removed, the
// window destroyed (a dialog that ended), the grab lost, a quit request, or
// this object going away.
#include <set>

#include "platform/keys/capture.h"
#include "platform/ui/keyboard_grab.h"

namespace pavo::ui {

class KeyboardCapture final : public pavo::keys::CaptureService, private KeyboardGrab::Listener {
 public:
  // Installs itself as the capture service.
  explicit KeyboardCapture(KeyboardGrab& grab);
  ~KeyboardCapture() override;
  KeyboardCapture(const KeyboardCapture&) = delete;
  KeyboardCapture& operator=(const KeyboardCapture&) = delete;

  bool startCapture(HWND window) override;
  void stopCapture(HWND window) override;

  // The window holding the grab, 0 when none.
  HWND grabbed() const { return grabbed_; }

 private:
  void grabbedKey(HWND window, unsigned evdevCode, bool release, std::uint32_t time) override;
  void grabLost(HWND window) override;
  static void windowGone(HWND window);

  KeyboardGrab& grab_;
  pavo::keys::CaptureService* previous_ = nullptr;
  HWND grabbed_ = 0;
};

}  // namespace pavo::ui
