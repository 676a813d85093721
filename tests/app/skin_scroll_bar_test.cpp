// The skinned scroll bar on the headless layer: its parts, drawing from the
// cell sheet, the thumb drag, holding an arrow or the track on the virtual
// clock, hover and double clicks, and AdjustScrollRange.
#include "app/skin_scroll_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/headless/headless.h"

using namespace pavo::ui;
using pavo::ui::headless::HeadlessBackend;

namespace {

constexpr int kCell = 10;

// A sheet of solid cells that tell column and row apart; the thumb cells
// have their 3-pixel caps in colours of their own.
COLORREF cellColour(int column, int row) { return RGB(40 + column * 20, 40 + row * 60, 100); }
COLORREF firstCap(int row) { return RGB(250, 40 + row * 60, 11); }
COLORREF secondCap(int row) { return RGB(250, 40 + row * 60, 22); }

Bitmap makeSheet() {
  Bitmap sheet = Bitmap::create(9 * kCell, 3 * kCell);
  Canvas dc(sheet);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 9; ++column)
      dc.FillSolidRect({column * kCell, row * kCell, (column + 1) * kCell, (row + 1) * kCell}, cellColour(column, row));
    const int top = row * kCell, bottom = (row + 1) * kCell;
    dc.FillSolidRect({2 * kCell, top, 3 * kCell, top + 3}, firstCap(row));  // vertical thumb
    dc.FillSolidRect({2 * kCell, bottom - 3, 3 * kCell, bottom}, secondCap(row));
    dc.FillSolidRect({6 * kCell, top, 6 * kCell + 3, bottom}, firstCap(row));  // horizontal thumb
    dc.FillSolidRect({7 * kCell - 3, top, 7 * kCell, bottom}, secondCap(row));
  }
  return sheet;
}

// Columns of a vertical bar's cells.
constexpr int kUp = 0, kDown = 1, kThumb = 2, kTrack = 3;

struct Notice {
  UINT message;
  int code;
  int pos;
  HWND bar;
  std::uint64_t time;
};

// The bar's owner: records the notices and, when it follows, moves the
// position as the key dialog does (clamped, written back with redrawing).
class Owner : public Window {
 public:
  HeadlessBackend* ui = nullptr;
  bool follows = false;
  std::vector<Notice> notices;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_VSCROLL && message != WM_HSCROLL) return 0;
    const int code = LOWORD(wParam);
    notices.push_back({message, code, HIWORD(wParam), static_cast<HWND>(lParam), ui->now()});
    auto* bar = dynamic_cast<CSkinScrollBar*>(FromHandle(static_cast<HWND>(lParam)));
    if (!follows || bar == nullptr) return 0;
    SCROLLINFO si;
    bar->GetScrollInfo(&si, SIF_ALL);
    int p = si.nPos;
    switch (code) {
      case SB_LINEUP: p -= 1; break;
      case SB_LINEDOWN: p += 1; break;
      case SB_PAGEUP: p -= si.nPage; break;
      case SB_PAGEDOWN: p += si.nPage; break;
      case SB_THUMBTRACK: p = HIWORD(wParam); break;
      default: break;
    }
    p = std::max(std::min(p, si.nMax - si.nMin - si.nPage + 1), si.nMin);
    si.fMask = SIF_POS;
    si.nPos = p;
    bar->SetScrollInfo(si, true);
    return 0;
  }
  std::vector<int> codes() const {
    std::vector<int> v;
    for (const Notice& n : notices) v.push_back(n.code);
    return v;
  }
};

class SkinScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner.ui = &ui;
    ASSERT_TRUE(owner.Create(nullptr));
    owner.MoveWindow(100, 100, 400, 300);
    owner.ShowWindow(SW_SHOW);
    ui.runUntilIdle();
  }
  // A bar of the given length (10 pixels, one cell, thick) at (20, 30).
  void open(int length, int nMax, int nPage, int nPos, UINT style = SBS_VERT) {
    const Rect r = style == SBS_VERT ? Rect{20, 30, 35, 30 + length} : Rect{20, 30, 20 + length, 45};
    ASSERT_TRUE(bar.Create(owner, r, style, 1006));
    bar.SetSkinBitmap(sheet);
    setInfo(nMax, nPage, nPos);
    ui.runUntilIdle();
  }
  void setInfo(int nMax, int nPage, int nPos) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = nMax;
    si.nPage = nPage;
    si.nPos = nPos;
    bar.SetScrollInfo(si, true);
  }
  SCROLLINFO info() {
    SCROLLINFO si;
    bar.GetScrollInfo(&si, SIF_ALL);
    return si;
  }
  COLORREF shown(int x, int y) const { return bar.Picture().colorAt(x, y); }
  void press(Point p, std::uint32_t after = 0) { ui.mouse(bar.GetSafeHwnd(), MouseInput::LeftDown, p, after); }
  void release(Point p, std::uint32_t after = 0) { ui.mouse(bar.GetSafeHwnd(), MouseInput::LeftUp, p, after); }
  void move(Point p, std::uint32_t after = 0, UINT flags = 0) {
    ui.mouse(bar.GetSafeHwnd(), MouseInput::Move, p, after, flags);
  }

  HeadlessBackend ui;
  Bitmap sheet = makeSheet();
  Owner owner;
  CSkinScrollBar bar;
};

// ---- geometry ----

struct PartsCase {
  int length, nMax, nPage, nPos;
  int arrow, start, thumb;  // A, S and K along the bar
};

class SkinScrollBarParts : public SkinScrollBarTest, public ::testing::WithParamInterface<PartsCase> {};

TEST_P(SkinScrollBarParts, RectanglesAndHitTest) {
  const PartsCase c = GetParam();
  open(c.length, c.nMax, c.nPage, c.nPos);
  const int L = c.length, A = c.arrow, S = c.start, K = c.thumb;
  struct Expected {
    int part, from, to;
  };
  const Expected parts[] = {
      {CSkinScrollBar::kPartFirstArrow, 0, A},       {CSkinScrollBar::kPartTrackBefore, A, S},
      {CSkinScrollBar::kPartThumb, S, S + K},        {CSkinScrollBar::kPartTrackAfter, S + K, L - A},
      {CSkinScrollBar::kPartSecondArrow, L - A, L},
  };
  for (const Expected& e : parts) {
    const Rect r = bar.GetPartRect(e.part);
    if (e.to <= e.from) {
      EXPECT_TRUE(r.IsEmpty()) << "part " << e.part;
      continue;
    }
    EXPECT_EQ(r, (Rect{0, e.from, kCell, e.to})) << "part " << e.part;
    EXPECT_EQ(bar.HitTestPart({3, e.from}), e.part) << "part " << e.part;
    EXPECT_EQ(bar.HitTestPart({3, e.to - 1}), e.part) << "part " << e.part;
  }
  EXPECT_EQ(bar.HitTestPart({3, -1}), CSkinScrollBar::kPartNone);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkinScrollBarParts,
    ::testing::Values(
        // 120 long: track 100; 29 items of which 9 show, 20 steps; thumb 9 * 100 / 29.
        PartsCase{120, 28, 9, 0, 10, 10, 31}, PartsCase{120, 28, 9, 7, 10, 10 + 7 * 69 / 20, 31},
        PartsCase{120, 28, 9, 20, 10, 79, 31},
        // A thumb below 6 pixels is lengthened to 6.
        PartsCase{120, 999, 1, 500, 10, 10 + 500 * 94 / 999, 6},
        // The page covers the range: no thumb, the track split at its middle.
        PartsCase{120, 8, 9, 0, 10, 60, 0},
        // A track shorter than 6 pixels has no thumb.
        PartsCase{25, 28, 9, 0, 10, 10, 0},
        // At most two cells: no track, each arrow half the bar.
        PartsCase{20, 28, 9, 0, 10, 10, 0}, PartsCase{15, 28, 9, 0, 7, 7, 0}));

