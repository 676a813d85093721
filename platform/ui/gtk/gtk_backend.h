#pragma once
// The real backend: GTK 3 on X11 (Wayland desktops run it through XWayland).
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/graphics.h"
#include "platform/ui/types.h"

namespace pavo::ui::gtk {

// Opens the display (the X11 backend unless GDK_BACKEND chooses) and installs
// the backend. False when there is no display to open.
bool init(int* argc, char*** argv);

// The shape the X server holds for a window (bounding or input), in window
// pixels; empty when the window has none or is not mapped.
std::vector<Rect> serverShape(HWND window, bool input);
// Saves the whole screen as a PNG file.
bool saveScreenshot(const std::string& path);
// The innermost open message box on the screen (empty when none is shown),
// and its answer as a click on one of its buttons would give it.
Rect messageBoxRect();
bool answerMessageBox(int answer);
// For start-up measurements: a plain GTK 3 program's empty window of w x h
// (none of this layer's settings), run until it is closed; with
// PAVO_FIRST_DRAW_FD set it reports its first draw as the program's windows
// do. Returns the exit status.
int runEmptyWindow(int* argc, char*** argv, int width, int height);
// The first-draw line, written to the descriptor fdText names (the value of
// PAVO_FIRST_DRAW_FD) only when that is an open pipe above the standard
// streams with room and a reader; anything else is ignored.
void sendDrawnLine(const char* fdText);
// Where the edits of a window are laid out now, in its client pixels.
std::vector<Rect> editRects(HWND parent);
// How far each edit of a window is scrolled to the right, and how far it
// could be, in pixels.
struct EditScroll {
  double offset = 0;
  double most = 0;
};
std::vector<EditScroll> editScrolls(HWND parent);

// For the benchmarks (gtk_bench.cpp). The default display's size, without
// opening it for GTK; 0 x 0 when there is none.
Size displaySize();
// Draws what is queued for a top-level window now and waits until the X
// server has done it.
void flushToServer(HWND window);
void raiseWindow(HWND window);
// A plain GTK window at the screen's top left that shows one picture, painted
// whole at each repaint.
class PlainImageWindow {
 public:
  explicit PlainImageWindow(const Bitmap& picture);
  ~PlainImageWindow();
  PlainImageWindow(const PlainImageWindow&) = delete;
  PlainImageWindow& operator=(const PlainImageWindow&) = delete;
  // The whole window invalid, drawn and carried to the X server.
  void repaint();
  void raise();

 private:
  struct Native;
  std::unique_ptr<Native> native_;
};

}  // namespace pavo::ui::gtk
