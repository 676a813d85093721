// The key assignment dialog's pictures: one set per page drawn around the
// dialog's own table, looks that stay inside the items they belong to, a
// glyph of its own for every function icon, and the pictures at scale 1 as
// they were drawn before.
#include "res/keymap/keymap_pictures.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/bitmap_ids.h"
#include "layout/keymap_layout.h"
#include "platform/ui/graphics.h"
#include "platform/ui/skin_module.h"
#include "res/keymap/keymap_icons.h"
#include "res/skin_pictures.h"

namespace layout = pavo::layout;
using layout::Box;
using layout::KeyMapRole;
using pavo::skin::Picture;
using pavo::skin::renderPicture;

namespace {

constexpr std::uint32_t kKey = 0xFFFF0000u;
constexpr int kTypes[] = {layout::kDeviceType503a, layout::kDeviceType513a, layout::kDeviceType523a,
                          layout::kDeviceType533a};

std::uint32_t at(const Picture& p, int x, int y) { return p.pixels[static_cast<std::size_t>(y) * p.width + x]; }

// The active items of a page (every-page items included) for a device type.
std::vector<layout::KeyMapItem> pageItems(int page, int deviceType) {
  std::vector<layout::KeyMapItem> v;
  for (const layout::KeyMapItem& k : layout::kKeyMapItems) {
    const int itemPage = layout::keyMapItemPage(k.item.id);
    if (k.role == KeyMapRole::Label || !layout::deviceTypeHas(k.deviceTypes, deviceType)) continue;
    if (itemPage == 0 || itemPage == page) v.push_back(k);
  }
  return v;
}

int differing(const Picture& a, const Picture& b, const Box& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += at(a, x, y) != at(b, x, y);
  return n;
}

TEST(KeyMapPictures, EveryIdIsInTheSkinModuleWithTheDialogsSize) {
  std::vector<int> expected;
  for (int id = 107; id <= 127; ++id) expected.push_back(id);
  expected.insert(expected.end(), {151, 152, 153});
  std::vector<int> drawn = pavo::skin::keyMapPictureIds();
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, expected);

  pavo::ui::SkinModule skin;
  ASSERT_TRUE(skin.load()) << skin.error();
  for (int id : expected) {
    const pavo::ui::Bitmap b = skin.bitmap(id);
    ASSERT_TRUE(b.valid()) << id;
    EXPECT_EQ(b.width(), layout::kKeyMapWidth) << id;
    EXPECT_EQ(b.height(), layout::kKeyMapHeight) << id;
    // The module's bitmap is the picture drawn here.
    const Picture p = renderPicture(id);
    ASSERT_EQ(p.width, b.width());
    EXPECT_EQ(b.pixel(p.width / 2, 200), at(p, p.width / 2, 200)) << id;
  }
  skin.unload();
  EXPECT_TRUE(pavo::skin::keyMapPicture(128).pixels.empty());
  EXPECT_TRUE(pavo::skin::keyMapPicture(106).pixels.empty());
}

// Only the rounded outline is the colour key: every item and the whole body
// are solid, and the hover and selected looks share the background's outline.
TEST(KeyMapPictures, ColourKeyOnlyAroundTheOutline) {
  for (int page = 1; page <= 7; ++page) {
    for (int type : kTypes) {
      const layout::BitmapIds ids = layout::keyMapPageBitmapIds(page, type);
      const Picture bg = renderPicture(ids.background);
      EXPECT_EQ(at(bg, 0, 0), kKey);
      EXPECT_EQ(at(bg, bg.width - 1, bg.height - 1), kKey);
      for (int y = 0; y < bg.height; ++y) {
        int first = 0, last = bg.width - 1;
        while (first < bg.width && at(bg, first, y) == kKey) ++first;
        while (last >= 0 && at(bg, last, y) == kKey) --last;
        ASSERT_LT(first, 20) << ids.background << " row " << y;
        for (int x = first; x <= last; ++x) ASSERT_NE(at(bg, x, y), kKey) << ids.background << " " << x << "," << y;
      }
      for (int look : {ids.hover, ids.pressed}) {
        const Picture p = renderPicture(look);
        for (std::size_t i = 0; i < p.pixels.size(); ++i)
          ASSERT_EQ(p.pixels[i] == kKey, bg.pixels[i] == kKey) << look << " pixel " << i;
      }
    }
  }
}

