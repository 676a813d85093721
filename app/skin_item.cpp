#include "app/skin_item.h"

namespace {
pavo::ui::COLORREF colour(pavo::layout::Colour c) { return pavo::ui::RGB(c.r, c.g, c.b); }
}  // namespace

void CSkinItem::Assign(const pavo::layout::ItemSpec& spec) {
  id = spec.id;
  isLabel = spec.kind == pavo::layout::Kind::Label;
  rect = {spec.rect.left, spec.rect.top, spec.rect.right, spec.rect.bottom};
  value = spec.value;
  text[LANG_KOREA] = spec.korea;
  text[LANG_ZH_CN] = spec.zhCn;
  text[LANG_EN_US] = spec.enUs;
  textFormat = spec.format;
  textColor = colour(spec.textColor);
  textColorSelected = colour(spec.textColorSelected);
  fontIndex = spec.fontIndex;
}
