/*
 * Checks the window and dialog pictures that renderPicture paints: their sizes, where the colour
 * key makes them transparent, how a set's background, hover and pressed looks share one outline
 * but differ over the items, how main window pictures follow the language, and whether captions
 * and layout boxes fit. A parameter table pairs each picture id with the window it belongs to.
 * activeBoxes gathers from the layout every rectangle that window really uses, and at() reads
 * pixels. captionWidth measures text with Pango in the dialogs' font family, so layout widths are
 * compared with real rendered text. One test depends on the order of painting, because whether a
 * set's shared frame is kept depends on which of its looks were painted before.
 */
#include "res/skin_pictures.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>

#include "layout/bitmap_ids.h"
#include "layout/firmware_layout.h"
#include "layout/main_window_layout.h"
#include "layout/progress_layout.h"
#include "platform/ui/graphics.h"
#include "res/main_window/main_window_pictures.h"

namespace {

using pavo::layout::Box;
using pavo::skin::Picture;
using pavo::skin::renderPicture;

// A positive deviceType is a main window keyboard type, which is passed as is to mainBitmapIds and
// mainWindowItems.
struct Case {
  int id;
  int deviceType;  // 0: progress dialog, kFirmware: firmware update dialog
};
// The value is negative so it never clashes with 0 or a main window type, and keyOf's deviceType
// <= 0 test groups it with the progress dialog.
constexpr int kFirmware = -1;

// This is the colour each window's transparent parts are painted in. Both dialogs share one key
// and all main windows share the other.
std::uint32_t keyOf(int deviceType) { return deviceType <= 0 ? 0xFFFF0000u : 0xFF0000FFu; }

// Pixels are row-major with no padding, so the index is y*width+x. Nothing is bounds-checked, so
// callers keep x and y inside the picture.
std::uint32_t at(const Picture& p, int x, int y) { return p.pixels[static_cast<std::size_t>(y) * p.width + x]; }

// Collects the rectangles that must never be transparent: every non-label item, plus the bar,
// panel and edit boxes that the layout keeps outside its item lists. For main windows an item
// counts only when its id is > 0, because empty slots hold -1.
std::vector<Box> activeBoxes(int deviceType) {
  std::vector<Box> boxes;
  if (deviceType == kFirmware) {
    for (const auto& i : pavo::layout::firmwareItems())
      if (i.kind != pavo::layout::Kind::Label) boxes.push_back(i.rect);
    boxes.push_back(pavo::layout::kFirmwareBar);
    boxes.push_back(pavo::layout::kFirmwareVersionEdit);
    boxes.push_back(pavo::layout::kFirmwarePathEdit);
  } else if (deviceType == 0) {
    for (const auto& i : pavo::layout::progressItems())
      if (i.kind != pavo::layout::Kind::Label) boxes.push_back(i.rect);
    boxes.push_back(pavo::layout::kProgressBar);
  } else {
    for (const auto& i : pavo::layout::mainWindowItems(deviceType))
      if (i.id > 0) boxes.push_back(i.rect);
    boxes.push_back(pavo::layout::kMainPanel);
  }
  return boxes;
}

class SkinPictureTest : public testing::TestWithParam<Case> {};

TEST_P(SkinPictureTest, SizeAndColourKey) {
  const Case c = GetParam();
  Picture p = renderPicture(c.id);
  // The expected size follows the same three-way split as activeBoxes: a positive type is the main
  // window, 0 is the progress dialog, anything else is the firmware dialog.
  const int w = c.deviceType > 0 ? pavo::layout::kMainWidth
                : c.deviceType == 0 ? pavo::layout::kProgressWidth : pavo::layout::kFirmwareWidth;
  const int h = c.deviceType > 0 ? pavo::layout::kMainHeight
                : c.deviceType == 0 ? pavo::layout::kProgressHeight : pavo::layout::kFirmwareHeight;
  ASSERT_EQ(p.width, w);
  ASSERT_EQ(p.height, h);
  ASSERT_EQ(p.pixels.size(), static_cast<std::size_t>(w) * h);
  const std::uint32_t key = keyOf(c.deviceType);
  // Rounded corners are transparent, the middle is not.
  EXPECT_EQ(at(p, 0, 0), key);
  EXPECT_EQ(at(p, w - 1, h - 1), key);
  EXPECT_NE(at(p, w / 2, h / 2), key);
  // No active box may contain a key pixel, so everything the window shows or lays a control over
  // stays inside the outline.
  for (const Box& b : activeBoxes(c.deviceType))
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = b.left; x < b.right; ++x) ASSERT_NE(at(p, x, y), key) << x << "," << y;
  // Every pixel has alpha 0xFF, so transparency comes only from the key colour and never from the
  // alpha channel.
  for (std::uint32_t px : p.pixels) ASSERT_EQ(px >> 24, 0xFFu);
  // Transparent only around the outline: no key pixel inside any row.
  for (int y = 0; y < h; ++y) {
    // Each row is scanned inward from both ends past the key-coloured runs, and no key pixel may
    // remain in between, which rules out holes. In an all-key row, first reaches w and last
    // reaches -1, so the inner check does nothing.
    int first = 0, last = w - 1;
    while (first < w && at(p, first, y) == key) ++first;
    while (last >= 0 && at(p, last, y) == key) --last;
    for (int x = first; x <= last; ++x) ASSERT_NE(at(p, x, y), key) << x << "," << y;
  }
}

