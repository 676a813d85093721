#pragma once
// The layer's own tooltip: one small window of text that shows for the tools
// of its owner (a whole window, or a rectangle of it) after the pointer has
// rested on a tool for the initial delay, and hides after the pop delay, on a
// button press, when the pointer leaves the tool or its window, and when the
// tooltip is deactivated. The owner relays its mouse messages to it
// (RelayEvent, typically from PreTranslateMessage).
//
// Once popped, it shows again only after the pointer has left the tool, has
// moved to another tool, or the tooltip was deactivated and activated again.
// It runs on the layer's timers, so the tests' virtual clock drives it.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls_backend.h"
#include "platform/ui/types.h"
#include "platform/ui/window.h"

namespace pavo::ui {

// Delay kinds: TTDT_AUTOMATIC sets the initial delay to t, the pop delay to
// 10 t and the reshow delay to t / 5 (a negative t restores the defaults).
constexpr int TTDT_AUTOMATIC = 0;
constexpr int TTDT_RESHOW = 1;
constexpr int TTDT_AUTOPOP = 2;
constexpr int TTDT_INITIAL = 3;

class ToolTip {
 public:
  // Defaults: initial 500 ms, pop 5000 ms, reshow 100 ms; black text on a
  // light yellow background; active.
  ToolTip();
  ~ToolTip();
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;

  // False without a backend, controls or a live owner. Ends with the owner.
  bool Create(Window& owner);
  void DestroyWindow();
  bool IsAlive() const;

  // Deactivating hides the tip and forgets any waiting or popped state.
  void Activate(bool active);
  bool IsActive() const { return active_; }
  void SetTipTextColor(COLORREF color);
  void SetTipBkColor(COLORREF color);
  COLORREF GetTipTextColor() const { return textColor_; }
  COLORREF GetTipBkColor() const { return bkColor_; }
  void SetDelayTime(int which, int ms);
  int GetDelayTime(int which) const;

  // A tool: the window's client rectangle rect (nullptr: the whole window),
  // told apart by window and id. The same window and id replace the tool.
  bool AddTool(Window& window, const std::u16string& text, const Rect* rect = nullptr, UINT id = 0);
  // A shown tip takes the new text at once; an empty text hides it.
  void UpdateTipText(const std::u16string& text, Window& window, UINT id = 0);
  void DelTool(Window& window, UINT id = 0);

  // Mouse messages of a tool's window: moves start or keep the delay,
  // presses and WM_MOUSELEAVE hide the tip. Other messages are ignored.
  void RelayEvent(const MSG& msg);
  // Hides a shown tip.
  void Pop();

  bool IsShown() const { return shown_ >= 0; }
  // The text of the shown tip, empty when none is shown.
  std::u16string ShownText() const;

 private:
  class Host;
  struct Tool {
    HWND window = 0;
    UINT id = 0;
    bool whole = true;
    Rect rect;
    std::u16string text;
  };
  int hitTool(HWND window, Point client) const;
  void startWait(int tool, int delayMs, Point screen);
  void show();
  void hide();
  void onTimer(UINT_PTR id);

  std::unique_ptr<Host> host_;
  std::unique_ptr<NativeToolTip> native_;
  std::vector<Tool> tools_;
  bool active_ = true;
  COLORREF textColor_ = RGB(0, 0, 0);
  COLORREF bkColor_ = RGB(255, 255, 225);
  int initialMs_ = 500;
  int popMs_ = 5000;
  int reshowMs_ = 100;
  int waiting_ = -1;   // tool whose delay runs
  int shown_ = -1;     // tool whose tip shows
  int popped_ = -1;    // tool whose tip has popped and waits for the pointer to leave
  Point at_;           // screen point of the last move over a tool
};

}  // namespace pavo::ui
