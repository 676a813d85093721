#include "platform/ui/window.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "platform/ui/clock.h"
#include "platform/ui/tray_icon.h"
#include "platform/ui/window_gone.h"

namespace pavo::ui {

struct WindowAccess {
  static void forget(Window& w) {
    w.hwnd_ = 0;
    w.visible_ = false;
    w.edits_.clear();
    w.children_.clear();
    w.parent_ = 0;
  }
  static int& disabledBy(Window& w) { return w.disabledBy_; }
  static void paint(Window& w) { w.paintNow(); }
  // The toolkit has moved or sized the window already.
  static void moved(Window& w, const Rect& r) {
    if (w.rect_ == r) return;
    bool resized = w.rect_.Width() != r.Width() || w.rect_.Height() != r.Height();
    w.rect_ = r;
    if (resized) {
      w.picture_ = Bitmap();
      w.OnSize(0, r.Width(), r.Height());
      w.Invalidate(false);
    }
  }
};

namespace {

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT interval;
  std::uint32_t due;
  std::uint64_t order;
};

struct LastPress {
  bool valid = false;
  HWND hwnd = 0;
  std::uint32_t time = 0;
  Point pt;
};

struct Core {
  std::mutex mutex;
  std::deque<MSG> queue;                        // guarded by mutex
  std::unordered_map<HWND, Window*> windows;    // guarded by mutex
  std::atomic<Backend*> backend{nullptr};
  // User-interface thread only.
  std::vector<Timer> timers;
  std::uint64_t timerOrder = 0;
  std::vector<HWND> dirty;
  std::vector<Dialog*> modal;
  std::atomic<bool> quit{false};
  std::atomic<int> quitCode{0};
  HWND capture = 0;
  LastPress lastPress;
  std::u16string appName = u"Pavo";
};

Core& core() {
  static Core c;
  return c;
}

std::atomic<std::uint64_t> g_nextHandle{0x10000};

HWND newHandle() { return g_nextHandle.fetch_add(1); }

bool timeReached(std::uint32_t due, std::uint32_t now) { return static_cast<std::int32_t>(due - now) <= 0; }

void enqueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Point pt = {}) {
  Core& c = core();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    c.queue.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), pt});
  }
}

void forgetWindow(HWND hwnd) {
  Core& c = core();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    c.windows.erase(hwnd);
    c.queue.erase(std::remove_if(c.queue.begin(), c.queue.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                  c.queue.end());
  }
  std::erase_if(c.timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
  std::erase(c.dirty, hwnd);
  if (c.capture == hwnd) c.capture = 0;
  if (c.lastPress.hwnd == hwnd) c.lastPress = {};
  NotifyWindowGone(hwnd);
}

// Looks for the next message without polling the backend.
bool peekQueued(MSG& msg, bool remove) {
  Core& c = core();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    if (!c.queue.empty()) {
      msg = c.queue.front();
      if (remove) c.queue.pop_front();
      return true;
    }
  }
  if (!c.dirty.empty()) {
    msg = MSG{c.dirty.front(), WM_PAINT, 0, 0, GetTickCount(), {}};
    return true;  // a paint stays due until the window is painted
  }
  if (!c.timers.empty()) {
    std::uint32_t now = GetTickCount();
    Timer* best = nullptr;
    for (Timer& t : c.timers) {
      if (!timeReached(t.due, now)) continue;
      if (best == nullptr || static_cast<std::int32_t>(t.due - best->due) < 0 ||
          (t.due == best->due && t.order < best->order)) {
        best = &t;
      }
    }
    if (best != nullptr) {
      msg = MSG{best->hwnd, WM_TIMER, best->id, 0, now, {}};
      if (remove) best->due = now + best->interval;
      return true;
    }
  }
  return false;
}

}  // namespace

int MsUntilNextTimer() {
  Core& c = core();
  if (c.timers.empty()) return -1;
  std::uint32_t now = GetTickCount();
  std::int64_t best = INT_MAX;
  for (const Timer& t : c.timers) {
    std::int64_t left = static_cast<std::int32_t>(t.due - now);
    best = std::min(best, std::max<std::int64_t>(left, 0));
  }
  return static_cast<int>(best);
}

// ---- backend and messages ----

