// Every caption of the key assignment dialog, in each language, is drawn
// whole inside its box; the pages are kept as pictures for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "keymap_fixture.h"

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
        }
        EXPECT_TRUE(ui.picture(d.GetSafeHwnd())
                        .savePng(std::string(PAVO_ARTIFACT_DIR) + "/keymap_dialog_page" + std::to_string(tab + 1) +
                                 "_" + language + ".png"));
      }
    });
  }
}
