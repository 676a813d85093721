#pragma once
// Geometry of the firmware update dialog: its items, the two edits and the
// bar. The dialog and its skin pictures both read it.
#include <array>

#include "layout/items.h"

namespace pavo::layout {

constexpr int kFirmwareWidth = 370;
constexpr int kFirmwareHeight = 250;
constexpr int kFirmwareItemCount = 107;
constexpr Colour kFirmwareColourKey{255, 0, 0};
constexpr Box kFirmwareVersionEdit{44, 78, 206, 96};
constexpr Box kFirmwarePathEdit{112, 116, 255, 135};
constexpr Box kFirmwareBar{40, 150, 330, 172};  // the bar's track, 290 x 22
// The path label's box runs under the path edit; its caption is centred
// here instead, clear of the edit's field.
constexpr Box kFirmwareFileCaption{36, 116, 106, 135};
constexpr int kFirmwareEditFont = 13;

constexpr int ID_FIRMWARE_CLOSE = 89;
constexpr int ID_FIRMWARE_GET_VERSION = 90;
constexpr int ID_FIRMWARE_OPEN = 91;
constexpr int ID_FIRMWARE_UPDATE = 92;
constexpr int ID_FIRMWARE_CANCEL = 93;
constexpr int ID_FIRMWARE_LABEL_FILE = 187;

constexpr std::array<ItemSpec, 11> firmwareItems() {
  std::array<ItemSpec, 11> items{};
  items[0] = makeItem(ID_FIRMWARE_CLOSE, Kind::Command, {332, 9, 355, 45}, u"", u"", u"");
  items[1] = makeItem(ID_FIRMWARE_GET_VERSION, Kind::Command, {220, 70, 333, 100}, u"Default", u"获取固件版本", u"Default");
  items[2] = makeItem(ID_FIRMWARE_OPEN, Kind::Command, {270, 108, 333, 140}, u"Open", u"打开", u"Open");
  items[3] = makeItem(ID_FIRMWARE_UPDATE, Kind::Command, {47, 201, 129, 235}, u"Update", u"更新", u"Update");
  items[4] = makeItem(ID_FIRMWARE_CANCEL, Kind::Command, {237, 201, 327, 235}, u"Cancel", u"取消", u"Cancel");
  items[5] = makeItem(ID_FIRMWARE_LABEL_FILE, Kind::Label, {40, 116, 117, 135}, u"펌웨어 파일", u"载入文件：", u"File");
  items[6] = makeItem(188, Kind::Label, {100, 13, 266, 45}, u"펌웨어 업데이트", u"键盘固件升级", u"Firmware Update");
  items[7] = makeItem(190, Kind::Label, {220, 76, 333, 100}, u"펌웨어 버전 확인", u"获取固件版本", u"Get Version");
  items[8] = makeItem(191, Kind::Label, {270, 116, 333, 138}, u"열기", u"打开", u"Open");
  items[9] = makeItem(192, Kind::Label, {47, 209, 129, 235}, u"업데이트", u"更新", u"Update");
  items[10] = makeItem(193, Kind::Label, {237, 209, 327, 235}, u"취소", u"取消", u"Cancel");
  return items;
}

}  // namespace pavo::layout
