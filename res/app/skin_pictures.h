#pragma once
// The pictures of the main window (per device type) and of the progress
// dialog, drawn with cairo from the dialogs' own geometry tables.
#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;

namespace pavo::skin {

enum class Look { Background, Hover, Pressed };

// Paints onto a clear surface of the picture's size; what stays clear is
// the window's transparent part.
void paintMainWindow(cairo_t* cr, int deviceType, Look look);
void paintProgress(cairo_t* cr, Look look);

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // cairo ARGB32, opaque, row after row
};

// The ids drawn here: 101-103, 145-150, 154-156 and 139-141.
const std::vector<int>& pictureIds();

// Renders the picture of a bitmap id; the transparent part holds the
// dialog's colour key and no other pixel does. Empty for an unknown id.
Picture renderPicture(int id);

}  // namespace pavo::skin
