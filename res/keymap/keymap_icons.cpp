/*
 * Draws small vector glyphs with cairo, one per HW code, for drawFunctionGlyph, the only function
 * outside the anonymous namespace. drawFunctionGlyph checks the code against hasGlyph, then moves
 * and scales the context so that a 24-unit grid centred on the origin fills the requested square.
 * It clips to that square and hands a Pen to glyph, whose switch draws the code's shape. Pen
 * bundles the context with the GlyphInk colours and wraps common strokes and fills, and the shared
 * shape helpers build on it. Every glyph works in grid units with y growing downward, and
 * drawFunctionGlyph's save and restore hand the caller back its transform, clip and line cap.
 */
#include "res/keymap/keymap_icons.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace pavo::skin {
namespace {

// Every glyph is drawn on a 24 x 24 grid centred on the origin; the caller's
// transform fits that grid into the icon's square.
constexpr double kGrid = 24;

// Each helper builds a path and ends by stroking or filling it. That consumes the path, so helpers
// can follow one another without clearing it. width and inkColour are the exceptions: they only
// set state and leave the path for the caller to stroke.
struct Pen {
  cairo_t* cr;
  GlyphInk ink;

  void width(double w) const { cairo_set_line_width(cr, w); }
  // An alpha below 1 is used only by keycap's faded rule; stroke and fill always pass full alpha.
  void inkColour(double alpha = 1) const { setColour(cr, ink.ink, alpha); }
  // Width and ink are set right before stroking, so a width or colour set by a raw cairo call
  // earlier in a glyph (such as the colour wheel in case 138) never carries into a Pen stroke. The
  // default width of 2 grid units is 2 pixels on a 24-pixel glyph.
  void stroke(double w = 2) const {
    width(w);
    inkColour();
    cairo_stroke(cr);
  }
  void fill() const {
    inkColour();
    cairo_fill(cr);
  }
  void line(double x0, double y0, double x1, double y1, double w = 2) const {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    stroke(w);
  }
  // An open arrow head at (x, y) pointing along angle a.
  void head(double x, double y, double a, double len = 4.5, double w = 2) const {
    // Each barb sits len back from the tip and is turned 0.75 radians off the shaft. Example:
    // arrow(8, 0, -8, 0, 6) gives a = π, so the barbs land at about (-3.6, -4.1) and (-3.6, 4.1),
    // a V that opens to the right.
    cairo_move_to(cr, x - len * std::cos(a - 0.75), y - len * std::sin(a - 0.75));
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x - len * std::cos(a + 0.75), y - len * std::sin(a + 0.75));
    stroke(w);
  }
  void arrow(double x0, double y0, double x1, double y1, double len = 4.5, double w = 2) const {
    line(x0, y0, x1, y1, w);
    // The head's angle is taken from the shaft itself, so any start and end give a head that
    // points away from the start.
    head(x1, y1, std::atan2(y1 - y0, x1 - x0), len, w);
  }
  void disc(double x, double y, double r) const {
    // A new sub-path stops cairo_arc from joining a line to the point where the path last ended.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fill();
  }
  void ring(double x, double y, double r, double w = 2) const {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    stroke(w);
  }
  void box(double x, double y, double w, double h, double r, double lw = 2) const {
    roundedRect(cr, x, y, w, h, r);
    stroke(lw);
  }
  void filledBox(double x, double y, double w, double h, double r) const {
    roundedRect(cr, x, y, w, h, r);
    fill();
  }
  void word(const char* s, double x, double y, double w, double h, double px, bool bold = true) const {
    text(cr, s, x, y, w, h, px, ink.ink, bold);
  }
  // A round badge at the lower right, cut out of the ground so it reads
  // apart from the main symbol.
  void badge(double x = 6.5, double y = 6.5, double r = 5.8) const {
    // The ground-coloured disc is 1.6 units wider than the ring, which leaves a gap of ground
    // between the ring and anything drawn under it. With the defaults the cut disc has radius 7.4
    // about (6.5, 6.5) and reaches 13.9, past the grid's edge at 12, where drawFunctionGlyph's
    // clip trims it. A badge must come after the main symbol, or the symbol would paint over the
    // cut.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r + 1.6, 0, 2 * M_PI);
    setColour(cr, ink.ground);
    cairo_fill(cr);
    ring(x, y, r, 1.6);
  }
};

// ---- shared shapes ----

