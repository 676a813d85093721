// Arbitrary key arrays and list items through the decoder, the names and
// the builder: nothing may read past what it was given.
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/key_arrays.h"
#include "platform/strings/u16.h"

namespace {

CKeyboardConfig& names() {
  static CKeyboardConfig* cfg = [] {
    auto* c = new CKeyboardConfig;
    c->InitTables();
    return c;
  }();
  return *cfg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CKeyboardConfig& cfg = names();
  std::vector<int> array(size / 4);
  if (!array.empty()) std::memcpy(array.data(), data, array.size() * 4);
  // Small counts and kinds are the interesting ones; fold some elements down.
  for (std::size_t i = 0; i < array.size() && i < 6; ++i)
    if (data[0] & (1u << i)) array[i] %= 8;

  int mode = 0, code = 0;
  CKeyList list;
  DecodeKeyArray(cfg, array.data(), array.size(), mode, code, list);

  std::vector<int> out;
  BuildKeyArray(cfg, mode, code, list, out);
  for (const auto& item : list.items) cfg.ItemToHwCode(item);

  std::u16string text(size / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
  pavo::str::parseInt(text);
  cfg.ItemToHwCode(text);
  CKeyList macro;
  macro.items.push_back(text);
  macro.subLists.emplace_back();
  cfg.keyMode[2] = KEY_MODE_MACRO;
  cfg.keyList[2] = macro;
  cfg.GetAssignmentText(1, 0);
  return 0;
}
