/*
 * Gives each Window a handle, registers it in the core's handle map under the core mutex, and
 * tells the backend of its creation, rectangle, visibility and finished pictures. A child is
 * linked both by its parent handle and by an entry in the parent's children_, and destruction
 * removes children before the parent. Painting is deferred: InvalidateRect widens one invalid
 * rectangle per window and queues the handle in the core's dirty list. paintNow later runs OnPaint
 * into a cached bitmap of the window's size and presents the changed part, with a shape when a
 * colour key is set. WindowProc unpacks messages into the On handlers, whose defaults do nothing
 * except answer HTCLIENT and destroy the window on close.
 */
#include "platform/ui/window.h"

#include <algorithm>
#include <mutex>

#include "platform/ui/clock.h"
#include "platform/ui/tray_icon.h"
#include "platform/ui/window_core.h"

namespace pavo::ui {

using detail::Core;
using detail::core;
using detail::forgetWindow;
using detail::newHandle;

Window::Window() = default;

// Detaching each child first keeps its DestroyWindow from erasing it from children_ during the
// loop. OnDestroy is not called here; only handles and links are cleared.
Window::~Window() {
  if (hwnd_ != 0) {
    for (Window* child : children_) {
      child->parent_ = 0;
      child->DestroyWindow();
    }
    children_.clear();
    if (Window* parent = GetParent()) std::erase(parent->children_, this);
    leaveHandle();
  }
}

bool Window::CreateChild(Window& parent, const Rect& rect) {
  Backend* b = backend();
  // A child needs a live parent and starts visible, unlike a top-level window made by Create.
  if (b == nullptr || hwnd_ != 0 || !parent.IsAlive()) return false;
  hwnd_ = newHandle();
  owner_ = 0;
  parent_ = parent.hwnd_;
  parent.children_.push_back(this);
  rect_ = rect;
  visible_ = true;
  // Registered before the backend and OnCreate see it, so FromHandle finds the window during them.
  enterNewHandle();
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
  // The owner is kept as a handle and looked up again by GetOwner.
  owner_ = owner != nullptr ? owner->hwnd_ : 0;
  visible_ = false;
  enterNewHandle();
  b->createWindow(*this);
  OnCreate();
  return true;
}

void Window::DestroyWindow() {
  if (hwnd_ == 0) return;
  // Children first, while their parent still exists.
  while (!children_.empty()) children_.back()->DestroyWindow();
  if (Window* parent = GetParent()) std::erase(parent->children_, this);
  OnDestroy();
  leaveHandle();
}

void Window::enterNewHandle() {
  enabled_ = true;
  disabledBy_ = 0;
  picture_ = Bitmap();
  Core& c = core();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.windows[hwnd_] = this;
}

void Window::leaveHandle() {
  const HWND h = hwnd_;
  // Edits lose their native control and their link back to this window.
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

// Adds each ancestor's origin: a child at (10, 20) in a top-level window at (100, 100) maps client
// (1, 1) to (111, 121).
Point Window::ClientToScreen(Point p) const {
  Point q{p.x + rect_.left, p.y + rect_.top};
  if (Window* parent = GetParent()) return parent->ClientToScreen(q);
  return q;
}

Point Window::ScreenToClient(Point p) const {
  Point origin = ClientToScreen({0, 0});
  return {p.x - origin.x, p.y - origin.y};
}

// Later children are searched first, as the ones on top. The hit child is searched in turn, with
// the point made relative to it, and this window answers when no visible child holds the point.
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
  // Disabled by its own flag, by disabledBy_, or by any disabled ancestor.
  if (!enabled_ || disabledBy_ != 0) return false;
  Window* parent = GetParent();
  return parent == nullptr || parent->IsWindowEnabled();
}

void Window::MoveWindow(int x, int y, int width, int height, bool repaint) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  Rect r{x, y, x + width, y + height};
  // Only a size change drops the cached picture and calls OnSize; a pure move repaints only on
  // request.
  bool resized = r.Width() != rect_.Width() || r.Height() != rect_.Height();
  rect_ = r;
  // Without a handle only the stored rectangle changes.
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
  // Example: a 400 x 300 window on a 1920 x 1080 area goes to (760, 390).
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
  // Set before the tray check, so a window iconified instead of hidden still counts as hidden.
  visible_ = visible;
  // Without a notification area a window with an icon is iconified instead.
  if (!visible && IconifyInsteadOfHide(hwnd_)) return;
  if (Backend* b = backend()) b->showWindow(hwnd_, visible);
  if (visible) Invalidate(false);
}

void Window::EnableWindow(bool enable) { enabled_ = enable; }