void installBackend(Backend* b) {
  Core& c = core();
  std::vector<Window*> old;
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    for (auto& [h, w] : c.windows) old.push_back(w);
    c.windows.clear();
    c.queue.clear();
    c.backend.store(b);
  }
  for (Window* w : old) WindowAccess::forget(*w);
  c.timers.clear();
  c.dirty.clear();
  c.modal.clear();
  c.quit = false;
  c.quitCode = 0;
  c.capture = 0;
  c.lastPress = {};
}

Backend* backend() { return core().backend.load(); }

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Core& c = core();
  if (window == 0) return false;
  std::uint32_t now = GetTickCount();
  // Under the lock, so the backend cannot go away between the check and the wake.
  std::lock_guard<std::mutex> lock(c.mutex);
  Backend* b = c.backend.load();
  if (b == nullptr || c.windows.find(window) == c.windows.end()) return false;
  c.queue.push_back(MSG{window, message, wParam, lParam, now, {}});
  b->wake();
  return true;
}

void PostQuitMessage(int exitCode) {
  Core& c = core();
  if (!c.quit) c.quitCode = exitCode;
  c.quit = true;
  if (Backend* b = c.backend.load()) b->wake();
}

bool QuitRequested() { return core().quit; }
int QuitExitCode() { return core().quitCode; }

bool PeekMessage(MSG& msg, bool remove) {
  if (peekQueued(msg, remove)) return true;
  Backend* b = backend();
  if (b == nullptr) return false;
  b->wait(0);
  if (peekQueued(msg, remove)) return true;
  b->pollIdle();
  return false;
}

LRESULT DispatchMessage(const MSG& msg) {
  Window* w = FromHandle(msg.hwnd);
  if (w == nullptr) return 0;
  if (msg.message == WM_PAINT) {
    WindowAccess::paint(*w);
    return 0;
  }
  return w->WindowProc(msg.message, msg.wParam, msg.lParam);
}

bool PumpMessage(bool block) {
  MSG msg;
  if (peekQueued(msg, true)) {
    Window* w = FromHandle(msg.hwnd);
    if (w != nullptr && msg.message != WM_PAINT && w->PreTranslateMessage(msg)) return true;
    DispatchMessage(msg);
    return true;
  }
  Backend* b = backend();
  if (b == nullptr) return false;
  b->wait(block ? MsUntilNextTimer() : 0);
  return false;
}

Window* FromHandle(HWND window) {
  Core& c = core();
  std::lock_guard<std::mutex> lock(c.mutex);
  auto it = c.windows.find(window);
  return it == c.windows.end() ? nullptr : it->second;
}

Dialog* ActiveModal() {
  Core& c = core();
  return c.modal.empty() ? nullptr : c.modal.back();
}

bool DeliverMouse(HWND window, MouseInput input, Point client, Point screen, UINT flags) {
  Core& c = core();
  Window* w = FromHandle(window);
  if (c.capture != 0 && c.capture != window) {
    if (Window* captured = FromHandle(c.capture)) {
      w = captured;
      client = captured->ScreenToClient(screen);
    }
  }
  if (w == nullptr || !w->IsWindowEnabled()) return false;
  HWND target = w->GetSafeHwnd();
  if (input == MouseInput::Leave) {
    enqueue(target, WM_MOUSELEAVE, 0, 0, screen);
    return true;
  }
  bool captured = c.capture == target;
  if (!captured && w->IsKeyedOut(client)) return false;
  int hit = captured ? HTCLIENT : static_cast<int>(w->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(client.x, client.y)));
  if (FromHandle(target) == nullptr) return false;
  LPARAM pos = MAKELPARAM(client.x, client.y);
  switch (input) {
    case MouseInput::Move:
      if (hit != HTCLIENT) return true;
      enqueue(target, WM_MOUSEMOVE, flags, pos, screen);
      return true;
    case MouseInput::LeftDown: {
      if (hit == HTCLIENT) {
        std::uint32_t now = GetTickCount();
        const LastPress& last = c.lastPress;
        bool dbl = last.valid && last.hwnd == target && now - last.time <= kDoubleClickMs &&
                   std::abs(client.x - last.pt.x) <= kDoubleClickSlop && std::abs(client.y - last.pt.y) <= kDoubleClickSlop;
        if (dbl) {
          c.lastPress = {};
          enqueue(target, WM_LBUTTONDBLCLK, flags | MK_LBUTTON, pos, screen);
        } else {
          c.lastPress = {true, target, now, client};
          enqueue(target, WM_LBUTTONDOWN, flags | MK_LBUTTON, pos, screen);
        }
        return true;
      }
      c.lastPress = {};
      Backend* b = backend();
      if (b == nullptr) return false;
      // A child's caption and edges move and size its top-level window.
      Window* top = w;
      while (top->GetParent() != nullptr) top = top->GetParent();
      target = top->GetSafeHwnd();
      if (hit == HTCAPTION) {
        b->beginMoveDrag(target, screen);
        return true;
      }
      if (hit == HTRIGHT || hit == HTBOTTOM || hit == HTBOTTOMRIGHT) {
        b->beginResizeDrag(target, hit, screen);
        return true;
      }
      return false;
    }
    case MouseInput::LeftUp:
      if (hit != HTCLIENT) return false;
      enqueue(target, WM_LBUTTONUP, flags, pos, screen);
      return true;
    case MouseInput::RightDown:
      if (hit != HTCLIENT) return false;
      enqueue(target, WM_RBUTTONDOWN, flags | MK_RBUTTON, pos, screen);
      return true;
    case MouseInput::RightUp:
      if (hit != HTCLIENT) return false;
      enqueue(target, WM_RBUTTONUP, flags, pos, screen);
      return true;
    case MouseInput::Leave:
      break;
  }
  return false;
}

