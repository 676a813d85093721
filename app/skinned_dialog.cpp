/*
 * Gives skinned dialogs their shared frame and painting. SetBitmaps stores the three pictures,
 * OpenFrame sizes and places the window from the background times Scale(), and ScaleItems turns
 * non-label rectangles into window pixels for hit tests. OnNcHitTest tracks which active items the
 * pointer is over and repaints their looks. OnPaint makes the pictures at the window's size once
 * per size through PrepareFrame, then draws the background around covered areas and each item
 * through the virtual hooks, on a canvas that scales picture pixels. ToBitmap and LookArea convert
 * between the two pixel spaces, truncating both ways.
 */
#include "app/skinned_dialog.h"

#include <algorithm>
#include <utility>

#include "model/keyboard_config.h"

using namespace pavo::ui;

// Truncates k times the scale, then clamps it into the font table: k = 10 at scale 1.5 gives 15,
// and any product past the last index gives kFontCount - 1.
int ScaledFontIndex(int k, float scale) { return std::clamp(static_cast<int>(static_cast<float>(k) * scale), 0, kFontCount - 1); }

CSkinnedDialog::CSkinnedDialog(int itemCount, COLORREF colourKey, Window* parent)
    : Dialog(parent), items_(static_cast<std::size_t>(itemCount)), colourKey_(colourKey) {}

void CSkinnedDialog::SetBitmaps(const Bitmap& background, const Bitmap& hover, const Bitmap& pressed,
                                Drawing drawing) {
  background_ = background;
  hover_ = hover;
  pressed_ = pressed;
  // A zero size never matches a real one, so the next PrepareFrame rebuilds the framed pictures
  // for the new set; the given framed pictures are dropped too, so UseFramedPictures must come
  // after this call.
  framed_ = {0, 0};
  for (Bitmap& b : givenFramed_) b = Bitmap();
  // Skin pictures are drawn when first used: here, while the dialog is made,
  // so that its first paint does not wait for them.
  if (drawing == Drawing::WhenUsed) return;
  // Reading pixels() is done only so that each picture gets drawn now.
  for (const Bitmap* b : {&background_, &pressed_, &hover_}) (void)b->pixels();
}

void CSkinnedDialog::UseFramedPictures(const Bitmap& background, const Bitmap& pressed) {
  // Held until the next PrepareFrame, which takes each one once and uses it only if its size
  // equals the picture's scaled size.
  givenFramed_[0] = background;
  givenFramed_[1] = pressed;
}

float CSkinnedDialog::Scale() const {
  float s = theConfig.uiScale;
  // Scales below 1 are raised to 1, so the window is never smaller than its pictures.
  return s < 1.0f ? 1.0f : s;
}

void CSkinnedDialog::OpenFrame(bool centreOverOwner) {
  SetColorKey(colourKey_);
  const float s = Scale();
  const int w = background_.width(), h = background_.height();
  // Centres the scaled size on the screen: with a 1920-pixel screen, a 400-pixel background and
  // scale 1.5, the width is 600 and x is (1920 - 600) / 2 = 660.
  const int x = static_cast<int>((GetSystemMetrics(SM_CXSCREEN) - w * s) * 0.5f);
  const int y = static_cast<int>((GetSystemMetrics(SM_CYSCREEN) - h * s) * 0.5f);
  MoveWindow(x, y, static_cast<int>(w * s), static_cast<int>(h * s), true);
  if (centreOverOwner) CenterWindow();
}

void CSkinnedDialog::ScaleItems() {
  const float s = Scale();
  for (CSkinItem& item : items_) {
    // Labels keep picture-pixel rectangles because their captions are drawn on the scaled canvas.
    // Each call scales again, so the items must be scaled only once.
    if (item.isLabel) continue;
    item.rect = {ScaleValue(item.rect.left, s), ScaleValue(item.rect.top, s), ScaleValue(item.rect.right, s),
                 ScaleValue(item.rect.bottom, s)};
  }
}

bool CSkinnedDialog::IsActive(const CSkinItem& item) const { return item.id > 0 && !item.isLabel; }

bool CSkinnedDialog::HoverChangesLook(const CSkinItem& item) const { return !item.selected && hover_.valid(); }

COLORREF CSkinnedDialog::CaptionColor(const CSkinItem& item) const {
  return item.selected ? item.textColorSelected : item.textColor;
}

int CSkinnedDialog::CaptionFormat(const CSkinItem& item) const { return item.textFormat; }