// The dialog copies an item's rectangle from the hover or selected picture:
// each look differs from the background there (except on the boxes of
// captions, which answer no click), and nowhere else, so a copied rectangle
// never cuts a shape in half.
TEST(KeyMapPictures, LooksChangeOnlyInsideTheirItems) {
  for (int page = 1; page <= 7; ++page) {
    const layout::BitmapIds ids = layout::keyMapPageBitmapIds(page, layout::kDeviceType503a);
    const Picture bg = renderPicture(ids.background), hover = renderPicture(ids.hover),
                  pressed = renderPicture(ids.pressed);
    const auto items = pageItems(page, layout::kDeviceType503a);
    for (const layout::KeyMapItem& k : items) {
      const int id = k.item.id;
      // The record area's rows lie under the combination's edit.
      if (id >= layout::ID_KM_COMBO_KEY_ROW_FIRST && id <= layout::ID_KM_COMBO_KEY_ROW_LAST) continue;
      const Box& r = k.item.rect;
      // A caption's box answers no click: it shows no hover or selected look.
      if (k.role == KeyMapRole::Area) {
        EXPECT_EQ(differing(bg, hover, r), 0) << "hover of " << id;
        EXPECT_EQ(differing(bg, pressed, r), 0) << "selected look of " << id;
        continue;
      }
      const int enough = std::min(r.width() * r.height() / 10, 60);
      EXPECT_GT(differing(bg, hover, r), enough) << "hover of " << id;
      // Tabs are never selected; the page shown has its own background.
      if (k.role != KeyMapRole::Tab) {
        EXPECT_GT(differing(bg, pressed, r), enough) << "selected look of " << id;
      }
    }
    for (int y = 0; y < bg.height; ++y)
      for (int x = 0; x < bg.width; ++x) {
        const bool inside = std::any_of(items.begin(), items.end(), [&](const layout::KeyMapItem& k) {
          const Box& r = k.item.rect;
          return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        });
        if (inside) continue;
        ASSERT_EQ(at(hover, x, y), at(bg, x, y)) << "page " << page << " hover at " << x << "," << y;
        ASSERT_EQ(at(pressed, x, y), at(bg, x, y)) << "page " << page << " selected look at " << x << "," << y;
      }
  }
}

// Page 6's background shows exactly the icons its device type has; the
// hover and selected pictures, shared by all types, hold every icon.
TEST(KeyMapPictures, PageSixShowsTheIconsOfItsDeviceType) {
  const Picture all = renderPicture(layout::IDB_KEYMAP_PAGE6_BACKGROUND);
  for (int type : kTypes) {
    const Picture bg = renderPicture(layout::keyMapPageBitmapIds(6, type).background);
    for (const layout::KeyMapItem& k : layout::kKeyMapItems) {
      if (k.role != KeyMapRole::Icon || layout::keyMapItemPage(k.item.id) != 6) continue;
      const Box& r = k.item.rect;
      if (layout::deviceTypeHas(k.deviceTypes, type))
        EXPECT_EQ(differing(bg, all, r), 0) << "icon " << k.item.id << " type " << type;
      else
        EXPECT_GT(differing(bg, all, r), r.width() * r.height() / 4) << "absent icon " << k.item.id << " type " << type;
    }
  }
}

