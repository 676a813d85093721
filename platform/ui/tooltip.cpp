/*
 * Shows one tip at a time for a list of tools, driven by the mouse messages the owner relays and
 * by two timers on a hidden Host child window. A move over a tool starts the wait timer. When it
 * fires, onTimer shows that tool's text below the pointer through the native tooltip and starts
 * the pop timer, whose firing hides the tip and marks the tool popped. waiting_, shown_ and
 * popped_ hold indices into tools_ or -1, so removing a tool clears all three before the vector
 * shifts.
 */
#include "platform/ui/tooltip.h"

#include <algorithm>

#include "platform/ui/input_state.h"

namespace pavo::ui {
namespace {
// Host timer ids: the wait before a tip shows, and how long a shown tip stays.
constexpr UINT_PTR kWaitTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr int kDefaultInitialMs = 500;
constexpr int kBelowPointer = 20;  // the tip stands this far below the pointer
}  // namespace

// A hidden child of the owner that carries the tooltip's timers and ends
// with the owner.
class ToolTip::Host : public Window {
 public:
  explicit Host(ToolTip& tip) : tip_(tip) {}
  void OnTimer(UINT_PTR id) override { tip_.onTimer(id); }
  void OnDestroy() override { tip_.hide(); }

 private:
  ToolTip& tip_;
};

ToolTip::ToolTip() = default;
ToolTip::~ToolTip() { DestroyWindow(); }

bool ToolTip::Create(Window& owner) {
  ControlsBackend* c = controls();
  if (c == nullptr || !owner.IsAlive() || IsAlive()) return false;
  auto host = std::make_unique<Host>(*this);
  if (!host->CreateChild(owner, Rect{})) return false;
  // CreateChild leaves the child visible, so the host is hidden at once.
  host->ShowWindow(SW_HIDE);
  native_ = c->createToolTip(owner.GetSafeHwnd());
  if (native_ == nullptr) return false;
  host_ = std::move(host);
  tools_.clear();
  waiting_ = shown_ = popped_ = -1;
  return true;
}

void ToolTip::DestroyWindow() {
  hide();
  host_.reset();
  native_.reset();
  tools_.clear();
  waiting_ = popped_ = -1;
}

bool ToolTip::IsAlive() const { return host_ != nullptr && host_->IsAlive(); }

void ToolTip::Activate(bool active) {
  if (!active) {
    hide();
    waiting_ = popped_ = -1;
    if (IsAlive()) host_->KillTimer(kWaitTimer);
  }
  active_ = active;
}

void ToolTip::SetTipTextColor(COLORREF color) {
  textColor_ = color;
  if (shown_ >= 0) show();
}

void ToolTip::SetTipBkColor(COLORREF color) {
  bkColor_ = color;
  if (shown_ >= 0) show();
}

void ToolTip::SetDelayTime(int which, int ms) {
  switch (which) {
    case TTDT_AUTOMATIC: {
      // Example: ms 300 gives initial 300, pop 3000 and reshow 60; a negative ms gives 500, 5000
      // and 100.
      int t = ms < 0 ? kDefaultInitialMs : ms;
      initialMs_ = t;
      popMs_ = t * 10;
      reshowMs_ = t / 5;
      break;
    }
    case TTDT_INITIAL:
      initialMs_ = ms < 0 ? kDefaultInitialMs : ms;
      break;
    case TTDT_AUTOPOP:
      popMs_ = ms < 0 ? kDefaultInitialMs * 10 : ms;
      break;
    case TTDT_RESHOW:
      reshowMs_ = ms < 0 ? kDefaultInitialMs / 5 : ms;
      break;
    default:
      break;
  }
}

int ToolTip::GetDelayTime(int which) const {
  switch (which) {
    case TTDT_AUTOPOP:
      return popMs_;
    case TTDT_RESHOW:
      return reshowMs_;
    // Unknown kinds, TTDT_AUTOMATIC too, read the initial delay.
    default:
      return initialMs_;
  }
}

bool ToolTip::AddTool(Window& window, const std::u16string& text, const Rect* rect, UINT id) {
  if (!IsAlive() || !window.IsAlive()) return false;
  // A null rect makes a whole-window tool, which hitTool matches against the window's current
  // client rectangle.
  Tool t{window.GetSafeHwnd(), id, rect == nullptr, rect != nullptr ? *rect : Rect{}, text};
  for (Tool& old : tools_) {
    if (old.window == t.window && old.id == id) {
      old = t;
      return true;
    }
  }
  tools_.push_back(t);
  return true;
}

void ToolTip::UpdateTipText(const std::u16string& text, Window& window, UINT id) {
  for (std::size_t i = 0; i < tools_.size(); ++i) {
    Tool& t = tools_[i];
    if (t.window != window.GetSafeHwnd() || t.id != id) continue;
    t.text = text;
    if (shown_ == static_cast<int>(i)) {
      if (text.empty()) {
        hide();
      } else {
        show();
      }
    }
  }
}

void ToolTip::DelTool(Window& window, UINT id) {
  HWND h = window.GetSafeHwnd();
  for (std::size_t i = 0; i < tools_.size(); ++i) {
    if (tools_[i].window == h && tools_[i].id == id) {
      hide();
      waiting_ = popped_ = -1;
      tools_.erase(tools_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// Returns the index of the first matching tool, so earlier tools win where areas overlap; -1 when
// the window has no Window object or no tool holds the point.
int ToolTip::hitTool(HWND window, Point client) const {
  Window* w = FromHandle(window);
  if (w == nullptr) return -1;
  for (std::size_t i = 0; i < tools_.size(); ++i) {
    const Tool& t = tools_[i];
    if (t.window != window) continue;
    Rect area = t.whole ? w->GetClientRect() : t.rect;
    if (area.PtInRect(client)) return static_cast<int>(i);
  }
  return -1;
}

void ToolTip::RelayEvent(const MSG& msg) {
  if (!IsAlive()) return;
  switch (msg.message) {
    case WM_MOUSEMOVE: {
      Point client{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      int tool = hitTool(msg.hwnd, client);
      Point screen = client;
      ClientToScreen(msg.hwnd, &screen);
      if (tool != popped_) popped_ = -1;  // the pointer has left the popped tool
      if (tool < 0) {
        hide();
        waiting_ = -1;
        host_->KillTimer(kWaitTimer);
        return;
      }
      // Moves inside the shown tool keep it up, and moves inside a popped tool keep it hidden;
      // neither restarts the wait.
      if (tool == shown_ || tool == popped_) return;
      bool wasShown = shown_ >= 0;
      hide();
      // Going from a shown tip to another tool waits only the reshow delay.
      startWait(tool, wasShown ? reshowMs_ : initialMs_, screen);
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_MOUSELEAVE:
      hide();
      waiting_ = popped_ = -1;
      host_->KillTimer(kWaitTimer);
      return;
    default:
      return;
  }
}

void ToolTip::startWait(int tool, int delayMs, Point screen) {
  waiting_ = tool;
  at_ = screen;
  // The delay runs from the last move: the tip shows once the pointer rests.
  if (delayMs <= 0) {
    // A delay of zero or less shows the tip at once through onTimer.
    host_->KillTimer(kWaitTimer);
    onTimer(kWaitTimer);
    return;
  }
  host_->SetTimer(kWaitTimer, static_cast<UINT>(delayMs));
}

void ToolTip::onTimer(UINT_PTR id) {
  if (!IsAlive()) return;
  // Layer timers repeat, so each is killed as it fires.
  host_->KillTimer(id);
  if (id == kWaitTimer) {
    int tool = waiting_;
    waiting_ = -1;
    if (!active_ || tool < 0 || tool >= static_cast<int>(tools_.size())) return;
    if (FromHandle(tools_[static_cast<std::size_t>(tool)].window) == nullptr) return;
    if (tools_[static_cast<std::size_t>(tool)].text.empty()) return;
    shown_ = tool;
    show();
    // A pop delay of 0 leaves the tip up until something else hides it.
    if (popMs_ > 0) host_->SetTimer(kPopTimer, static_cast<UINT>(popMs_));
  } else if (id == kPopTimer) {
    // popped_ makes RelayEvent ignore this tool until the pointer leaves it.
    if (shown_ >= 0) popped_ = shown_;
    hide();
  }
}

void ToolTip::show() {
  if (shown_ < 0 || native_ == nullptr) return;
  const Tool& t = tools_[static_cast<std::size_t>(shown_)];
  native_->show(t.text, {at_.x, at_.y + kBelowPointer}, textColor_, bkColor_);
}

void ToolTip::hide() {
  if (shown_ < 0) return;
  shown_ = -1;
  if (native_ != nullptr) native_->hide();
  // hide also runs after the host's window has ended with its owner, so the timer is killed only
  // while the host lives.
  if (host_ != nullptr && host_->IsAlive()) host_->KillTimer(kPopTimer);
}

void ToolTip::Pop() { hide(); }

std::u16string ToolTip::ShownText() const {
  return shown_ >= 0 ? tools_[static_cast<std::size_t>(shown_)].text : std::u16string();
}

}  // namespace pavo::ui
