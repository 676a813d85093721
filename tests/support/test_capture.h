#pragma once
// A capture service for tests: it grants (or refuses) every grab, counts
// the calls, and types keys into the window it grabbed.
#include <vector>

#include "platform/keys/capture.h"

namespace pavo::keys {

class TestCaptureService : public CaptureService {
 public:
  bool refuse = false;           // refuse the next grabs
  HWND grabbed = 0;              // the window holding the grab, 0 when none
  std::vector<HWND> started;     // every window a grab was granted for
  std::vector<HWND> stopped;     // every window a grab was released for

  bool startCapture(HWND window) override {
    if (refuse) return false;
    grabbed = window;
    started.push_back(window);
    return true;
  }
  void stopCapture(HWND window) override {
    if (window == grabbed) grabbed = 0;
    stopped.push_back(window);
  }

  // Types into the grabbing window; false when nothing holds the grab or
  // the capture did not take the event.
  bool press(unsigned evdevCode, std::uint32_t time = 0) { return key(evdevCode, false, time); }
  bool release(unsigned evdevCode, std::uint32_t time = 0) { return key(evdevCode, true, time); }
  bool key(unsigned evdevCode, bool up, std::uint32_t time) {
    return grabbed != 0 && deliverKey(grabbed, evdevCode, up, time);
  }
};

}  // namespace pavo::keys
