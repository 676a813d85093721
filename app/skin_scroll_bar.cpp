#include "app/skin_scroll_bar.h"

using namespace pavo::ui;

bool CSkinScrollBar::Create(Window& parent, int id, const Rect& rect) {
  id_ = id;
  if (!CreateChild(parent, rect)) return false;
  barLength = rect.Height();
  return true;
}

void CSkinScrollBar::OnSize(UINT, int, int cy) { barLength = cy; }

void CSkinScrollBar::SetSkinBitmap(const Bitmap& bitmap) {
  skinBitmap = bitmap;
  cellSize = bitmap.valid() ? bitmap.width() / 9 : 0;
  if (!IsAlive()) return;
  Rect r = GetWindowRect();
  r.right = r.left + cellSize;
  MoveWindow(r, true);
}

void CSkinScrollBar::SetScrollInfo(const SCROLLINFO& info, bool redraw) {
  if (info.fMask & SIF_RANGE) {
    scrollInfo.nMin = info.nMin;
    scrollInfo.nMax = info.nMax;
  }
  if (info.fMask & SIF_PAGE) scrollInfo.nPage = info.nPage;
  if (info.fMask & SIF_POS) scrollInfo.nPos = info.nPos;
  if (redraw && IsAlive()) Invalidate(false);
}

void AdjustScrollRange(CSkinScrollBar* bar, int delta) {
  if (bar == nullptr) return;
  SCROLLINFO info = bar->GetScrollInfo();
  info.fMask = SIF_RANGE;
  info.nMax += delta;
  if (info.nMax < 0) info.nMax = 0;
  bar->SetScrollInfo(info, true);
}
