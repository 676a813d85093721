#include "res/scroll_bar/scroll_bar_pictures.h"

#include <cairo.h>

#include <cstdint>

#include "layout/bitmap_ids.h"
#include "layout/scroll_bar_layout.h"

namespace pavo::skin {
namespace {

using layout::kScrollBarCell;

enum class Part { UpArrow, DownArrow, Thumb, Track };

const Rgb kTrackFill = hex(0x17191E);
const Rgb kGroove = hex(0x0E0F12);
const Rgb kGrooveEdge = hex(0x2A2E36);
const Rgb kAccent = hex(0xFF7A1A);

// A cell of a vertical bar, drawn in its own square.
void paintTrack(cairo_t* cr) {
  const double c = kScrollBarCell;
  setColour(cr, kTrackFill);
  cairo_rectangle(cr, 0, 0, c, c);
  cairo_fill(cr);
  // A groove down the middle, the same in every row so that it tiles.
  setColour(cr, kGrooveEdge);
  cairo_rectangle(cr, 5, 0, 5, c);
  cairo_fill(cr);
  setColour(cr, kGroove);
  cairo_rectangle(cr, 6, 0, 3, c);
  cairo_fill(cr);
}

void paintThumb(cairo_t* cr, Look look) {
  const double c = kScrollBarCell;
  setColour(cr, kTrackFill);
  cairo_rectangle(cr, 0, 0, c, c);
  cairo_fill(cr);
  Rgb body = look == Look::Background ? hex(0x5A616E) : look == Look::Hover ? hex(0x7A8291) : kAccent;
  Rgb edge = look == Look::Pressed ? mix(kAccent, hex(0xFFFFFF), 0.35) : mix(body, hex(0xFFFFFF), 0.18);
  // The rounding stays within the caps; the rows between them are alike.
  const double cap = layout::kScrollBarThumbCap;
  roundedRect(cr, 3, 0, 9, c, cap);
  setColour(cr, edge);
  cairo_fill(cr);
  roundedRect(cr, 4, 1, 7, c - 2, cap - 1);
  setColour(cr, body);
  cairo_fill(cr);
  // Grip line along the middle.
  setColour(cr, mix(body, hex(0x000000), 0.25));
  cairo_rectangle(cr, 7, cap, 1, c - 2 * cap);
  cairo_fill(cr);
}

void paintArrow(cairo_t* cr, bool up, Look look) {
  const double c = kScrollBarCell;
  setColour(cr, kTrackFill);
  cairo_rectangle(cr, 0, 0, c, c);
  cairo_fill(cr);
  Rgb face = look == Look::Background ? hex(0x2C3039) : look == Look::Hover ? hex(0x3D434F) : mix(hex(0x2C3039), kAccent, 0.55);
  roundedRect(cr, 1, 1, c - 2, c - 2, 3);
  setColour(cr, face);
  cairo_fill_preserve(cr);
  setColour(cr, look == Look::Background ? hex(0x3D434F) : mix(face, hex(0xFFFFFF), 0.25));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The triangle points the way the arrow scrolls.
  const double mid = c / 2, half = 4, tip = up ? 4.5 : c - 4.5, base = up ? c - 5.5 : 5.5;
  cairo_move_to(cr, mid, tip);
  cairo_line_to(cr, mid + half, base);
  cairo_line_to(cr, mid - half, base);
  cairo_close_path(cr);
  setColour(cr, look == Look::Background ? kTextDim : (look == Look::Hover ? kText : hex(0xFFFFFF)));
  cairo_fill(cr);
}

void paintCell(cairo_t* cr, Part part, Look look) {
  switch (part) {
    case Part::UpArrow: paintArrow(cr, true, look); break;
    case Part::DownArrow: paintArrow(cr, false, look); break;
    case Part::Thumb: paintThumb(cr, look); break;
    case Part::Track: paintTrack(cr); break;  // the track has one look
  }
}

void paintSheet(cairo_t* cr) {
  const Part columns[4] = {Part::UpArrow, Part::DownArrow, Part::Thumb, Part::Track};
  const Look rows[3] = {Look::Background, Look::Hover, Look::Pressed};
  const int c = kScrollBarCell;
  for (int row = 0; row < 3; ++row) {
    for (int k = 0; k < 4; ++k) {
      cairo_save(cr);
      cairo_rectangle(cr, k * c, row * c, c, c);
      cairo_clip(cr);
      cairo_translate(cr, k * c, row * c);
      paintCell(cr, columns[k], rows[row]);
      cairo_restore(cr);
    }
    // The unused last column.
    cairo_save(cr);
    cairo_translate(cr, 8 * c, row * c);
    paintTrack(cr);
    cairo_restore(cr);
  }
}

// A horizontal bar's cells are the vertical ones transposed pixel for pixel
// (the up arrow becomes the left one).
void transposeIntoHorizontal(Picture& p) {
  const int c = kScrollBarCell;
  auto px = [&p](int x, int y) -> std::uint32_t& { return p.pixels[static_cast<std::size_t>(y) * p.width + x]; };
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 4; ++k)
      for (int y = 0; y < c; ++y)
        for (int x = 0; x < c; ++x) px((k + 4) * c + x, row * c + y) = px(k * c + y, row * c + x);
}

}  // namespace

std::vector<int> scrollBarPictureIds() { return {layout::IDB_SCROLL_BAR}; }

Picture scrollBarPicture(int id) {
  if (id != layout::IDB_SCROLL_BAR) return {};
  Picture p = paintPicture(layout::kScrollBarSheetWidth, layout::kScrollBarSheetHeight,
                           layout::kScrollBarColourKey, paintSheet);
  transposeIntoHorizontal(p);
  return p;
}

}  // namespace pavo::skin