void Window::SetColorKey(COLORREF key) {
  hasKey_ = true;
  // The top byte is cleared, and the key is then compared with picture colours in IsKeyedOut and
  // used as the fill in paintNow.
  key_ = key & 0x00FFFFFFu;
  Invalidate(false);
}

void Window::ClearColorKey() {
  hasKey_ = false;
  Invalidate(false);
}

bool Window::IsKeyedOut(Point client) const {
  // Points outside the picture, and any point before the first paint, are never keyed out.
  if (!hasKey_ || !picture_.valid()) return false;
  if (client.x < 0 || client.y < 0 || client.x >= picture_.width() || client.y >= picture_.height()) return false;
  return picture_.colorAt(client.x, client.y) == key_;
}

void Window::Invalidate(bool erase) { InvalidateRect(nullptr, erase); }

void Window::SetShape(std::shared_ptr<const std::vector<Rect>> shape) { shape_ = std::move(shape); }

void Window::InvalidateRect(const Rect* rect, bool /*erase*/) {
  if (hwnd_ == 0) return;
  const Rect all = GetClientRect();
  // A given rectangle is clipped to the client area; one that ends up empty queues nothing.
  Rect r = rect != nullptr ? Rect{std::max(rect->left, 0), std::max(rect->top, 0), std::min(rect->right, all.right),
                                  std::min(rect->bottom, all.bottom)}
                           : all;
  if (r.IsEmpty()) {
    if (rect != nullptr) return;
    r = all;  // an empty window still gets its (empty) paint
  }
  // The invalid area grows to a bounding box: {0, 0, 10, 10} then {20, 5, 30, 15} gives {0, 0, 30,
  // 15}.
  if (invalid_.IsEmpty()) {
    invalid_ = r;
  } else {
    invalid_ = {std::min(invalid_.left, r.left), std::min(invalid_.top, r.top), std::max(invalid_.right, r.right),
                std::max(invalid_.bottom, r.bottom)};
  }
  Core& c = core();
  // Each window is queued at most once.
  if (std::find(c.dirty.begin(), c.dirty.end(), hwnd_) == c.dirty.end()) c.dirty.push_back(hwnd_);
}

void Window::UpdateWindow() {
  Core& c = core();
  if (hwnd_ != 0 && std::find(c.dirty.begin(), c.dirty.end(), hwnd_) != c.dirty.end()) paintNow();
}

void Window::paintNow() {
  Core& c = core();
  // Dequeued and cleared before the early returns, so a hidden or empty window drops its pending
  // paint.
  std::erase(c.dirty, hwnd_);
  Rect changed = invalid_;
  invalid_ = {};
  if (!visible_ || rect_.IsEmpty()) return;
  // A missing or wrongly sized picture is made anew and then painted whole.
  if (!picture_.valid() || picture_.width() != rect_.Width() || picture_.height() != rect_.Height()) {
    // What the dialog leaves unpainted stays out of a keyed window's shape.
    const COLORREF fill = hasKey_ ? key_ : RGB(0, 0, 0);
    Backend* b = backend();
    picture_ = b != nullptr ? b->createPicture(hwnd_, rect_.Width(), rect_.Height(), fill)
                            : Bitmap::create(rect_.Width(), rect_.Height(), fill);
    if (!picture_.valid()) return;
    changed = GetClientRect();
  }
  if (changed.IsEmpty()) changed = GetClientRect();
  HWND self = hwnd_;
  {
    Canvas dc(picture_);
    if (changed != GetClientRect()) dc.ClipTo(changed);
    OnPaint(dc);
  }
  // OnPaint may have destroyed the window; then nothing is presented.
  if (FromHandle(self) != this) return;
  Backend* b = backend();
  if (b == nullptr) return;
  // A set shape is used as given; without one, the shape is worked out from the key colour on
  // every paint.
  if (hasKey_ && shape_ != nullptr) {
    b->present(hwnd_, picture_, shape_.get(), changed);
  } else if (hasKey_) {
    std::vector<Rect> shape = colorKeyShape(picture_, key_);
    b->present(hwnd_, picture_, &shape, changed);
  } else {
    b->present(hwnd_, picture_, nullptr, changed);
  }
}

bool Window::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::pavo::ui::PostMessage(hwnd_, message, wParam, lParam);
}

LRESULT Window::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd_ == 0) return 0;
  // Dispatched at once and stamped with the current tick; without a handle the result is 0.
  return DispatchMessage(MSG{hwnd_, message, wParam, lParam, GetTickCount(), {}});
}

int Window::MessageBox(const std::u16string& text, const std::u16string& caption, UINT type) {
  return ::pavo::ui::MessageBox(hwnd_, text, caption, type);
}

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
      // The low 16 bits of lParam and the bits above them go as the second and third arguments.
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

}  // namespace pavo::ui