void speaker(const Pen& p, double dx) {
  // The speaker is one filled outline: a box 7 tall from dx - 10 to dx - 6 that flares to a
  // 17-tall mouth at dx - 0.5. Every caller passes dx = 0, so the mouth ends just left of the
  // origin and the right half stays free for the volume marks.
  cairo_move_to(p.cr, dx - 10, -3.5);
  cairo_line_to(p.cr, dx - 6, -3.5);
  cairo_line_to(p.cr, dx - 0.5, -8.5);
  cairo_line_to(p.cr, dx - 0.5, 8.5);
  cairo_line_to(p.cr, dx - 6, 3.5);
  cairo_line_to(p.cr, dx - 10, 3.5);
  cairo_close_path(p.cr);
  p.fill();
}

void triangle(const Pen& p, double x, double y, double w, double h, bool right = true) {
  // (x, y) is the left end and the vertical centre whichever way the triangle points. The tip is
  // on the right edge when right is true and on the left otherwise. Example: triangle(p, -8, 0, 9,
  // 15, false) has its tip at (-8, 0) and its back at x = 1.
  const double tip = right ? x + w : x;
  const double back = right ? x : x + w;
  cairo_move_to(p.cr, back, y - h / 2);
  cairo_line_to(p.cr, tip, y);
  cairo_line_to(p.cr, back, y + h / 2);
  cairo_close_path(p.cr);
  p.fill();
}

void padlockBadge(const Pen& p) {
  // The shackle is the half circle of radius 2.1 about (6.5, 5) from π to 2π, which runs over the
  // top because y grows downward. The body box starts at y = 5 and covers the shackle's open ends.
  p.badge(6.5, 6.5, 6.2);
  cairo_new_sub_path(p.cr);
  cairo_arc(p.cr, 6.5, 5, 2.1, M_PI, 2 * M_PI);
  p.stroke(1.4);
  p.filledBox(3.6, 5, 5.8, 4.3, 0.8);
}

void plusMinusBadge(const Pen& p, bool plus) {
  // The horizontal bar is always drawn and the vertical one is added only for plus. Both span 5.8
  // units centred on the default badge at (6.5, 6.5).
  p.badge();
  p.line(3.6, 6.5, 9.4, 6.5, 1.8);
  if (plus) p.line(6.5, 3.6, 6.5, 9.4, 1.8);
}

void swapBadge(const Pen& p) {
  // Two small arrows point opposite ways, the upper one right and the lower one left. Their heads
  // are 2.2 long and their strokes 1.3 wide so they fit inside the 5.8-radius badge.
  p.badge();
  p.arrow(3.2, 4.8, 9.6, 4.8, 2.2, 1.3);
  p.arrow(9.8, 8.4, 3.4, 8.4, 2.2, 1.3);
}

void crossBadge(const Pen& p) {
  p.badge();
  p.line(4.2, 4.2, 8.8, 8.8, 1.8);
  p.line(8.8, 4.2, 4.2, 8.8, 1.8);
}

void clockFace(const Pen& p, double x, double y, double r, double w = 2) {
  // The hands run from 60% of the radius above the centre down to the centre, then to half the
  // radius right and 30% below. They are stroked at 80% of the ring's width.
  p.ring(x, y, r, w);
  cairo_move_to(p.cr, x, y - r * 0.6);
  cairo_line_to(p.cr, x, y);
  cairo_line_to(p.cr, x + r * 0.5, y + r * 0.3);
  p.stroke(w * 0.8);
}

void clockBadge(const Pen& p) {
  // This is clockFace's two-hand shape, laid on the default badge at fixed coordinates rather than
  // scaled from a radius.
  p.badge();
  cairo_move_to(p.cr, 6.5, 3.2);
  cairo_line_to(p.cr, 6.5, 6.7);
  cairo_line_to(p.cr, 8.9, 7.9);
  p.stroke(1.4);
}

void keycap(const Pen& p, double x, double y, double w, double h) {
  // The rule 3 units above the bottom edge uses raw width and inkColour calls rather than
  // Pen::stroke, because stroke would reset the alpha to 1.
  p.box(x, y, w, h, 2.5);
  cairo_move_to(p.cr, x + 2.5, y + h - 3);
  cairo_line_to(p.cr, x + w - 2.5, y + h - 3);
  p.width(1.2);
  p.inkColour(0.55);
  cairo_stroke(p.cr);
}

void keyboardShape(const Pen& p, double x, double y, double w, double h) {
  p.box(x, y, w, h, 2.5, 1.8);
  // Two rows of five keys share the width less 4 units of margin. For w = 20 the step is 3.2 and
  // each key 1.8 wide. The rows sit at y + 2.4 and y + 5.8, and a space bar half the width wide
  // lies 4.2 above the bottom.
  const double step = (w - 4) / 5;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; ++c) p.filledBox(x + 2.4 + c * step, y + 2.4 + r * 3.4, step - 1.4, 2.2, 0.4);
  p.filledBox(x + w * 0.25, y + h - 4.2, w * 0.5, 2.2, 0.4);
}

