#pragma once
// What the controls of the layer (single-line edits, tooltips, popup menus)
// and the input queries (key state, pointer) need of a toolkit. A backend
// offers it next to pavo::ui::Backend; the layer finds it with controls().
// Called on the user-interface thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/types.h"

namespace pavo::ui {

class LineEdit;

struct LineEditStyle {
  bool digitsOnly = false;  // the user can type digits only
  bool centered = false;    // text centred in the box
  bool tabStop = true;      // Tab stops here
  bool readOnly = false;    // shows its text; the user cannot change it
  bool multiLine = false;   // a box whose text wraps over several lines
};

// The toolkit side of a single-line edit: an edit (whose setText reports no
// user change) that also takes the focus. The toolkit reports the user's
// doings back through LineEdit's user* functions.
class NativeLineEdit : public NativeEdit {
 public:
  // Takes or gives up the keyboard focus of its window.
  virtual void setFocus(bool focus) = 0;
  virtual void setCaretVisible(bool visible) = 0;
};

// The toolkit side of a tooltip: a small window above everything that takes
// no focus and no input.
class NativeToolTip {
 public:
  virtual ~NativeToolTip() = default;
  virtual void show(const std::u16string& text, Point screen, COLORREF textColor, COLORREF background) = 0;
  virtual void hide() = 0;
};

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

struct MenuItem {
  UINT flags = MF_STRING;
  UINT id = 0;  // the command of a string item
  std::u16string text;
  std::vector<MenuItem> popup;  // the items of a submenu (MF_POPUP)
};

class ControlsBackend {
 public:
  virtual ~ControlsBackend() = default;
  virtual std::unique_ptr<NativeLineEdit> createLineEdit(HWND parent, LineEdit& edit, const LineEditStyle& style) = 0;
  virtual std::unique_ptr<NativeToolTip> createToolTip(HWND owner) = 0;
  // Shows a popup menu at a screen point and runs a nested loop until the
  // user chooses (the command id) or dismisses it (0).
  virtual UINT trackPopupMenu(const std::vector<MenuItem>& items, Point screen, HWND owner) = 0;
  // Whether a key (a virtual-key code, left and right Shift, Control and Alt
  // apart) is held down now.
  virtual bool keyDown(UINT vk) = 0;
  // Whether the key's toggle state is on: for Caps Lock and Num Lock their
  // lock, for any other key whether the program has seen an odd number of
  // presses of it.
  virtual bool keyToggled(UINT vk) = 0;
  // A key event the program has seen (keeps the toggle states).
  virtual void noteKeyEvent(UINT vk, bool down) = 0;
  // The pointer's screen position.
  virtual Point cursorPos() = 0;
};

// The controls of the installed backend, nullptr when it has none.
ControlsBackend* controls();

}  // namespace pavo::ui
