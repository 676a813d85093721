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
  // The display opens with no other thread running: GTK may fork there (the
  // accessibility bus's autolaunch), and a child forked while another thread
  // holds a lock can hang before its exec, and the start with it.
  if (!pavo::ui::gtk::init(&argc, &argv)) {
    std::fprintf(stderr, "pavo: cannot open the display\n");
    return 1;
  }
  // The keyboard, the skin and the main window's pictures get under way
  // while the main window is built.
  theApp.Prepare();
  theApp.InitInstance();
  return theApp.exitCode;
}
