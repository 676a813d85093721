/*
 * Draws a scroll bar from a skin sheet of square cells and keeps its own scroll state, answering
 * the scroll-info messages itself. The sheet's cell size sets the bar's thickness. Measure turns
 * range, page and position into arrow, track and thumb lengths, and drawing and hit-testing all
 * work from that geometry. Mouse input moves through press, drag, hold-repeat and hover states,
 * and each step is told to the parent as WM_VSCROLL or WM_HSCROLL. AdjustScrollRange and
 * ScaleScrollBarSheet are free helpers: one moves the top of the range, the other resizes a sheet
 * by a factor.
 */
#include "app/skin_scroll_bar.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/ui/client_dc.h"
#include "platform/ui/input_state.h"

using namespace pavo::ui;

namespace {

constexpr int kThumbCap = 3;     // pixels at each end of the thumb that are not tiled
constexpr int kMinThumb = 6;     // a shorter thumb is lengthened to this
constexpr UINT kLeaveFlags = static_cast<UINT>(-1);  // the move a leave stands for

// Narrows a 64-bit result to int, saturating at the int limits instead of wrapping. The geometry
// works in 64 bits because nMax - nMin + 1 overflows int for a full range.
int clampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool isArrow(int part) {
  return part == CSkinScrollBar::kPartFirstArrow || part == CSkinScrollBar::kPartSecondArrow;
}

}  // namespace

CSkinScrollBar::CSkinScrollBar() = default;

// OnSize is called directly so that barLength_ comes from the given rectangle before the first
// paint or hit test.
bool CSkinScrollBar::Create(Window& parent, const Rect& rect, UINT style, int id) {
  style_ = style;
  id_ = id;
  if (!CreateChild(parent, rect)) return false;
  OnSize(0, rect.Width(), rect.Height());
  return true;
}

void CSkinScrollBar::SetSkinBitmap(const Bitmap& bitmap) {
  skinBitmap_ = bitmap;
  // A sheet drawn on first use is drawn now, while the dialog is made, so
  // that the bar's first paint does not wait for it.
  (void)skinBitmap_.pixels();
  // The sheet is nine cells across, so a 144-pixel-wide sheet gives 16-pixel cells. An invalid
  // sheet gives 0, and every drawing method then draws nothing.
  cellSize_ = bitmap.valid() ? bitmap.width() / 9 : 0;
  if (!IsAlive() || cellSize_ <= 0) {
    Invalidate(false);
    return;
  }
  Rect r = GetWindowRect();  // a child's rectangle is in its parent's client pixels
  // The bar is made exactly one cell thick: a vertical bar becomes cellSize_ wide and a horizontal
  // one cellSize_ high. Its position and its length along the bar stay as created.
  if (IsVertical()) {
    r.right = r.left + cellSize_;
  } else {
    r.bottom = r.top + cellSize_;
  }
  MoveWindow(r, true);
}

// Goes through WindowProc directly rather than sending a message, so the answer comes from the
// scrollInfo_ this object holds and only the fields named in the mask are filled.
bool CSkinScrollBar::GetScrollInfo(SCROLLINFO* info, UINT mask) {
  if (info == nullptr) return false;
  info->fMask = mask;
  return WindowProc(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) != 0;
}

