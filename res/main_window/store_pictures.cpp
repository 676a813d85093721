// pavo_store_main_pictures <file>: draws the main window's pictures for the
// skin module's build and writes them, deflated, to file.
#include <cstdio>

#include "res/main_window/stored_pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
    return 2;
  }
  const std::vector<unsigned char> stored = pavo::skin::storeMainWindowPictures();
  if (stored.empty()) {
    std::fprintf(stderr, "%s: a main window picture could not be drawn\n", argv[0]);
    return 1;
  }
  const std::string unfinished = std::string(argv[1]) + ".new";
  std::FILE* f = std::fopen(unfinished.c_str(), "wb");
  const bool written = f != nullptr && std::fwrite(stored.data(), 1, stored.size(), f) == stored.size();
  if (f == nullptr || std::fclose(f) != 0 || !written || std::rename(unfinished.c_str(), argv[1]) != 0) {
    std::remove(unfinished.c_str());
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
