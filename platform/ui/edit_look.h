#pragma once
// What an edit of either kind shows, kept on this side of the toolkit: the
// toolkit's control is given it whole when it is made.
#include <algorithm>
#include <string>

#include "platform/ui/backend.h"

namespace pavo::ui {

class EditLook {
 public:
  int GetFont() const { return font_; }
  COLORREF TextColor() const { return textColor_; }
  COLORREF BackgroundColor() const { return bkColor_; }
  bool IsWindowVisible() const { return visible_; }
  bool IsWindowEnabled() const { return enabled_; }

 protected:
  void storeRect(int x, int y, int width, int height) {
    rect_ = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  }
  void storeFont(int fontIndex) { font_ = std::clamp(fontIndex, 0, kFontCount - 1); }
  void storeColors(COLORREF text, COLORREF background) {
    textColor_ = text;
    bkColor_ = background;
  }
  // Gives a new control of the toolkit all of it, and the text.
  void applyTo(NativeEdit& native, const std::u16string& text) const {
    native.setRect(rect_);
    native.setFont(font_);
    native.setColors(textColor_, bkColor_);
    native.setText(text);
    native.setVisible(visible_);
    native.setEnabled(enabled_);
  }

  Rect rect_;
  int font_ = 0;
  COLORREF textColor_ = RGB(0, 0, 0);
  COLORREF bkColor_ = RGB(255, 255, 255);
  bool visible_ = true;
  bool enabled_ = true;
};

}  // namespace pavo::ui