TEST_P(SkinPictureTest, HoverAndPressedShareTheBackgroundsOutline) {
  const Case c = GetParam();
  Picture p = renderPicture(c.id);
  // This finds the set the picture belongs to, using the same type split. When the case is the
  // background itself, the check compares it with itself.
  pavo::layout::BitmapIds ids = c.deviceType > 0   ? pavo::layout::mainBitmapIds(c.deviceType)
                                 : c.deviceType == 0 ? pavo::layout::kProgressBitmapIds
                                                     : pavo::layout::kFirmwareBitmapIds;
  Picture bg = renderPicture(ids.background);
  const std::uint32_t key = keyOf(c.deviceType);
  // Key pixels must sit exactly where the background's sit, so one outline fits whichever look is
  // copied. Walking both arrays with one index relies on equal sizes, which SizeAndColourKey
  // checks.
  for (std::size_t i = 0; i < p.pixels.size(); ++i) ASSERT_EQ(p.pixels[i] == key, bg.pixels[i] == key) << i;
}

// There are eighteen cases: three ids for each of the four main window types and three for each of
// the two dialogs.
INSTANTIATE_TEST_SUITE_P(All, SkinPictureTest,
                         testing::Values(Case{101, 1}, Case{102, 1}, Case{103, 1}, Case{145, 2}, Case{146, 2},
                                         Case{147, 2}, Case{148, 3}, Case{149, 3}, Case{150, 3}, Case{154, 4},
                                         Case{155, 4}, Case{156, 4}, Case{139, 0}, Case{140, 0}, Case{141, 0},
                                         Case{128, kFirmware}, Case{129, kFirmware}, Case{130, kFirmware}));

// For every control on main window types 1 to 4, more than a tenth of its pixels must differ from
// the background in both hover and pressed. For example, a 40 by 30 item has area 1200, so it
// needs at least 121 differing pixels.
TEST(SkinPictures, LooksDifferWhereTheItemsAre) {
  for (int type = 1; type <= 4; ++type) {
    auto ids = pavo::layout::mainBitmapIds(type);
    Picture bg = renderPicture(ids.background), hover = renderPicture(ids.hover),
            pressed = renderPicture(ids.pressed);
    for (const auto& item : pavo::layout::mainWindowItems(type)) {
      // Empty slots (id <= 0) and labels are skipped, so only controls are required to change
      // look.
      if (item.id <= 0 || item.kind == pavo::layout::Kind::Label) continue;
      int hoverDiff = 0, pressedDiff = 0;
      for (int y = item.rect.top; y < item.rect.bottom; ++y)
        for (int x = item.rect.left; x < item.rect.right; ++x) {
          hoverDiff += at(bg, x, y) != at(hover, x, y);
          pressedDiff += at(bg, x, y) != at(pressed, x, y);
        }
      const int area = item.rect.width() * item.rect.height();
      EXPECT_GT(hoverDiff, area / 10) << "hover of item " << item.id << " type " << type;
      EXPECT_GT(pressedDiff, area / 10) << "pressed look of item " << item.id << " type " << type;
    }
  }
}