// redraw becomes wParam, which tells the SBM_SETSCROLLINFO handler whether to repaint the track
// and thumb at once.
bool CSkinScrollBar::SetScrollInfo(const SCROLLINFO& info, bool redraw) {
  return WindowProc(SBM_SETSCROLLINFO, redraw ? 1 : 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

// ---- geometry ----

CSkinScrollBar::Geometry CSkinScrollBar::Measure(int pos) const {
  // Splits barLength_ into two arrows, the track between them, and the thumb's length and start.
  // Example: length 200, cell 16, nMin 0, nMax 99, nPage 10, pos 45 give track 168, arrow 16,
  // range 100, steps 90, thumb 10*168/100 = 16, free 152, offset 45*152/90 = 76 and start 92.
  const int c = cellSize_, length = barLength_;
  Geometry g;
  g.track = std::max(length - 2 * c, 0);
  // A bar shorter than two cells has no track, and each arrow takes half its length; for example,
  // a 20-pixel bar gets two 10-pixel arrows.
  g.arrow = g.track > 0 ? c : length / 2;
  const std::int64_t range = static_cast<std::int64_t>(scrollInfo_.nMax) - scrollInfo_.nMin + 1;
  const std::int64_t steps = range - scrollInfo_.nPage;
  // A page past the range (which owners do not set) counts as no steps.
  g.steps = clampToInt(std::max<std::int64_t>(steps, 0));
  // The thumb's length is set only when the track can hold the minimum and there is something to
  // scroll. It follows page over range, clamped between kMinThumb and the whole track.
  if (g.track >= kMinThumb && g.steps > 0) {
    std::int64_t k = static_cast<std::int64_t>(scrollInfo_.nPage) * g.track / range;
    g.thumb = static_cast<int>(std::clamp<std::int64_t>(k, kMinThumb, g.track));
  }
  const int free = g.track - g.thumb;
  int offset;
  // With nothing to scroll, the free space is split evenly on both sides.
  if (g.steps == 0) {
    offset = free / 2;
  } else {
    // A position outside the range keeps the thumb inside the bar.
    const std::int64_t p = std::clamp<std::int64_t>(pos, 0, g.steps);
    offset = static_cast<int>(p * free / g.steps);
  }
  g.start = g.arrow + offset;
  return g;
}

// The highest position at which a full page still fits, e.g. 99 - 0 - 10 + 1 = 90.
int CSkinScrollBar::LastPos() const {
  return clampToInt(static_cast<std::int64_t>(scrollInfo_.nMax) - scrollInfo_.nMin - scrollInfo_.nPage + 1);
}

// A reversed pair gives an empty rectangle instead of one with negative size.
Rect CSkinScrollBar::Span(int from, int to) const {
  if (to < from) to = from;
  if (IsVertical()) return {0, from, cellSize_, to};
  return {from, 0, to, cellSize_};
}

// The track rectangles lie between an arrow and the thumb, so they are empty when the thumb
// touches that arrow.
Rect CSkinScrollBar::PartRect(const Geometry& g, int part) const {
  const int length = barLength_;
  switch (part) {
    case kPartFirstArrow: return Span(0, g.arrow);
    case kPartTrackBefore: return Span(g.arrow, g.start);
    case kPartThumb: return Span(g.start, g.start + g.thumb);
    case kPartTrackAfter: return Span(g.start + g.thumb, length - g.arrow);
    case kPartSecondArrow: return Span(length - g.arrow, length);
    default: return {};
  }
}

Rect CSkinScrollBar::GetPartRect(int part) const { return PartRect(Measure(), part); }

// Walks the parts in order along the bar. A negative offset is outside; anything at or past the
// second arrow's start, even beyond the bar's end, counts as the second arrow.
int CSkinScrollBar::HitTestPart(Point client) const {
  const int along = IsVertical() ? client.y : client.x;
  if (along < 0) return kPartNone;
  const Geometry g = Measure();
  if (along < g.arrow) return kPartFirstArrow;
  if (along < g.start) return kPartTrackBefore;
  if (along < g.start + g.thumb) return kPartThumb;
  if (along < barLength_ - g.arrow) return kPartTrackAfter;
  return kPartSecondArrow;
}

// Columns 0 to 3 of the sheet hold the first arrow, second arrow, thumb and track of a vertical
// bar, columns 4 to 7 the same for a horizontal bar, and the row picks the look. Both track parts
// share one cell.
Rect CSkinScrollBar::Cell(int part, int row) const {
  int column;
  switch (part) {
    case kPartFirstArrow: column = 0; break;
    case kPartSecondArrow: column = 1; break;
    case kPartThumb: column = 2; break;
    default: column = 3; break;  // track
  }
  if (!IsVertical()) column += 4;
  const int c = cellSize_;
  return {column * c, row * c, (column + 1) * c, (row + 1) * c};
}

// ---- drawing ----

void CSkinScrollBar::DrawPart(Canvas& dc, int part, int row) const {
  // A part exactly one cell square is copied as it is; any other size, such as a halved arrow on a
  // short bar, is stretched.
  const Rect r = GetPartRect(part);
  if (r.IsEmpty() || cellSize_ <= 0) return;
  const Rect cell = Cell(part, row);
  if (r.Width() == cellSize_ && r.Height() == cellSize_) {
    dc.BitBlt(r.left, r.top, cellSize_, cellSize_, skinBitmap_, cell.left, cell.top);
  } else {
    // Stretched from a copy of the cell alone, so that the smoothing takes
    // nothing from the neighbouring cells of the sheet.
    Bitmap alone = Bitmap::blank(cellSize_, cellSize_);
    {
      Canvas copy(alone);
      copy.BitBlt(0, 0, cellSize_, cellSize_, skinBitmap_, cell.left, cell.top);
    }
    dc.StretchBlt(r.left, r.top, r.Width(), r.Height(), alone, 0, 0, cellSize_, cellSize_);
  }
}

// The thumb's ends are copied from the ends of its cell and its middle is tiled, so a long thumb
// keeps its caps unstretched. Example: cell 16 and thumb 40 give caps of 3, and the 34-pixel
// middle is tiled from the cell's middle 10 rows as 10, 10, 10 and 4.
void CSkinScrollBar::DrawThumb(Canvas& dc, const Rect& rect, int row) const {
  if (rect.IsEmpty() || cellSize_ <= 0) return;
  const Rect cell = Cell(kPartThumb, row);
  const int c = cellSize_;
  if (IsVertical()) {
    // The cap shrinks on a thumb shorter than two caps, or on a cell under 6 pixels, so that the
    // two ends never overlap.
    const int cap = std::min({kThumbCap, rect.Height() / 2, c / 2});
    dc.BitBlt(rect.left, rect.top, c, cap, skinBitmap_, cell.left, cell.top);
    dc.BitBlt(rect.left, rect.bottom - cap, c, cap, skinBitmap_, cell.left, cell.bottom - cap);
    DrawTiled(dc, {rect.left, rect.top + cap, rect.right, rect.bottom - cap},
              {cell.left, cell.top + cap, cell.right, cell.bottom - cap});
  } else {
    const int cap = std::min({kThumbCap, rect.Width() / 2, c / 2});
    dc.BitBlt(rect.left, rect.top, cap, c, skinBitmap_, cell.left, cell.top);
    dc.BitBlt(rect.right - cap, rect.top, cap, c, skinBitmap_, cell.right - cap, cell.top);
    DrawTiled(dc, {rect.left + cap, rect.top, rect.right - cap, rect.bottom},
              {cell.left + cap, cell.top, cell.right - cap, cell.bottom});
  }
}

// The last copy in each row and column is cut short to fit. The empty check also keeps the loops
// from stepping by zero.
void CSkinScrollBar::DrawTiled(Canvas& dc, const Rect& rect, const Rect& cell) const {
  if (rect.IsEmpty() || cell.IsEmpty()) return;
  for (int y = rect.top; y < rect.bottom; y += cell.Height()) {
    const int h = std::min(cell.Height(), rect.bottom - y);
    for (int x = rect.left; x < rect.right; x += cell.Width()) {
      const int w = std::min(cell.Width(), rect.right - x);
      dc.BitBlt(x, y, w, h, skinBitmap_, cell.left, cell.top);
    }
  }
}

// Repaints only what a change of scroll info moves, the track on both sides and the thumb; the
// arrows are left untouched.
void CSkinScrollBar::DrawTrackAndThumb(Canvas& dc) const {
  const Rect track = Cell(kPartTrackBefore, kRowNormal);
  DrawTiled(dc, GetPartRect(kPartTrackBefore), track);
  // A thumb being dragged keeps its pressed look when the owner redraws.
  DrawThumb(dc, GetPartRect(kPartThumb), dragging_ ? kRowPressed : kRowNormal);
  DrawTiled(dc, GetPartRect(kPartTrackAfter), track);
}

// Draws one part's look straight onto the window. Only arrows and the thumb have hover and pressed
// looks, so a track part or kPartNone draws nothing.
void CSkinScrollBar::DrawLook(int part, int row) {
  if (!skinBitmap_.valid() || cellSize_ <= 0) return;
  if (isArrow(part)) {
    ClientDC dc(*this);
    DrawPart(dc.canvas(), part, row);
  } else if (part == kPartThumb) {
    ClientDC dc(*this);
    DrawThumb(dc.canvas(), GetPartRect(kPartThumb), row);
  }
}

// Where the window is thicker than one cell, the rest is filled with backColor_; every part is
// then drawn in its normal look.
void CSkinScrollBar::OnPaint(Canvas& dc) {
  if (!skinBitmap_.valid() || cellSize_ <= 0) return;
  const Rect all = GetClientRect();
  if (IsVertical() && all.Width() > cellSize_) {
    dc.FillSolidRect({cellSize_, 0, all.right, all.bottom}, backColor_);
  } else if (!IsVertical() && all.Height() > cellSize_) {
    dc.FillSolidRect({0, cellSize_, all.right, all.bottom}, backColor_);
  }
  DrawPart(dc, kPartFirstArrow, kRowNormal);
  DrawPart(dc, kPartSecondArrow, kRowNormal);
  DrawThumb(dc, GetPartRect(kPartThumb), kRowNormal);
  const Rect track = Cell(kPartTrackBefore, kRowNormal);
  DrawTiled(dc, GetPartRect(kPartTrackBefore), track);
  DrawTiled(dc, GetPartRect(kPartTrackAfter), track);
}

// ---- messages ----

LRESULT CSkinScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The scroll-info messages are answered from scrollInfo_ and never passed on, so the bar's state
  // lives only in this object.
  switch (message) {
    case WM_LBUTTONDBLCLK:
      // The second press of a double click neither scrolls nor drags.
      return 1;
    case SBM_SETSCROLLINFO: {
      const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      if (info == nullptr) return 0;
      // Only the fields named by fMask change, and the position is stored as given, not clamped to
      // the range.
      if (info->fMask & SIF_PAGE) scrollInfo_.nPage = info->nPage;
      if (info->fMask & SIF_POS) scrollInfo_.nPos = info->nPos;
      if (info->fMask & SIF_RANGE) {
        scrollInfo_.nMin = info->nMin;
        scrollInfo_.nMax = info->nMax;
      }
      // The repaint happens only when asked for and once the sheet, its cells and the window all
      // exist, so an owner may set the info before the bar is created.
      if (wParam != 0 && skinBitmap_.valid() && cellSize_ > 0 && IsAlive()) {
        ClientDC dc(*this);
        DrawTrackAndThumb(dc.canvas());
      }
      return 1;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      if (info == nullptr) return 0;
      if (info->fMask & SIF_PAGE) info->nPage = scrollInfo_.nPage;
      if (info->fMask & SIF_POS) info->nPos = scrollInfo_.nPos;
      // After a drag has ended, this reads -1, because OnLButtonUp resets it.
      if (info->fMask & SIF_TRACKPOS) info->nTrackPos = scrollInfo_.nTrackPos;
      if (info->fMask & SIF_RANGE) {
        info->nMin = scrollInfo_.nMin;
        info->nMax = scrollInfo_.nMax;
      }
      return 1;
    }
    default:
      return Window::WindowProc(message, wParam, lParam);
  }
}

void CSkinScrollBar::OnSize(UINT type, int cx, int cy) {
  Window::OnSize(type, cx, cy);
  // The size along the bar: a vertical bar's height or a horizontal bar's width.
  barLength_ = IsVertical() ? cy : cx;
}

void CSkinScrollBar::Notify(int code, int trackPos) {
  Window* parent = GetParent();
  if (parent == nullptr) return;
  // Only the thumb codes carry a position, in the high word. It is cut to 16 bits, so a position
  // above 65535 arrives truncated; the whole value stays readable through SIF_TRACKPOS.
  const int high = code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? (trackPos & 0xFFFF) : 0;
  parent->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, high),
                      static_cast<LPARAM>(GetSafeHwnd()));
}

