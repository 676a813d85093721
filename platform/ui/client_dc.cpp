/*
 * Draws on a window's shown picture outside its paint, then presents that picture when the
 * ClientDC ends. When the window cannot show anything, drawing goes to a throwaway 1x1 bitmap
 * instead.
 */
#include "platform/ui/client_dc.h"

#include <vector>

namespace pavo::ui {

ClientDC::ClientDC(Window& window) : window_(window), hwnd_(window.GetSafeHwnd()) {
  Rect r = window.GetClientRect();
  shows_ = window.IsAlive() && window.IsWindowVisible() && !r.IsEmpty() && backend() != nullptr;
  if (shows_) {
    const Bitmap& shown = window.Picture();
    // A missing picture, or one whose size differs from the client area, is repainted first so the
    // canvas covers the whole window.
    if (!shown.valid() || shown.width() != r.Width() || shown.height() != r.Height()) {
      window.Invalidate(false);
      window.UpdateWindow();
    }
    target_ = window.Picture();  // shares the pixels: drawing changes the shown picture
    shows_ = target_.valid();
  }
  if (!shows_) target_ = Bitmap::create(1, 1);
  canvas_ = std::make_unique<Canvas>(target_);
}

ClientDC::~ClientDC() {
  canvas_.reset();  // flushes the drawing into the pixels
  // Presents only if the handle still maps to this window, which can have been destroyed while
  // drawing went on.
  if (!shows_ || FromHandle(hwnd_) != &window_) return;
  Backend* b = backend();
  if (b == nullptr) return;
  const Rect all{0, 0, target_.width(), target_.height()};
  if (window_.HasColorKey()) {
    std::vector<Rect> shape = colorKeyShape(target_, window_.ColorKey());
    b->present(hwnd_, target_, &shape, all);
  } else {
    b->present(hwnd_, target_, nullptr, all);
  }
}

}  // namespace pavo::ui
