/*
 * Copies one layout table entry into a skin item: its kind becomes isLabel, its three captions go
 * under their language keys and its colour triples become COLORREF values.
 */
#include "app/skin_item.h"

namespace {
pavo::ui::COLORREF colour(pavo::layout::Colour c) { return pavo::ui::RGB(c.r, c.g, c.b); }
}  // namespace

void CSkinItem::Assign(const pavo::layout::ItemSpec& item) {
  id = item.id;
  isLabel = item.kind == pavo::layout::Kind::Label;
  rect = {item.rect.left, item.rect.top, item.rect.right, item.rect.bottom};
  value = item.value;
  text[LANG_KOREA] = item.korea;
  text[LANG_ZH_CN] = item.zhCn;
  text[LANG_EN_US] = item.enUs;
  textFormat = item.format;
  textColor = colour(item.textColor);
  textColorSelected = colour(item.textColorSelected);
  fontIndex = item.fontIndex;
}