void CSkinScrollBar::OnLButtonDown(UINT, Point p) {
  // Capture is taken first so that the later moves and the release come here even when the pointer
  // leaves the bar.
  SetCapture();
  const int part = HitTestPart(p);
  if (part == kPartNone) return;
  // A thumb press only starts a drag from the current position; nothing is sent until the thumb
  // moves.
  if (part == kPartThumb) {
    dragging_ = true;
    dragStartPoint_ = p;
    dragStartPos_ = scrollInfo_.nPos;
    scrollInfo_.nTrackPos = scrollInfo_.nPos;
    return;
  }
  pressedPart_ = part;
  // The part's number goes out as the scroll code, so the first step happens on the press itself.
  // The parent handles it synchronously and may destroy the bar, so nothing more is done once the
  // bar is gone.
  Notify(part);
  if (!IsAlive()) return;
  // After kRepeatDelayMs the hold turns into repeated steps through OnTimer.
  SetTimer(REPEAT_DELAY_TIMER, kRepeatDelayMs);
  repeatPaused_ = false;
  if (isArrow(part)) DrawLook(part, kRowPressed);
}

void CSkinScrollBar::OnMouseMove(UINT flags, Point p) { MouseMove(flags, p); }

void CSkinScrollBar::MouseMove(UINT flags, Point p) {
  // The layer reports every leave; the flag only remembers that one is due.
  if (!leaveTracking_ && flags != kLeaveFlags) leaveTracking_ = true;

  if (dragging_) {
    const Geometry g = Measure();
    // The pointer's travel is scaled from free pixels to steps. Example: steps 90, free 152, a
    // start at 45 and a move of 38 pixels give 45 + 90*38/152 = 67, which is then kept between
    // nMin and steps.
    const int d = IsVertical() ? p.y - dragStartPoint_.y : p.x - dragStartPoint_.x;
    const int free = g.track - g.thumb;
    std::int64_t pos = dragStartPos_;
    if (free != 0) pos += static_cast<std::int64_t>(g.steps) * d / free;
    pos = std::max<std::int64_t>(pos, scrollInfo_.nMin);
    pos = std::min<std::int64_t>(pos, g.steps);
    const int newPos = static_cast<int>(pos);
    // A move that leaves the position unchanged draws and sends nothing.
    if (newPos == scrollInfo_.nTrackPos) return;
    scrollInfo_.nTrackPos = newPos;
    const Geometry moved = Measure();
    if (skinBitmap_.valid() && cellSize_ > 0) {
      // Only the strip the thumb uncovers gets the track again.
      const Rect strip = moved.start > g.start ? Span(g.start, moved.start)
                                               : Span(moved.start + moved.thumb, g.start + g.thumb);
      ClientDC dc(*this);
      DrawTiled(dc.canvas(), strip, Cell(kPartTrackBefore, kRowNormal));
      DrawThumb(dc.canvas(), PartRect(moved, kPartThumb), kRowPressed);
    }
    // Each new position is sent as SB_THUMBTRACK while the button is down.
    Notify(SB_THUMBTRACK, newPos);
    return;
  }

  // During a hold, leaving the pressed part pauses the repeat and coming back resumes it. An
  // arrow's look is redrawn only when that state flips.
  if (pressedPart_ != kPartNone) {
    const bool on = GetPartRect(pressedPart_).PtInRect(p);
    const bool wasPaused = repeatPaused_;
    repeatPaused_ = !on;
    if (isArrow(pressedPart_) && wasPaused != repeatPaused_) DrawLook(pressedPart_, on ? kRowPressed : kRowNormal);
    return;
  }

  // With no press, only hover looks change: the old part goes back to normal and the new one takes
  // its hover look, once for each change of part.
  const int part = HitTestPart(p);
  if (part == hoverPart_) return;
  DrawLook(hoverPart_, kRowNormal);
  DrawLook(part, kRowHover);
  hoverPart_ = part;
}

