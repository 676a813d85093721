#pragma once
// The window layer without a display, for tests: a virtual clock, input
// injected at given times, running until idle, the painted pictures, the
// message boxes shown (answered from a script) and a hook that runs when a
// modal dialog opens.
//
// Inside a modal loop with nothing to do, virtual time jumps to the next
// injected input, timer or sleeping worker; with nothing at all ahead it
// waits (real time) for a post from another thread. A loop that can make no
// progress (nothing ahead for the stall timeout, or an hour of virtual time
// without a post from another thread for that long) is a stall: stalled()
// turns true and every loop is ended.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/ui/clock.h"
#include "platform/ui/controls_backend.h"
#include "platform/ui/window.h"

namespace pavo::ui::headless {

class HeadlessBackend;

// Virtual milliseconds. sleep() on the user-interface thread moves the clock
// on; on any other thread it waits until the clock has reached the end (or,
// in sleepUnless, until the stop flag is set: the thread that would move the
// clock may be the one waiting for the sleeper's end).
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(HeadlessBackend& owner) : owner_(owner) {}
  std::uint32_t tickCount() override;
  std::int64_t steadyMicros() override;
  void sleep(std::uint32_t ms) override { sleepFor(ms, nullptr); }
  void sleepUnless(std::uint32_t ms, const std::atomic<bool>& stop) override { sleepFor(ms, &stop); }

  std::uint64_t now() const;
  void set(std::uint64_t ms);
  // Earliest time a sleeping worker waits for, or UINT64_MAX.
  std::uint64_t nextSleeper() const;
  // Waits until no worker sleeps any more (they end early once stalled).
  void drainSleepers();

 private:
  void sleepFor(std::uint32_t ms, const std::atomic<bool>* stop);

  HeadlessBackend& owner_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::uint64_t now_ = 1000;
  std::multiset<std::uint64_t> sleepers_;
};

struct MessageBoxRecord {
  HWND owner = 0;
  std::u16string text;
  std::u16string caption;
  UINT type = 0;
  int answer = 0;
};

struct DragRecord {
  HWND window = 0;
  int hitCode = 0;  // HTCAPTION for a move, else the sizing code
  Point screen;
};

// What the layer set on an edit of either kind, with its kind's style.
template <class Style>
struct EditFields {
  HWND parent = 0;
  Style style;
  std::u16string text;
  Rect rect;
  int font = 0;
  COLORREF textColor = 0;
  COLORREF background = 0;
  bool visible = true;
  bool enabled = true;
};

using EditState = EditFields<EditStyle>;

struct LineEditState : EditFields<LineEditStyle> {
  HWND edit = 0;
  bool focused = false;
  bool caret = true;
};

// An edit of either kind that keeps what the layer sets in the state the
// tests read.
template <class Native, class State>
class RecordingEdit : public Native {
 public:
  void setText(const std::u16string& text) override { state_.text = text; }
  std::u16string text() const override { return state_.text; }
  void setRect(const Rect& r) override { state_.rect = r; }
  void setFont(int index) override { state_.font = index; }
  void setColors(COLORREF text, COLORREF background) override {
    state_.textColor = text;
    state_.background = background;
  }
  void setVisible(bool visible) override { state_.visible = visible; }
  void setEnabled(bool enabled) override { state_.enabled = enabled; }

 protected:
  State state_;
};

struct ToolTipState {
  HWND owner = 0;
  bool shown = false;
  std::u16string text;
  Point screen;
  COLORREF textColor = 0;
  COLORREF background = 0;
  int shows = 0;  // how often it was shown (a new text counts)
};

struct MenuRecord {
  HWND owner = 0;
  Point screen;
  std::vector<MenuItem> items;
  UINT chosen = 0;
};

// Scripted answers a box cannot give as a button: the user pressing Escape,
// or closing the box from the window manager. A Yes/No box stays open and
// takes the next answer; an OK box gives IDOK.
constexpr int kPressEscape = -1;
constexpr int kCloseBox = -2;

