#pragma once
// Pictures with plain, exactly known pixels, for the tests of the window
// layer and of the module itself. No dialog uses these ids.
#include "platform/ui/types.h"

namespace pavo::res {

constexpr int kTestBackgroundId = 9000;  // 120 x 80
constexpr int kTestHoverId = 9001;       // 120 x 80
constexpr int kTestWidth = 120;
constexpr int kTestHeight = 80;
constexpr ui::COLORREF kTestKey = ui::RGB(255, 0, 0);
// Background: key colour outside the panel; panel grey; a green block.
constexpr ui::Rect kTestPanel{10, 10, 110, 70};
constexpr ui::COLORREF kTestPanelColor = ui::RGB(60, 60, 60);
constexpr ui::Rect kTestBlock{20, 20, 50, 40};
constexpr ui::COLORREF kTestBlockColor = ui::RGB(0, 160, 0);
// Hover: the whole picture in one colour.
constexpr ui::COLORREF kTestHoverColor = ui::RGB(240, 200, 20);

}  // namespace pavo::res