// At the end of a drag, SB_THUMBPOSITION is sent first. If nPos then differs from the dragged
// position, that spot is covered with track. nTrackPos is then reset to -1, and the thumb is drawn
// again from a fresh rectangle, in its hover look when the pointer is on it.
void CSkinScrollBar::OnLButtonUp(UINT, Point p) {
  ReleaseCapture();
  if (dragging_) {
    dragging_ = false;
    Notify(SB_THUMBPOSITION, scrollInfo_.nTrackPos);  // the owner may set the position here
    const bool draw = IsAlive() && skinBitmap_.valid() && cellSize_ > 0;
    if (draw && scrollInfo_.nTrackPos != scrollInfo_.nPos) {
      ClientDC dc(*this);
      DrawTiled(dc.canvas(), GetPartRect(kPartThumb), Cell(kPartTrackBefore, kRowNormal));
    }
    scrollInfo_.nTrackPos = -1;
    if (draw) {
      const Rect thumb = GetPartRect(kPartThumb);
      ClientDC dc(*this);
      DrawThumb(dc.canvas(), thumb, thumb.PtInRect(p) ? kRowHover : kRowNormal);
    }
    return;
  }
  // At the end of a hold, both timers are stopped, whichever one runs, and an arrow goes back to
  // its normal look.
  if (pressedPart_ == kPartNone) return;
  KillTimer(REPEAT_TIMER);
  KillTimer(REPEAT_DELAY_TIMER);
  repeating_ = false;
  if (isArrow(pressedPart_)) DrawLook(pressedPart_, kRowNormal);
  pressedPart_ = kPartNone;
}

