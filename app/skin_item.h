#pragma once
// CSkinItem: one drawn item of a skinned dialog: a button, a key or a
// caption. The dialog hit-tests and paints it itself.
#include <map>
#include <string>

#include "layout/items.h"
#include "platform/ui/types.h"

class CSkinItem {
 public:
  CSkinItem() = default;

  // Takes id, kind, rectangle, value, captions, format and colours of a
  // table entry.
  void Assign(const pavo::layout::ItemSpec& item);

  // The caption for a language key; a key the map lacks gets an empty one.
  const std::u16string& Caption(const std::string& language) { return text[language]; }

  int id = -1;
  std::map<std::string, std::u16string> text{{"en", u"Unused"}};
  std::map<std::string, std::u16string> tip{{"en", u"Unused"}};
  pavo::ui::Rect rect{-1, -1, -1, -1};
  pavo::ui::COLORREF textColor = pavo::ui::RGB(200, 200, 200);
  pavo::ui::COLORREF textColorSelected = pavo::ui::RGB(200, 200, 200);
  int value = -1;
  int code = -1;
  bool selected = false;
  bool isLabel = false;
  bool isRowText = false;
  bool textVisible = true;
  bool hovered = false;
  int textFormat = pavo::ui::DT_CENTER;
  int fontIndex = 13;
};

// Language keys.
inline const std::string LANG_EN_US = "en-US";
inline const std::string LANG_KOREA = "KOREA";
inline const std::string LANG_ZH_CN = "zh-CN";
