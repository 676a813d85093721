#pragma once
// The colour chooser the backlight dialogs ask: the window layer's standard
// colour dialog, replaceable so tests can answer it.
#include <functional>
#include <optional>

#include "platform/ui/types.h"

namespace pavo::backlight {

// Opens a modal colour chooser over owner with initial selected, fully
// expanded; the chosen colour, or nothing when the user cancelled.
using ColourChooser = std::function<std::optional<ui::COLORREF>(HWND owner, ui::COLORREF initial)>;

std::optional<ui::COLORREF> ChooseColour(HWND owner, ui::COLORREF initial);

// Replaces the chooser (an empty one restores the standard chooser) and
// returns the previous one.
ColourChooser SetColourChooser(ColourChooser chooser);

}  // namespace pavo::backlight