// Every function icon carries a glyph of its own: no two icons look alike,
// and no icon is a bare tile.
TEST(KeyMapPictures, EveryFunctionIconHasItsOwnGlyph) {
  struct Seen {
    int id;
    std::vector<std::uint32_t> pixels;
  };
  std::vector<Seen> seen;
  for (int page : {4, 6}) {
    const Picture bg = renderPicture(layout::keyMapPageBitmapIds(page, layout::kDeviceType503a).background);
    for (const layout::KeyMapItem& k : layout::kKeyMapItems) {
      if (k.role != KeyMapRole::Icon || layout::keyMapItemPage(k.item.id) != page) continue;
      const Box& r = k.item.rect;
      const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
      Seen s{k.item.id, {}};
      for (int y = cy - 13; y < cy + 13; ++y)
        for (int x = cx - 13; x < cx + 13; ++x) s.pixels.push_back(at(bg, x, y));
      seen.push_back(std::move(s));
    }
  }
  ASSERT_EQ(seen.size(), 18u + 27u);
  for (std::size_t i = 0; i < seen.size(); ++i)
    for (std::size_t j = i + 1; j < seen.size(); ++j) {
      int diff = 0;
      for (std::size_t p = 0; p < seen[i].pixels.size(); ++p) diff += seen[i].pixels[p] != seen[j].pixels[p];
      EXPECT_GT(diff, 20) << "icons " << seen[i].id << " and " << seen[j].id << " look alike";
    }
}

// A glyph exists for every code the icons offer and for no other, and it
// stays inside the square it is given.
TEST(KeyMapPictures, GlyphsStayInsideTheirSquare) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 60);
  const pavo::skin::GlyphInk ink{pavo::skin::hex(0xFFFFFF), pavo::skin::hex(0x202020), pavo::skin::hex(0xFF8000)};
  for (const layout::KeyMapItem& k : layout::kKeyMapItems) {
    if (k.role != KeyMapRole::Icon) continue;
    cairo_t* cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    ASSERT_TRUE(pavo::skin::drawFunctionGlyph(cr, k.code, 30, 30, 24, ink)) << k.item.id;
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    int inked = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) {
        if ((data[y * stride + x] >> 24) == 0) continue;
        ASSERT_TRUE(x >= 18 && x < 42 && y >= 18 && y < 42) << "glyph of " << k.code << " at " << x << "," << y;
        ++inked;
      }
    EXPECT_GT(inked, 40) << "glyph of " << k.code;
  }
  cairo_t* cr = cairo_create(s);
  for (int code : {0, 1, 74, 140, 200, 204, -1}) EXPECT_FALSE(pavo::skin::drawFunctionGlyph(cr, code, 30, 30, 24, ink));
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

// The pictures as they were drawn before, kept in tests/res/data.
// PAVO_WRITE_PICTURES=<dir> writes the pictures drawn now instead.
TEST(KeyMapPictures, PicturesAtScaleOneAreTheOnesDrawnBefore) {
  const char* dir = getenv("PAVO_WRITE_PICTURES");
  for (int id : pavo::skin::keyMapPictureIds()) {
    const Picture p = renderPicture(id);
    const pavo::ui::Bitmap shown = pavo::ui::Bitmap::wrap(p.width, p.height, p.pixels.data());
    const std::string name = "keymap_" + std::to_string(id) + ".png";
    if (dir != nullptr) {
      ASSERT_TRUE(shown.savePng(std::string(dir) + "/" + name));
      continue;
    }
    const pavo::ui::Bitmap before = pavo::ui::Bitmap::loadPng(std::string(PAVO_TEST_DATA) + "/" + name);
    ASSERT_TRUE(before.valid()) << name;
    ASSERT_EQ(before.width(), p.width) << name;
    ASSERT_EQ(before.height(), p.height) << name;
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) n += before.pixel(x, y) != shown.pixel(x, y);
    EXPECT_EQ(n, 0) << name;
  }
}