int CSkinnedDialog::OnNcHitTest(Point client) {
  mousePoint = client;
  int hits = 0;
  for (CSkinItem& item : items_) {
    if (!IsActive(item)) continue;
    const bool inside = item.rect.PtInRect(client);
    hits += inside;
    // Every active item under the point counts, and each one's hovered flag follows the point even
    // when its look does not change.
    if (inside == item.hovered) continue;
    item.hovered = inside;
    if (HoverChangesLook(item)) {
      const Rect look = LookArea(item);
      InvalidateRect(&look, true);
    }
  }
  // Outside all active items, a 6-pixel band along the right and bottom edges resizes the window
  // and the rest drags it: in a 400 x 300 client, (398, 100) gives HTRIGHT.
  if (hits > 0) return HTCLIENT;
  const Rect r = GetClientRect();
  const int w = r.Width(), h = r.Height();
  const bool right = client.x > w - 6, bottom = client.y > h - 6;
  if (right && bottom) return HTBOTTOMRIGHT;
  if (right) return HTRIGHT;
  if (bottom) return HTBOTTOM;
  return HTCAPTION;
}

CSkinItem* CSkinnedDialog::ItemAt(Point client) {
  for (CSkinItem& item : items_)
    if (IsActive(item) && item.rect.PtInRect(client)) return &item;
  return nullptr;
}

bool CSkinnedDialog::TakeEnterAndEscape(const MSG& msg) {
  // Only keys sent to the dialog window itself are taken; Enter on a child control goes on to that
  // control.
  if (msg.message == WM_KEYDOWN && msg.hwnd == GetSafeHwnd()) {
    if (msg.wParam == VK_RETURN) return true;
    if (msg.wParam == VK_ESCAPE) {
      OnCancel();
      return true;
    }
  }
  return false;
}

Rect CSkinnedDialog::ToBitmap(const Rect& r) const {
  const float s = Scale();
  // Width and height are divided on their own, so the size is kept: {151, 30, 301, 90} at 1.5
  // gives {100, 20, 200, 60}.
  const int x = static_cast<int>(r.left / s), y = static_cast<int>(r.top / s);
  return {x, y, x + static_cast<int>((r.right - r.left) / s), y + static_cast<int>((r.bottom - r.top) / s)};
}

Rect CSkinnedDialog::LookArea(const CSkinItem& item) const {
  // The copy from a picture lands where the canvas scales its bitmap pixels
  // back to, up to a pixel beside the rectangle.
  const float s = Scale();
  const Rect b = ToBitmap(item.rect);
  const Rect r = item.rect;
  // At scale 1.5, left 151 maps to bitmap 100, which scales back to 150, so the area starts one
  // pixel before the rectangle.
  return {std::min(r.left, ScaleValue(b.left, s)), std::min(r.top, ScaleValue(b.top, s)),
          std::max(r.right, ScaleValue(b.right, s)), std::max(r.bottom, ScaleValue(b.bottom, s))};
}

const Bitmap* CSkinnedDialog::LookPicture(const CSkinItem& item) const {
  if (item.isLabel) return nullptr;
  // Pressed wins over hover. Hover is judged from mousePoint, the point of the last hit test, not
  // from the hovered flag.
  const Bitmap* from = item.selected ? &pressed_ : item.rect.PtInRect(mousePoint) ? &hover_ : nullptr;
  return from != nullptr && from->valid() ? from : nullptr;
}

bool CSkinnedDialog::DrawsStandardLookFirst(const CSkinItem&) const { return false; }

void CSkinnedDialog::DrawStandardItem(Canvas& mem, CSkinItem& item) {
  if (!item.isLabel) {
    if (const Bitmap* from = LookPicture(item)) {
      Rect b = ToBitmap(item.rect);
      // The same bitmap-pixel area is copied; the canvas scales it, and during OnPaint it reads
      // from the framed version. An item with no look picture shows the background beneath it.
      mem.BitBlt(b.left, b.top, b.Width(), b.Height(), *from, b.left, b.top);
    }
    return;
  }
  const std::u16string& caption = item.Caption(theConfig.language);
  const UINT format = static_cast<UINT>(CaptionFormat(item));
  int previous = mem.SelectFont(FittingFont(mem, caption, item.rect, format, item.fontIndex));
  mem.SetTextColor(CaptionColor(item));
  mem.SetBkMode(TRANSPARENT);
  mem.DrawText(caption, item.rect, format);
  mem.SelectFont(previous);
}

