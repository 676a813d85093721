// pavo_render_skin <folder> [--preview]: writes each picture as
// <folder>/<id>.png; with --preview also the main windows and the progress
// dialog with their English captions and a few key marks, as the program
// shows them.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "layout/bitmap_ids.h"
#include "layout/main_window_layout.h"
#include "layout/progress_layout.h"
#include "res/skin_pictures.h"

namespace {

// Keeps ASCII characters and replaces every other UTF-16 unit with '?'.
std::string narrow(const char16_t* s) {
  std::string out;
  for (; *s; ++s) out += static_cast<char>(*s < 0x80 ? *s : '?');
  return out;
}

bool save(const pavo::skin::Picture& p, const std::string& path, bool preview, int deviceType) {
  // Copies the pixels into a buffer of its own, because the preview draws onto the surface and the
  // picture is const.
  std::vector<std::uint32_t> pixels(p.pixels.begin(), p.pixels.end());
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                           CAIRO_FORMAT_ARGB32, p.width, p.height, p.width * 4);
  if (preview) {
    cairo_t* cr = cairo_create(s);
    // Device type 0 stands for the progress dialog here; main calls the main window previews with
    // types 1 to 4.
    bool progress = deviceType == 0;
    // Draws only label items, in 13 px DejaVu Sans and light grey, starting from the label's
    // top-left corner.
    auto draw = [&](const pavo::layout::ItemSpec& item) {
      if (item.kind != pavo::layout::Kind::Label) return;
      PangoLayout* lay = pango_cairo_create_layout(cr);
      PangoFontDescription* f = pango_font_description_from_string("DejaVu Sans");
      pango_font_description_set_absolute_size(f, 13 * PANGO_SCALE);
      pango_layout_set_font_description(lay, f);
      pango_layout_set_text(lay, narrow(item.enUs).c_str(), -1);
      // Lays the caption out at the label's width and aligns it by format: 1 centres, 2 aligns
      // right, and any other value aligns left.
      pango_layout_set_width(lay, item.rect.width() * PANGO_SCALE);
      pango_layout_set_alignment(lay, item.format == 1 ? PANGO_ALIGN_CENTER
                                      : item.format == 2 ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
      cairo_set_source_rgb(cr, 200 / 255.0, 200 / 255.0, 200 / 255.0);
      cairo_move_to(cr, item.rect.left, item.rect.top);
      pango_cairo_show_layout(cr, lay);
      pango_font_description_free(f);
      g_object_unref(lay);
    };
    if (progress) {
      for (const auto& item : pavo::layout::progressItems()) draw(item);
    } else {
      for (const auto& item : pavo::layout::mainWindowItems(deviceType)) draw(item);
      int marks[][2] = {{30, 2}, {31, 3}, {32, 4}, {33, 5}, {34, 6}, {35, 7}, {36, 8}};
      for (auto& m : marks) {
        // Each pair is a key number counted from 1, followed by a mode colour index.
        const auto& r = pavo::layout::kKeys[m[0] - 1].rect;
        // u centres a 14 px mark in the key: a 40 px key gives u = 13. An odd width leaves the
        // mark 15 px wide.
        int u = (r.width() - 14) / 2;
        auto c = pavo::layout::kModeColours[m[1]];
        cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
        cairo_rectangle(cr, r.left + u, r.bottom - 4, r.width() - 2 * u, 4);
        cairo_fill(cr);
      }
    }
    cairo_destroy(cr);
  }
  // The result depends only on the PNG write's status.
  cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  return st == CAIRO_STATUS_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [--preview]\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  for (int id : pavo::skin::pictureIds()) {
    // Every picture is written without a preview; the first failed write stops the run with status
    // 1.
    if (!save(pavo::skin::renderPicture(id), folder + "/" + std::to_string(id) + ".png", false, 0)) {
      std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
      return 1;
    }
  }
  if (argc > 2 && std::strcmp(argv[2], "--preview") == 0) {
    // Previews each main window type from 1 to 4, and the progress dialog, on their background
    // pictures.
    for (int type = 1; type <= 4; ++type)
      save(pavo::skin::renderPicture(pavo::layout::mainBitmapIds(type).background),
           folder + "/preview-main-" + std::to_string(type) + ".png", true, type);
    save(pavo::skin::renderPicture(pavo::layout::kProgressBitmapIds.background), folder + "/preview-progress.png",
         true, 0);
  }
  return 0;
}
