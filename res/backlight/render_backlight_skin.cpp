// pavo_render_backlight_skin <folder>: writes each backlight picture as
// <folder>/<id>.png.
#include <cairo.h>

#include <cstdio>
#include <string>

#include "res/backlight/backlight_pictures.h"

// Writes every id that pictureIds lists and stops at the first write that fails: exit code 2 for a
// missing folder argument, 1 for a failed write, 0 when all are written.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  for (int id : pavo::skin::backlight::pictureIds()) {
    pavo::skin::backlight::Picture p = pavo::skin::backlight::renderPicture(id);
    // The surface wraps the picture's own pixel vector, so p has to outlive s. The stride is width
    // times 4 because ARGB32 has four bytes per pixel and rows follow each other without padding.
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(p.pixels.data()),
                                                             CAIRO_FORMAT_ARGB32, p.width, p.height, p.width * 4);
    const std::string path = folder + "/" + std::to_string(id) + ".png";
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
