#pragma once
// CSkinScrollBar: a scroll bar child window drawn wholly from one sheet of
// 9 x 3 square cells of side c (columns: top arrow, bottom arrow, thumb and
// track of a vertical bar, then the same four of a horizontal bar, then one
// unused; rows: normal, hover, pressed). The bar is one cell thick.
//
// Its owner drives it like any scroll bar: it sets and reads the state with
// SetScrollInfo / GetScrollInfo (SBM_SETSCROLLINFO / SBM_GETSCROLLINFO) and
// moves the position in its WM_VSCROLL (vertical) or WM_HSCROLL handler. The
// bar sends those at once (SendMessage) with the scroll code in the low word
// of wParam, the track position in the high word for SB_THUMBTRACK and
// SB_THUMBPOSITION, and its own handle in lParam. It never moves the
// position itself; only the position shown while the thumb is dragged moves
// inside it (nTrackPos, -1 outside a drag).
//
// Holding an arrow or the track sends one step at once, the next after
// 500 ms and then one every 100 ms, paused while the pointer is off the held
// part, until the end of the range (arrows) or until the thumb reaches the
// pointer (track). State changes are drawn at once through a ClientDC;
// during a drag only the strip the thumb uncovers and the thumb are drawn.
//
// Owners keep nMin at 0 and nPage at most nMax - nMin + 1; other values
// draw no thumb rather than one outside the bar.
#include "platform/ui/graphics.h"
#include "platform/ui/scroll_info.h"
#include "platform/ui/window.h"

class CSkinScrollBar : public pavo::ui::Window {
 public:
  // Part numbers: the scroll code each part sends.
  static constexpr int kPartNone = -1;
  static constexpr int kPartFirstArrow = 0;   // SB_LINEUP
  static constexpr int kPartSecondArrow = 1;  // SB_LINEDOWN
  static constexpr int kPartTrackBefore = 2;  // SB_PAGEUP
  static constexpr int kPartTrackAfter = 3;   // SB_PAGEDOWN
  static constexpr int kPartThumb = 5;        // SB_THUMBTRACK, SB_THUMBPOSITION
  // Rows of the cell sheet.
  static constexpr int kRowNormal = 0;
  static constexpr int kRowHover = 1;
  static constexpr int kRowPressed = 2;
  // Timers: the first delay of a hold, then the repeat.
  static constexpr pavo::ui::UINT_PTR REPEAT_DELAY_TIMER = 200;
  static constexpr pavo::ui::UINT_PTR REPEAT_TIMER = 100;
  static constexpr UINT kRepeatDelayMs = 500;
  static constexpr UINT kRepeatMs = 100;

  CSkinScrollBar();

  // Makes the bar a child of parent at rect (parent's client pixels);
  // style SBS_VERT gives a vertical bar, SBS_HORZ a horizontal one.
  bool Create(pavo::ui::Window& parent, const pavo::ui::Rect& rect, UINT style = pavo::ui::SBS_VERT, int id = 0);
  int GetDlgCtrlID() const { return id_; }
  bool IsVertical() const { return (style_ & pavo::ui::SBS_VERT) != 0; }

  // Borrows the cell sheet (c = its width / 9) and makes the bar one cell
  // thick, keeping its top-left corner and its length.
  void SetSkinBitmap(const pavo::ui::Bitmap& bitmap);
  const pavo::ui::Bitmap& SkinBitmap() const { return skinBitmap_; }
  int CellSize() const { return cellSize_; }
  int BarLength() const { return barLength_; }
  // What lies across a window thicker than one cell, beside the parts.
  void SetBackColor(pavo::ui::COLORREF color) { backColor_ = color; }

  // The state as the owner last set it (SBM_GETSCROLLINFO with mask), and
  // setting it (the fields of info.fMask; nothing is clamped). With redraw
  // the track and the thumb are drawn at once.
  bool GetScrollInfo(pavo::ui::SCROLLINFO* info, UINT mask = pavo::ui::SIF_ALL);
  bool SetScrollInfo(const pavo::ui::SCROLLINFO& info, bool redraw = true);

