// The program's own start and exit on the headless window layer: the
// keyboard is found and opened, the main window opens and is closed, and the
// process ends the normal way, through the destructors of everything it built
// (under the sanitizers a late use of a destroyed object fails the run).
#include "app/rix_app.h"
#include "device/search.h"
#include "platform/ui/headless/headless.h"
#include "simulator/provider.h"

int main() {
  pavo::ui::headless::HeadlessBackend ui;
  bool opened = false;
  ui.onModal([&](pavo::ui::Dialog& dialog) {
    opened = true;
    dialog.EndDialog(pavo::ui::IDOK);
  });
  pavo::device::addProviderSource(pavo::sim::environmentSource());
  theApp.InitInstance();
  if (!opened || !ui.messageBoxes().empty()) return 2;
  return theApp.exitCode;
}