void windowsPanes(const Pen& p, double x, double y, double side) {
  // The gap is 12% of the side and each of the four panes takes half of what remains. For side 14
  // the gap is 1.68 and each pane 6.16.
  const double g = side * 0.12, q = (side - g) / 2;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) p.filledBox(x + c * (q + g), y + r * (q + g), q, q, 0.8);
}

// Eight rays around a disc.
void sun(const Pen& p, double x, double y, double r, double rays, bool filled) {
  // The rays start 2.2 units beyond the disc's edge and are rays units long. A filled disc and an
  // outline ring separate case 145 from case 144.
  if (filled)
    p.disc(x, y, r);
  else
    p.ring(x, y, r, 2);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    p.line(x + (r + 2.2) * std::cos(a), y + (r + 2.2) * std::sin(a), x + (r + 2.2 + rays) * std::cos(a),
           y + (r + 2.2 + rays) * std::sin(a), 1.8);
  }
}

void powerSymbol(const Pen& p, double x, double y, double r, double w) {
  // The ring runs clockwise from 0.65 radians right of straight up, round the bottom, to 0.65 left
  // of it, leaving a 1.3-radian gap at the top. The stem passes through that gap, from 1.5 above
  // the ring down to 15% of the radius above the centre.
  cairo_new_sub_path(p.cr);
  cairo_arc(p.cr, x, y, r, -M_PI / 2 + 0.65, -M_PI / 2 - 0.65 + 2 * M_PI);
  p.stroke(w);
  p.line(x, y - r - 1.5, x, y - r * 0.15, w);
}