  // Geometry: the part under a client point, and a part's client rectangle
  // (empty for a part the bar does not show).
  int HitTestPart(pavo::ui::Point client) const;
  pavo::ui::Rect GetPartRect(int part) const;
  bool IsDragging() const { return dragging_; }
  int PressedPart() const { return pressedPart_; }
  int HoverPart() const { return hoverPart_; }

  pavo::ui::LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint(pavo::ui::Canvas& dc) override;
  void OnLButtonDown(UINT flags, pavo::ui::Point p) override;
  void OnMouseMove(UINT flags, pavo::ui::Point p) override;
  void OnLButtonUp(UINT flags, pavo::ui::Point p) override;
  void OnTimer(pavo::ui::UINT_PTR id) override;
  void OnMouseLeave() override;

 private:
  struct Geometry {
    int track = 0;   // T: length between the arrows
    int arrow = 0;   // A: length of each arrow
    int steps = 0;   // R: the last position
    int thumb = 0;   // K: thumb length, 0 without a thumb
    int start = 0;   // S: where the thumb starts
  };
  Geometry Measure(int pos) const;
  Geometry Measure() const { return Measure(ShownPos()); }
  int ShownPos() const { return scrollInfo_.nTrackPos != -1 ? scrollInfo_.nTrackPos : scrollInfo_.nPos; }
  // nMax - nMin - nPage + 1: the position at the end of the range.
  int LastPos() const;
  pavo::ui::Rect PartRect(const Geometry& g, int part) const;
  // A span along the bar, [from, to), as a client rectangle one cell across.
  pavo::ui::Rect Span(int from, int to) const;
  pavo::ui::Rect Cell(int part, int row) const;

  void DrawPart(pavo::ui::Canvas& dc, int part, int row) const;
  void DrawThumb(pavo::ui::Canvas& dc, const pavo::ui::Rect& rect, int row) const;
  void DrawTiled(pavo::ui::Canvas& dc, const pavo::ui::Rect& rect, const pavo::ui::Rect& cell) const;
  void DrawTrackAndThumb(pavo::ui::Canvas& dc) const;
  // Draws an arrow or the thumb in a look; the track has none.
  void DrawLook(int part, int row);

  void Notify(int code, int trackPos = 0);
  void RepeatStep();
  void MouseMove(UINT flags, pavo::ui::Point p);

  pavo::ui::Bitmap skinBitmap_;
  int cellSize_ = 0;
  int barLength_ = 0;
  pavo::ui::SCROLLINFO scrollInfo_{sizeof(pavo::ui::SCROLLINFO), 0, 0, 0, 0, 0, -1};
  bool dragging_ = false;
  pavo::ui::Point dragStartPoint_;
  int dragStartPos_ = 0;
  int pressedPart_ = kPartNone;
  bool repeating_ = false;
  int hoverPart_ = kPartNone;
  bool repeatPaused_ = false;
  bool leaveTracking_ = false;
  UINT style_ = pavo::ui::SBS_VERT;
  int id_ = 0;
  pavo::ui::COLORREF backColor_ = pavo::ui::RGB(20, 20, 20);
};

// The sheet with cells of side (int)(c * scale), each stretched on its own
// (a thumb cell keeps its 3-pixel ends and stretches its middle): for a
// dialog that places its bars at a UI scale above 1 (the bar's thickness
// follows its cell). At scale 1, or for an empty sheet, the sheet.
pavo::ui::Bitmap ScaleScrollBarSheet(const pavo::ui::Bitmap& sheet, float scale);

// Changes a bar's range by delta items (nMax += delta; a range that would
// end below 0 becomes empty: nMax = nPage - 1) and brings the position into
// the new range, redrawing the track and the thumb.
void AdjustScrollRange(CSkinScrollBar* bar, int delta);
