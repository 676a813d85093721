/*
 * Paints the firmware update dialog in one of three looks: the window body, two dividing rules, a
 * chip mark, two edit fields, the progress bar, and a button for each command item in
 * firmwareItems. firmwarePictureIds lists the background, hover and pressed ids from
 * kFirmwareBitmapIds. firmwarePicture maps one of them to its look and renders it through
 * paintPicture with the firmware colour key, and any other id gives an empty picture.
 */
#include "res/firmware/firmware_pictures.h"

#include <cairo.h>

#include <cmath>

#include "layout/bitmap_ids.h"
#include "layout/firmware_layout.h"

namespace pavo::skin {
namespace {

using layout::ItemSpec;
using layout::Kind;

const Rgb kFirmwareAccent = hex(0xFF8A1E);

// A chip with an arrow coming down into it: new firmware for the keyboard.
void chipMark(cairo_t* cr, double x, double y) {
  const double side = 18;
  setColour(cr, kTextDim);
  cairo_set_line_width(cr, 1.5);
  // Three pins on each side, 4.5 pixels apart, each 4 pixels long, reaching out from the chip's
  // edge.
  for (int i = 0; i < 3; ++i) {
    const double py = y + 4.5 + i * 4.5;
    cairo_move_to(cr, x - 4, py);
    cairo_line_to(cr, x, py);
    cairo_move_to(cr, x + side, py);
    cairo_line_to(cr, x + side + 4, py);
  }
  cairo_stroke(cr);
  // The body is drawn after the pins, so they appear to start at its border.
  roundedRect(cr, x, y, side, side, 3);
  fillVertical(cr, y, y + side, hex(0x3A3F4A), hex(0x2A2E36));
  setColour(cr, hex(0x5A616E));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The arrow.
  const double cx = x + side / 2;
  setColour(cr, kFirmwareAccent);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The shaft starts 7 pixels above the chip and ends inside it, so the arrow reads as entering
  // the chip.
  cairo_move_to(cr, cx, y - 7);
  cairo_line_to(cr, cx, y + side - 6);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - 4.5, y + side - 10.5);
  cairo_line_to(cr, cx, y + side - 5.5);
  cairo_line_to(cr, cx + 4.5, y + side - 10.5);
  cairo_stroke(cr);
  // Later strokes would otherwise keep round caps.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void rule(cairo_t* cr, double y, int width) {
  // 16-pixel margins on both sides. Callers pass y at half a pixel so the 1-pixel line fills one
  // row.
  cairo_move_to(cr, 16, y);
  cairo_line_to(cr, width - 16, y);
  setColour(cr, hex(0x30343D));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

void paintFirmware(cairo_t* cr, Look look) {
  const int W = layout::kFirmwareWidth, H = layout::kFirmwareHeight;
  windowBody(cr, W, H, 16);
  rule(cr, 56.5, W);
  rule(cr, 188.5, W);
  chipMark(cr, 28, 22);

  editField(cr, layout::kFirmwareVersionEdit);
  editField(cr, layout::kFirmwarePathEdit);
  progressBar(cr, layout::kFirmwareBar, look);

  for (const ItemSpec& item : layout::firmwareItems()) {
    // Only command items become buttons. The close command gets the close glyph instead of a plain
    // face.
    if (item.kind != Kind::Command) continue;
    if (item.id == layout::ID_FIRMWARE_CLOSE)
      glyphButton(cr, item.rect, Glyph::Close, look, kFirmwareAccent);
    else
      button(cr, item.rect, look, kFirmwareAccent);
  }
}

std::vector<int> firmwarePictureIds() {
  const layout::BitmapIds b = layout::kFirmwareBitmapIds;
  return {b.background, b.hover, b.pressed};
}

Picture firmwarePicture(int id) {
  const layout::BitmapIds b = layout::kFirmwareBitmapIds;
  // Every branch below either sets look or returns, so paintFirmware never sees it unset.
  Look look;
  if (id == b.background) look = Look::Background;
  else if (id == b.hover) look = Look::Hover;
  else if (id == b.pressed) look = Look::Pressed;
  else return {};
  return paintPicture(layout::kFirmwareWidth, layout::kFirmwareHeight, layout::kFirmwareColourKey,
                      [&](cairo_t* cr) { paintFirmware(cr, look); });
}

}  // namespace pavo::skin