bool DeliverKey(HWND window, UINT vk, bool down, LPARAM flags) {
  Window* w = FromHandle(window);
  if (w != nullptr && !w->IsWindowEnabled()) w = ActiveModal();
  if (w == nullptr || !w->IsWindowEnabled()) return false;
  enqueue(w->GetSafeHwnd(), down ? WM_KEYDOWN : WM_KEYUP, vk, flags == 0 ? 1 : flags);
  return true;
}

void NotifyWindowRect(HWND window, const Rect& screenRect) {
  if (Window* w = FromHandle(window)) WindowAccess::moved(*w, screenRect);
}

int GetSystemMetrics(int index) {
  Backend* b = backend();
  Size s = b != nullptr ? b->screenSize() : Size{1920, 1080};
  if (index == SM_CXSCREEN) return s.cx;
  if (index == SM_CYSCREEN) return s.cy;
  return 0;
}

void SetAppName(const std::u16string& name) { core().appName = name; }
const std::u16string& AppName() { return core().appName; }

int MessageBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) {
  Backend* b = backend();
  if (b == nullptr) return 0;
  if (owner == 0) {
    if (Dialog* d = ActiveModal()) owner = d->GetSafeHwnd();
  }
  Window* o = FromHandle(owner);
  if (o != nullptr) ++WindowAccess::disabledBy(*o);
  int result = b->messageBox(owner, text, caption.empty() ? AppName() : caption, type);
  if (Window* again = FromHandle(owner); again != nullptr && again == o) --WindowAccess::disabledBy(*o);
  return result;
}

int AfxMessageBox(const std::u16string& text, UINT type) { return MessageBox(0, text, {}, type); }

std::string ProgramDirectory() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<std::size_t>(n));
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// ---- Window ----

Window::Window() = default;

Window::~Window() {
  if (hwnd_ != 0) {
    HWND h = hwnd_;
    for (Window* child : children_) {
      child->parent_ = 0;
      child->DestroyWindow();
    }
    children_.clear();
    if (Window* parent = GetParent()) std::erase(parent->children_, this);
    for (Edit* e : edits_) {
      e->native_.reset();
      e->parent_ = nullptr;
    }
    edits_.clear();
    forgetWindow(h);
    hwnd_ = 0;
    if (Backend* b = backend()) b->destroyWindow(h);
  }
}

bool Window::CreateChild(Window& parent, const Rect& rect) {
  Backend* b = backend();
  if (b == nullptr || hwnd_ != 0 || !parent.IsAlive()) return false;
  hwnd_ = newHandle();
  owner_ = 0;
  parent_ = parent.hwnd_;
  parent.children_.push_back(this);
  rect_ = rect;
  visible_ = true;
  enabled_ = true;
  disabledBy_ = 0;
  picture_ = Bitmap();
  {
    Core& c = core();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.windows[hwnd_] = this;
  }
  b->createWindow(*this);
  b->setWindowRect(hwnd_, rect_);
  b->showWindow(hwnd_, true);
  OnCreate();
  Invalidate(false);
  return true;
}