// The main window's pictures in Korean and Chinese: each word they add is
// drawn anew in that language, nothing else differs from the English picture
// but the legend's row; a language without words of its own is English.
TEST(SkinPictures, MainWindowWordsFollowTheLanguage) {
  for (int id : pavo::skin::pictureIds()) {
    bool main = false;
    for (int type = 1; type <= 4; ++type) {
      const auto ids = pavo::layout::mainBitmapIds(type);
      // A picture counts as a main picture when it is any look of any main window type; only those
      // may change with the language.
      main = main || id == ids.background || id == ids.hover || id == ids.pressed;
    }
    const Picture english = renderPicture(id);
    EXPECT_EQ(renderPicture(id, "en-US").pixels, english.pixels) << id;
    // Both en-US and "de" must give the English pixels, because a language without words of its
    // own falls back to English.
    EXPECT_EQ(renderPicture(id, "de").pixels, english.pixels) << id;
    for (const char* language : {"KOREA", "zh-CN"}) {
      const Picture other = renderPicture(id, language);
      if (!main) {
        EXPECT_EQ(other.pixels, english.pixels) << id;
        continue;
      }
      // Every word box must differ from English in more than 20 pixels, so the words really were
      // drawn anew in that language.
      for (const Box& words : pavo::layout::kMainPictureWords) {
        int differing = 0;
        for (int y = words.top; y < words.bottom; ++y)
          for (int x = words.left; x < words.right; ++x) differing += at(english, x, y) != at(other, x, y);
        EXPECT_GT(differing, 20) << id << " " << language << " at " << words.left << "," << words.top;
      }
      // Box fields are left, top, right and bottom, with right and bottom exclusive, as within()
      // reads them. Outside this row and the word boxes, no pixel may differ.
      const Box legendRow{222, 483, 984, 503};
      auto within = [](const Box& b, int x, int y) { return x >= b.left && x < b.right && y >= b.top && y < b.bottom; };
      int elsewhere = 0;
      for (int y = 0; y < english.height; ++y)
        for (int x = 0; x < english.width; ++x) {
          bool words = within(legendRow, x, y);
          for (const Box& b : pavo::layout::kMainPictureWords) words = words || within(b, x, y);
          elsewhere += !words && at(english, x, y) != at(other, x, y);
        }
      EXPECT_EQ(elsewhere, 0) << id << " " << language;
    }
  }
}

// The frame a main window set's three looks share goes once all three have
// had it, and from a set painted again (as after its background and pressed
// pictures were given back) once those two have; the pictures come out the
// same either way.
TEST(SkinPictures, MainWindowFrameIsLetGoOnceEveryLookHadIt) {
  // A language key of its own: no other test has painted this set.
  static int runs = 0;
  // The static counter gives each run a new key, for example "x-frame-1" and then "x-frame-2" when
  // the test is repeated in one process, so even a repeated run paints a set nothing painted
  // before.
  const std::string language = "x-frame-" + std::to_string(++runs);
  const auto ids = pavo::layout::mainBitmapIds(1);
  const Picture background = renderPicture(ids.background, language.c_str());
  // After only the background has been painted, the frame stays kept for the other two looks.
  EXPECT_TRUE(pavo::skin::mainWindowFrameKept());
  const Picture pressed = renderPicture(ids.pressed, language.c_str());
  (void)renderPicture(ids.hover, language.c_str());
  // Once all three looks have had the frame, it is let go.
  EXPECT_FALSE(pavo::skin::mainWindowFrameKept());
  // Painting the background again gives the same pixels and makes the frame kept again. After
  // pressed follows, it is let go without hover, so the second release needs just those two looks.
  EXPECT_EQ(renderPicture(ids.background, language.c_str()).pixels, background.pixels);
  EXPECT_TRUE(pavo::skin::mainWindowFrameKept());
  EXPECT_EQ(renderPicture(ids.pressed, language.c_str()).pixels, pressed.pixels);
  EXPECT_FALSE(pavo::skin::mainWindowFrameKept());
}

