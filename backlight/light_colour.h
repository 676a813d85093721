#pragma once
// Colours in the backlight dialogs: the frame they draw around a key and the
// colour dialog they ask.
#include <optional>

#include "platform/ui/graphics.h"
#include "platform/ui/window.h"

namespace pavo::backlight {

// The colour of red, green, blue components, each by its low 8 bits.
constexpr ui::COLORREF LightColour(const int (&rgb)[3]) { return ui::RGB(rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF); }

// The frame around a key: two pixels wide, just outside the key's rectangle
// in skin-bitmap pixels. windowRect is the key's rectangle in window pixels; scale the dialog's UI scale.
void DrawLightFrame(ui::Canvas& mem, const ui::Rect& windowRect, float scale, ui::COLORREF colour);

// The standard colour dialog over owner, fully open on initial; the chosen
// colour, or nothing when the user cancelled.
std::optional<ui::COLORREF> ChooseLightColour(ui::Window& owner, ui::COLORREF initial);

}  // namespace pavo::backlight
