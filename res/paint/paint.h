#pragma once
// What every dialog's pictures are drawn with: colours, rounded shapes,
// text, the window body and the push buttons, and the step that turns a
// painted surface into a picture with the dialog's colour key.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "layout/items.h"
#include "res/skin.h"

typedef struct _cairo cairo_t;

namespace pavo::skin {

enum class Look { Background, Hover, Pressed };

struct Picture {
  int width = 0;
  int height = 0;
  res::Pixels pixels;  // cairo ARGB32, opaque, row after row
};

// Paints onto a clear surface of the size given; what stays clear becomes
// the colour key and no other pixel is exactly the key.
Picture paintPicture(int width, int height, layout::Colour key, const std::function<void(cairo_t*)>& paint);

struct Rgb {
  double r, g, b;
};

constexpr Rgb hex(std::uint32_t v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
Rgb mix(Rgb a, Rgb b, double t);
// A hue 0..1 (taken round the circle) at full saturation.
Rgb hue(double h);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path (and keeps it) with a top-to-bottom blend.
void fillVertical(cairo_t* cr, double top, double bottom, Rgb a, Rgb b);
std::string utf8(const char16_t* text);

enum class Align { Left, Centre, Right };

// Draws one line of text with its ink box placed in the box given.
void text(cairo_t* cr, const std::string& s, double x, double y, double w, double h, double px, Rgb colour,
          bool bold = false, Align align = Align::Centre, double letterSpacing = 0);
// Width of one line of text at a pixel size, as the dialogs lay it out.
int textWidth(cairo_t* cr, const std::string& s, double px);

// ---- palette ----

inline constexpr Rgb kBodyTop = hex(0x262A32);
inline constexpr Rgb kBodyBottom = hex(0x17191E);
inline constexpr Rgb kBodyEdge = hex(0x3D434F);
inline constexpr Rgb kText = hex(0xE6E8EC);
inline constexpr Rgb kTextDim = hex(0x8C93A0);
inline constexpr Rgb kPanel = hex(0x141414);  // the edits' own background, RGB(20, 20, 20)

// ---- shared pieces ----

// The rounded window body with its edge and top highlight.
void windowBody(cairo_t* cr, int w, int h, double radius);
// A push button without caption (the program draws it).
void button(cairo_t* cr, const layout::Box& b, Look look, Rgb accent, double radius = 7);

// A progress bar's track; the pressed look also holds the fill that the
// dialog copies over the track as the bar grows.
void progressBar(cairo_t* cr, const layout::Box& bar, Look look);
// A sunken field for an edit that lies over its box.
void editField(cairo_t* cr, const layout::Box& edit);

enum class Glyph { Help, Hide, Close };
void glyphButton(cairo_t* cr, const layout::Box& b, Glyph glyph, Look look, Rgb accent);

}  // namespace pavo::skin
