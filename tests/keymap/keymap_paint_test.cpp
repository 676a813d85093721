// The key assignment dialog's picture: list rows, labels and hidden
// captions, selected and hover looks, the icons' tooltips, the edit colours,
// the hit test and Enter and Escape per edit. The pages are drawn from plain
// pictures of three colours, so that each look can be told by a pixel.
#include <gtest/gtest.h>

#include <string>

#include "keymap/keymap_settings_dialog.h"
#include "keymap_fixture.h"

using namespace pavo::ui;
using pavo::ui::headless::LineEditState;
using pavo::ui::headless::ToolTipState;
namespace layout = pavo::layout;

namespace {

const COLORREF kBackground = RGB(40, 44, 52);
const COLORREF kHover = RGB(70, 110, 70);
const COLORREF kSelected = RGB(110, 70, 70);
const COLORREF kGrey = RGB(200, 200, 200);
const COLORREF kGreen = RGB(0, 255, 0);

class KeyMapPaint : public KeyMapTest {
 protected:
  // Key 5 on the top layer of a device type, every page on the three plain pictures.
  void forKeyOnPlainPages(int deviceType = 1) {
    forKey(5, 0, deviceType);
    for (auto& page : theApp.keyMapPageBitmaps) {
      page[0] = Bitmap::create(layout::kKeyMapWidth, layout::kKeyMapHeight, kBackground);
      page[1] = Bitmap::create(layout::kKeyMapWidth, layout::kKeyMapHeight, kHover);
      page[2] = Bitmap::create(layout::kKeyMapWidth, layout::kKeyMapHeight, kSelected);
    }
  }
  void repaint(CRixDialogKeyMapSettings& d) {
    d.Invalidate(false);
    ui.runUntilIdle();
  }
  static Rect rectOf(CRixDialogKeyMapSettings& d, int id) {
    CSkinItem* item = d.FindItem(id);
    return item != nullptr ? item->rect : Rect{};
  }
  static Point centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // Pixels within a rectangle of the shown picture near one colour (text is
  // smoothed into what lies under it).
  int count(CRixDialogKeyMapSettings& d, const Rect& r, COLORREF c) {
    const Bitmap& shown = ui.picture(d.GetSafeHwnd());
    auto near = [](int a, int b) { return a - b < 60 && b - a < 60; };
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF p = shown.colorAt(x, y);
        n += near(GetRValue(p), GetRValue(c)) && near(GetGValue(p), GetGValue(c)) && near(GetBValue(p), GetBValue(c));
      }
    return n;
  }
  COLORREF at(CRixDialogKeyMapSettings& d, Point p) { return ui.picture(d.GetSafeHwnd()).colorAt(p.x, p.y); }
  void hover(CRixDialogKeyMapSettings& d, Point p) {
    ui.mouse(d.GetSafeHwnd(), MouseInput::Move, p);
    ui.runUntilIdle();
  }
};

// ---- rows and labels ----

TEST_F(KeyMapPaint, RowsShowTheViewWithTheCursorRowSelected) {
  forKeyOnPlainPages();
  struct Case {
    std::vector<std::u16string> names;
    int viewStart, cursor;
    std::vector<std::u16string> rows;  // captions of rows 121..126
    int selectedRow;
  };
  const Case cases[] = {
      {{u"a0", u"a1", u"a2", u"a3"}, 1, 1, {u"a1", u"a2", u"a3", u"", u"", u""}, 1},
      // An empty list: the first row selected with nothing in it.
      {{}, 0, 0, {u"", u"", u"", u"", u"", u""}, 0},
  };
  for (const Case& c : cases) {
    open([&](CRixDialogKeyMapSettings& d) {
      d.comboNames.Clear();
      for (const auto& name : c.names) d.comboNames.items.push_back(name);
      d.comboNames.subLists.resize(c.names.size());
      d.comboNames.ViewStartAt = c.viewStart;
      d.comboNames.CursorPos = c.cursor;
      repaint(d);
      for (int r = 0; r < layout::kComboRows; ++r) {
        SCOPED_TRACE(r);
        CSkinItem* row = d.FindItem(layout::ID_KM_COMBO_ROW_FIRST + r);
        EXPECT_EQ(row->Caption(LANG_EN_US), c.rows[static_cast<std::size_t>(r)]);
        EXPECT_EQ(row->selected, r == c.selectedRow);
        // The selected skin under the row, the text light grey on it.
        const Rect box = row->rect;
        EXPECT_EQ(at(d, {box.right - 2, box.bottom - 2}), r == c.selectedRow ? kSelected : kBackground);
        EXPECT_EQ(count(d, box, kGrey) > 0, !row->Caption(LANG_EN_US).empty());
      }
      // The record area's rows stay empty.
      EXPECT_EQ(count(d, rectOf(d, layout::ID_KM_COMBO_KEY_ROW_FIRST), kGrey), 0);
    });
  }
}