// The delay timer fires once: it starts the repeat timer and takes a step itself. Steps therefore
// come on the press, after the delay, and then every kRepeatMs.
void CSkinScrollBar::OnTimer(UINT_PTR id) {
  if (id == REPEAT_DELAY_TIMER) {
    repeating_ = true;
    KillTimer(REPEAT_DELAY_TIMER);
    SetTimer(REPEAT_TIMER, kRepeatMs);
    RepeatStep();
  } else if (id == REPEAT_TIMER) {
    RepeatStep();
  }
}

// One step of a hold; at the end of the range (or once the thumb has reached
// the pointer) the timer stops, and the hold itself ends with the button.
void CSkinScrollBar::RepeatStep() {
  // A paused hold skips the step but keeps its timer, so the steps resume when the pointer comes
  // back.
  if (repeatPaused_) return;
  switch (pressedPart_) {
    case kPartFirstArrow:
    case kPartTrackBefore:
      if (scrollInfo_.nPos <= scrollInfo_.nMin) {
        KillTimer(REPEAT_TIMER);
        return;
      }
      break;
    case kPartSecondArrow:
    case kPartTrackAfter:
      if (scrollInfo_.nPos >= LastPos()) {
        KillTimer(REPEAT_TIMER);
        return;
      }
      break;
    default:
      return;
  }
  // A track hold also stops once the thumb is under the cursor. The cursor is read afresh each
  // step because no mouse message brings it here.
  if (pressedPart_ == kPartTrackBefore || pressedPart_ == kPartTrackAfter) {
    Point cursor;
    GetCursorPos(&cursor);
    cursor = ScreenToClient(cursor);
    if (GetPartRect(kPartThumb).PtInRect(cursor)) {
      KillTimer(REPEAT_TIMER);
      return;
    }
  }
  Notify(pressedPart_);
}