TEST_F(SkinScrollBarTest, HorizontalBarRunsAlongX) {
  open(120, 28, 9, 20, SBS_HORZ);
  EXPECT_EQ(bar.GetWindowRect(), (Rect{20, 30, 140, 40}));  // one cell thick
  EXPECT_EQ(bar.GetPartRect(CSkinScrollBar::kPartThumb), (Rect{79, 0, 110, kCell}));
  EXPECT_EQ(bar.HitTestPart({115, 3}), CSkinScrollBar::kPartSecondArrow);
  EXPECT_EQ(shown(81, 5), firstCap(0));
  EXPECT_EQ(shown(108, 5), secondCap(0));
  EXPECT_EQ(shown(95, 5), cellColour(6, 0));
  EXPECT_EQ(shown(50, 5), cellColour(7, 0));
  EXPECT_EQ(shown(5, 5), cellColour(4, 0));
  EXPECT_EQ(shown(115, 5), cellColour(5, 0));
}

// ---- drawing ----

TEST_F(SkinScrollBarTest, PaintsArrowsThumbWithCapsAndTrack) {
  open(120, 28, 9, 0);
  EXPECT_EQ(bar.GetWindowRect(), (Rect{20, 30, 30, 150}));  // one cell thick, same corner and length
  struct Probe {
    int y;
    COLORREF colour;
  };
  // Thumb [10, 41): caps of 3 pixels, the cell's middle tiled between.
  const Probe probes[] = {{0, cellColour(kUp, 0)},    {9, cellColour(kUp, 0)},      {10, firstCap(0)},
                          {12, firstCap(0)},          {13, cellColour(kThumb, 0)},  {37, cellColour(kThumb, 0)},
                          {38, secondCap(0)},         {40, secondCap(0)},           {41, cellColour(kTrack, 0)},
                          {109, cellColour(kTrack, 0)}, {110, cellColour(kDown, 0)}, {119, cellColour(kDown, 0)}};
  for (const Probe& p : probes) EXPECT_EQ(shown(5, p.y), p.colour) << "y " << p.y;

  // Placed wider by its owner, the bar keeps its parts one cell across.
  bar.MoveWindow(20, 30, 25, 120);
  ui.runUntilIdle();
  EXPECT_EQ(shown(5, 60), cellColour(kTrack, 0));
  EXPECT_EQ(shown(15, 60), RGB(20, 20, 20));
}

TEST_F(SkinScrollBarTest, SixPixelThumbIsItsTwoCaps) {
  open(120, 999, 1, 0);
  for (int y = 10; y < 13; ++y) EXPECT_EQ(shown(5, y), firstCap(0)) << y;
  for (int y = 13; y < 16; ++y) EXPECT_EQ(shown(5, y), secondCap(0)) << y;
  EXPECT_EQ(shown(5, 16), cellColour(kTrack, 0));
}

TEST_F(SkinScrollBarTest, ShortBarsShowNoThumb) {
  // 16 long: two arrows of 8, stretched from their cells; 25 long: a 5-pixel track.
  for (int length : {16, 25}) {
    CSkinScrollBar shortBar;
    ASSERT_TRUE(shortBar.Create(owner, {20, 30, 30, 30 + length}));
    shortBar.SetSkinBitmap(sheet);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = 28;
    si.nPage = 9;
    shortBar.SetScrollInfo(si, true);
    ui.runUntilIdle();
    const Bitmap& pic = shortBar.Picture();
    for (int y = 0; y < length; ++y) {
      const COLORREF c = pic.colorAt(5, y);
      EXPECT_TRUE(c == cellColour(kUp, 0) || c == cellColour(kDown, 0) || c == cellColour(kTrack, 0))
          << "length " << length << " y " << y;
    }
    EXPECT_EQ(pic.colorAt(5, 0), cellColour(kUp, 0));
    EXPECT_EQ(pic.colorAt(5, length - 1), cellColour(kDown, 0));
    EXPECT_TRUE(shortBar.GetPartRect(CSkinScrollBar::kPartThumb).IsEmpty());
  }
}

