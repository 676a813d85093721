/*
 * Registers the two test pictures at load time, each drawn from plain rectangle fills of fixed
 * colours.
 */
#include "res/test_bitmaps.h"

#include "res/draw.h"
#include "res/skin.h"

namespace pavo::res {
namespace {

void drawBackground(cairo_t* cr, int w, int h) {
  // Later fills paint over earlier ones, so the block lies on the panel, which lies on the key
  // colour.
  fill(cr, {0, 0, w, h}, kTestKey);
  fill(cr, kTestPanel, kTestPanelColor);
  fill(cr, kTestBlock, kTestBlockColor);
}

void drawHover(cairo_t* cr, int w, int h) { fill(cr, {0, 0, w, h}, kTestHoverColor); }

}  // namespace

PAVO_RES_BITMAP(kTestBackgroundId, kTestWidth, kTestHeight, drawBackground);
PAVO_RES_BITMAP(kTestHoverId, kTestWidth, kTestHeight, drawHover);

}  // namespace pavo::res
