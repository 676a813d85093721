#pragma once
// The colour dialog: the toolkit's colour chooser without transparency,
// opened on a colour and giving back the colour the user confirmed. A
// confirmed colour the user did not change comes back exactly.
#include <optional>

#include "platform/ui/types.h"

namespace pavo::ui {

class Window;

// Flags (the values the dialogs pass).
constexpr UINT CC_RGBINIT = 0x00000001;   // start on the given colour (else black)
constexpr UINT CC_FULLOPEN = 0x00000002;  // show the colour editor at once

// The toolkit side: the chosen colour (0x00BBGGRR), nullopt when cancelled.
class ColorDialogService {
 public:
  virtual ~ColorDialogService() = default;
  virtual std::optional<COLORREF> chooseColor(HWND owner, COLORREF initial, UINT flags) = 0;
};

// Installs the service (nullptr removes it) and returns the previous one.
// Without a service every dialog is cancelled.
ColorDialogService* setColorDialogService(ColorDialogService* service);

class CColorDialog {
 public:
  // parent null: the active modal dialog owns the chooser.
  explicit CColorDialog(COLORREF initial = 0, UINT flags = 0, Window* parent = nullptr);
  // IDOK or IDCANCEL.
  INT_PTR DoModal();
  // The chosen colour after IDOK (red bits 0-7, green 8-15, blue 16-23),
  // the initial one before.
  COLORREF GetColor() const { return color_; }

 private:
  COLORREF color_;
  UINT flags_;
  Window* parent_;
};

}  // namespace pavo::ui