TEST_F(SkinScrollBarTest, SheetScaledCellByCell) {
  const Bitmap big = ScaleScrollBarSheet(sheet, 1.5f);
  ASSERT_EQ(big.width(), 9 * 15);
  ASSERT_EQ(big.height(), 3 * 15);
  // Every cell keeps its own colour up to its edges: nothing of a neighbour smoothed in.
  for (int row = 0; row < 3; ++row)
    for (int column : {0, 1, 3, 4, 5, 7, 8})
      for (int d : {0, 7, 14}) {
        EXPECT_EQ(big.colorAt(column * 15 + d, row * 15 + d), cellColour(column, row)) << column << " " << row;
        EXPECT_EQ(big.colorAt(column * 15 + 14 - d, row * 15 + d), cellColour(column, row)) << column << " " << row;
      }
  EXPECT_EQ(ScaleScrollBarSheet(sheet, 1.0f).pixels(), sheet.pixels());
  open(120, 28, 9, 0);
  bar.SetSkinBitmap(big);
  EXPECT_EQ(bar.CellSize(), 15);
  EXPECT_EQ(bar.GetWindowRect().Width(), 15);
}

// A thumb's ends stay 3 pixels long on a scaled sheet, so that a long thumb
// drawn from it shows its ends once and an even middle.
TEST_F(SkinScrollBarTest, ScaledSheetKeepsTheThumbEndsThreePixelsLong) {
  for (float scale : {1.5f, 2.0f, 3.0f}) {
    SCOPED_TRACE(scale);
    const Bitmap big = ScaleScrollBarSheet(sheet, scale);
    const int c = big.width() / 9;
    for (int row = 0; row < 3; ++row) {
      for (int d = 0; d < c; ++d) {
        const COLORREF along = d < 3 ? firstCap(row) : d >= c - 3 ? secondCap(row) : cellColour(kThumb, row);
        EXPECT_EQ(big.colorAt(2 * c + c / 2, row * c + d), along) << "vertical, row " << row << " at " << d;
        const COLORREF across = d < 3 ? firstCap(row) : d >= c - 3 ? secondCap(row) : cellColour(6, row);
        EXPECT_EQ(big.colorAt(6 * c + d, row * c + c / 2), across) << "horizontal, row " << row << " at " << d;
      }
    }
  }
  open(200, 28, 20, 0);
  bar.SetSkinBitmap(ScaleScrollBarSheet(sheet, 2.0f));
  setInfo(28, 20, 0);
  ui.runUntilIdle();
  const Rect thumb = bar.GetPartRect(CSkinScrollBar::kPartThumb);
  ASSERT_GT(thumb.Height(), 60);
  for (int y = thumb.top + 3; y < thumb.bottom - 3; ++y) EXPECT_EQ(shown(10, y), cellColour(kThumb, 0)) << "y " << y;
}

// ---- the thumb drag ----

TEST_F(SkinScrollBarTest, DragMovesOnlyTheTrackPositionAndRepaintsTheStrip) {
  open(120, 28, 9, 0);  // 20 steps over a free track of 69 pixels; thumb [10, 41)
  EXPECT_EQ(info().nTrackPos, -1);
  press({5, 20});
  move({5, 55}, 10, MK_LBUTTON);   // 35 pixels: 20 * 35 / 69 = 10
  move({5, 56}, 20, MK_LBUTTON);   // still 10: nothing sent
  ui.advance(30);
  EXPECT_TRUE(bar.IsDragging());
  EXPECT_EQ(info().nTrackPos, 10);
  EXPECT_EQ(info().nPos, 0);
  // Thumb now [44, 75) in its pressed look; what it left is track again.
  EXPECT_EQ(shown(5, 20), cellColour(kTrack, 0));
  EXPECT_EQ(shown(5, 43), cellColour(kTrack, 0));
  EXPECT_EQ(shown(5, 60), cellColour(kThumb, 2));
  EXPECT_EQ(shown(5, 80), cellColour(kTrack, 0));

  move({5, 400}, 0, MK_LBUTTON);   // past the end: the last position
  move({5, -300}, 10, MK_LBUTTON); // before the start: 0
  move({5, 55}, 20, MK_LBUTTON);
  release({5, 55}, 30);
  ui.advance(40);
  ASSERT_EQ(owner.notices.size(), 5u);
  const int codes[] = {SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION};
  const int positions[] = {10, 20, 0, 10, 10};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(owner.notices[i].message, WM_VSCROLL);
    EXPECT_EQ(owner.notices[i].code, codes[i]) << i;
    EXPECT_EQ(owner.notices[i].pos, positions[i]) << i;
    EXPECT_EQ(owner.notices[i].bar, bar.GetSafeHwnd());
  }
  // The owner kept position 0: the thumb is drawn back there, normal since
  // the release was off it, and the track position is gone.
  EXPECT_FALSE(bar.IsDragging());
  EXPECT_EQ(info().nTrackPos, -1);
  EXPECT_EQ(shown(5, 20), cellColour(kThumb, 0));
  EXPECT_EQ(shown(5, 60), cellColour(kTrack, 0));
}