// A four-pointed spark.
void spark(const Pen& p, double x, double y, double r) {
  // Each side is a curve whose two control points sit on the diagonal at 15% of r from the centre.
  // This pulls the sides inward so the four points stay sharp.
  cairo_move_to(p.cr, x, y - r);
  cairo_curve_to(p.cr, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
  cairo_curve_to(p.cr, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
  cairo_curve_to(p.cr, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
  cairo_curve_to(p.cr, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
  cairo_close_path(p.cr);
  p.fill();
}

void sineWave(const Pen& p, double x0, double x1, double y, double amp, double periods) {
  // 40 steps give 41 points from x0 to x1. y subtracts the sine, so the wave first rises on
  // screen. Example: with periods 2.5, case 143 puts two and a half cycles in the same 16 units
  // where case 142 puts one.
  const int steps = 40;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double x = x0 + (x1 - x0) * t, yy = y - amp * std::sin(t * periods * 2 * M_PI);
    if (i == 0)
      cairo_move_to(p.cr, x, yy);
    else
      cairo_line_to(p.cr, x, yy);
  }
  p.stroke(2);
}

void mouseBody(const Pen& p, int filledButton) {
  // filledButton: 0 none, 1 left, 2 right, 3 wheel
  const double x = -7, y = -10.5, w = 14, h = 21, r = 5.5, split = -1.5;
  // The half-button highlight is clipped to the body outline so the accent follows its rounded top
  // corner. The rectangle is 9 units tall, from the top at -10.5 down to the split at -1.5. It
  // covers x = -7 to 0 for 1 and 0 to 7 for 2.
  if (filledButton == 1 || filledButton == 2) {
    cairo_save(p.cr);
    roundedRect(p.cr, x, y, w, h, r);
    cairo_clip(p.cr);
    cairo_rectangle(p.cr, filledButton == 1 ? x : 0, y, w / 2, split - y);
    setColour(p.cr, p.ink.accent);
    cairo_fill(p.cr);
    cairo_restore(p.cr);
  }
  // The outline, the split line and the divider between the buttons are drawn over the highlight,
  // so it never hides them.
  p.box(x, y, w, h, r, 2);
  p.line(x, split, x + w, split, 1.6);
  p.line(0, y, 0, split, 1.6);
  // The wheel is filled after the divider at x = 0 and hides the divider where they overlap.
  // fill_preserve keeps the wheel's path for its outline. The fill is the accent for 3 and the
  // ground otherwise.
  roundedRect(p.cr, -1.7, -8, 3.4, 5, 1.7);
  setColour(p.cr, filledButton == 3 ? p.ink.accent : p.ink.ground);
  cairo_fill_preserve(p.cr);
  p.stroke(1.4);
}

// ---- the glyphs by HW code ----

void glyph(const Pen& p, int code) {
  // hasGlyph lists exactly the cases handled here, so a new glyph needs a case in both switches.
  // The default draws nothing.
  cairo_t* cr = p.cr;
  switch (code) {
    // Multimedia.
    case 115: {  // media select: a pair of notes
      p.line(-4.5, 6, -4.5, -8, 2);
      p.line(7.5, 3.5, 7.5, -10.5, 2);
      cairo_move_to(cr, -5.5, -8.5);
      cairo_line_to(cr, 8.5, -11);
      cairo_line_to(cr, 8.5, -7);
      cairo_line_to(cr, -5.5, -4.5);
      cairo_close_path(cr);
      p.fill();
      // Each note head is a disc stretched 1.3 times wide inside save and restore, so the scale
      // reaches no later stroke.
      cairo_save(cr);
      cairo_translate(cr, -7.5, 6.5);
      cairo_scale(cr, 1.3, 1);
      p.disc(0, 0, 3.2);
      cairo_restore(cr);
      cairo_save(cr);
      cairo_translate(cr, 4.5, 4);
      cairo_scale(cr, 1.3, 1);
      p.disc(0, 0, 3.2);
      cairo_restore(cr);
      break;
    }
    case 111:  // play / pause
      triangle(p, -10, 0, 10, 16);
      p.filledBox(3, -8, 3.4, 16, 0.8);
      p.filledBox(8.6, -8, 3.4, 16, 0.8);
      break;
    case 110: p.filledBox(-7.5, -7.5, 15, 15, 2); break;  // stop
    case 108:  // next track
      triangle(p, -10, 0, 9, 15);
      triangle(p, -1.5, 0, 9, 15);
      p.filledBox(8, -7.5, 3, 15, 0.6);
      break;
    case 109:  // previous track
      p.filledBox(-11, -7.5, 3, 15, 0.6);
      triangle(p, -8, 0, 9, 15, false);
      triangle(p, 0.5, 0, 9, 15, false);
      break;
    case 114:  // volume down
      speaker(p, 0);
      p.line(4, 0, 11, 0, 2.2);
      break;
    case 113:  // volume up
      speaker(p, 0);
      p.line(4, 0, 11, 0, 2.2);
      p.line(7.5, -3.5, 7.5, 3.5, 2.2);
      break;
    case 112:  // mute
      speaker(p, 0);
      p.line(3.5, -4, 10.5, 3, 2.2);
      p.line(10.5, -4, 3.5, 3, 2.2);
      break;
    case 121:  // back
      p.ring(0, 0, 10, 1.8);
      p.arrow(5.5, 0, -5.5, 0, 5);
      break;
    case 122:  // forward
      p.ring(0, 0, 10, 1.8);
      p.arrow(-5.5, 0, 5.5, 0, 5);
      break;
    case 123:  // stop loading
      p.ring(0, 0, 10, 1.8);
      p.line(-4.5, -4.5, 4.5, 4.5, 2.2);
      p.line(4.5, -4.5, -4.5, 4.5, 2.2);
      break;
    case 124: {  // refresh
      cairo_new_sub_path(cr);
      // The arc starts 0.5 radians right of straight up and stops 0.35 short of a full turn. The
      // arrowhead is a filled triangle placed at the arc's start point, about (3.8, -7.0).
      cairo_arc(cr, 0, 0, 8, -M_PI / 2 + 0.5, -M_PI / 2 + 2 * M_PI - 0.35);
      p.stroke(2.2);
      const double a = -M_PI / 2 + 0.5;
      const double x = 8 * std::cos(a), y = 8 * std::sin(a);
      cairo_move_to(cr, x + 1.2, y - 5.8);
      cairo_line_to(cr, x + 1.6, y + 1.2);
      cairo_line_to(cr, x - 5.4, y + 0.2);
      cairo_close_path(cr);
      p.fill();
      break;
    }
    case 125: {  // favourites
      // Ten points alternate between radius 11 and 4.6, a step of π/5 apart starting straight up,
      // which gives a five-pointed star shifted 0.8 down. Round joins blunt its tips, and the join
      // is then set back to miter, cairo's default.
      for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 11 : 4.6;
        const double a = -M_PI / 2 + i * M_PI / 5;
        if (i == 0)
          cairo_move_to(cr, r * std::cos(a), r * std::sin(a) + 0.8);
        else
          cairo_line_to(cr, r * std::cos(a), r * std::sin(a) + 0.8);
      }
      cairo_close_path(cr);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      p.stroke(2);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      break;
    }
    case 119:  // search
      p.ring(-2.5, -2.5, 6.5, 2.2);
      p.line(2.3, 2.3, 9.5, 9.5, 3.2);
      break;
    case 116:  // e-mail
      p.box(-11, -7.5, 22, 15, 2);
      cairo_move_to(cr, -10, -6.5);
      cairo_line_to(cr, 0, 1.5);
      cairo_line_to(cr, 10, -6.5);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      p.stroke(1.8);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      break;
    case 120:  // home
      cairo_move_to(cr, -11, -0.5);
      cairo_line_to(cr, 0, -10.5);
      cairo_line_to(cr, 11, -0.5);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      p.stroke(2.2);
      cairo_move_to(cr, -7.5, -3);
      cairo_line_to(cr, -7.5, 10);
      cairo_line_to(cr, 7.5, 10);
      cairo_line_to(cr, 7.5, -3);
      p.stroke(2);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      p.filledBox(-2.4, 3.5, 4.8, 6.5, 0.6);
      break;
    case 118:  // my computer
      p.box(-11, -10, 22, 15, 2);
      p.filledBox(-8.5, -7.5, 17, 10, 0.5);
      p.line(0, 5, 0, 8.5, 2);
      p.line(-6, 9.5, 6, 9.5, 2.2);
      break;
    case 117:  // calculator
      p.box(-8, -11, 16, 22, 2.5);
      p.filledBox(-5, -8, 10, 4.5, 0.8);
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.filledBox(-5 + c * 3.8, -1 + r * 3.8, 2.6, 2.6, 0.5);
      break;

    // Mouse.
    case 126: p.arrow(8, 0, -8, 0, 6, 2.6); break;
    // Cases 126 to 129 are plain arrows pointing left, right, up and down, with heavier shafts
    // (2.6) and heads (6) than the defaults.
    case 127: p.arrow(-8, 0, 8, 0, 6, 2.6); break;
    case 128: p.arrow(0, 8, 0, -8, 6, 2.6); break;
    case 129: p.arrow(0, -8, 0, 8, 6, 2.6); break;
    case 130: mouseBody(p, 1); break;
    case 131: mouseBody(p, 2); break;
    case 132: mouseBody(p, 3); break;
    case 133:  // wheel up
      // The mouse moves 3.5 left inside save and restore, which leaves room for the arrow at x =
      // 8.5 beside it.
      cairo_save(cr);
      cairo_translate(cr, -3.5, 0);
      mouseBody(p, 3);
      cairo_restore(cr);
      p.arrow(8.5, 5, 8.5, -6, 3.5, 2);
      break;
    case 134:  // wheel down
      cairo_save(cr);
      cairo_translate(cr, -3.5, 0);
      mouseBody(p, 3);
      cairo_restore(cr);
      p.arrow(8.5, -6, 8.5, 5, 3.5, 2);
      break;
    case 199:  // left double click
      cairo_save(cr);
      // The mouse shifts right and down. Two arcs of radius 3.5 and 7 about (-4, -9), from 0.55π
      // to 1.2π, curve round its upper left corner as click lines.
      cairo_translate(cr, 2.5, 1);
      mouseBody(p, 1);
      cairo_restore(cr);
      for (int i = 0; i < 2; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, -4, -9, 3.5 + 3.5 * i, M_PI * 0.55, M_PI * 1.2);
        p.stroke(1.6);
      }
      break;
    case 158:  // unit of time
      clockFace(p, 0, 0, 10, 2);
      break;
    case 157:  // unit of distance: a pixel grid, one pixel lit
      // A 3 by 3 grid of 6-unit cells, 7 apart, starting at -10. Each cell's path is filled or
      // stroked before the next cell is added, so only the centre cell takes the accent fill.
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
          roundedRect(cr, -10 + c * 7, -10 + r * 7, 6, 6, 1);
          if (r == 1 && c == 1) {
            setColour(cr, p.ink.accent);
            cairo_fill(cr);
          } else {
            p.stroke(1.3);
          }
        }
      break;
    case 173:  // delay before the first repeat: an hourglass
      p.line(-7, -10, 7, -10, 2.2);
      p.line(-7, 10, 7, 10, 2.2);
      // Each side of the hourglass is two curves that meet at the centre. Both sides form one path
      // stroked once, then a small filled triangle in the lower bulb is the sand.
      cairo_move_to(cr, -5.5, -10);
      cairo_curve_to(cr, -5.5, -3, 0, -2, 0, 0);
      cairo_curve_to(cr, 0, 2, -5.5, 3, -5.5, 10);
      cairo_move_to(cr, 5.5, -10);
      cairo_curve_to(cr, 5.5, -3, 0, -2, 0, 0);
      cairo_curve_to(cr, 0, 2, 5.5, 3, 5.5, 10);
      p.stroke(1.8);
      cairo_move_to(cr, -3.5, 9);
      cairo_line_to(cr, 0, 4.5);
      cairo_line_to(cr, 3.5, 9);
      cairo_close_path(cr);
      p.fill();
      break;

    // Power.
    case 75: {  // wake: the sun coming up
      // The clip ends at y = 4.5, the disc's centre, so only its upper half shows. Five rays at π
      // to 2π in steps of π/4 fan over that half, from 8.5 to 11.5 units out, and the horizon line
      // is drawn across them last.
      cairo_save(cr);
      cairo_rectangle(cr, -12, -12, 24, 16.5);
      cairo_clip(cr);
      p.disc(0, 4.5, 6);
      cairo_restore(cr);
      for (int i = 0; i < 5; ++i) {
        const double a = M_PI + i * M_PI / 4;
        p.line(8.5 * std::cos(a), 4.5 + 8.5 * std::sin(a), 11.5 * std::cos(a), 4.5 + 11.5 * std::sin(a), 1.8);
      }
      p.line(-11.5, 7.5, 11.5, 7.5, 2);
      break;
    }
    case 76:  // sleep: a moon and a z
      // The crescent is the disc less a second disc, cut inside a group so
      // the ground under the glyph stays.
      cairo_push_group(cr);
      p.disc(-1.5, 1.5, 9);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_arc(cr, 3.5, -2.5, 7.2, 0, 2 * M_PI);
      cairo_fill(cr);
      // The operator goes back to OVER before the group is painted; painting with CLEAR would
      // erase the ground instead of drawing the moon, and the z's stroke would clear too.
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_pop_group_to_source(cr);
      cairo_paint(cr);
      cairo_move_to(cr, 5.5, -11);
      cairo_line_to(cr, 10.5, -11);
      cairo_line_to(cr, 5.5, -5.5);
      cairo_line_to(cr, 10.5, -5.5);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      p.stroke(1.6);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      break;
    case 77: powerSymbol(p, 0, 1, 9, 2.6); break;

    // Keyboard functions.
    case 170:
    case 169:
    case 168: {  // Bluetooth devices 3, 2, 1
      // The rune is one open path that zig-zags through its spine at x = -3.5. Round joins smooth
      // its corners.
      cairo_move_to(cr, -8.5, -5);
      cairo_line_to(cr, 1.5, 4.5);
      cairo_line_to(cr, -3.5, 9.5);
      cairo_line_to(cr, -3.5, -9.5);
      cairo_line_to(cr, 1.5, -4.5);
      cairo_line_to(cr, -8.5, 5);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      p.stroke(2);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      p.badge(6.5, 5.5, 6.2);
      // Codes 170, 169 and 168 share this shape and differ only in the digit on the badge.
      const char* digit = code == 170 ? "3" : code == 169 ? "2" : "1";
      p.word(digit, 1, 0, 11, 11, 9);
      break;
    }
    case 167:  // wired / wireless: a plug, a slash, radio waves
      // A filled box with two prongs below and a cord above forms the plug. A thin slash follows,
      // then a dot under two arcs of radius 5 and 9.5 spanning -0.8π to -0.2π, which is the upper
      // side because y grows downward.
      p.filledBox(-11.5, -8, 7, 7.5, 1.2);
      p.line(-10, -0.5, -10, 3, 1.6);
      p.line(-6, -0.5, -6, 3, 1.6);
      p.line(-8, -8, -8, -11, 2);
      p.line(-1.5, 10, 1.5, -10, 1.5);
      p.disc(7.5, 8, 1.8);
      for (int i = 0; i < 2; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 7.5, 8, 5 + 4.5 * i, -M_PI * 0.8, -M_PI * 0.2);
        p.stroke(1.8);
      }
      break;
    case 171: {  // game mode: a game pad
      // One closed outline of lines and curves makes the pad's body and grips. A cross at the left
      // and two dots at the right are added over it.
      cairo_move_to(cr, -6, -6);
      cairo_line_to(cr, 6, -6);
      cairo_curve_to(cr, 11, -6, 12, 2, 11.5, 6);
      cairo_curve_to(cr, 11, 9, 8, 9.5, 5.5, 5);
      cairo_line_to(cr, -5.5, 5);
      cairo_curve_to(cr, -8, 9.5, -11, 9, -11.5, 6);
      cairo_curve_to(cr, -12, 2, -11, -6, -6, -6);
      cairo_close_path(cr);
      p.stroke(1.8);
      p.line(-9.5, -0.5, -3.5, -0.5, 1.8);
      p.line(-6.5, -3.5, -6.5, 2.5, 1.8);
      p.disc(4, 0.5, 1.5);
      p.disc(7.5, -2.5, 1.5);
      break;
    }
    case 172:  // ECO: a leaf
      // Two curves from (-9, 9) to (10, -10) and back enclose the leaf. The vein is a separate
      // curve from the same corner.
      cairo_move_to(cr, -9, 9);
      cairo_curve_to(cr, -10, -4, -2, -10, 10, -10);
      cairo_curve_to(cr, 10, 2, 4, 10, -9, 9);
      cairo_close_path(cr);
      p.stroke(2);
      cairo_move_to(cr, -9, 9);
      cairo_curve_to(cr, -3, 2, 1, -2, 6, -6);
      p.stroke(1.6);
      break;
    case 155:  // Windows / Mac layout
      // The panes sit top left and a character drawn by p.word with bold off sits to their right.
      // Two arrows below point both ways.
      windowsPanes(p, -11, -10.5, 9.5);
      p.word("\u2318", 0.5, -11, 11.5, 11.5, 12, false);
      p.arrow(-9, 5, 9, 5, 3, 1.6);
      p.arrow(9, 9.5, -9, 9.5, 3, 1.6);
      break;
    case 153:  // Win key lock
      // Panes of side 14 fill most of the upper left, and the padlock badge cuts into their lower
      // right corner.
      windowsPanes(p, -11, -11, 14);
      padlockBadge(p);
      break;
    case 154:  // Fn lock
      p.word("Fn", -12, -10, 17, 13, 12);
      padlockBadge(p);
      break;
    case 150:  // keyboard lock
      keyboardShape(p, -12, -9, 20, 13);
      padlockBadge(p);
      break;
    case 174:  // key repeat rate
      // Three lines left of the keycap, 5, 4 and 3 units long from top to bottom, trail it.
      keycap(p, -4, -8, 15, 15);
      // The letter's box is 2.5 shorter than the keycap so the letter sits above the keycap's
      // bottom rule; case 175 does the same.
      p.word("A", -4, -8, 15, 12.5, 9);
      p.line(-12, -4, -7, -4, 1.8);
      p.line(-11, 0, -7, 0, 1.8);
      p.line(-10, 4, -7, 4, 1.8);
      break;
    case 175:  // key response delay
      keycap(p, -12, -11, 16, 16);
      p.word("A", -12, -11, 16, 13.5, 9);
      clockBadge(p);
      break;
    case 156:  // the Fn key
      keycap(p, -10.5, -10.5, 21, 21);
      p.word("Fn", -10.5, -10.5, 21, 17, 11);
      break;
    case 159: {  // programmable keyboard: a keyboard and a gear
      keyboardShape(p, -12, -9, 20, 13);
      // The gear is drawn on a badge: six teeth from 3.2 to 5 units out, one every π/3, round a
      // hub disc of radius 2.6.
      p.badge(6.5, 6.5, 5.6);
      for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        p.line(6.5 + 3.2 * std::cos(a), 6.5 + 3.2 * std::sin(a), 6.5 + 5 * std::cos(a), 6.5 + 5 * std::sin(a), 1.8);
      }
      p.disc(6.5, 6.5, 2.6);
      break;
    }
    case 152:  // Caps Lock and Ctrl exchanged
      // Caps lock: an outlined up arrow over a bar.
      cairo_move_to(cr, -7, -11);
      cairo_line_to(cr, -12, -5.5);
      cairo_line_to(cr, -9.3, -5.5);
      cairo_line_to(cr, -9.3, -2);
      cairo_line_to(cr, -4.7, -2);
      cairo_line_to(cr, -4.7, -5.5);
      cairo_line_to(cr, -2, -5.5);
      cairo_close_path(cr);
      // One round join serves both the arrow outline and the caret; it is set back to miter before
      // the two swap arrows.
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      p.stroke(1.5);
      p.line(-9.3, 0.5, -4.7, 0.5, 1.5);
      // Ctrl: a caret.
      cairo_move_to(cr, 2.5, -3);
      cairo_line_to(cr, 7, -9.5);
      cairo_line_to(cr, 11.5, -3);
      p.stroke(2);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      p.arrow(-9, 5.5, 9, 5.5, 3, 1.6);
      p.arrow(9, 10, -9, 10, 3, 1.6);
      break;

    // Backlight functions.
    case 148: {  // background colour: a key over coloured light
      // Three strips at hue fractions 0, 1/3 and 2/3 lie under the keycap. They are filled with
      // raw colours rather than ink, so they keep their colour in every look.
      for (int i = 0; i < 3; ++i) {
        roundedRect(cr, -11 + i * 6, 3, 6.5, 4, 1);
        setColour(cr, hue(i / 3.0));
        cairo_fill(cr);
      }
      keycap(p, -9, -11, 14, 13);
      swapBadge(p);
      break;
    }
    case 138: {  // effect colour: a colour wheel
      // Twelve arcs of π/6 each are stroked 4 wide in hue i/12. Each one overlaps the next by 0.03
      // radians so no seam shows. The raw line width does not reach spark or the badge, because
      // both set their own.
      for (int i = 0; i < 12; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, -3, -3, 7.5, i * M_PI / 6, (i + 1) * M_PI / 6 + 0.03);
        setColour(cr, hue(i / 12.0));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
      }
      spark(p, -3, -3, 3.6);
      swapBadge(p);
      break;
    }
    case 137:  // lighting effect
      spark(p, -3.5, -3.5, 8);
      spark(p, 6.5, -9, 3);
      p.disc(-10, 6, 1.4);
      swapBadge(p);
      break;
    case 144:  // darker
      sun(p, -3, -3, 4, 2.6, false);
      plusMinusBadge(p, false);
      break;
    case 145:  // brighter
      sun(p, -3, -3, 4, 2.6, true);
      plusMinusBadge(p, true);
      break;
    case 135:  // backlight on / off
      // The eight rays are offset π/8 from the axes, so the two nearest the top straddle the power
      // symbol's stem rather than meeting it.
      for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + M_PI / 8;
        p.line(9 * std::cos(a), 1 + 9 * std::sin(a), 11.5 * std::cos(a), 1 + 11.5 * std::sin(a), 1.6);
      }
      powerSymbol(p, 0, 1, 5.8, 2);
      break;
    case 139:  // leave the lighting effect
      spark(p, -3.5, -3.5, 8);
      crossBadge(p);
      break;
    case 136: {  // custom per-key lighting
      // Nine cells take hues spread over (r * 3 + c) / 9, shifted by 0.05.
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
          roundedRect(cr, -11 + c * 6.2, -11 + r * 6.2, 5, 5, 1);
          setColour(cr, hue((r * 3 + c) / 9.0 + 0.05));
          cairo_fill(cr);
        }
      // The default badge here carries only a plain disc.
      p.badge();
      p.disc(6.5, 6.5, 2.6);
      break;
    }
    case 143:  // faster effect
      sineWave(p, -11, 5, -3, 4.5, 2.5);
      plusMinusBadge(p, true);
      break;
    case 142:  // slower effect
      sineWave(p, -11, 5, -3, 4.5, 1);
      plusMinusBadge(p, false);
      break;
    case 146:  // effect towards the left
    case 147: {  // effect towards the right
      const bool left = code == 146;
      // The gradient runs from alpha 0.1 on the side the effect leaves to full ink on the side it
      // heads for. All three bars are added to one path and filled once with it.
      cairo_pattern_t* g = cairo_pattern_create_linear(left ? 11 : -11, 0, left ? -11 : 11, 0);
      cairo_pattern_add_color_stop_rgba(g, 0, p.ink.ink.r, p.ink.ink.g, p.ink.ink.b, 0.1);
      cairo_pattern_add_color_stop_rgba(g, 1, p.ink.ink.r, p.ink.ink.g, p.ink.ink.b, 1);
      for (int i = 0; i < 3; ++i) {
        roundedRect(cr, -11, -8.5 + i * 6.5, 22, 4, 2);
      }
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      // For left the triangle's x is the tip itself, at -11.5. For right x is 4.5 and the tip lies
      // 7 further on, at 11.5.
      const double tip = left ? -11.5 : 11.5;
      triangle(p, left ? tip : tip - 7, 7, 7, 10, !left);
      break;
    }
    default: break;
  }
}

