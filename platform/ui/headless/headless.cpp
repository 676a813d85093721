/*
 * Runs the window core without a display, in virtual time. Input queued by tests is ordered by due
 * time and delivered one event per wait, and a blocking modal wait makes the clock jump to the
 * next event, worker wake time or timer. Workers sleeping on the clock register their wake times
 * and wake the UI thread so it can move time on. A modal loop that runs an hour of virtual time
 * with no worker progress, or waits with nothing ahead, is stalled: it is told to quit and
 * sleepers are released. Windows, paints, edits and message boxes are recorded for tests.
 */
#include "platform/ui/headless/headless.h"

#include "platform/ui/line_edit.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>

namespace pavo::ui::headless {

namespace {
constexpr std::uint64_t kAutoAdvanceLimitMs = 3600 * 1000;  // one virtual hour per modal loop
constexpr int kGraceMs = 2;  // real pause before time jumps once workers are about
// Returned by reference for windows the backend never saw, so it must outlive every call.
const Bitmap kNoPicture;
}  // namespace

// ---- clock ----

std::uint32_t VirtualClock::tickCount() { return static_cast<std::uint32_t>(now()); }

std::int64_t VirtualClock::steadyMicros() { return static_cast<std::int64_t>(now()) * 1000; }

std::uint64_t VirtualClock::now() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return now_;
}

void VirtualClock::set(std::uint64_t ms) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Time only moves forward: with now_ at 500, set(300) leaves it at 500 but still wakes waiting
    // sleepers.
    if (ms > now_) now_ = ms;
  }
  cv_.notify_all();
}

std::uint64_t VirtualClock::nextSleeper() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // sleepers_ holds one wake time per sleeping worker; this gives the earliest, or UINT64_MAX when
  // none sleeps.
  return sleepers_.empty() ? UINT64_MAX : *sleepers_.begin();
}

void VirtualClock::drainSleepers() {
  // Waits until every worker has left sleepFor; their waits end only when time reaches them or the
  // backend is stalled, which the destructor arranges first.
  std::unique_lock<std::mutex> lock(mutex_);
  cv_.notify_all();
  while (!sleepers_.empty()) cv_.wait_for(lock, std::chrono::milliseconds(10));
}

void VirtualClock::sleepFor(std::uint32_t ms, const std::atomic<bool>* stop) {
  const auto stopped = [stop] { return stop != nullptr && stop->load(); };
  if (std::this_thread::get_id() == owner_.uiThread_) {
    // The UI thread never blocks here: it moves the clock forward by ms itself, unless told to
    // stop.
    if (!stopped()) set(now() + ms);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  std::uint64_t until = now_ + ms;
  auto it = sleepers_.insert(until);
  // The clock's mutex is released while wake takes the backend's, so this thread never holds both.
  lock.unlock();
  owner_.wake();
  lock.lock();
  // A stalled test ends the wait too, so workers never hang the run. Nothing
  // signals the stop flag here, so it is looked at every few milliseconds.
  while (now_ < until && !owner_.stalled_ && !stopped()) cv_.wait_for(lock, std::chrono::milliseconds(10));
  sleepers_.erase(it);
  cv_.notify_all();
}

// ---- edits ----

class HeadlessEdit final : public RecordingEdit<NativeEdit, EditState> {
 public:
  HeadlessEdit(HeadlessBackend& owner, HWND parent, const EditStyle& style) : owner_(owner) {
    state_.parent = parent;
    state_.style = style;
    // The state stays in the backend's list for the edit's lifetime, so edits() can read it.
    owner_.edits_.push_back(&state_);
  }
  ~HeadlessEdit() override { std::erase(owner_.edits_, &state_); }

 private:
  HeadlessBackend& owner_;
};

// ---- backend ----

HeadlessBackend::HeadlessBackend(Size screen) : clock_(*this), uiThread_(std::this_thread::get_id()), screen_(screen) {
  // Nothing an earlier test left in the window core reaches this one.
  resetWindowCore();
  previousClock_ = setClock(&clock_);
  installBackend(this);
}

HeadlessBackend::~HeadlessBackend() {
  *controlsAlive_ = false;
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    stalled_ = true;  // releases sleeping workers
  }
  installBackend(nullptr);
  clock_.drainSleepers();
  resetWindowCore();
  setClock(previousClock_);
}