TEST_F(KeyMapPaint, RowTextStaysInItsRowAtScaleOneAndAHalf) {
  forKeyOnPlainPages();
  theConfig.uiScale = 1.5f;
  open([&](CRixDialogKeyMapSettings& d) {
    d.comboNames.Clear();
    d.comboNames.items = {u"WWWWWWWW"};
    d.comboNames.subLists.resize(1);
    d.comboNames.CursorPos = 1;  // no row selected: grey on the background
    repaint(d);
    const Rect row = rectOf(d, layout::ID_KM_COMBO_ROW_FIRST);  // window pixels
    EXPECT_EQ(row, (Rect{321, 204, 532, 226}));
    const Rect below{row.left, row.bottom, row.right, row.bottom + 3 * row.Height()};
    EXPECT_GT(count(d, row, kGrey), 0);
    EXPECT_EQ(count(d, below, kGrey), 0);
  });
}

TEST_F(KeyMapPaint, PageTwoOptionsFollowTheEventList) {
  forKeyOnPlainPages();
  struct Case {
    int playMode;
    bool autoInterval;
    int radio;  // selected play-mode radio, -1 none
  };
  const Case cases[] = {{PLAY_TIMES, true, layout::ID_KM_PLAY_TIMES},
                        {PLAY_WHILE_HELD, false, layout::ID_KM_PLAY_WHILE_HELD},
                        {PLAY_TOGGLE, false, layout::ID_KM_PLAY_TOGGLE},
                        // A play mode a profile brought from outside 0..2 selects none.
                        {7, true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playMode);
    open([&](CRixDialogKeyMapSettings& d) {
      d.SelectPage(1);
      d.macroEvents.PlayMode = c.playMode;
      d.macroEvents.IsAutoInterval = c.autoInterval;
      d.macroEvents.Cycles = 12;
      d.macroEvents.Delay = 345;
      repaint(d);
      for (int id : {layout::ID_KM_PLAY_TIMES, layout::ID_KM_PLAY_WHILE_HELD, layout::ID_KM_PLAY_TOGGLE})
        EXPECT_EQ(d.FindItem(id)->selected, id == c.radio) << id;
      EXPECT_EQ(d.FindItem(layout::ID_KM_AUTO_DELAY)->selected, c.autoInterval);
      EXPECT_EQ(d.FindItem(layout::ID_KM_RECORD_DELAY)->selected, !c.autoInterval);
      EXPECT_EQ(d.delayEdit.IsWindowEnabled(), c.autoInterval);
      EXPECT_EQ(d.loopEdit.GetWindowText(), u"12");
      EXPECT_EQ(d.delayEdit.GetWindowText(), u"345");
    });
  }
}

