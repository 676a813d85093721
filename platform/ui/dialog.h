#pragma once
// A dialog: a top-level window with its own modal loop.
#include "platform/ui/window.h"

namespace pavo::ui {

class Dialog : public Window {
 public:
  // parent null: the active modal dialog owns it.
  explicit Dialog(Window* parent = nullptr);

  // Creates the window, runs OnInitDialog, shows the window unless the dialog
  // has already ended, and runs a nested loop until EndDialog (after the
  // handler that called it has returned), DestroyWindow or a quit request.
  // Returns the EndDialog result, or -1 after a quit or a destroy.
  virtual INT_PTR DoModal();
  void EndDialog(int result);
  bool IsModalRunning() const { return running_; }
  // EndDialog was called since DoModal began (the loop may still be running).
  bool HasEnded() const { return ended_; }

  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // Enter gives IDOK and Escape IDCANCEL.
  bool PreTranslateMessage(MSG& msg) override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnClose() override;

 private:
  Window* parent_;
  bool ended_ = false;
  bool running_ = false;
  int result_ = -1;
};

}  // namespace pavo::ui
