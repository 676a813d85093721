#pragma once
// Scroll state as an owner reads and sets it on a scroll bar control, with
// the codes a bar sends in WM_VSCROLL / WM_HSCROLL (low word of wParam) and
// the messages that carry the state (lParam: a SCROLLINFO pointer, the call
// synchronous). The numbers are the desktop framework's.
#include "platform/ui/types.h"

namespace pavo::ui {

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);  // not looked at
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  // A signed page, so that the owners' sums (nMax - nMin - nPage + 1) stay signed.
  int nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

// fMask bits.
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// Scroll codes.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;

// The bar a scroll-info call names: the control itself.
constexpr int SB_CTL = 2;

// wParam: redraw flag (set) or 0 (get).
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

// Scroll bar styles.
constexpr UINT SBS_HORZ = 0x0000;
constexpr UINT SBS_VERT = 0x0001;

}  // namespace pavo::ui
