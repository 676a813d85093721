// Every caption of the key assignment dialog, in each language, is drawn
// whole inside its box at a legible size; the pages are kept as pictures for
// a look, and the Power and Mouse pages as they were drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "keymap_fixture.h"
#include "tests/support/picture_compare.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

// Widest line of a caption in a font, in picture pixels.
int widestLine(Canvas& dc, const std::u16string& text, int font) {
  const int previous = dc.SelectFont(font);
  int widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    if (end > start) widest = std::max(widest, dc.GetTextExtent(text.substr(start, end - start)).cx);
    start = end + 1;
  }
  dc.SelectFont(previous);
  return widest;
}

}  // namespace

TEST_F(KeyMapTest, EveryCaptionFitsItsBoxInEachLanguage) {
  const Bitmap scratch = Bitmap::create(8, 8, RGB(0, 0, 0));
  Canvas dc(scratch);
  std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
  for (const std::string& language : {LANG_EN_US, LANG_ZH_CN, LANG_KOREA}) {
    theConfig.language = language;
    forKey(5, 0, 1);
    open([&](CRixDialogKeyMapSettings& d) {
      for (int tab = 0; tab < layout::kKeyMapPageCount; ++tab) {
        d.SelectPage(tab);
        d.Invalidate(false);
        ui.runUntilIdle();
        for (CSkinItem& item : d.Items()) {
          if (!item.isLabel || !item.textVisible || !d.IsOnPage(item)) continue;
          const UINT format = static_cast<UINT>(item.textFormat);
          if ((format & DT_WORDBREAK) != 0) continue;
          const std::u16string& caption = item.Caption(language);
          const int font = CSkinnedDialog::FittingFont(dc, caption, item.rect, format, item.fontIndex);
          EXPECT_LE(widestLine(dc, caption, font), item.rect.Width())
              << language << " page " << tab + 1 << " item " << item.id;
          // Nor shrinks far below its neighbours.
          EXPECT_GE(font, item.fontIndex - 2) << language << " page " << tab + 1 << " item " << item.id;
        }
        EXPECT_TRUE(ui.picture(d.GetSafeHwnd())
                        .savePng(std::string(PAVO_ARTIFACT_DIR) + "/keymap_dialog_page" + std::to_string(tab + 1) +
                                 "_" + language + ".png"));
      }
    });
  }
}

// The Power and Mouse pages with a function chosen and the pointer on their
// picture: only the chosen item is lit, the pictures answer no hover, and the
// pages at scale 1 are the ones kept in tests/keymap/data. Each case is also
// kept in artifacts/ for a look, at scale 1 and 2.
TEST_F(KeyMapTest, PowerAndMousePagesAsKept) {
  struct Case {
    int tab;
    int chosen;
    pavo::ui::Point onPicture;  // in picture pixels
    std::string language;
    float scale;
    const char* kept;  // name in tests/keymap/data, or nullptr
  };
  const Case cases[] = {
      {6, layout::ID_KM_SLEEP, {202, 127}, LANG_EN_US, 1.0f, "keymap_power.png"},
      {4, layout::ID_KM_FIRST_MOUSE + 4, {470, 190}, LANG_KOREA, 1.0f, "keymap_mouse.png"},
      {6, layout::ID_KM_POWER, {291, 127}, LANG_KOREA, 2.0f, nullptr},
      {6, layout::ID_KM_WAKE, {380, 127}, LANG_ZH_CN, 2.0f, nullptr},
      {4, layout::ID_KM_LEFT_DOUBLE_CLICK, {360, 196}, LANG_EN_US, 2.0f, nullptr},
      {4, layout::ID_KM_FIRST_MOUSE, {470, 150}, LANG_ZH_CN, 2.0f, nullptr},
  };
  std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + " page " + std::to_string(c.tab + 1) + " scale " + std::to_string(c.scale));
    theConfig.language = c.language;
    forKey(5, 0, 1);
    theConfig.uiScale = c.scale;
    open([&](CRixDialogKeyMapSettings& d) {
      d.SelectPage(c.tab);
      CSkinItem* chosen = d.FindItem(c.chosen);
      ASSERT_NE(chosen, nullptr);
      ui.click(d.GetSafeHwnd(), {(chosen->rect.left + chosen->rect.right) / 2, (chosen->rect.top + chosen->rect.bottom) / 2});
      ui.runUntilIdle();
      ASSERT_TRUE(chosen->selected);
      const pavo::ui::Point p{static_cast<int>(c.onPicture.x * c.scale), static_cast<int>(c.onPicture.y * c.scale)};
      EXPECT_EQ(d.OnNcHitTest(p), HTCAPTION);
      ui.mouse(d.GetSafeHwnd(), MouseInput::Move, p);
      d.Invalidate(false);
      ui.runUntilIdle();
      const Bitmap& shown = ui.picture(d.GetSafeHwnd());
      const std::string name = std::string("keymap_page") + std::to_string(c.tab + 1) + "_chosen_" + c.language +
                               (c.scale > 1 ? "_scale2" : "") + ".png";
      EXPECT_TRUE(shown.savePng(std::string(PAVO_ARTIFACT_DIR) + "/" + name));
      if (c.kept != nullptr) pavo::testing::expectUnchangedPicture(shown, PAVO_TEST_DATA, c.kept);
    });
  }
}

// The accent rule under page 6's group headings runs below the headings'
// letters in every language and at every scale: the rows of the rule hold
// no pixel that a heading's caption draws.
TEST_F(KeyMapTest, GroupHeadingsStayClearOfTheirRule) {
  struct Heading {
    int id;
    layout::Box group;
  };
  const Heading headings[] = {{layout::ID_KM_LABEL_KEY_FUNCTION, layout::kKeyFunctionGroup},
                              {layout::ID_KM_LABEL_BACKLIGHT_FUNCTION, layout::kBacklightFunctionGroup}};
  forKey(5, 0, 1);
  for (float scale : {1.0f, 4.0f / 3.0f, 1.5f, 2.0f}) {
    theConfig.uiScale = scale;
    for (const std::string& language : {LANG_EN_US, LANG_ZH_CN, LANG_KOREA}) {
      SCOPED_TRACE(language + " at " + std::to_string(scale));
      theConfig.language = language;
      open([&](CRixDialogKeyMapSettings& d) {
        d.SelectPage(5);
        auto paint = [&](bool captions) {
          for (const Heading& h : headings) d.FindItem(h.id)->textVisible = captions;
          d.Invalidate(false);
          ui.runUntilIdle();
          return ui.picture(d.GetSafeHwnd()).clone();
        };
        const Bitmap with = paint(true), without = paint(false);
        for (const Heading& h : headings) {
          const Rect caption = d.FindItem(h.id)->rect;  // picture pixels
          // The rule is the group's top edge.
          const int top = static_cast<int>(h.group.top * scale);
          const int bottom = static_cast<int>(std::ceil((h.group.top + 1) * scale));
          int inRule = 0, drawn = 0;
          for (int y = static_cast<int>(caption.top * scale); y < static_cast<int>(caption.bottom * scale); ++y)
            for (int x = static_cast<int>(caption.left * scale); x < static_cast<int>(caption.right * scale); ++x) {
              if (with.pixel(x, y) == without.pixel(x, y)) continue;
              ++drawn;
              inRule += y >= top && y < bottom;
            }
          EXPECT_GT(drawn, 20) << h.id;
          EXPECT_EQ(inRule, 0) << h.id;
        }
      });
    }
  }
}
