// The main window in each language: the words its pictures add follow the
// language switch, and every caption fits its box in its own font.
#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "app_fixture.h"
#include "layout/bitmap_ids.h"
#include "layout/main_window_layout.h"
#include "tests/support/picture_compare.h"

using namespace pavo::ui;
namespace layout = pavo::layout;

namespace {

using MainWindowLanguage = AppTest;

constexpr Point kLanguage{900, 110};
constexpr Point kNothing{1000, 600};  // the device card

bool inside(const layout::Box& b, int x, int y) { return x >= b.left && x < b.right && y >= b.top && y < b.bottom; }

// Pixels of a box that differ between two pictures.
int differingIn(const Bitmap& a, const Bitmap& b, const layout::Box& box) {
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

Bitmap painted(pavo::ui::headless::HeadlessBackend& ui, CRixDlg& dlg) {
  dlg.Invalidate();
  ui.runUntilIdle();
  return ui.picture(dlg.GetSafeHwnd()).clone();
}

// Korean after the switch: every word the pictures add is redrawn (none
// stays as the English one), nothing else changes but the captions and the
// legend's swatches, and the window looks as its kept screenshot. Back in
// English it is the English window again.
TEST_F(MainWindowLanguage, TheSwitchRedrawsThePicturesWords) {
  prepare(1);
  CRixDlg dlg;
  ui.onModal([&](Dialog& d) {
    const HWND h = d.GetSafeHwnd();
    ui.mouse(h, MouseInput::Move, kNothing);
    const Bitmap english = painted(ui, dlg);
    ui.click(h, kLanguage);
    ui.mouse(h, MouseInput::Move, kNothing);
    ui.runUntilIdle();
    ASSERT_EQ(theConfig.language, LANG_KOREA);
    const Bitmap korean = painted(ui, dlg);
    EXPECT_EQ(theApp.mainBitmaps[0].pixels(),
              theApp.resourceModule.bitmap(layout::mainBitmapIds(1).background, LANG_KOREA).pixels());
    pavo::testing::expectUnchangedPicture(korean, PAVO_TEST_DATA, "main_window_KOREA.png");

    for (const layout::Box& words : layout::kMainPictureWords) EXPECT_GT(differingIn(english, korean, words), 20);
    const auto en = layout::mainWindowItems(1), ko = layout::mainWindowItems(1, LANG_KOREA);
    const layout::Box legendRow{222, 483, 984, 503};
    auto changes = [&](int x, int y) {
      if (inside(legendRow, x, y)) return true;
      for (const layout::Box& words : layout::kMainPictureWords)
        if (inside(words, x, y)) return true;
      for (std::size_t i = 0; i < en.size(); ++i)
        if (en[i].kind == layout::Kind::Label && (inside(en[i].rect, x, y) || inside(ko[i].rect, x, y))) return true;
      return false;
    };
    int elsewhere = 0;
    for (int y = 0; y < english.height(); ++y)
      for (int x = 0; x < english.width(); ++x) elsewhere += !changes(x, y) && english.pixel(x, y) != korean.pixel(x, y);
    EXPECT_EQ(elsewhere, 0);

    ui.click(h, kLanguage);
    ui.mouse(h, MouseInput::Move, kNothing);
    ui.runUntilIdle();
    EXPECT_EQ(pavo::testing::differingPixels(painted(ui, dlg), english), 0);
    d.EndDialog(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

// In each language every caption of the window is drawn whole in its own
// font (13) or at most one size smaller, and each legend caption has its
// swatch, in its mode's colour, just before it.
TEST_F(MainWindowLanguage, CaptionsFitInTheirOwnFont) {
  const Bitmap scratch = Bitmap::create(8, 8, RGB(0, 0, 0));
  Canvas dc(scratch);
  for (int type : {1, 2}) {
    for (const std::string& language : {LANG_EN_US, LANG_KOREA, LANG_ZH_CN}) {
      SCOPED_TRACE(language + " on device type " + std::to_string(type));
      theConfig.language = language;
      prepare(type);
      CRixDlg dlg;
      ui.onModal([&](Dialog& d) {
        ui.mouse(d.GetSafeHwnd(), MouseInput::Move, kNothing);
        const Bitmap shown = painted(ui, dlg);
        for (CSkinItem& item : dlg.Items()) {
          if (!item.isLabel || item.id <= 0) continue;
          const std::u16string& caption = item.Caption(language);
          const UINT format = static_cast<UINT>(item.textFormat);
          const int font = CSkinnedDialog::FittingFont(dc, caption, item.rect, format, item.fontIndex);
          EXPECT_GE(font, item.fontIndex - 1) << item.id;
          dc.SelectFont(font);
          if ((format & DT_WORDBREAK) == 0) {
            EXPECT_LE(dc.GetTextExtent(caption).cx, item.rect.Width()) << item.id;
          } else {
            // Two lines, both inside the box.
            const int line = dc.GetTextExtent(caption).cy;
            Rect box = item.rect;
            box.bottom = box.top + 1000;
            const int height = dc.DrawText(caption, box, format);
            EXPECT_EQ(height, 2 * line) << item.id;
            EXPECT_LE(height, item.rect.Height()) << item.id;
          }
          if (item.id >= layout::ID_LABEL_FIRST_MODE && item.id < layout::ID_LABEL_FIRST_MODE + 7) {
            const layout::Colour c = layout::kModeColours[2 + item.id - layout::ID_LABEL_FIRST_MODE];
            EXPECT_EQ(shown.colorAt(item.rect.left - 11, item.rect.top + 10), RGB(c.r, c.g, c.b)) << item.id;
          }
        }
        d.EndDialog(IDOK);
      });
      dlg.DoModal();
      theConfig.device.__closeDev();
      theApp.FreeSkin();
    }
  }
}

}  // namespace