bool Window::Create(Window* owner) {
  Backend* b = backend();
  if (b == nullptr || hwnd_ != 0) return false;
  hwnd_ = newHandle();
  parent_ = 0;
  owner_ = owner != nullptr ? owner->hwnd_ : 0;
  visible_ = false;
  enabled_ = true;
  disabledBy_ = 0;
  picture_ = Bitmap();
  {
    Core& c = core();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.windows[hwnd_] = this;
  }
  b->createWindow(*this);
  OnCreate();
  return true;
}

void Window::DestroyWindow() {
  if (hwnd_ == 0) return;
  HWND h = hwnd_;
  // Children first, while their parent still exists.
  while (!children_.empty()) children_.back()->DestroyWindow();
  if (Window* parent = GetParent()) std::erase(parent->children_, this);
  OnDestroy();
  for (Edit* e : edits_) {
    e->native_.reset();
    e->parent_ = nullptr;
  }
  edits_.clear();
  forgetWindow(h);
  hwnd_ = 0;
  visible_ = false;
  if (Backend* b = backend()) b->destroyWindow(h);
}

Window* Window::GetOwner() const { return FromHandle(owner_); }
Window* Window::GetParent() const { return FromHandle(parent_); }

Point Window::ClientToScreen(Point p) const {
  Point q{p.x + rect_.left, p.y + rect_.top};
  if (Window* parent = GetParent()) return parent->ClientToScreen(q);
  return q;
}

Point Window::ScreenToClient(Point p) const {
  Point origin = ClientToScreen({0, 0});
  return {p.x - origin.x, p.y - origin.y};
}

Window* Window::ChildWindowFromPoint(Point client) {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Window* child = *it;
    if (child->visible_ && child->rect_.PtInRect(client)) {
      return child->ChildWindowFromPoint({client.x - child->rect_.left, client.y - child->rect_.top});
    }
  }
  return this;
}

bool Window::IsWindowEnabled() const {
  if (!enabled_ || disabledBy_ != 0) return false;
  Window* parent = GetParent();
  return parent == nullptr || parent->IsWindowEnabled();
}

void Window::MoveWindow(int x, int y, int width, int height, bool repaint) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  Rect r{x, y, x + width, y + height};
  bool resized = r.Width() != rect_.Width() || r.Height() != rect_.Height();
  rect_ = r;
  if (hwnd_ == 0) return;
  if (Backend* b = backend()) b->setWindowRect(hwnd_, rect_);
  if (resized) {
    picture_ = Bitmap();
    OnSize(0, width, height);
  }
  if (repaint || resized) Invalidate(false);
}

void Window::CenterWindow(Window* alternateOwner) {
  Window* ref = alternateOwner != nullptr ? alternateOwner : GetOwner();
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  Rect area{0, 0, sw, sh};
  if (ref != nullptr && ref->IsWindowVisible()) area = ref->GetWindowRect();
  int w = rect_.Width(), h = rect_.Height();
  int x = area.left + (area.Width() - w) / 2;
  int y = area.top + (area.Height() - h) / 2;
  // Keep it on the screen.
  x = std::max(std::min(x, sw - w), 0);
  y = std::max(std::min(y, sh - h), 0);
  MoveWindow(x, y, w, h, false);
}

void Window::ShowWindow(int command) {
  if (hwnd_ == 0) return;
  bool visible = command != SW_HIDE;
  if (visible == visible_) return;
  visible_ = visible;
  // Without a notification area a window with an icon is iconified instead.
  if (!visible && IconifyInsteadOfHide(hwnd_)) return;
  if (Backend* b = backend()) b->showWindow(hwnd_, visible);
  if (visible) Invalidate(false);
}

void Window::EnableWindow(bool enable) { enabled_ = enable; }

void Window::SetColorKey(COLORREF key) {
  hasKey_ = true;
  key_ = key & 0x00FFFFFFu;
  Invalidate(false);
}

