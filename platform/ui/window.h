#pragma once
// Windows, dialogs, posted messages, modal loops, timers and the standard
// windows, over a backend (GTK for the program, headless for the tests).
//
// All of it runs on the user-interface thread except PostMessage, which any
// thread may call. Window handles are never reused; a message posted to a
// handle that is gone is dropped.
//
// This header gives the whole layer: the Window class here, the rest from
// backend.h, messages.h, message_box.h, dialog.h and edit.h.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/graphics.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/types.h"

namespace pavo::ui {

class Dialog;
class Edit;

class Window {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Makes the native top-level window (hidden, no frame); owner may be null.
  bool Create(Window* owner);
  // Makes a child window at rect (parent's client pixels), visible; it ends
  // with its parent and takes its own input and painting.
  bool CreateChild(Window& parent, const Rect& rect);
  void DestroyWindow();
  HWND GetSafeHwnd() const { return hwnd_; }
  bool IsAlive() const { return hwnd_ != 0; }
  Window* GetOwner() const;
  Window* GetParent() const;
  bool IsChild() const { return parent_ != 0; }
  // The innermost visible child under a client point, or this window.
  Window* ChildWindowFromPoint(Point client);

  // Screen pixels; for a child, client pixels of its parent.
  void MoveWindow(int x, int y, int width, int height, bool repaint = true);
  void MoveWindow(const Rect& rect, bool repaint = true) {
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
  }
  // As MoveWindow takes it.
  Rect GetWindowRect() const { return rect_; }
  Rect GetClientRect() const { return {0, 0, rect_.Width(), rect_.Height()}; }
  Point ClientToScreen(Point p) const;
  Point ScreenToClient(Point p) const;
  // Centres the window over its owner (or alternate), kept on the screen.
  void CenterWindow(Window* alternateOwner = nullptr);
  void ShowWindow(int command);
  bool IsWindowVisible() const { return visible_; }
  void EnableWindow(bool enable);
  // A child is enabled when it and its parent are.
  bool IsWindowEnabled() const;

  // Pixels of exactly this colour in the window's picture are not part of it.
  void SetColorKey(COLORREF key);
  void ClearColorKey();
  bool HasColorKey() const { return hasKey_; }
  COLORREF ColorKey() const { return key_; }
  // The last painted picture (window pixels) and whether a point of it is keyed out.
  const Bitmap& Picture() const { return picture_; }
  bool IsKeyedOut(Point client) const;
  // The shape of a keyed window when its owner knows it (it then stays as
  // given until the next call); nullptr: found from the picture at every paint.
  void SetShape(std::shared_ptr<const std::vector<Rect>> shape);

  // A paint renews the invalid area only: what OnPaint draws elsewhere is
  // clipped away (rect null: the whole window).
  void Invalidate(bool erase = true);
  void InvalidateRect(const Rect* rect, bool erase = true);
  // Paints now if the window is invalid.
  void UpdateWindow();

  // The same id replaces a running timer; timers end with the window.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
  bool KillTimer(UINT_PTR id);

  bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  int MessageBox(const std::u16string& text, const std::u16string& caption = {}, UINT type = MB_OK);

  // Mouse messages go to this window while the capture lasts.
  void SetCapture();
  static void ReleaseCapture();

  // Handlers. Points are client pixels.
  // Right after Create (before OnInitDialog for a dialog).
  virtual void OnCreate();
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual bool PreTranslateMessage(MSG& msg);
  virtual void OnPaint(Canvas& dc);
  virtual int OnNcHitTest(Point client);
  virtual void OnLButtonDown(UINT flags, Point p);
  virtual void OnLButtonUp(UINT flags, Point p);
  virtual void OnLButtonDblClk(UINT flags, Point p);
  virtual void OnRButtonDown(UINT flags, Point p);
  virtual void OnRButtonUp(UINT flags, Point p);
  virtual void OnMouseMove(UINT flags, Point p);
  virtual void OnMouseLeave();
  virtual void OnTimer(UINT_PTR id);
  virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnKeyUp(UINT vk, UINT repeat, UINT flags);
  virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnClose();
  virtual void OnDestroy();
  // Every other message, the posted user messages included.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  friend class Dialog;
  friend class Edit;
  friend struct WindowAccess;
  void paintNow();
  void detachEdit(Edit* edit);
  // The fresh handle's window: enabled, no picture, found by its handle.
  void enterNewHandle();
  // The handle gone: edits cut loose, the window no longer found, the
  // toolkit's window destroyed.
  void leaveHandle();

  HWND hwnd_ = 0;
  HWND owner_ = 0;
  HWND parent_ = 0;
  std::vector<Window*> children_;
  Rect rect_;
  bool visible_ = false;
  bool enabled_ = true;
  int disabledBy_ = 0;  // modal windows that hold this one disabled
  bool hasKey_ = false;
  COLORREF key_ = 0;
  Bitmap picture_;
  std::shared_ptr<const std::vector<Rect>> shape_;
  Rect invalid_;  // client pixels; empty when valid
  std::vector<Edit*> edits_;
};

}  // namespace pavo::ui

// After Window, so that including this header gives every class of the layer.
#include "platform/ui/dialog.h"  // IWYU pragma: export
#include "platform/ui/edit.h"    // IWYU pragma: export