TEST_F(KeyMapPaint, ChosenCodeSelectsItsIconOnly) {
  forKeyOnPlainPages();
  struct Case {
    int tab;
    int CRixDialogKeyMapSettings::*code;
    int value;
    int icon;  // -1: none
    int first, last;
  };
  const Case cases[] = {
      {3, &CRixDialogKeyMapSettings::multimediaCode, 112, 408, layout::ID_KM_FIRST_MEDIA, layout::ID_KM_LAST_MEDIA},
      {4, &CRixDialogKeyMapSettings::mouseCode, 199, layout::ID_KM_LEFT_DOUBLE_CLICK, layout::ID_KM_FIRST_MOUSE,
       layout::ID_KM_LAST_MOUSE},
      {5, &CRixDialogKeyMapSettings::functionCode, 156, 615, layout::ID_KM_FIRST_FUNCTION, layout::ID_KM_LAST_FUNCTION},
      {5, &CRixDialogKeyMapSettings::functionCode, -1, -1, layout::ID_KM_FIRST_FUNCTION, layout::ID_KM_LAST_FUNCTION},
      {6, &CRixDialogKeyMapSettings::powerCode, 76, layout::ID_KM_SLEEP, layout::ID_KM_WAKE, layout::ID_KM_POWER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    open([&](CRixDialogKeyMapSettings& d) {
      d.SelectPage(c.tab);
      d.*c.code = c.value;
      repaint(d);
      for (int id = c.first; id <= c.last; ++id) {
        CSkinItem* icon = d.FindItem(id);
        if (icon == nullptr) continue;
        EXPECT_EQ(icon->selected, id == c.icon) << id;
        EXPECT_EQ(at(d, {icon->rect.left + 1, icon->rect.top + 1}), id == c.icon ? kSelected : kBackground) << id;
      }
      // Items of another page and of every page keep their state.
      EXPECT_TRUE(d.FindItem(layout::ID_KM_SINGLE)->selected);
      EXPECT_FALSE(d.FindItem(layout::ID_KM_OK)->selected);
    });
  }
}

TEST_F(KeyMapPaint, LabelsSingleKeyNameSelectedColourAndHiddenCaptions) {
  forKeyOnPlainPages();
  open([&](CRixDialogKeyMapSettings& d) {
    CSkinItem* name = d.FindItem(layout::ID_KM_LABEL_SINGLE_KEY);
    repaint(d);
    EXPECT_EQ(name->Caption(LANG_EN_US), u"-- --");

    // '&' is drawn as it stands: the label looks as the plain text does.
    d.singleKeyCode = 408;
    repaint(d);
    EXPECT_EQ(name->Caption(LANG_EN_US), u"Ctrl&Caps Exchange");
    auto drawnAlone = [&](const std::u16string& text) {
      Bitmap b = Bitmap::create(layout::kKeyMapWidth, layout::kKeyMapHeight, kBackground);
      Canvas c(b);
      c.SelectFont(CSkinnedDialog::FittingFont(c, text, name->rect, static_cast<UINT>(name->textFormat),
                                               name->fontIndex));
      c.SetTextColor(name->textColor);
      c.SetBkMode(TRANSPARENT);
      c.DrawText(text, name->rect, static_cast<UINT>(name->textFormat));
      return b;
    };
    auto same = [&](const Bitmap& b) {
      const Bitmap& shown = ui.picture(d.GetSafeHwnd());
      for (int y = name->rect.top; y < name->rect.bottom; ++y)
        for (int x = name->rect.left; x < name->rect.right; ++x)
          if (shown.pixel(x, y) != b.pixel(x, y)) return false;
      return true;
    };
    EXPECT_TRUE(same(drawnAlone(u"Ctrl&Caps Exchange")));
    EXPECT_FALSE(same(drawnAlone(u"CtrlCaps Exchange")));

    // The chosen radio's label is green on no selected skin.
    const Rect single = rectOf(d, layout::ID_KM_LABEL_SINGLE);
    EXPECT_GT(count(d, single, kGreen), 0);
    EXPECT_EQ(count(d, rectOf(d, layout::ID_KM_LABEL_COMBO), kGreen), 0);

    // "Stop Rec" stays undrawn until its caption is shown.
    const Rect stop = rectOf(d, layout::ID_KM_LABEL_SINGLE_STOP);
    EXPECT_EQ(count(d, stop, kGreen), 0);
    d.FindItem(layout::ID_KM_LABEL_SINGLE_STOP)->textVisible = true;
    repaint(d);
    EXPECT_GT(count(d, stop, kGreen), 0);
  });
}

TEST_F(KeyMapPaint, ComboTextShowsTheWholeSequence) {
  forKeyOnPlainPages();
  open([&](CRixDialogKeyMapSettings& d) {
    d.comboKeys.Clear();
    repaint(d);
    EXPECT_EQ(d.comboTextEdit.GetWindowText(), u"");
    for (const char16_t* k : {u"Left Ctrl", u"Left Shift", u"A"}) d.comboKeys.items.push_back(k);
    d.comboKeys.subLists.resize(3);
    d.comboKeys.SizeOfView = 1;  // every item, not only the visible ones
    repaint(d);
    EXPECT_EQ(d.comboTextEdit.GetWindowText(), u"Left Ctrl + Left Shift + A");
  });
}

TEST_F(KeyMapPaint, BothLabelsOfASharedIdAreDrawn) {
  forKeyOnPlainPages();
  open([&](CRixDialogKeyMapSettings& d) {
    // "Auto delay" and "ms" on page 2, "Delay" and "ms" on page 3.
    for (int tab : {1, 2}) {
      const int id = tab == 1 ? layout::ID_KM_LABEL_AUTO_DELAY : layout::ID_KM_LABEL_EMU_DELAY;
      d.SelectPage(tab);
      ui.runUntilIdle();
      int labels = 0;
      for (const CSkinItem& item : d.Items()) {
        if (item.id != id) continue;
        ++labels;
        EXPECT_GT(count(d, item.rect, kGrey), 0) << id << " at " << item.rect.left;
      }
      EXPECT_EQ(labels, 2) << id;
    }
  });
}

// ---- hover and tooltips ----

TEST_F(KeyMapPaint, IconsShowTheirHoverLookAndTipsOnlyWherePagesHaveThem) {
  forKeyOnPlainPages();
  open([&](CRixDialogKeyMapSettings& d) {
    d.SelectPage(5);
    ui.runUntilIdle();
    const Rect fn = rectOf(d, 615);
    hover(d, centre(fn));
    EXPECT_EQ(at(d, {fn.left + 1, fn.top + 1}), kHover);
    ui.advance(150);
    const ToolTipState* tip = ui.toolTip(d.GetSafeHwnd());
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->shown);
    EXPECT_EQ(tip->text, u"FN key,Key's 2 layer must be set to FN");
    EXPECT_EQ(tip->textColor, RGB(0, 0, 255));
    EXPECT_EQ(tip->background, RGB(255, 255, 0));

    // The next icon's tip comes after its own wait.
    const Rect next = rectOf(d, 616);
    hover(d, centre(next));
    EXPECT_EQ(at(d, {fn.left + 1, fn.top + 1}), kBackground);
    ui.advance(150);
    EXPECT_TRUE(ui.toolTip(d.GetSafeHwnd())->shown);
    EXPECT_EQ(ui.toolTip(d.GetSafeHwnd())->text, u"Programmable Keyboard");

    // Over a label (651, beside its text): no hover look, no tip.
    hover(d, {150, 108});
    ui.advance(150);
    EXPECT_FALSE(ui.toolTip(d.GetSafeHwnd())->shown);
    EXPECT_EQ(at(d, {150, 108}), kBackground);

    // A mouse icon has its hover look and no tip.
    d.SelectPage(4);
    ui.runUntilIdle();
    const Rect click = rectOf(d, 506);
    hover(d, centre(click));
    ui.advance(300);
    EXPECT_EQ(at(d, {click.left + 1, click.top + 1}), kHover);
    EXPECT_FALSE(ui.toolTip(d.GetSafeHwnd())->shown);
  });
}