TEST(SkinPictures, ProgressBarFillsItsBandOnlyInThePressedPicture) {
  struct Bar {
    pavo::layout::BitmapIds ids;
    Box band;
  };
  // These are the two dialogs with a bar, each given with its own band box. Every pixel of the
  // band must differ between the background and the pressed picture.
  for (const Bar& b : {Bar{pavo::layout::kProgressBitmapIds, pavo::layout::kProgressBar},
                       Bar{pavo::layout::kFirmwareBitmapIds, pavo::layout::kFirmwareBar}}) {
    Picture bg = renderPicture(b.ids.background), pressed = renderPicture(b.ids.pressed);
    for (int x = b.band.left; x < b.band.right; ++x)
      for (int y = b.band.top; y < b.band.bottom; ++y) {
        ASSERT_NE(at(bg, x, y), at(pressed, x, y)) << b.ids.pressed << ": " << x << "," << y;
        // The fill is bright, the empty track dark.
        ASSERT_GT((at(pressed, x, y) >> 16) & 0xFF, 0xC0u);
        ASSERT_LT((at(bg, x, y) >> 16) & 0xFF, 0x40u);
      }
  }
}

// For each non-label firmware item, hover must differ from the background in more than a tenth of
// the item's area. The edits' boxes must also be painted solid in one fixed colour.
TEST(SkinPictures, FirmwareButtonsLightUpAndItsEditsLieOnTheirFields) {
  const auto ids = pavo::layout::kFirmwareBitmapIds;
  Picture bg = renderPicture(ids.background), hover = renderPicture(ids.hover);
  for (const auto& item : pavo::layout::firmwareItems()) {
    if (item.kind == pavo::layout::Kind::Label) continue;
    int diff = 0;
    for (int y = item.rect.top; y < item.rect.bottom; ++y)
      for (int x = item.rect.left; x < item.rect.right; ++x) diff += at(bg, x, y) != at(hover, x, y);
    EXPECT_GT(diff, item.rect.width() * item.rect.height() / 10) << item.id;
  }
  // Each edit's box is the edits' own dark colour, so the edit sits in its field.
  for (const Box& b : {pavo::layout::kFirmwareVersionEdit, pavo::layout::kFirmwarePathEdit})
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = b.left; x < b.right; ++x) ASSERT_EQ(at(bg, x, y), 0xFF141414u) << x << "," << y;
}