void CSkinScrollBar::OnMouseLeave() {
  leaveTracking_ = false;
  // Without a held part the hovered part loses its look; a held part counts as left.
  MouseMove(kLeaveFlags, {-1, -1});
}

// Moves the top of the range by delta, keeping nMin and nPage, then pulls the position back into
// range. Example: nMin 0, nMax 99, nPage 10, nPos 85 and delta -20 give nMax 79 and last 70, so
// nPos becomes 70.
void AdjustScrollRange(CSkinScrollBar* bar, int delta) {
  if (bar == nullptr) return;
  SCROLLINFO info;
  bar->GetScrollInfo(&info, SIF_ALL);
  std::int64_t max = static_cast<std::int64_t>(info.nMax) + delta;
  if (max < 0) max = static_cast<std::int64_t>(info.nPage) - 1;  // an empty range
  info.nMax = clampToInt(max);
  const std::int64_t last = static_cast<std::int64_t>(info.nMax) - info.nMin - info.nPage + 1;
  // The position is clamped down to the last full page first and then up to nMin. A range smaller
  // than a page therefore leaves it at nMin.
  if (info.nPos > last) info.nPos = clampToInt(last);
  if (info.nPos < info.nMin) info.nPos = info.nMin;
  info.fMask = SIF_ALL;
  bar->SetScrollInfo(info, true);
}

