#pragma once
// A keyboard grab on one of our windows: while it lasts every key goes to
// that window alone, as evdev codes (X11 keycode - 8). The key capture of the
// device library runs on it (keyboard_capture.h).
#include <cstdint>

#include "platform/ui/types.h"

namespace pavo::ui {

class KeyboardGrab {
 public:
  // What the grab reports, on the user-interface thread.
  class Listener {
   public:
    virtual ~Listener() = default;
    // A key of the grabbing window. An auto-repeated key comes as further
    // presses without releases between them.
    virtual void grabbedKey(HWND window, unsigned evdevCode, bool release, std::uint32_t time) = 0;
    // The grab ended for good (window unmapped or gone).
    virtual void grabLost(HWND window) = 0;
  };
  virtual ~KeyboardGrab() = default;
  virtual void setListener(Listener* listener) = 0;
  // False when the keyboard cannot be had (another program holds it, the
  // window is not shown). A grab broken by a menu or a message box of ours
  // is taken again when it closes.
  virtual bool grab(HWND window) = 0;
  virtual void ungrab(HWND window) = 0;
};

}  // namespace pavo::ui
