/*
 * Draws the coloured frame around a backlight key and asks the standard colour dialog for a
 * colour. DrawLightFrame turns the key's window rectangle into skin-bitmap pixels by dividing by
 * the scale and fills four 2-pixel bands outside it, restoring the previous pen and brush.
 */
#include "backlight/light_colour.h"

#include "platform/ui/color_dialog.h"

namespace pavo::backlight {

void DrawLightFrame(ui::Canvas& mem, const ui::Rect& windowRect, float scale, ui::COLORREF colour) {
  // At scale 2 a key at window x 100..140 becomes 50..70; the left band then covers 48..50,
  // truncated by the casts.
  const double l = windowRect.left / scale, t = windowRect.top / scale;
  const double r = windowRect.right / scale, b = windowRect.bottom / scale;
  auto band = [&](double x0, double y0, double x1, double y1) {
    mem.Rectangle(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
  };
  auto oldPen = mem.SelectPen(ui::Pen{colour, 1});
  auto oldBrush = mem.SelectBrush(ui::Brush{colour});
  band(l - 2.0, t - 2.0, l, b + 2.0);  // left
  band(r, t - 2.0, r + 2.0, b + 2.0);  // right
  band(l, t - 2.0, r, t);              // top
  band(l, b, r, b + 2.0);              // bottom
  mem.SelectPen(oldPen);
  mem.SelectBrush(oldBrush);
}

std::optional<ui::COLORREF> ChooseLightColour(ui::Window& owner, ui::COLORREF initial) {
  ui::CColorDialog dlg(initial, ui::CC_FULLOPEN | ui::CC_RGBINIT, &owner);
  // Any result other than IDOK counts as cancelled.
  if (dlg.DoModal() != ui::IDOK) return std::nullopt;
  return dlg.GetColor();
}

}  // namespace pavo::backlight
