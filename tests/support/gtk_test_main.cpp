// The main of the test programs that run on a real display (under xvfb-run).
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/ui/gtk/gtk_backend.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!pavo::ui::gtk::init(&argc, &argv)) {
    std::fprintf(stderr, "no display to open\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
