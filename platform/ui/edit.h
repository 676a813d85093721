#pragma once
// Edit controls placed over a window's picture.
#include <memory>
#include <string>

#include "platform/ui/backend.h"
#include "platform/ui/edit_look.h"
#include "platform/ui/window.h"

namespace pavo::ui {

// A child edit control placed over its parent's picture.
class Edit : public EditLook {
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
  void SetColors(COLORREF text, COLORREF background);
  void ShowWindow(int command);
  void EnableWindow(bool enable);
  NativeEdit* native() const { return native_.get(); }

 private:
  friend class Window;
  Window* parent_ = nullptr;
  std::unique_ptr<NativeEdit> native_;
  int id_ = 0;
  std::u16string text_;
};

}  // namespace pavo::ui
