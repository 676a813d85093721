/*
 * Runs a dialog's modal loop. DoModal creates the window, pushes the dialog on the core's modal
 * list, disables the owner by a count, shows the dialog and pumps messages until EndDialog,
 * destruction or quit, then undoes these steps. EndDialog only sets flags, which the loop sees
 * after the current handler returns.
 */
#include "platform/ui/dialog.h"

#include <algorithm>

#include "platform/ui/window_core.h"

namespace pavo::ui {

using detail::Core;
using detail::core;

Dialog::Dialog(Window* parent) : parent_(parent) {}

INT_PTR Dialog::DoModal() {
  Core& c = core();
  // A dialog already in its loop cannot be entered again; -1 also covers a pending quit or no
  // backend.
  if (c.quit || running_ || backend() == nullptr) return -1;
  Window* owner = parent_ != nullptr ? parent_ : ActiveModal();
  if (!Create(owner)) return -1;
  ended_ = false;
  result_ = -1;
  running_ = true;
  c.modal.push_back(this);
  OnInitDialog();
  // OnInitDialog may already have ended or destroyed the dialog, in which case it is never shown
  // and the owner is never disabled.
  if (!ended_ && IsAlive() && !c.quit) {
    HWND ownerHwnd = owner != nullptr ? owner->GetSafeHwnd() : 0;
    Window* o = FromHandle(ownerHwnd);
    if (o != nullptr) ++WindowAccess::disabledBy(*o);
    ShowWindow(SW_SHOW);
    if (Backend* b = backend()) b->modalStarted(*this);
    while (!ended_ && IsAlive() && !c.quit) PumpMessage(true);
    // The owner's count is decremented only if its handle still maps to the same window, since it
    // can be destroyed during the loop.
    if (o != nullptr && FromHandle(ownerHwnd) == o) --WindowAccess::disabledBy(*o);
  }
  std::erase(c.modal, this);
  running_ = false;
  if (IsAlive()) DestroyWindow();
  return ended_ ? result_ : -1;
}

void Dialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
}

bool Dialog::OnInitDialog() { return true; }
void Dialog::OnOK() { EndDialog(IDOK); }
void Dialog::OnCancel() { EndDialog(IDCANCEL); }
void Dialog::OnClose() { OnCancel(); }

bool Dialog::PreTranslateMessage(MSG& msg) {
  if (msg.message == WM_KEYDOWN && msg.hwnd == GetSafeHwnd()) {
    if (msg.wParam == VK_RETURN) {
      SendMessage(WM_COMMAND, IDOK, 0);
      return true;
    }
    if (msg.wParam == VK_ESCAPE) {
      SendMessage(WM_COMMAND, IDCANCEL, 0);
      return true;
    }
  }
  return false;
}

bool Dialog::OnCommand(WPARAM wParam, LPARAM) {
  // Only commands with a zero high word are handled; Enter and Escape reach here as IDOK and
  // IDCANCEL with a zero high word.
  if (HIWORD(wParam) != 0) return false;
  if (LOWORD(wParam) == IDOK) {
    OnOK();
    return true;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    OnCancel();
    return true;
  }
  return false;
}

}  // namespace pavo::ui