void HeadlessBackend::mouse(HWND window, MouseInput input, Point client, std::uint32_t afterMs, UINT flags) {
  // Queued to fall due afterMs virtual milliseconds from now.
  events_.emplace(now() + afterMs, Event{window, false, input, client, flags, 0, false});
}

void HeadlessBackend::click(HWND window, Point client, std::uint32_t afterMs) {
  mouse(window, MouseInput::LeftDown, client, afterMs);
  mouse(window, MouseInput::LeftUp, client, afterMs);
}

void HeadlessBackend::key(HWND window, UINT vk, bool down, std::uint32_t afterMs) {
  events_.emplace(now() + afterMs, Event{window, true, MouseInput::Move, {}, 0, vk, down});
}

// One event at a time: the messages of an input are handled before the next
// input arrives, as on a display (a press that takes the capture has taken it
// when the release comes, and keys reach an edit in order).
bool HeadlessBackend::deliverDue() {
  // Delivers at most one due event per call and reports whether it did.
  if (events_.empty() || events_.begin()->first > now()) return false;
  Event e = events_.begin()->second;
  events_.erase(events_.begin());
  ++deliveries_;
  bool taken;
  // Edit actions, and keys aimed at a line edit, go to the edit; other keys go to key handling.
  if (e.action != EditAction::None || (e.isKey && LineEdit::FromHandle(e.window) != nullptr)) {
    taken = deliverToEdit(e);
  } else if (e.isKey) {
    taken = DeliverKey(e.window, e.vk, e.down);
  } else {
    // Like a display: the child under the point takes the input.
    HWND target = e.window;
    Point client = e.client, screen = e.client;
    if (Window* w = FromHandle(e.window)) {
      screen = w->ClientToScreen(e.client);
      Window* child = w->ChildWindowFromPoint(e.client);
      // The child under the point receives the input, with the point converted through screen
      // coordinates into its own client area; for an unknown window the client point also serves
      // as the screen point.
      target = child->GetSafeHwnd();
      client = child->ScreenToClient(screen);
    }
    cursor_ = screen;
    taken = DeliverMouse(target, e.input, client, screen, e.flags);
  }
  if (!taken) ++refused_;
  return true;
}

std::uint64_t HeadlessBackend::nextEventTime() const {
  return events_.empty() ? UINT64_MAX : events_.begin()->first;
}

void HeadlessBackend::runUntilIdle() {
  for (int guard = 0; guard < 1000000; ++guard) {
    std::uint64_t before = deliveries_;
    // With the queue empty, PumpMessage lets the backend deliver the next input.
    bool handled = PumpMessage(false);
    // Idle means the pump handled nothing and no event was delivered in that round.
    if (!handled && deliveries_ == before) return;
    if (QuitRequested() && stalled_) return;
  }
  stall("runUntilIdle never became idle");
}

void HeadlessBackend::advance(std::uint32_t ms) {
  std::uint64_t target = now() + ms;
  for (;;) {
    runUntilIdle();
    std::uint64_t next = std::min(nextEventTime(), clock_.nextSleeper());
    int timer = MsUntilNextTimer();
    // A timer due now still counts as 1 ms ahead. With now 100, advance(50), an event at 120 and a
    // timer in 10 ms, the clock steps to 110, then 120, then on through whatever falls due until
    // 150.
    if (timer >= 0) next = std::min<std::uint64_t>(next, now() + static_cast<std::uint64_t>(std::max(timer, 1)));
    if (next > target) break;
    // Makes the clock move on each round, so the loop cannot spin at one time.
    if (next <= now()) next = now() + 1;
    clock_.set(next);
  }
  clock_.set(target);
  runUntilIdle();
}

