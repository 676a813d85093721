#pragma once
// Edit controls placed over a window's picture.
#include <memory>
#include <string>

#include "platform/ui/backend.h"
#include "platform/ui/window.h"

namespace pavo::ui {

// A child edit control placed over its parent's picture.
class Edit {
 public:
  Edit() = default;
  ~Edit();
  Edit(const Edit&) = delete;
  Edit& operator=(const Edit&) = delete;

  bool Create(Window& parent, int id, const EditStyle& style = {});
  void Destroy();
  bool IsAlive() const { return native_ != nullptr; }
  int GetDlgCtrlID() const { return id_; }

  void SetWindowText(const std::u16string& text);
  std::u16string GetWindowText() const;
  // Client pixels of the parent.
  void MoveWindow(int x, int y, int width, int height, bool repaint = true);
  Rect GetRect() const { return rect_; }
  void SetFont(int fontIndex);
  int GetFont() const { return font_; }
  void SetColors(COLORREF text, COLORREF background);
  COLORREF TextColor() const { return textColor_; }
  COLORREF BackgroundColor() const { return bkColor_; }
  void ShowWindow(int command);
  bool IsWindowVisible() const { return visible_; }
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const { return enabled_; }
  NativeEdit* native() const { return native_.get(); }

 private:
  friend class Window;
  Window* parent_ = nullptr;
  std::unique_ptr<NativeEdit> native_;
  int id_ = 0;
  Rect rect_;
  int font_ = 0;
  COLORREF textColor_ = RGB(0, 0, 0);
  COLORREF bkColor_ = RGB(255, 255, 255);
  bool visible_ = true;
  bool enabled_ = true;
  std::u16string text_;
};

}  // namespace pavo::ui
