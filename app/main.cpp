// pavo: the keyboard configuration program.
#include <cstdio>

#include "app/rix_app.h"
#include "device/search.h"
#include "platform/ui/gtk/gtk_backend.h"
#include "platform/ui/window.h"
#include "simulator/provider.h"

int main(int argc, char** argv) {
  // PAVO_KEYBOARD=simulated:... stands in for the keyboard.
  pavo::device::addProviderSource(pavo::sim::environmentSource());
  // The keyboard, the skin and the main window's pictures get under way
  // while the display opens.
  theApp.Prepare();
  if (!pavo::ui::gtk::init(&argc, &argv)) {
    std::fprintf(stderr, "pavo: cannot open the display\n");
    theApp.preparation.Finish();
    return 1;
  }
  theApp.InitInstance();
  return theApp.exitCode;
}