// ---- hit test ----

TEST_F(KeyMapPaint, HitTestAnswersByItemAndEdge) {
  forKeyOnPlainPages();
  open([&](CRixDialogKeyMapSettings& d) {
    const Rect all = d.GetClientRect();
    const int w = all.Width(), h = all.Height();
    struct Case {
      int tab;
      Point p;
      int answer;
    };
    const Case cases[] = {
        {0, {w - 3, h - 3}, HTBOTTOMRIGHT},
        {0, {w - 3, 200}, HTRIGHT},
        {0, {300, h - 3}, HTBOTTOM},
        {0, centre(rectOf(d, layout::ID_KM_OK)), HTCLIENT},
        {0, centre(rectOf(d, layout::ID_KM_LABEL_TITLE)), HTCAPTION},
        // Page 2's New button lies where page 1 has none.
        {0, {75, 285}, HTCAPTION},
        {1, {75, 285}, HTCLIENT},
    };
    for (const Case& c : cases) {
      d.SelectPage(c.tab);
      EXPECT_EQ(d.OnNcHitTest(c.p), c.answer) << c.p.x << "," << c.p.y << " page " << c.tab + 1;
    }
  });
}

// ---- edits: colours, Enter and Escape ----

TEST_F(KeyMapPaint, EditsAreOrangeOnTheDarkBrush) {
  forKeyOnPlainPages();
  open([&](CRixDialogKeyMapSettings& d) {
    for (LineEdit* e : {&d.loopEdit, &d.delayEdit, &d.inplaceEdit}) {
      const LineEditState* s = ui.lineEdit(e->GetSafeHwnd());
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->textColor, RGB(255, 111, 0));
      EXPECT_EQ(s->background, RGB(20, 20, 20));
    }
    EXPECT_EQ(d.comboTextEdit.TextColor(), RGB(255, 111, 0));
    EXPECT_EQ(d.comboTextEdit.BackgroundColor(), RGB(20, 20, 20));
  });
}

