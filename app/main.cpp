// pavo: the keyboard configuration program.
#include <cstdio>
#include <string>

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
  // Message boxes without a caption of their own show the program's name.
  std::string name = argc > 0 && argv[0] ? argv[0] : "pavo";
  if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  pavo::ui::SetAppName(pavo::ui::fromUtf8(name.empty() ? std::string("pavo") : name));
  // PAVO_KEYBOARD=simulated:... stands in for the keyboard.
  pavo::device::addProviderSource(pavo::sim::environmentSource());
  theApp.InitInstance();
  return theApp.exitCode;
}