class HeadlessBackend final : public Backend, public ControlsBackend {
 public:
  // Installs itself and its clock; the destructor removes both.
  explicit HeadlessBackend(Size screen = {1920, 1080});
  ~HeadlessBackend() override;

  // ---- time ----
  std::uint64_t now() const { return clock_.now(); }
  // Moves the clock on by ms, delivering injected input and timers in time
  // order and running until idle at each step.
  void advance(std::uint32_t ms);
  // Handles everything that is due now.
  void runUntilIdle();
  // Runs (waiting real time for posts from other threads) until done()
  // holds; false after realTimeoutMs.
  bool runUntil(const std::function<bool()>& done, int realTimeoutMs = 5000);

  // ---- input, delivered afterMs from now, in client pixels; the child
  // window under a point takes mouse input ----
  void mouse(HWND window, MouseInput input, Point client, std::uint32_t afterMs = 0, UINT flags = 0);
  void click(HWND window, Point client, std::uint32_t afterMs = 0);
  void key(HWND window, UINT vk, bool down, std::uint32_t afterMs = 0);
  // Injected input that was not taken (keyed-out pixel, disabled window, an
  // edit without the focus).
  int refusedInput() const { return refused_; }

  // ---- single-line edits (LineEdit), by the edit's handle ----
  // The user clicks into the edit (it takes the focus) or the edit's window
  // loses the focus to another program.
  void focusEdit(HWND edit, std::uint32_t afterMs = 0);
  void blurEdit(HWND edit, std::uint32_t afterMs = 0);
  // Types text into the focused edit at its end, one key at a time: each
  // character passes the owner's filter as a key press and release, then
  // goes in (one change notice) unless the edit refuses it. key() with an
  // edit's handle presses other keys (VK_BACK removes the last character).
  void type(HWND edit, const std::u16string& text, std::uint32_t afterMs = 0);
  // Replaces the whole text as one user change (a paste over everything).
  void paste(HWND edit, const std::u16string& text, std::uint32_t afterMs = 0);
  const LineEditState* lineEdit(HWND edit) const;
  std::vector<LineEditState> lineEdits(HWND parent) const;

  // ---- tooltips, popup menus, key state, pointer ----
  // The tooltip of an owner window, nullptr when it has none.
  const ToolTipState* toolTip(HWND owner) const;
  // Choices for the next menus, in order (0 dismisses); without one a menu
  // is dismissed unless a handler decides.
  void scriptMenuChoices(std::vector<UINT> choices);
  void onMenu(std::function<UINT(const MenuRecord&)> handler) { menuHandler_ = std::move(handler); }
  const std::vector<MenuRecord>& menus() const { return menus_; }
  // Holds a key down or lets it go (a press flips its toggle state).
  void setKeyDown(UINT vk, bool down);
  // Where the pointer is; every injected mouse input also moves it.
  void setCursorPos(Point screen) { cursor_ = screen; }

  // ---- what was shown ----
  const Bitmap& picture(HWND window) const;
  const std::vector<Rect>* shape(HWND window) const;
  int paintCount(HWND window) const;
  // The part of the window the last paint renewed.
  Rect lastPainted(HWND window) const;
  bool isVisible(HWND window) const;
  bool exists(HWND window) const;
  Rect windowRect(HWND window) const;
  const std::vector<DragRecord>& drags() const { return drags_; }
  std::vector<EditState> edits(HWND parent) const;

  // ---- standard windows ----
  const std::vector<MessageBoxRecord>& messageBoxes() const { return boxes_; }
  void clearMessageBoxes() { boxes_.clear(); }
  // Answers for the next boxes, in order; without one a box takes its first
  // button (IDOK, IDYES).
  void scriptAnswers(std::vector<int> answers);
  // Decides each box (after the scripted answers run out); may drive the loop.
  void onMessageBox(std::function<int(const MessageBoxRecord&)> handler) { boxHandler_ = std::move(handler); }
  // Runs when a modal dialog has opened and is shown.
  void onModal(std::function<void(Dialog&)> hook) { modalHook_ = std::move(hook); }