// Pixel width of a caption in the dialogs' font of 13 pixels.
int captionWidth(const char16_t* caption) {
  // The UTF-16 caption is converted to UTF-8 for Pango, encoding each 16-bit unit on its own as
  // one to three bytes. For example, U+00E9 gives 0xC3 0xA9.
  std::string s;
  for (const char16_t* p = caption; *p; ++p) {
    const char32_t c = *p;
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  // The default font map is not owned and is not freed. The context, layout and font description
  // are created per call and freed before returning.
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_from_string(pavo::ui::fontFamilies());
  // An absolute size is given in Pango units, PANGO_SCALE per pixel, so the width is 13-pixel text
  // whatever the screen resolution.
  pango_font_description_set_absolute_size(font, 13 * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, s.c_str(), -1);
  int w = 0, h = 0;
  // This is the logical width of the laid-out text in pixels; the height is not used.
  pango_layout_get_pixel_size(layout, &w, &h);
  pango_font_description_free(font);
  g_object_unref(layout);
  g_object_unref(context);
  return w;
}

TEST(SkinPictures, WarningSignSitsJustBeforeTheNotice) {
  const auto items = pavo::layout::progressItems();
  const auto& notice = items[2];
  int widest = 0;
  for (const char16_t* c : {notice.korea, notice.zhCn, notice.enUs}) widest = std::max(widest, captionWidth(c));
  // The caption is assumed centred in the notice box, so the widest language sets the leftmost
  // text start. For example, left 20, width 300 and widest 200 give 20+50 = 70.
  const int textStart = notice.rect.left + (notice.rect.width() - widest) / 2;
  for (int id : {139, 140, 141}) {
    Picture p = renderPicture(id);
    int inkLeft = p.width, inkRight = -1;
    // Ink is any pixel that differs from column 8 of the same row, scanned from column 8 up to the
    // text start. The sign must end 3 to 30 pixels before the text.
    for (int y = notice.rect.top; y < notice.rect.bottom; ++y)
      for (int x = 8; x < textStart; ++x)
        if (at(p, x, y) != at(p, 8, y)) {
          inkLeft = std::min(inkLeft, x);
          inkRight = std::max(inkRight, x);
        }
    // At least one ink pixel must exist, otherwise the bounds below would pass on the initial
    // values.
    ASSERT_GE(inkRight, 0) << id;
    EXPECT_GE(inkLeft, textStart - 30) << id;
    EXPECT_LE(inkRight, textStart - 3) << id;
  }
}

TEST(SkinPictures, TypesWithoutBacklightLeaveThatSlotEmpty) {
  for (int type = 0; type <= 4; ++type) {
    auto items = pavo::layout::mainWindowItems(type);
    // Types 2 and 3 hold -1 in slots 9 and 106; every other type, including 0, holds the backlight
    // ids there.
    bool light = type != 2 && type != 3;
    EXPECT_EQ(items[9].id, light ? pavo::layout::ID_BACKLIGHT : -1) << type;
    EXPECT_EQ(items[106].id, light ? 74 : -1) << type;
  }
  // An id with no picture renders with empty pixels rather than failing.
  EXPECT_TRUE(renderPicture(104).pixels.empty());
  EXPECT_TRUE(renderPicture(0).pixels.empty());
}

TEST(MainWindowLayout, KeysDoNotOverlapAndStayOnTheKeyboard) {
  const auto& keys = pavo::layout::kKeys;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Keys are numbered 1 to n in list order, each one is wider than 40 pixels, and all lie
    // between x 222 and 1058.
    EXPECT_EQ(keys[i].key, static_cast<int>(i) + 1);
    EXPECT_GT(keys[i].rect.width(), 40) << i;
    EXPECT_GE(keys[i].rect.left, 222);
    EXPECT_LE(keys[i].rect.right, 1058);
    for (std::size_t j = i + 1; j < keys.size(); ++j) {
      const Box &a = keys[i].rect, &b = keys[j].rect;
      // Right and bottom are exclusive, so two keys that share an edge count as apart.
      bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
      EXPECT_TRUE(apart) << "keys " << i + 1 << " and " << j + 1;
    }
  }
}

}  // namespace

namespace {

// The dialog clips a caption to its box: every language's caption fits,
// and the path's caption stays clear of the path edit's field.
TEST(FirmwareLayout, CaptionsFitTheirBoxes) {
  // Every label's caption, in all three languages, must fit the width of its box. The file-path
  // label is measured against kFirmwareFileCaption instead of its item rect, and that box must end
  // more than 4 pixels before the path edit.
  for (const auto& item : pavo::layout::firmwareItems()) {
    if (item.kind != pavo::layout::Kind::Label) continue;
    const bool path = item.id == pavo::layout::ID_FIRMWARE_LABEL_FILE;
    const Box box = path ? pavo::layout::kFirmwareFileCaption : item.rect;
    for (const char16_t* caption : {item.korea, item.zhCn, item.enUs})
      EXPECT_LE(captionWidth(caption), box.width()) << item.id;
  }
  EXPECT_LT(pavo::layout::kFirmwareFileCaption.right, pavo::layout::kFirmwarePathEdit.left - 4);
}

}  // namespace
