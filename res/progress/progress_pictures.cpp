/*
 * Draws the progress dialog in each of its three looks, and maps its bitmap ids onto those looks.
 * progressPicture picks the look for an id and hands paintProgress to paintPicture, with the
 * dialog's size and colour key. paintProgress lays down, in order, the body, separator, activity
 * dots, warning sign, progress bar and command buttons, placing them from the progress layout.
 */
#include "res/progress/progress_pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "layout/bitmap_ids.h"
#include "layout/progress_layout.h"

namespace pavo::skin {
namespace {

using layout::Box;
using layout::ItemSpec;
using layout::Kind;

const Rgb kProgressAccent = hex(0xFF8A1E);

}  // namespace

void paintProgress(cairo_t* cr, Look look) {
  const int W = layout::kProgressWidth, H = layout::kProgressHeight;
  windowBody(cr, W, H, 16);
  cairo_move_to(cr, 16, 56.5);
  cairo_line_to(cr, W - 16, 56.5);
  setColour(cr, hex(0x30343D));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Activity mark before the title.
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, 24 + i * 10, 29, 3, 0, 2 * M_PI);
    // The dots fade from left to right, at opacity 1, 0.7 and 0.4.
    setColour(cr, kProgressAccent, 1.0 - i * 0.3);
    cairo_fill(cr);
  }
  // Warning sign just before the notice, placed by its widest caption, which
  // the dialog centres in the notice's box.
  const auto progressSpecs = layout::progressItems();
  // The third item of the layout is taken as the notice.
  const ItemSpec& noticeItem = progressSpecs[2];
  const Box notice = noticeItem.rect;
  int widest = 0;
  for (const char16_t* caption : {noticeItem.korea, noticeItem.zhCn, noticeItem.enUs})
    widest = std::max(widest, textWidth(cr, utf8(caption), 13));
  // The sign's right edge sits 8 px before the point where the widest caption starts. For example,
  // a 300 px box at 100 with a 200 px caption starts the text at 150, so the 16 px sign spans 126
  // to 142.
  double wx = notice.left + (notice.width() - widest) / 2 - 8 - 16, wy = notice.top + 1;
  cairo_move_to(cr, wx + 8, wy);
  cairo_line_to(cr, wx + 16, wy + 15);
  cairo_line_to(cr, wx, wy + 15);
  cairo_close_path(cr);
  setColour(cr, hex(0xF2B84B));
  cairo_fill(cr);
  text(cr, "!", wx, wy + 3, 16, 12, 10, hex(0x23262D), true);

  progressBar(cr, layout::kProgressBar, look);

  for (const ItemSpec& item : layout::progressItems()) {
    if (item.kind != Kind::Command) continue;
    // The close command gets the close glyph; every other command item gets a plain push button.
    if (item.id == layout::ID_PROGRESS_CLOSE)
      glyphButton(cr, item.rect, Glyph::Close, look, kProgressAccent);
    else
      button(cr, item.rect, look, kProgressAccent);
  }
}

std::vector<int> progressPictureIds() {
  const layout::BitmapIds b = layout::kProgressBitmapIds;
  return {b.background, b.hover, b.pressed};
}

Picture progressPicture(int id) {
  const layout::BitmapIds b = layout::kProgressBitmapIds;
  Look look;
  if (id == b.background) look = Look::Background;
  else if (id == b.hover) look = Look::Hover;
  else if (id == b.pressed) look = Look::Pressed;
  else return {};
  return paintPicture(layout::kProgressWidth, layout::kProgressHeight, layout::kProgressColourKey,
                      [&](cairo_t* cr) { paintProgress(cr, look); });
}

}  // namespace pavo::skin
