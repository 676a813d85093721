#pragma once
// Drawing straight onto a window outside its paint: a control that paints
// its own state changes (the skinned scroll bar) draws on the window's shown
// picture, and the picture reaches the screen when the ClientDC ends. The
// next paint draws the whole window again as usual.
#include <memory>

#include "platform/ui/graphics.h"
#include "platform/ui/window.h"

namespace pavo::ui {

class ClientDC {
 public:
  // A window that has no picture yet is painted first; a hidden, empty or
  // ended window gets a canvas that draws nowhere.
  explicit ClientDC(Window& window);
  ~ClientDC();
  ClientDC(const ClientDC&) = delete;
  ClientDC& operator=(const ClientDC&) = delete;

  Canvas& canvas() { return *canvas_; }
  Canvas* operator->() { return canvas_.get(); }

 private:
  Window& window_;
  HWND hwnd_;
  Bitmap target_;
  bool shows_ = false;
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace pavo::ui