  bool stalled() const { return stalled_; }
  // Whether another thread sleeps on the virtual clock now.
  bool workerSleeping() const { return clock_.nextSleeper() != UINT64_MAX; }
  void setStallTimeout(int realMs) { stallMs_ = realMs; }
  void setScreenSize(Size s) { screen_ = s; }

  // Backend
  void createWindow(Window& window) override;
  void destroyWindow(HWND window) override;
  void setWindowRect(HWND window, const Rect& screenRect) override;
  void showWindow(HWND window, bool visible) override;
  void present(HWND window, const Bitmap& picture, const std::vector<Rect>* shape, const Rect& changed) override;
  void beginMoveDrag(HWND window, Point screen) override;
  void beginResizeDrag(HWND window, int hitCode, Point screen) override;
  Size screenSize() override { return screen_; }
  void wait(int timeoutMs) override;
  void wake() override;
  // One virtual millisecond passes.
  void pollIdle() override;
  int messageBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) override;
  std::unique_ptr<NativeEdit> createEdit(HWND parent, const EditStyle& style) override;
  void modalStarted(Dialog& dialog) override;

  // ControlsBackend
  std::unique_ptr<NativeLineEdit> createLineEdit(HWND parent, LineEdit& edit, const LineEditStyle& style) override;
  std::unique_ptr<NativeToolTip> createToolTip(HWND owner) override;
  UINT trackPopupMenu(const std::vector<MenuItem>& items, Point screen, HWND owner) override;
  bool keyDown(UINT vk) override;
  bool keyToggled(UINT vk) override;
  void noteKeyEvent(UINT vk, bool down) override;
  Point cursorPos() override { return cursor_; }

 private:
  friend class VirtualClock;
  friend class HeadlessEdit;
  friend class HeadlessLineEdit;
  friend class HeadlessToolTip;
  enum class EditAction { None, Focus, Blur, Type, Paste };
  struct Event {
    HWND window;
    bool isKey;
    MouseInput input;
    Point client;
    UINT flags;
    UINT vk;
    bool down;
    EditAction action = EditAction::None;
    std::u16string text = {};
  };
  // Input for a single-line edit; false when it was refused.
  bool deliverToEdit(const Event& e);
  struct WindowState {
    Rect rect;
    bool visible = false;
    bool alive = true;
    Bitmap picture;
    std::vector<Rect> shape;
    bool shaped = false;
    int paints = 0;
    Rect changed;
  };
  bool deliverDue();
  std::uint64_t nextEventTime() const;
  void stall(const char* why);

  VirtualClock clock_;
  Clock* previousClock_ = nullptr;
  std::thread::id uiThread_;
  Size screen_;
  std::multimap<std::uint64_t, Event> events_;
  std::unordered_map<HWND, WindowState> windows_;
  std::vector<DragRecord> drags_;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<int> answers_;
  std::function<int(const MessageBoxRecord&)> boxHandler_;
  std::function<void(Dialog&)> modalHook_;
  std::vector<EditState*> edits_;
  std::vector<LineEditState*> lineEdits_;
  // False once the backend is gone: edits and tooltips that outlive it
  // (a dialog made before the backend) must not touch it.
  std::shared_ptr<bool> controlsAlive_ = std::make_shared<bool>(true);
  std::vector<ToolTipState*> toolTips_;
  std::vector<UINT> menuChoices_;
  std::function<UINT(const MenuRecord&)> menuHandler_;
  std::vector<MenuRecord> menus_;
  std::set<UINT> keysDown_;
  std::set<UINT> keysToggled_;
  std::set<UINT> keysNoted_;
  Point cursor_;
  int refused_ = 0;
  std::uint64_t deliveries_ = 0;
  std::atomic<bool> stalled_{false};
  int stallMs_ = 5000;
  std::uint64_t autoAdvanced_ = 0;
  // Wake-ups from other threads.
  std::mutex wakeMutex_;
  std::condition_variable wakeCv_;
  bool woken_ = false;
  bool foreignActivity_ = false;
  std::chrono::steady_clock::time_point lastProgress_ = std::chrono::steady_clock::now();
};

}  // namespace pavo::ui::headless
