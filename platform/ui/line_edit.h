#pragma once
// An edit control over its parent window's picture that takes the keyboard
// focus: single-line (the number edits and the in-place editor of the key
// dialog) or, with the multiLine style, a box whose text wraps (the key
// dialog's read-only combination box). A read-only edit takes the focus and
// passes its keys on as any edit does, but its text changes only through
// SetWindowText.
//
// Notices go to the parent as WM_COMMAND with wParam MAKEWPARAM(id, code)
// and lParam the edit's handle, sent at once (through the parent's
// OnCommand):
// - EN_CHANGE after every change of the text: once for each SetWindowText
//   (also when the text stays the same) and once for each change the user
//   makes;
// - EN_SETFOCUS and EN_KILLFOCUS when the edit takes or loses the keyboard
//   focus (SetFocus of another edit, Tab, the edit hidden or disabled, its
//   window deactivated).
//
// Keys typed into the edit first pass, as WM_KEYDOWN / WM_KEYUP messages with
// the edit's handle, through PreTranslateMessage of the parent and its own
// parents; a key taken there never reaches the edit. Of the keys nobody took,
// Enter posts IDOK and Escape IDCANCEL to the parent as a dialog's command,
// and Tab (Shift+Tab) moves the focus to the next (previous) visible, enabled
// edit of the parent that is a tab stop. Every other key edits the text.
#include <memory>
#include <string>

#include "platform/ui/controls_backend.h"
#include "platform/ui/edit_look.h"
#include "platform/ui/types.h"

namespace pavo::ui {

class Window;

constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int EN_CHANGE = 0x0300;

class LineEdit : public EditLook {
 public:
  LineEdit() = default;
  ~LineEdit();
  LineEdit(const LineEdit&) = delete;
  LineEdit& operator=(const LineEdit&) = delete;

  // Makes the edit on the parent (shown, enabled, empty, at an empty
  // rectangle until moved). False without a backend or a live parent.
  bool Create(Window& parent, int id, const LineEditStyle& style = {});
  // Sends no notice. An edit whose parent window has ended is gone too.
  void DestroyWindow();
  bool IsAlive() const;
  // Never 0 while alive, never a window's handle, never reused.
  HWND GetSafeHwnd() const { return hwnd_; }
  int GetDlgCtrlID() const { return id_; }
  Window* GetParent() const;
  const LineEditStyle& Style() const { return style_; }
  // The live edit behind a handle, or nullptr.
  static LineEdit* FromHandle(HWND edit);

  // Sends EN_CHANGE before it returns.
  void SetWindowText(const std::u16string& text);
  std::u16string GetWindowText() const;

  // Client pixels of the parent.
  void MoveWindow(int x, int y, int width, int height, bool repaint = true);
  void MoveWindow(const Rect& r, bool repaint = true) { MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint); }
  Rect GetWindowRect() const { return rect_; }

  void SetFont(int fontIndex);
  void SetColors(COLORREF text, COLORREF background);

  void ShowWindow(int command);
  void EnableWindow(bool enable);

  // Gives the edit the keyboard focus (false when it is hidden or disabled).
  bool SetFocus();
  bool HasFocus() const;
  // The edit that holds the focus, 0 when none does.
  static HWND GetFocus();
  void HideCaret();
  void ShowCaret();
  bool CaretVisible() const { return caret_; }

  // ---- from the toolkit ----
  // A key pressed or released in the edit. True when it was taken before
  // the edit (by a PreTranslateMessage or as a dialog key): the toolkit
  // must not apply it.
  bool userKey(UINT vk, bool down, LPARAM flags = 1);
  // The user changed the text (the toolkit holds the new one).
  void userChanged();
  // The toolkit gave the edit the focus or took it away.
  void userFocus(bool focused);
  // Whether typed text may go in: digits only in a digits-only edit.
  bool accepts(const std::u16string& typed) const;
  NativeLineEdit* native() const { return native_.get(); }

 private:
  // Drops the toolkit side once the parent has ended; false then.
  bool live();
  void notify(int code);
  static void moveFocus(LineEdit* to);
  void focusNext(bool backwards);

  std::unique_ptr<NativeLineEdit> native_;
  HWND hwnd_ = 0;
  HWND parent_ = 0;
  int id_ = 0;
  LineEditStyle style_;
  bool caret_ = true;
};

}  // namespace pavo::ui
