#pragma once
// The coloured frame the backlight dialogs draw around a key: two pixels
// wide, just outside the key's rectangle in skin-bitmap pixels.
#include "platform/ui/graphics.h"

namespace pavo::backlight {

// The colour of red, green, blue components, each by its low 8 bits.
constexpr ui::COLORREF LightColour(const int (&rgb)[3]) { return ui::RGB(rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF); }

// windowRect is the key's rectangle in window pixels; scale the dialog's UI scale.
void DrawLightFrame(ui::Canvas& mem, const ui::Rect& windowRect, float scale, ui::COLORREF colour);

}  // namespace pavo::backlight