namespace {

// One piece of a sheet cell stretched on its own into the scaled sheet, so
// that nothing of its neighbours is smoothed in.
void stretchPiece(Canvas& dc, const Rect& to, const Bitmap& sheet, const Rect& from) {
  if (to.IsEmpty() || from.IsEmpty()) return;
  Bitmap piece = Bitmap::blank(from.Width(), from.Height());
  {
    Canvas copy(piece);
    copy.BitBlt(0, 0, from.Width(), from.Height(), sheet, from.left, from.top);
  }
  dc.StretchBlt(to.left, to.top, to.Width(), to.Height(), piece, 0, 0, from.Width(), from.Height());
}

}  // namespace

// Resizes every cell of a 9-by-3 sheet by scale, truncating the new cell size; for example,
// 16-pixel cells at 1.5 become 24-pixel cells on a 216 by 72 sheet. An invalid sheet, or a size
// that becomes zero or stays the same, gives the sheet back unchanged.
Bitmap ScaleScrollBarSheet(const Bitmap& sheet, float scale) {
  const int c = sheet.valid() ? sheet.width() / 9 : 0;
  const int scaled = static_cast<int>(static_cast<float>(c) * scale);
  if (c <= 0 || scaled <= 0 || scaled == c) return sheet;
  Bitmap out = Bitmap::blank(9 * scaled, 3 * scaled);
  Canvas dc(out);
  // The bar copies a thumb's ends as they stand and tiles what lies between,
  // so a thumb cell keeps its ends kThumbCap long and only its middle grows
  // along the bar: stretched whole, the ends would reach into the tiled
  // part and show as bands across a long thumb.
  const int k = kThumbCap;
  // The split needs more than 6 pixels in both the old and the new cell to hold two ends and some
  // middle; otherwise a thumb cell is stretched whole like the others.
  const bool splitThumbs = c > 2 * k && scaled > 2 * k;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 9; ++column) {
      const int x = column * c, y = row * c, X = column * scaled, Y = row * scaled;
      if (splitThumbs && column == 2) {  // vertical thumb: ends at top and bottom
        // The 3-pixel ends keep their height and are stretched only across the bar, while the
        // middle grows from c-6 to scaled-6 rows, e.g. from 10 to 18.
        stretchPiece(dc, {X, Y, X + scaled, Y + k}, sheet, {x, y, x + c, y + k});
        stretchPiece(dc, {X, Y + k, X + scaled, Y + scaled - k}, sheet, {x, y + k, x + c, y + c - k});
        stretchPiece(dc, {X, Y + scaled - k, X + scaled, Y + scaled}, sheet, {x, y + c - k, x + c, y + c});
      } else if (splitThumbs && column == 6) {  // horizontal thumb: ends at left and right
        stretchPiece(dc, {X, Y, X + k, Y + scaled}, sheet, {x, y, x + k, y + c});
        stretchPiece(dc, {X + k, Y, X + scaled - k, Y + scaled}, sheet, {x + k, y, x + c - k, y + c});
        stretchPiece(dc, {X + scaled - k, Y, X + scaled, Y + scaled}, sheet, {x + c - k, y, x + c, y + c});
      } else {
        stretchPiece(dc, {X, Y, X + scaled, Y + scaled}, sheet, {x, y, x + c, y + c});
      }
    }
  }
  return out;
}
