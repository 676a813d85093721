#pragma once
// Windows, dialogs, posted messages, modal loops, timers and the standard
// windows, over a backend (GTK for the program, headless for the tests).
//
// All of it runs on the user-interface thread except PostMessage, which any
// thread may call. Window handles are never reused; a message posted to a
// handle that is gone is dropped.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/graphics.h"
#include "platform/ui/types.h"

namespace pavo::ui {

class Window;
class Dialog;
class Edit;

// ---- backend ----

struct EditStyle {
  bool multiLine = true;
  bool readOnly = true;
  bool wordWrap = true;
  bool caret = false;
};

// The toolkit side of an edit control.
class NativeEdit {
 public:
  virtual ~NativeEdit() = default;
  virtual void setText(const std::u16string& text) = 0;
  virtual std::u16string text() const = 0;
  virtual void setRect(const Rect& clientRect) = 0;
  virtual void setFont(int fontIndex) = 0;
  virtual void setColors(COLORREF text, COLORREF background) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setEnabled(bool enabled) = 0;
};

enum class MouseInput { Move, LeftDown, LeftUp, RightDown, RightUp, Leave };

// What the window layer needs of a toolkit. Called on the user-interface
// thread, except wake().
class Backend {
 public:
  virtual ~Backend() = default;
  // A top-level window, or a child (window.IsChild()) inside its parent.
  virtual void createWindow(Window& window) = 0;
  virtual void destroyWindow(HWND window) = 0;
  // Screen pixels; for a child, client pixels of its parent.
  virtual void setWindowRect(HWND window, const Rect& rect) = 0;
  virtual void showWindow(HWND window, bool visible) = 0;
  // The window's new picture (window pixels); shape holds the visible
  // rectangles of a colour-keyed window, nullptr for a plain one.
  virtual void present(HWND window, const Bitmap& picture, const std::vector<Rect>* shape) = 0;
  // A press on the caption or a sizing edge (hit-test code) starts a move or a resize.
  virtual void beginMoveDrag(HWND window, Point screen) = 0;
  virtual void beginResizeDrag(HWND window, int hitCode, Point screen) = 0;
  virtual Size screenSize() = 0;
  // Waits for native events, a wake() or timeoutMs (-1: no limit; 0: only
  // what is there) and delivers native events.
  virtual void wait(int timeoutMs) = 0;
  // Any thread: ends a wait().
  virtual void wake() = 0;
  // PeekMessage found nothing: a polling loop is running (the headless
  // backend lets virtual time pass here).
  virtual void pollIdle() {}
  // A modal message box; returns IDOK, IDYES or IDNO.
  virtual int messageBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) = 0;
  virtual std::unique_ptr<NativeEdit> createEdit(HWND parent, const EditStyle& style) = 0;
  // A modal dialog has opened and is shown.
  virtual void modalStarted(Dialog& dialog) { (void)dialog; }
};

// Installs the backend (nullptr removes it) and forgets every window, queued
// message and timer of the previous one. The calling thread becomes the
// user-interface thread.
void installBackend(Backend* backend);
Backend* backend();

// ---- messages ----

// Any thread. FIFO; false when the window is gone or there is no backend.
// Its signature matches pavo::msg::Sink.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Ends every modal loop: each DoModal running returns -1, and later ones
// return -1 at once. Any thread.
void PostQuitMessage(int exitCode);
bool QuitRequested();
int QuitExitCode();

// Takes the next message: posted and input messages in order, then paints,
// then due timers. False when there is none. Loops that poll with it (and
// GetTickCount) also work on the virtual clock of the tests.
bool PeekMessage(MSG& msg, bool remove = true);
inline bool TranslateMessage(const MSG&) { return false; }
LRESULT DispatchMessage(const MSG& msg);
// One turn of the loop: a message if there is one (passed to the target's
// PreTranslateMessage, then dispatched), otherwise a wait for the backend
// (bounded by the next timer; without blocking when block is false).
// Returns true when a message was handled.
bool PumpMessage(bool block);
// Milliseconds until the next timer is due (0: one is due), -1 without timers.
int MsUntilNextTimer();

// The window behind a handle, or nullptr.
Window* FromHandle(HWND window);
// The innermost running modal dialog, or nullptr.
Dialog* ActiveModal();

// Input from the backend, in client pixels of the window (screen gives the
// same point on the screen). The hit test decides what a press does.
// Returns false when the input was not taken (disabled window, a
// colour-keyed pixel, no window).
bool DeliverMouse(HWND window, MouseInput input, Point client, Point screen, UINT flags = 0);
bool DeliverKey(HWND window, UINT vk, bool down, LPARAM flags = 0);
// The window was moved or sized by the user or the window manager.
void NotifyWindowRect(HWND window, const Rect& screenRect);

constexpr std::uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 2;  // pixels each way

// ---- standard windows and metrics ----

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);

// Caption of message boxes that give none; "Pavo" unless set.
void SetAppName(const std::u16string& name);
const std::u16string& AppName();
// A modal message box owned by owner (0: the active modal dialog). An empty
// caption shows the application name.
int MessageBox(HWND owner, const std::u16string& text, const std::u16string& caption = {}, UINT type = MB_OK);
int AfxMessageBox(const std::u16string& text, UINT type = MB_OK);

// The folder of the running program, with no trailing slash.
std::string ProgramDirectory();

// ---- windows ----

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
  std::vector<Edit*> edits_;
};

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
