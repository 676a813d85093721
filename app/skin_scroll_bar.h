#pragma once
// CSkinScrollBar: a vertical scroll bar child window drawn from the scroll
// bar sheet. Its owner sets and reads the state (SetScrollInfo /
// GetScrollInfo) and moves the position in its WM_VSCROLL handler.
//
// For now the bar only keeps its state and place; drawing and input follow.
#include "platform/ui/graphics.h"
#include "platform/ui/window.h"

namespace pavo::ui {

// What SetScrollInfo and GetScrollInfo carry.
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = -1;
};

// Scroll codes of WM_VSCROLL.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;

}  // namespace pavo::ui

class CSkinScrollBar : public pavo::ui::Window {
 public:
  CSkinScrollBar() = default;

  // Makes the bar as a child of its owner at rect (client pixels).
  bool Create(pavo::ui::Window& parent, int id, const pavo::ui::Rect& rect);
  int GetDlgCtrlID() const { return id_; }

  // Takes the sheet (borrowed) and makes the bar one cell thick, keeping its
  // top-left corner and its length.
  void SetSkinBitmap(const pavo::ui::Bitmap& bitmap);

  // The fields of fMask from info; SIF_DISABLENOSCROLL changes nothing here.
  void SetScrollInfo(const pavo::ui::SCROLLINFO& info, bool redraw = true);
  pavo::ui::SCROLLINFO GetScrollInfo() const { return scrollInfo; }

  void OnSize(UINT type, int cx, int cy) override;

  pavo::ui::Bitmap skinBitmap;
  int cellSize = 0;
  int barLength = 0;
  pavo::ui::SCROLLINFO scrollInfo;

 private:
  int id_ = 0;
};

// Changes the range of a bar by delta items: nMax grows or shrinks by delta,
// never below 0.
void AdjustScrollRange(CSkinScrollBar* bar, int delta);
