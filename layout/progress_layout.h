/*
 * Fixes the progress dialog's size, colour key and progress bar track, and builds its five items:
 * a close command with no captions, a Cancel command, a warning label, a title label and a Cancel
 * caption label.
 */
#pragma once
// Geometry of the progress dialog.
#include <array>

#include "layout/items.h"

namespace pavo::layout {

constexpr int kProgressWidth = 370;
constexpr int kProgressHeight = 250;
constexpr int kProgressItemCount = 107;
constexpr Colour kProgressColourKey{255, 0, 0};
constexpr Box kProgressBar{40, 150, 330, 172};  // the bar's track, 290 x 22
constexpr int ID_PROGRESS_CLOSE = 89;
constexpr int ID_PROGRESS_CANCEL = 93;

constexpr std::array<ItemSpec, 5> progressItems() {
  std::array<ItemSpec, 5> items{};
  items[0] = makeItem(ID_PROGRESS_CLOSE, Kind::Command, {332, 9, 355, 45}, u"", u"", u"");
  items[1] = makeItem(ID_PROGRESS_CANCEL, Kind::Command, {237, 201, 327, 235}, u"Cancel", u"取消", u"Cancel");
  items[2] = makeItem(187, Kind::Label, {42, 116, 333, 135}, u"주의! 키보드 연결을 끊지 마세요!",
                      u"正在读写键盘，请勿插拔！", u"Keep the keyboard connected!");
  items[3] = makeItem(188, Kind::Label, {100, 13, 266, 45}, u"설정기록중", u"读写进度", u"Progress");
  // This label shares the Cancel command's left, right and bottom edges but starts 8 pixels lower
  // (209 against 201), so the caption sits inside the button.
  items[4] = makeItem(193, Kind::Label, {237, 209, 327, 235}, u"취소", u"取消", u"Cancel");
  return items;
}

}  // namespace pavo::layout