// The codes listed here match the cases in glyph one for one. A code added to glyph alone is
// refused by drawFunctionGlyph, and a code added here alone reports true but draws nothing.
bool hasGlyph(int code) {
  switch (code) {
    case 75: case 76: case 77:
    case 108: case 109: case 110: case 111: case 112: case 113: case 114: case 115: case 116: case 117:
    case 118: case 119: case 120: case 121: case 122: case 123: case 124: case 125:
    case 126: case 127: case 128: case 129: case 130: case 131: case 132: case 133: case 134:
    case 157: case 158: case 173: case 199:
    case 135: case 136: case 137: case 138: case 139: case 142: case 143: case 144: case 145: case 146:
    case 147: case 148: case 150: case 152: case 153: case 154: case 155: case 156: case 159:
    case 167: case 168: case 169: case 170: case 171: case 172: case 174: case 175:
      return true;
    default: return false;
  }
}

}  // namespace

bool drawFunctionGlyph(cairo_t* cr, int hwCode, double cx, double cy, double size, const GlyphInk& ink) {
  // Returns false before touching the context for an unknown code or a size of zero or less. The
  // scale is size / 24: a 32-pixel glyph gives about 1.33, so a width-2 stroke comes out about 2.7
  // pixels wide.
  if (!hasGlyph(hwCode) || size <= 0) return false;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  const double s = size / kGrid;
  cairo_scale(cr, s, s);
  // Nothing leaves the glyph's square.
  cairo_rectangle(cr, -kGrid / 2, -kGrid / 2, kGrid, kGrid);
  cairo_clip(cr);
  // Round caps apply to every stroke in the glyph; the restore below gives the caller back its own
  // cap, clip and transform.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  glyph(Pen{cr, ink}, hwCode);
  cairo_restore(cr);
  return true;
}

}  // namespace pavo::skin