// Each page as the dialog shows it, captions in each language, a cursor row,
// a chosen icon and a hovered item, kept in artifacts/ for a look; every
// caption lies on the solid body of its page.
TEST(KeyMapPictures, PagesWithTheirCaptions) {
  using namespace pavo::ui;
  std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
  struct Shown {
    int selected;
    int hovered;
  };
  const Shown shown[] = {{layout::ID_KM_COMBO_ROW_FIRST + 1, layout::ID_KM_SINGLE_RECORD},
                         {layout::ID_KM_MACRO_ROW_FIRST, layout::ID_KM_PLAY_TIMES},
                         {layout::ID_KM_EMU_KEY_ROW_FIRST + 2, layout::ID_KM_EMU_DELAY_BOX},
                         {402, 413},
                         {511, 506},
                         {615, 622},
                         {702, 703}};
  for (const char* language : {"en-US", "KOREA", "zh-CN"}) {
    const std::string lang = language;
    for (int page = 1; page <= 7; ++page) {
      const layout::BitmapIds ids = layout::keyMapPageBitmapIds(page, layout::kDeviceType503a);
      const Picture bg = renderPicture(ids.background), hover = renderPicture(ids.hover),
                    pressed = renderPicture(ids.pressed);
      const Bitmap hoverBitmap = Bitmap::wrap(hover.width, hover.height, hover.pixels.data());
      const Bitmap pressedBitmap = Bitmap::wrap(pressed.width, pressed.height, pressed.pixels.data());
      Bitmap out = Bitmap::wrap(bg.width, bg.height, bg.pixels.data()).clone();
      Canvas dc(out);
      dc.SetBkMode(TRANSPARENT);
      for (const layout::KeyMapItem& k : layout::kKeyMapItems) {
        const int itemPage = layout::keyMapItemPage(k.item.id);
        if (itemPage != 0 && itemPage != page) continue;
        const Box& r = k.item.rect;
        const bool selected = k.item.id == shown[page - 1].selected || k.selected;
        if (k.role != KeyMapRole::Label) {
          if (selected)
            dc.BitBlt(r.left, r.top, r.width(), r.height(), pressedBitmap, r.left, r.top);
          else if (k.item.id == shown[page - 1].hovered)
            dc.BitBlt(r.left, r.top, r.width(), r.height(), hoverBitmap, r.left, r.top);
          if (k.role != KeyMapRole::Row) continue;
        }
        if (k.captionHidden) continue;
        // The record area's rows stay empty under the combination's edit.
        if (k.item.id >= layout::ID_KM_COMBO_KEY_ROW_FIRST && k.item.id <= layout::ID_KM_COMBO_KEY_ROW_LAST) continue;
        const char16_t* caption = lang == "KOREA" ? k.item.korea : lang == "zh-CN" ? k.item.zhCn : k.item.enUs;
        std::u16string text = caption;
        if (k.role == KeyMapRole::Row) text = u"Row " + std::u16string(1, static_cast<char16_t>(u'1' + k.item.id % 10));
        if (k.item.id == layout::ID_KM_LABEL_SINGLE_KEY) text = u"-- --";
        if (text.empty()) continue;
        // Captions on the solid body, never on the colour key.
        for (int y = r.top; y < std::min(r.bottom, bg.height); ++y)
          for (int x = r.left; x < std::min(r.right, bg.width); ++x)
            ASSERT_NE(at(bg, x, y), kKey) << "caption of " << k.item.id << " at " << x << "," << y;
        const layout::Colour c = selected ? k.item.textColorSelected : k.item.textColor;
        dc.SelectFont(k.item.fontIndex);
        dc.SetTextColor(RGB(c.r, c.g, c.b));
        dc.DrawText(text, {r.left, r.top, r.right, r.bottom}, static_cast<UINT>(k.item.format));
      }
      EXPECT_TRUE(out.savePng(std::string(PAVO_ARTIFACT_DIR) + "/keymap_page" + std::to_string(page) + "_" + lang +
                              ".png"));
    }
  }
}

}  // namespace
