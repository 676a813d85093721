/*
 * Single-line edits kept in one registry by handle and in creation order, which is their Tab
 * order; the registry also holds the one focused handle. An edit is live only while its native
 * control and its parent window exist. live() destroys it the first time it finds the parent gone,
 * so FromHandle drops such edits lazily. Setters pass their values to the native control. User
 * input from the backend enters through userKey, userFocus and userChanged, which run the
 * ancestors' PreTranslateMessage and notify the parent with WM_COMMAND.
 */
#include "platform/ui/line_edit.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/ui/clock.h"
#include "platform/ui/input_state.h"
#include "platform/ui/window_core.h"

namespace pavo::ui {
namespace {

struct Registry {
  std::unordered_map<HWND, LineEdit*> byHandle;
  std::vector<LineEdit*> order;  // creation order: the Tab order
  HWND focus = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

LineEdit::~LineEdit() { DestroyWindow(); }

bool LineEdit::Create(Window& parent, int id, const LineEditStyle& style) {
  ControlsBackend* c = controls();
  // Fails with no controls backend, a dead parent, or an edit already created.
  if (c == nullptr || !parent.IsAlive() || IsAlive()) return false;
  hwnd_ = detail::newHandle();  // from the windows' range: never both
  parent_ = parent.GetSafeHwnd();
  id_ = id;
  style_ = style;
  rect_ = {};
  visible_ = true;
  enabled_ = true;
  caret_ = true;
  native_ = c->createLineEdit(parent_, *this, style);
  // The backend may refuse; clearing the handle leaves the edit unregistered and not alive.
  if (native_ == nullptr) {
    hwnd_ = 0;
    parent_ = 0;
    return false;
  }
  Registry& r = registry();
  r.byHandle[hwnd_] = this;
  r.order.push_back(this);
  applyTo(*native_, u"");
  return true;
}

void LineEdit::DestroyWindow() {
  if (hwnd_ == 0) return;
  Registry& r = registry();
  // Clearing the focus first keeps GetFocus from returning a handle that no longer maps to an
  // edit.
  if (r.focus == hwnd_) r.focus = 0;
  r.byHandle.erase(hwnd_);
  std::erase(r.order, this);
  // Dropping the native control also drops the backend's record of it.
  native_.reset();
  hwnd_ = 0;
  parent_ = 0;
}

bool LineEdit::IsAlive() const { return native_ != nullptr && ::pavo::ui::FromHandle(parent_) != nullptr; }

bool LineEdit::live() {
  if (native_ == nullptr) return false;
  if (::pavo::ui::FromHandle(parent_) != nullptr) return true;
  DestroyWindow();
  return false;
}

Window* LineEdit::GetParent() const { return ::pavo::ui::FromHandle(parent_); }

// Looking an edit up can destroy it, when its parent has gone.
LineEdit* LineEdit::FromHandle(HWND edit) {
  Registry& r = registry();
  auto it = r.byHandle.find(edit);
  if (it == r.byHandle.end() || !it->second->live()) return nullptr;
  return it->second;
}

void LineEdit::notify(int code) {
  Window* parent = GetParent();
  if (parent == nullptr) return;
  // wParam carries the id in the low word and the code in the high word; lParam carries the edit's
  // handle. The parent handles it before this returns.
  parent->SendMessage(WM_COMMAND, MAKEWPARAM(id_, code), static_cast<LPARAM>(hwnd_));
}

// Text set by the program also sends EN_CHANGE, as typed text does.
void LineEdit::SetWindowText(const std::u16string& text) {
  if (!live()) return;
  native_->setText(text);
  notify(EN_CHANGE);
}

std::u16string LineEdit::GetWindowText() const { return native_ != nullptr ? native_->text() : std::u16string(); }

void LineEdit::MoveWindow(int x, int y, int width, int height, bool) {
  storeRect(x, y, width, height);
  if (live()) native_->setRect(rect_);
}

void LineEdit::SetFont(int fontIndex) {
  storeFont(fontIndex);
  if (live()) native_->setFont(font_);
}

void LineEdit::SetColors(COLORREF text, COLORREF background) {
  storeColors(text, background);
  if (live()) native_->setColors(text, background);
}

void LineEdit::ShowWindow(int command) {
  if (!live()) return;
  // Every command other than SW_HIDE shows the edit.
  visible_ = command != SW_HIDE;
  native_->setVisible(visible_);
  // A hidden edit gives the focus up, and its parent hears EN_KILLFOCUS.
  if (!visible_ && HasFocus()) moveFocus(nullptr);
}

void LineEdit::EnableWindow(bool enable) {
  if (!live()) return;
  enabled_ = enable;
  native_->setEnabled(enable);
  if (!enabled_ && HasFocus()) moveFocus(nullptr);
}

bool LineEdit::SetFocus() {
  if (!live() || !visible_ || !enabled_) return false;
  if (!HasFocus()) moveFocus(this);
  return HasFocus();
}

bool LineEdit::HasFocus() const { return hwnd_ != 0 && GetFocus() == hwnd_; }

HWND LineEdit::GetFocus() {
  Registry& r = registry();
  // A focus handle whose edit has gone is forgotten here.
  if (r.focus != 0 && FromHandle(r.focus) == nullptr) r.focus = 0;
  return r.focus;
}

// The edit losing the focus hears of it first, then the one taking it;
// either notice may move the focus again.
void LineEdit::moveFocus(LineEdit* to) {
  Registry& r = registry();
  HWND toHandle = to != nullptr ? to->hwnd_ : 0;
  LineEdit* from = FromHandle(r.focus);
  // The new focus is stored before any notice, so handlers already see it.
  r.focus = toHandle;
  if (from != nullptr && from != to) {
    if (from->native_ != nullptr) from->native_->setFocus(false);
    from->notify(EN_KILLFOCUS);
  }
  // The set-focus notice is skipped when the kill-focus handler moved the focus elsewhere or
  // destroyed the target.
  if (to != nullptr && r.focus == toHandle && FromHandle(toHandle) == to) {
    to->native_->setFocus(true);
    to->notify(EN_SETFOCUS);
  }
}

void LineEdit::HideCaret() {
  caret_ = false;
  if (live()) native_->setCaretVisible(false);
}

void LineEdit::ShowCaret() {
  caret_ = true;
  if (live()) native_->setCaretVisible(true);
}

// Returns true when the key is used up: the edit is gone, an ancestor filter took it, or it was
// Enter, Escape or Tab.
bool LineEdit::userKey(UINT vk, bool down, LPARAM flags) {
  if (!live()) return true;
  HWND self = hwnd_;
  Point cursor;
  GetCursorPos(&cursor);
  MSG msg{hwnd_, static_cast<UINT>(down ? WM_KEYDOWN : WM_KEYUP), vk, flags, GetTickCount(), cursor};
  for (Window* w = GetParent(); w != nullptr; w = w->GetParent()) {
    if (w->PreTranslateMessage(msg)) return true;
  }
  if (FromHandle(self) != this) return true;  // ended by a filter
  if (vk == VK_RETURN || vk == VK_ESCAPE) {
    if (down) {
      // Enter posts IDOK and Escape posts IDCANCEL to the parent on the press; the release is
      // swallowed.
      if (Window* parent = GetParent()) parent->PostMessage(WM_COMMAND, vk == VK_RETURN ? IDOK : IDCANCEL, 0);
    }
    return true;
  }
  if (vk == VK_TAB) {
    // Shift held at the Tab press moves the focus backwards.
    if (down) focusNext(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  return false;
}

void LineEdit::focusNext(bool backwards) {
  Registry& r = registry();
  std::vector<LineEdit*> ring;
  for (LineEdit* e : r.order) {
    // The ring holds this edit plus its siblings that are tab stops, visible and enabled, in
    // creation order.
    if (e->parent_ == parent_ && (e == this || (e->style_.tabStop && e->visible_ && e->enabled_))) ring.push_back(e);
  }
  if (ring.size() < 2) return;
  auto it = std::find(ring.begin(), ring.end(), this);
  std::size_t i = static_cast<std::size_t>(it - ring.begin());
  std::size_t n = ring.size();
  // Ring [A, B, C] from A backwards: (0 + 3 - 1) % 3 is 2, so C.
  LineEdit* next = ring[backwards ? (i + n - 1) % n : (i + 1) % n];
  next->SetFocus();
}

void LineEdit::userChanged() {
  if (live()) notify(EN_CHANGE);
}

void LineEdit::userFocus(bool focused) {
  if (!live()) return;
  // Hidden or disabled edits ignore a user focus.
  if (focused && !HasFocus() && visible_ && enabled_) {
    moveFocus(this);
  } else if (!focused && HasFocus()) {
    moveFocus(nullptr);
  }
}

bool LineEdit::accepts(const std::u16string& typed) const {
  if (style_.readOnly) return false;
  if (!style_.digitsOnly) return true;
  // all_of accepts the empty string, so an empty paste passes a digits-only edit.
  return std::all_of(typed.begin(), typed.end(), [](char16_t ch) { return ch >= u'0' && ch <= u'9'; });
}

}  // namespace pavo::ui
