/*
 * Runs the colour chooser through an installed service, taking the owner from the parent or else
 * the active modal dialog. It cancels when no service is installed or a quit was requested before
 * or after choosing.
 */
#include "platform/ui/color_dialog.h"

#include <atomic>

#include "platform/ui/window.h"

namespace pavo::ui {
namespace {
std::atomic<ColorDialogService*> g_service{nullptr};
}

ColorDialogService* setColorDialogService(ColorDialogService* service) { return g_service.exchange(service); }

CColorDialog::CColorDialog(COLORREF initial, UINT flags, Window* parent)
    : color_((flags & CC_RGBINIT) != 0 ? initial & 0x00FFFFFFu : 0), flags_(flags), parent_(parent) {}

INT_PTR CColorDialog::DoModal() {
  ColorDialogService* service = g_service.load();
  if (service == nullptr || QuitRequested()) return IDCANCEL;
  HWND owner = 0;
  if (parent_ != nullptr) {
    owner = parent_->GetSafeHwnd();
  } else if (Dialog* d = ActiveModal()) {
    owner = d->GetSafeHwnd();
  }
  std::optional<COLORREF> chosen = service->chooseColor(owner, color_, flags_);
  if (!chosen || QuitRequested()) return IDCANCEL;
  color_ = *chosen & 0x00FFFFFFu;
  return IDOK;
}

}  // namespace pavo::ui
