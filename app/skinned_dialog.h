#pragma once
// The frame every skinned dialog shares: borderless window with a colour
// key, sized to its background picture times the UI scale, items scaled
// once, a hit test that drags the window outside its active items, and
// painting straight onto the window: the hooks draw in picture pixels on a
// canvas that scales them, copies from the three pictures take their
// versions made once at the window's size, and the window's shape is found
// once for that size.
#include <memory>
#include <vector>

#include "app/skin_item.h"
#include "platform/ui/window.h"

// Scales a bitmap-pixel value to window pixels, truncating.
inline int ScaleValue(int value, float scale) { return static_cast<int>(static_cast<float>(value) * scale); }
// A picture's size in window pixels.
inline pavo::ui::Size ScaledSize(const pavo::ui::Bitmap& picture, float scale) {
  return {ScaleValue(picture.width(), scale), ScaleValue(picture.height(), scale)};
}
// Font index k times the scale, kept within the 50 fonts.
int ScaledFontIndex(int k, float scale);

class CSkinnedDialog : public pavo::ui::Dialog {
 public:
  CSkinnedDialog(int itemCount, pavo::ui::COLORREF colourKey, pavo::ui::Window* parent = nullptr);

  std::vector<CSkinItem>& Items() { return items_; }
  const std::vector<CSkinItem>& Items() const { return items_; }
  pavo::ui::Point mousePoint;

  int OnNcHitTest(pavo::ui::Point client) override;
  void OnPaint(pavo::ui::Canvas& dc) override;

  // The font a label's caption is drawn in within box: its own, or a
  // smaller one where a line would run past the box.
  static int FittingFont(pavo::ui::Canvas& mem, const std::u16string& caption, const pavo::ui::Rect& box,
                         UINT format, int font);

 protected:
  // When the pictures are drawn: all now, or each when first used.
  enum class Drawing { Now, WhenUsed };
  // Pictures: background, hover, pressed (may be empty).
  void SetBitmaps(const pavo::ui::Bitmap& background, const pavo::ui::Bitmap& hover,
                  const pavo::ui::Bitmap& pressed, Drawing drawing = Drawing::Now);
  // The background and pressed pictures just set, already at the window's
  // size: the frame takes them in place of stretching the pictures.
  void UseFramedPictures(const pavo::ui::Bitmap& background, const pavo::ui::Bitmap& pressed);
  const pavo::ui::Bitmap& Background() const { return background_; }
  const pavo::ui::Bitmap& Hover() const { return hover_; }
  const pavo::ui::Bitmap& Pressed() const { return pressed_; }

  // Colour key, size and place from the background and the UI scale;
  // centred on the screen, or over the owner.
  void OpenFrame(bool centreOverOwner);
  // Non-label rectangles to window pixels.
  void ScaleItems();
  float Scale() const;

  // Items taking part in hit tests (default: id above 0, not a label).
  virtual bool IsActive(const CSkinItem& item) const;
  // Whether the pointer coming or going changes the item's look, so that
  // the hit test repaints it (default: it is drawn from the hover picture
  // then, not from the pressed one).
  virtual bool HoverChangesLook(const CSkinItem& item) const;
  // Caption colour and format of a label.
  virtual pavo::ui::COLORREF CaptionColor(const CSkinItem& item) const;
  virtual int CaptionFormat(const CSkinItem& item) const;
  // Drawing of one item; the default is the standard one.
  virtual void DrawItem(pavo::ui::Canvas& mem, CSkinItem& item);
  // Whether DrawItem draws the item's standard look before anything else
  // (default: no): the background is then not copied where the copy from
  // the item's picture lands next.
  virtual bool DrawsStandardLookFirst(const CSkinItem& item) const;
  // Brings the items' state up to date at the start of a paint.
  virtual void UpdateItems() {}
  // After the items.
  virtual void AfterItems(pavo::ui::Canvas& mem) { (void)mem; }
  // The pictures at the window's size have just been made, at a scale other
  // than 1: from now on every copy from the background and pressed pictures
  // comes from those.
  virtual void OnFramed() {}
  // Stand-ins of the same size (deferred pictures, drawn only if asked for)
  // in place of the background and pressed pictures, their versions at the
  // window's size kept; false, nothing changed, for other sizes.
  bool StandInOriginals(const pavo::ui::Bitmap& background, const pavo::ui::Bitmap& pressed);

  void DrawStandardItem(pavo::ui::Canvas& mem, CSkinItem& item);
  // The first active item under a client point, or nullptr.
  CSkinItem* ItemAt(pavo::ui::Point client);
  // The keys of a dialog that Enter must not end, for PreTranslateMessage:
  // Enter pressed on the dialog is taken and does nothing, Escape cancels.
  bool TakeEnterAndEscape(const pavo::ui::MSG& msg);
  // Window rectangle to bitmap pixels, as the copy from a picture takes it.
  pavo::ui::Rect ToBitmap(const pavo::ui::Rect& r) const;
  // The window pixels an item's look covers: its rectangle and where the
  // copy from a picture lands.
  pavo::ui::Rect LookArea(const CSkinItem& item) const;

 private:
  std::vector<CSkinItem> items_;
  pavo::ui::COLORREF colourKey_;
  pavo::ui::Bitmap background_;
  pavo::ui::Bitmap hover_;
  pavo::ui::Bitmap pressed_;
  // The three pictures at the window's size and the shape they give, made
  // when the size or the pictures change.
  void PrepareFrame();
  pavo::ui::Size framed_{0, 0};
  pavo::ui::Bitmap framedBackground_;
  pavo::ui::Bitmap framedHover_;
  pavo::ui::Bitmap framedPressed_;
  pavo::ui::Bitmap givenFramed_[2];  // background, pressed; see UseFramedPictures
  // The picture the standard look of an item copies from, or nullptr.
  const pavo::ui::Bitmap* LookPicture(const CSkinItem& item) const;
  std::vector<pavo::ui::Rect> covered_;  // kept for its room
};