void Window::ClearColorKey() {
  hasKey_ = false;
  Invalidate(false);
}

bool Window::IsKeyedOut(Point client) const {
  if (!hasKey_ || !picture_.valid()) return false;
  if (client.x < 0 || client.y < 0 || client.x >= picture_.width() || client.y >= picture_.height()) return false;
  return picture_.colorAt(client.x, client.y) == key_;
}

void Window::Invalidate(bool erase) { InvalidateRect(nullptr, erase); }

void Window::InvalidateRect(const Rect* /*rect*/, bool /*erase*/) {
  // The dialogs draw their whole picture off screen, so a paint always
  // renews the whole window.
  if (hwnd_ == 0) return;
  Core& c = core();
  if (std::find(c.dirty.begin(), c.dirty.end(), hwnd_) == c.dirty.end()) c.dirty.push_back(hwnd_);
}

void Window::UpdateWindow() {
  Core& c = core();
  if (hwnd_ != 0 && std::find(c.dirty.begin(), c.dirty.end(), hwnd_) != c.dirty.end()) paintNow();
}

void Window::paintNow() {
  Core& c = core();
  std::erase(c.dirty, hwnd_);
  if (!visible_ || rect_.IsEmpty()) return;
  if (!picture_.valid() || picture_.width() != rect_.Width() || picture_.height() != rect_.Height()) {
    // What the dialog leaves unpainted stays out of a keyed window's shape.
    picture_ = Bitmap::create(rect_.Width(), rect_.Height(), hasKey_ ? key_ : RGB(0, 0, 0));
    if (!picture_.valid()) return;
  }
  HWND self = hwnd_;
  {
    Canvas dc(picture_);
    OnPaint(dc);
  }
  if (FromHandle(self) != this) return;
  Backend* b = backend();
  if (b == nullptr) return;
  if (hasKey_) {
    std::vector<Rect> shape = colorKeyShape(picture_, key_);
    b->present(hwnd_, picture_, &shape);
  } else {
    b->present(hwnd_, picture_, nullptr);
  }
}

UINT_PTR Window::SetTimer(UINT_PTR id, UINT elapseMs) {
  if (hwnd_ == 0) return 0;
  Core& c = core();
  elapseMs = std::max<UINT>(elapseMs, 10);
  std::uint32_t due = GetTickCount() + elapseMs;
  for (Timer& t : c.timers) {
    if (t.hwnd == hwnd_ && t.id == id) {
      t.interval = elapseMs;
      t.due = due;
      t.order = ++c.timerOrder;
      return id;
    }
  }
  c.timers.push_back(Timer{hwnd_, id, elapseMs, due, ++c.timerOrder});
  return id;
}

bool Window::KillTimer(UINT_PTR id) {
  Core& c = core();
  HWND h = hwnd_;
  auto n = std::erase_if(c.timers, [h, id](const Timer& t) { return t.hwnd == h && t.id == id; });
  return n > 0;
}

bool Window::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::pavo::ui::PostMessage(hwnd_, message, wParam, lParam);
}

LRESULT Window::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd_ == 0) return 0;
  return DispatchMessage(MSG{hwnd_, message, wParam, lParam, GetTickCount(), {}});
}

int Window::MessageBox(const std::u16string& text, const std::u16string& caption, UINT type) {
  return ::pavo::ui::MessageBox(hwnd_, text, caption, type);
}

void Window::SetCapture() {
  if (hwnd_ != 0) core().capture = hwnd_;
}

void Window::ReleaseCapture() { core().capture = 0; }

void Window::detachEdit(Edit* edit) { std::erase(edits_, edit); }

LRESULT Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  UINT flags = static_cast<UINT>(wParam);
  switch (message) {
    case WM_NCHITTEST:
      return OnNcHitTest(p);
    case WM_LBUTTONDOWN:
      OnLButtonDown(flags, p);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(flags, p);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(flags, p);
      return 0;
    case WM_RBUTTONDOWN:
      OnRButtonDown(flags, p);
      return 0;
    case WM_RBUTTONUP:
      OnRButtonUp(flags, p);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(flags, p);
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), static_cast<UINT>(lParam >> 16));
      return 0;
    case WM_KEYUP:
      OnKeyUp(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), static_cast<UINT>(lParam >> 16));
      return 0;
    case WM_COMMAND:
      return OnCommand(wParam, lParam) ? 0 : 1;
    case WM_SIZE:
      OnSize(flags, LOWORD(static_cast<std::uint64_t>(lParam)), HIWORD(static_cast<std::uint64_t>(lParam)));
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    default:
      return OnMessage(message, wParam, lParam);
  }
}