// Some translations run longer than the box their label was laid out for;
// such a caption takes the largest smaller font in which each of its lines
// fits, down to three quarters of its own, so it is not cut at the edge.
// Wrapped captions find their own lines and keep their font.
int CSkinnedDialog::FittingFont(Canvas& mem, const std::u16string& caption, const Rect& box, UINT format,
                                int font) {
  if ((format & DT_WORDBREAK) != 0 || caption.empty() || box.Width() <= 0) return font;
  // A caption that must shrink also keeps clear of its box's edges.
  const int room = box.Width() > 12 ? box.Width() - 4 : box.Width();
  const int smallest = std::max(1, font * 3 / 4);
  const int previous = mem.SelectFont(font);
  int fits = font;
  // Tries the font itself, then each index down to one above smallest. If none fits, the loop ends
  // at smallest, which is returned unchecked: font 20 tries 20 to 16 and falls back to 15.
  for (; fits > smallest; --fits) {
    mem.SelectFont(fits);
    const int limit = fits == font ? box.Width() : room;
    bool narrow = true;
    size_t start = 0;
    while (narrow && start <= caption.size()) {
      // Lines break at each \r or \n unless the format is single-line. Empty segments, such as the
      // one inside \r\n, are skipped by the end > start test.
      size_t end = (format & DT_SINGLELINE) != 0 ? std::u16string::npos : caption.find_first_of(u"\r\n", start);
      if (end == std::u16string::npos) end = caption.size();
      if (end > start && mem.GetTextExtent(caption.substr(start, end - start)).cx > limit) narrow = false;
      start = end + 1;
    }
    if (narrow) break;
  }
  mem.SelectFont(previous);
  return fits;
}

void CSkinnedDialog::DrawItem(Canvas& mem, CSkinItem& item) { DrawStandardItem(mem, item); }

void CSkinnedDialog::PrepareFrame() {
  const float s = Scale();
  const Size size = ScaledSize(background_, s);
  // framed_ is the size the framed pictures were made for, so they are rebuilt only when the
  // scaled size changes or no framed background exists yet.
  if (framed_.cx == size.cx && framed_.cy == size.cy && framedBackground_.valid()) return;
  framed_ = size;
  const COLORREF key = colourKey_;
  auto atScale = [s, key](const Bitmap& picture) {
    const Size sized = ScaledSize(picture, s);
    return scaleKeyed(picture, key, sized.cx, sized.cy);
  };
  // Given ones of the window's size stand in for the stretch, once.
  auto framed = [&](Bitmap& given, const Bitmap& picture) {
    // exchange empties the given slot whether or not it is used, so a given picture serves only
    // the first build.
    const Bitmap b = std::exchange(given, Bitmap());
    const Size sized = ScaledSize(picture, s);
    return b.valid() && b.width() == sized.cx && b.height() == sized.cy ? b : atScale(picture);
  };
  framedBackground_ = framed(givenFramed_[0], background_);
  framedPressed_ = framed(givenFramed_[1], pressed_);
  // The hover picture at the window's size is made when first shown.
  const Bitmap hover = hover_;
  const Size hoverSize = ScaledSize(hover, s);
  // With no valid hover picture, or at scale 1, the scaled copy is made now. Otherwise it is a
  // deferred bitmap of the right size whose pixels are made on first use.
  framedHover_ = !hover.valid() || s == 1.0f
                     ? atScale(hover)
                     : Bitmap::deferred(hoverSize.cx, hoverSize.cy, [hover, atScale] { return atScale(hover); });
  // Only the background puts the key into the window; the hooks draw inside.
  SetShape(std::make_shared<const std::vector<Rect>>(colorKeyShape(framedBackground_, colourKey_)));
  if (s != 1.0f) OnFramed();
}

bool CSkinnedDialog::StandInOriginals(const Bitmap& background, const Bitmap& pressed) {
  auto sameSize = [](const Bitmap& a, const Bitmap& b) {
    return a.valid() && b.valid() && a.width() == b.width() && a.height() == b.height();
  };
  // Both must be valid and match the current pictures in size. Unlike SetBitmaps, this leaves
  // framed_ alone, so the framed versions made earlier stay in use.
  if (!sameSize(background, background_) || !sameSize(pressed, pressed_)) return false;
  background_ = background;
  pressed_ = pressed;
  return true;
}

void CSkinnedDialog::OnPaint(Canvas& dc) {
  if (!background_.valid()) return;
  PrepareFrame();
  dc.SetScale(Scale());
  // Until ClearSubstitutes, every copy from an original picture on this canvas reads its framed
  // version.
  dc.SubstitutePicture(background_, framedBackground_);
  dc.SubstitutePicture(hover_, framedHover_);
  dc.SubstitutePicture(pressed_, framedPressed_);
  UpdateItems();
  // Where an item's picture is copied first, the background would only be
  // painted over.
  covered_.clear();
  for (const CSkinItem& item : items_) {
    // Labels are not skipped here, unlike in hit tests. The covered rectangles are in bitmap
    // pixels, clipped to the look picture.
    if (item.id <= 0 || !DrawsStandardLookFirst(item)) continue;
    if (const Bitmap* from = LookPicture(item)) {
      const Rect b = ToBitmap(item.rect);
      covered_.push_back({std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, from->width()),
                          std::min(b.bottom, from->height())});
    }
  }
  dc.DrawBitmapAround(background_, covered_);
  for (CSkinItem& item : items_)
    if (item.id > 0) DrawItem(dc, item);
  AfterItems(dc);
  // Both are undone so that later drawing on this canvas is unscaled and reads the original
  // pictures.
  dc.ClearSubstitutes();
  dc.SetScale(1.0f);
}
