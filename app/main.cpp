// pavo: the keyboard configuration program.
#include <cstdio>

#include "app/rix_app.h"
#include "device/search.h"
#include "platform/ui/gtk/gtk_backend.h"
#include "platform/ui/window.h"
#include "simulator/provider.h"

int main(int argc, char** argv) {
  if (!pavo::ui::gtk::init(&argc, &argv)) {
    std::fprintf(stderr, "pavo: cannot open the display\n");
    return 1;
  }
  // PAVO_KEYBOARD=simulated:... stands in for the keyboard.
  pavo::device::addProviderSource(pavo::sim::environmentSource());
  theApp.InitInstance();
  return theApp.exitCode;
}