void Window::OnCreate() {}
bool Window::PreTranslateMessage(MSG&) { return false; }
void Window::OnPaint(Canvas&) {}
int Window::OnNcHitTest(Point) { return HTCLIENT; }
void Window::OnLButtonDown(UINT, Point) {}
void Window::OnLButtonUp(UINT, Point) {}
void Window::OnLButtonDblClk(UINT, Point) {}
void Window::OnRButtonDown(UINT, Point) {}
void Window::OnRButtonUp(UINT, Point) {}
void Window::OnMouseMove(UINT, Point) {}
void Window::OnMouseLeave() {}
void Window::OnTimer(UINT_PTR) {}
void Window::OnKeyDown(UINT, UINT, UINT) {}
void Window::OnKeyUp(UINT, UINT, UINT) {}
bool Window::OnCommand(WPARAM, LPARAM) { return false; }
void Window::OnSize(UINT, int, int) {}
void Window::OnClose() { DestroyWindow(); }
void Window::OnDestroy() {}
LRESULT Window::OnMessage(UINT, WPARAM, LPARAM) { return 0; }

// ---- Dialog ----

Dialog::Dialog(Window* parent) : parent_(parent) {}

INT_PTR Dialog::DoModal() {
  Core& c = core();
  if (c.quit || running_ || backend() == nullptr) return -1;
  Window* owner = parent_ != nullptr ? parent_ : ActiveModal();
  if (!Create(owner)) return -1;
  ended_ = false;
  result_ = -1;
  running_ = true;
  c.modal.push_back(this);
  OnInitDialog();
  if (!ended_ && IsAlive() && !c.quit) {
    HWND ownerHwnd = owner != nullptr ? owner->GetSafeHwnd() : 0;
    Window* o = FromHandle(ownerHwnd);
    if (o != nullptr) ++WindowAccess::disabledBy(*o);
    ShowWindow(SW_SHOW);
    if (Backend* b = backend()) b->modalStarted(*this);
    while (!ended_ && IsAlive() && !c.quit) PumpMessage(true);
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

// ---- Edit ----

Edit::~Edit() { Destroy(); }

bool Edit::Create(Window& parent, int id, const EditStyle& style) {
  Backend* b = backend();
  if (b == nullptr || !parent.IsAlive() || native_ != nullptr) return false;
  native_ = b->createEdit(parent.GetSafeHwnd(), style);
  if (native_ == nullptr) return false;
  parent_ = &parent;
  parent.edits_.push_back(this);
  id_ = id;
  native_->setRect(rect_);
  native_->setFont(font_);
  native_->setColors(textColor_, bkColor_);
  native_->setText(text_);
  native_->setVisible(visible_);
  native_->setEnabled(enabled_);
  return true;
}

void Edit::Destroy() {
  if (parent_ != nullptr) parent_->detachEdit(this);
  parent_ = nullptr;
  native_.reset();
}

void Edit::SetWindowText(const std::u16string& text) {
  text_ = text;
  if (native_) native_->setText(text);
}

std::u16string Edit::GetWindowText() const { return native_ ? native_->text() : text_; }

void Edit::MoveWindow(int x, int y, int width, int height, bool) {
  rect_ = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  if (native_) native_->setRect(rect_);
}

void Edit::SetFont(int fontIndex) {
  font_ = std::clamp(fontIndex, 0, kFontCount - 1);
  if (native_) native_->setFont(font_);
}

void Edit::SetColors(COLORREF text, COLORREF background) {
  textColor_ = text;
  bkColor_ = background;
  if (native_) native_->setColors(text, background);
}

void Edit::ShowWindow(int command) {
  visible_ = command != SW_HIDE;
  if (native_) native_->setVisible(visible_);
}

void Edit::EnableWindow(bool enable) {
  enabled_ = enable;
  if (native_) native_->setEnabled(enable);
}

}  // namespace pavo::ui