TEST_F(SkinScrollBarTest, ReleaseOnTheMovedThumbShowsItsHoverLook) {
  owner.follows = true;
  open(120, 28, 9, 0);
  press({5, 20});
  move({5, 55}, 10, MK_LBUTTON);
  release({5, 55}, 20);
  ui.advance(30);
  EXPECT_EQ(info().nPos, 10);
  EXPECT_EQ(shown(5, 60), cellColour(kThumb, 1));
  EXPECT_EQ(shown(5, 20), cellColour(kTrack, 0));
}

// ---- holding an arrow or the track ----

struct HoldCase {
  Point at;
  int startPos;
  int code;
  int endPos;
  int arrowColumn;
};

class SkinScrollBarHold : public SkinScrollBarTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(SkinScrollBarHold, OneStepThenAfter500MsThenEvery100MsUntilTheEnd) {
  const HoldCase c = GetParam();
  owner.follows = true;
  open(120, 28, 9, c.startPos);
  const std::uint64_t t0 = ui.now();
  press(c.at);
  ui.advance(5);
  EXPECT_EQ(shown(5, c.at.y), cellColour(c.arrowColumn, 2));
  ui.advance(3000);
  std::vector<std::uint64_t> times;
  for (const Notice& n : owner.notices) {
    EXPECT_EQ(n.code, c.code);
    times.push_back(n.time - t0);
  }
  EXPECT_EQ(times, (std::vector<std::uint64_t>{0, 500, 600}));
  EXPECT_EQ(info().nPos, c.endPos);
  release(c.at);
  ui.advance(5);
  EXPECT_EQ(shown(5, c.at.y), cellColour(c.arrowColumn, 0));
  EXPECT_EQ(owner.notices.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Arrows, SkinScrollBarHold,
                         ::testing::Values(HoldCase{{5, 115}, 17, SB_LINEDOWN, 20, kDown},
                                           HoldCase{{5, 4}, 3, SB_LINEUP, 0, kUp}));

TEST_F(SkinScrollBarTest, LeavingTheHeldArrowPausesTheRepeat) {
  owner.follows = true;
  open(120, 28, 9, 20);
  const std::uint64_t t0 = ui.now();
  press({5, 4});
  move({5, 60}, 550, MK_LBUTTON);   // off the arrow: drawn normal, steps skipped
  move({5, 3}, 1050, MK_LBUTTON);   // back: the next step comes with the timer
  ui.advance(800);
  EXPECT_EQ(shown(5, 4), cellColour(kUp, 0));
  ui.advance(400);
  EXPECT_EQ(shown(5, 4), cellColour(kUp, 2));
  std::vector<std::uint64_t> times;
  for (const Notice& n : owner.notices) times.push_back(n.time - t0);
  EXPECT_EQ(times, (std::vector<std::uint64_t>{0, 500, 1100, 1200}));
  release({5, 3});
  ui.advance(1000);
  EXPECT_EQ(owner.notices.size(), 4u);
}

TEST_F(SkinScrollBarTest, HoldingTheTrackPagesUntilTheThumbReachesThePointer) {
  owner.follows = true;
  open(120, 99, 9, 0);  // 91 steps over 91 free pixels: the thumb starts at 10 + position
  press({5, 100});
  ui.advance(3000);
  EXPECT_EQ(owner.codes(), std::vector<int>(10, SB_PAGEDOWN));
  EXPECT_EQ(info().nPos, 90);
  EXPECT_TRUE(bar.GetPartRect(CSkinScrollBar::kPartThumb).PtInRect({5, 100}));
  release({5, 100});
  ui.advance(10);
}

// ---- hover, leave and double clicks ----

TEST_F(SkinScrollBarTest, HoverLooksOfArrowsAndThumbEndWithTheLeave) {
  open(120, 28, 9, 0);
  move({5, 4});
  ui.advance(1);
  EXPECT_EQ(shown(5, 4), cellColour(kUp, 1));
  move({5, 60});  // the track has no hover look
  ui.advance(1);
  EXPECT_EQ(shown(5, 4), cellColour(kUp, 0));
  EXPECT_EQ(shown(5, 60), cellColour(kTrack, 0));
  move({5, 20});
  ui.advance(1);
  EXPECT_EQ(shown(5, 20), cellColour(kThumb, 1));
  ui.mouse(bar.GetSafeHwnd(), MouseInput::Leave, {50, 20});
  ui.advance(1);
  EXPECT_EQ(shown(5, 20), cellColour(kThumb, 0));
  EXPECT_EQ(bar.HoverPart(), CSkinScrollBar::kPartNone);
  EXPECT_TRUE(owner.notices.empty());
}

TEST_F(SkinScrollBarTest, SecondPressOfADoubleClickDoesNothing) {
  owner.follows = true;
  open(120, 28, 9, 10);
  // On an arrow: one step for the first press only.
  press({5, 115});
  release({5, 115}, 50);
  press({5, 115}, 100);
  release({5, 115}, 150);
  ui.advance(1000);
  EXPECT_EQ(owner.codes(), std::vector<int>{SB_LINEDOWN});
  // On the thumb: the second press starts no drag.
  const int thumbAt = bar.GetPartRect(CSkinScrollBar::kPartThumb).top + 5;
  press({5, thumbAt});
  release({5, thumbAt}, 50);
  press({5, thumbAt}, 100);
  move({5, thumbAt + 30}, 150, MK_LBUTTON);
  ui.advance(160);
  EXPECT_FALSE(bar.IsDragging());
  release({5, thumbAt + 30});
  ui.advance(10);
  // Only the first press's drag, ended by the first release, told its end.
  EXPECT_EQ(owner.codes(), (std::vector<int>{SB_LINEDOWN, SB_THUMBPOSITION}));
}

// ---- AdjustScrollRange ----

struct AdjustCase {
  int nMax, nPage, nPos, delta;
  int newMax, newPos;
};

class SkinScrollBarAdjust : public SkinScrollBarTest, public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(SkinScrollBarAdjust, RangeAndPosition) {
  const AdjustCase c = GetParam();
  open(120, c.nMax, c.nPage, c.nPos);
  AdjustScrollRange(&bar, c.delta);
  const SCROLLINFO si = info();
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, c.newMax);
  EXPECT_EQ(si.nPage, c.nPage);
  EXPECT_EQ(si.nPos, c.newPos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkinScrollBarAdjust,
    ::testing::Values(AdjustCase{14, 9, 3, +1, 15, 3},
                      // One item fewer: the position at the end moves back with it.
                      AdjustCase{14, 9, 6, -1, 13, 5},
                      // Below zero: an empty range at position 0.
                      AdjustCase{14, 9, 6, -20000, 8, 0}, AdjustCase{3, 9, 0, -4, 8, 0},
                      // Exactly 0 is kept; the position is raised back to nMin.
                      AdjustCase{5, 9, 0, -5, 0, 0},
                      // A whole list loaded into an empty range.
                      AdjustCase{8, 9, 0, 20, 28, 0}));

TEST_F(SkinScrollBarTest, AdjustScrollRangeRedrawsTheThumb) {
  open(120, 8, 9, 0);  // no thumb yet
  EXPECT_EQ(shown(5, 15), cellColour(kTrack, 0));
  AdjustScrollRange(&bar, 20);
  EXPECT_EQ(shown(5, 15), cellColour(kThumb, 0));
  AdjustScrollRange(nullptr, 1);  // no bar: nothing happens
}

}  // namespace