bool HeadlessBackend::runUntil(const std::function<bool()>& done, int realTimeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realTimeoutMs);
  for (;;) {
    runUntilIdle();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::unique_lock<std::mutex> lock(wakeMutex_);
    wakeCv_.wait_for(lock, std::chrono::milliseconds(10), [this] { return woken_; });
    woken_ = false;
  }
}

void HeadlessBackend::stall(const char* why) {
  if (!stalled_) std::fprintf(stderr, "headless: stalled: %s\n", why);
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    stalled_ = true;
  }
  // Setting the clock to its own value wakes every sleeper so it can see the stall.
  clock_.set(clock_.now());
  PostQuitMessage(1);
}

void HeadlessBackend::wait(int timeoutMs) {
  // A due event first, then a wake already signalled; a zero timeout or a stalled run then returns
  // without waiting.
  if (deliverDue()) return;
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    if (woken_) {
      woken_ = false;
      return;
    }
  }
  if (timeoutMs == 0 || stalled_) return;
  // A blocking wait: jump to what comes next in virtual time.
  std::uint64_t next = std::min(nextEventTime(), clock_.nextSleeper());
  // A positive timeout caps the jump: with now 1000, a timeout of 50 and nothing before 2000, the
  // clock goes to 1050.
  if (timeoutMs > 0) next = std::min(next, now() + static_cast<std::uint64_t>(timeoutMs));
  // With anything ahead in virtual time the clock jumps to it; with nothing ahead, only a wake
  // from another thread within stallMs_ of real time avoids a stall.
  std::unique_lock<std::mutex> lock(wakeMutex_);
  if (next != UINT64_MAX) {
    // Waits up to kGraceMs of real time for a worker to wake the UI before virtual time moves past
    // it.
    if (foreignActivity_) {
      // Workers may be busy in real time: give them a moment first.
      if (wakeCv_.wait_for(lock, std::chrono::milliseconds(kGraceMs), [this] { return woken_; })) {
        woken_ = false;
        return;
      }
    }
    auto lastProgress = lastProgress_;
    lock.unlock();
    autoAdvanced_ += next - now();
    // Both must hold: more than an hour of virtual time in this modal loop and no wake from a
    // worker for stallMs_ of real time.
    if (autoAdvanced_ > kAutoAdvanceLimitMs &&
        std::chrono::steady_clock::now() - lastProgress > std::chrono::milliseconds(stallMs_)) {
      stall("a modal loop ran an hour of virtual time without ending");
      return;
    }
    clock_.set(next);
    // Delivers the event the jump made due, if the jump landed on one.
    deliverDue();
    return;
  }
  // Nothing ahead in virtual time: only another thread can help.
  if (!wakeCv_.wait_for(lock, std::chrono::milliseconds(stallMs_), [this] { return woken_; })) {
    lock.unlock();
    stall("a modal loop waited with nothing to do");
    return;
  }
  woken_ = false;
}

void HeadlessBackend::wake() {
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    woken_ = true;
    if (std::this_thread::get_id() != uiThread_) {
      // Only wakes from other threads mark worker activity and refresh the progress time that the
      // stall check reads.
      foreignActivity_ = true;
      lastProgress_ = std::chrono::steady_clock::now();
    }
  }
  wakeCv_.notify_all();
}

void HeadlessBackend::pollIdle() { clock_.set(now() + 1); }

void HeadlessBackend::createWindow(Window& window) { windows_[window.GetSafeHwnd()] = WindowState{}; }

void HeadlessBackend::destroyWindow(HWND window) {
  auto it = windows_.find(window);
  if (it != windows_.end()) {
    // The entry stays, so queries about a destroyed window still answer, with exists false.
    it->second.alive = false;
    it->second.visible = false;
  }
}