TEST_F(KeyMapPaint, EnterAndEscapePerEdit) {
  forKeyOnPlainPages();
  enum class Target { Loop, Delay, NameEdit, DelayItemEdit, ComboText, Dialog };
  struct Case {
    Target target;
    UINT vk;
    int result;  // -1: the dialog stays open (the Cancel click 100 ms later ends it)
  };
  const Case cases[] = {
      {Target::Loop, VK_RETURN, -1},       {Target::Delay, VK_RETURN, -1},
      {Target::NameEdit, VK_RETURN, -1},   {Target::Dialog, VK_RETURN, IDOK},
      {Target::Loop, VK_ESCAPE, IDCANCEL}, {Target::Dialog, VK_ESCAPE, IDCANCEL},
      // The in-place edit over a delay item commits it and stays, as over a name.
      {Target::DelayItemEdit, VK_RETURN, -1},
      // The combination box takes the focus; its Enter goes the way of OK.
      {Target::ComboText, VK_RETURN, IDOK}, {Target::ComboText, VK_ESCAPE, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.target) * 100 + static_cast<int>(c.vk));
    std::uint64_t keyAt = 0;
    onDialog = [&](CRixDialogKeyMapSettings& d) {
      d.SelectPage(c.target == Target::ComboText ? 0 : 1);
      d.macroEvents.IsAutoInterval = true;  // the delay edit enabled
      repaint(d);
      HWND target = d.GetSafeHwnd();
      if (c.target == Target::NameEdit || c.target == Target::DelayItemEdit) {
        d.inplaceEdit.ShowWindow(SW_SHOW);
        d.inplaceEdit.EnableWindow(true);
        if (c.target == Target::NameEdit)
          d.nameEditOpen = true;
        else
          d.delayEditOpen = 1;
      }
      if (c.target != Target::Dialog) {
        LineEdit& e = c.target == Target::Loop        ? d.loopEdit
                      : c.target == Target::Delay     ? d.delayEdit
                      : c.target == Target::ComboText ? d.comboTextEdit
                                                      : d.inplaceEdit;
        target = e.GetSafeHwnd();
        ui.focusEdit(target);
        ui.runUntilIdle();
        ASSERT_TRUE(e.HasFocus());
      }
      keyAt = ui.now();
      ui.key(target, c.vk, true);
      ui.key(target, c.vk, false);
      ui.click(d.GetSafeHwnd(), centre(rectOf(d, layout::ID_KM_CANCEL)), 100);
    };
    CRixDialogKeyMapSettings dlg;
    const int result = static_cast<int>(dlg.DoModal());
    const std::uint64_t ended = ui.now() - keyAt;
    if (c.result == -1) {
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_GE(ended, 100u);
    } else {
      EXPECT_EQ(result, c.result);
      EXPECT_LT(ended, 100u);
    }
  }
}

}  // namespace