void HeadlessBackend::setWindowRect(HWND window, const Rect& r) { windows_[window].rect = r; }

void HeadlessBackend::showWindow(HWND window, bool visible) { windows_[window].visible = visible; }

void HeadlessBackend::present(HWND window, const Bitmap& picture, const std::vector<Rect>* shape,
                              const Rect& changed) {
  WindowState& w = windows_[window];
  w.picture = picture;
  w.shaped = shape != nullptr;
  // Without a shape the stored one is cleared; a new shape is copied only when it differs from the
  // stored one.
  if (shape == nullptr) {
    w.shape.clear();
  } else if (w.shape != *shape) {
    w.shape = *shape;
  }
  w.changed = changed;
  ++w.paints;
}

Rect HeadlessBackend::lastPainted(HWND window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? Rect{} : it->second.changed;
}

void HeadlessBackend::beginMoveDrag(HWND window, Point screen) { drags_.push_back({window, HTCAPTION, screen}); }

void HeadlessBackend::beginResizeDrag(HWND window, int hitCode, Point screen) {
  drags_.push_back({window, hitCode, screen});
}

const Bitmap& HeadlessBackend::picture(HWND window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? kNoPicture : it->second.picture;
}

const std::vector<Rect>* HeadlessBackend::shape(HWND window) const {
  auto it = windows_.find(window);
  return it == windows_.end() || !it->second.shaped ? nullptr : &it->second.shape;
}

int HeadlessBackend::paintCount(HWND window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? 0 : it->second.paints;
}

bool HeadlessBackend::isVisible(HWND window) const {
  auto it = windows_.find(window);
  return it != windows_.end() && it->second.visible;
}

bool HeadlessBackend::exists(HWND window) const {
  auto it = windows_.find(window);
  return it != windows_.end() && it->second.alive;
}

Rect HeadlessBackend::windowRect(HWND window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? Rect{} : it->second.rect;
}

std::vector<EditState> HeadlessBackend::edits(HWND parent) const {
  std::vector<EditState> out;
  for (const EditState* e : edits_) {
    if (e->parent == parent) out.push_back(*e);
  }
  return out;
}

void HeadlessBackend::scriptAnswers(std::vector<int> answers) {
  answers_.insert(answers_.end(), answers.begin(), answers.end());
}

int HeadlessBackend::messageBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) {
  MessageBoxRecord record{owner, text, caption, type, 0};
  bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
  // Answers come from the script, then the handler, then the default. Escape or close on a yes/no
  // box is refused and the next answer taken, so answers kPressEscape then IDNO give IDNO; any
  // other box turns them into IDOK.
  for (int tries = 0; tries < 100; ++tries) {
    int answer;
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.erase(answers_.begin());
    } else if (boxHandler_) {
      answer = boxHandler_(record);
    } else {
      answer = yesNo ? IDYES : IDOK;
    }
    if (answer == kPressEscape || answer == kCloseBox) {
      // Only a box with an OK button can be closed without an answer.
      if (yesNo) continue;
      answer = IDOK;
    }
    record.answer = answer;
    break;
  }
  // After 100 refused answers the box's default answer is used.
  if (record.answer == 0) record.answer = yesNo ? IDYES : IDOK;
  boxes_.push_back(record);
  return record.answer;
}

std::unique_ptr<NativeEdit> HeadlessBackend::createEdit(HWND parent, const EditStyle& style) {
  return std::make_unique<HeadlessEdit>(*this, parent, style);
}

void HeadlessBackend::modalStarted(Dialog& dialog) {
  // Each modal loop starts with a fresh hour of virtual time and a fresh progress time.
  autoAdvanced_ = 0;
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    lastProgress_ = std::chrono::steady_clock::now();
  }
  if (modalHook_) modalHook_(dialog);
}

}  // namespace pavo::ui::headless

