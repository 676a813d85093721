// Loads arbitrary bytes as a profile into a model that holds another one.
// A refused load must leave the model exactly as it was; whatever loads must
// save, and the saved file must load back to the same model.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/profile/fuzz_files.h"
#include "model/keyboard_config.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "profile round trip: %s\n", what);
  std::abort();
}

// Everything a load may change, key and area 0 and the counters included.
bool sameModel(const CKeyboardConfig& a, const CKeyboardConfig& b) {
  if (a.predefinedCombos != b.predefinedCombos || a.predefinedMacros != b.predefinedMacros ||
      a.predefinedEmus != b.predefinedEmus)
    return false;
  if (std::memcmp(a.areaColor, b.areaColor, sizeof a.areaColor) != 0 ||
      std::memcmp(a.keyMode, b.keyMode, sizeof a.keyMode) != 0 ||
      std::memcmp(a.keyHwCode, b.keyHwCode, sizeof a.keyHwCode) != 0 ||
      std::memcmp(a.pressCount, b.pressCount, sizeof a.pressCount) != 0 || a.highestKey != b.highestKey ||
      a.lowestKey != b.lowestKey)
    return false;
  for (int e = 0; e < KEY_ENTRY_COUNT; ++e)
    if (a.keyList[e] != b.keyList[e]) return false;
  return true;
}

void copyModel(const CKeyboardConfig& from, CKeyboardConfig& to) {
  to.predefinedCombos = from.predefinedCombos;
  to.predefinedMacros = from.predefinedMacros;
  to.predefinedEmus = from.predefinedEmus;
  std::memcpy(to.areaColor, from.areaColor, sizeof to.areaColor);
  std::memcpy(to.keyMode, from.keyMode, sizeof to.keyMode);
  std::memcpy(to.keyHwCode, from.keyHwCode, sizeof to.keyHwCode);
  std::memcpy(to.pressCount, from.pressCount, sizeof to.pressCount);
  to.highestKey = from.highestKey;
  to.lowestKey = from.lowestKey;
  for (int e = 0; e < KEY_ENTRY_COUNT; ++e) to.keyList[e] = from.keyList[e];
}

// A model unlike any a load gives: items in every list, key and area 0 set,
// the counters known.
CKeyboardConfig* makeBase() {
  auto* c = new CKeyboardConfig();
  c->deviceType = 1;
  c->ResetToDefaults();
  CKeyList seq;
  seq.SizeOfView = 9;
  seq.SetItem(200000, u"A Down");
  seq.SetItem(200000, u"<30 ms>");
  seq.SetItem(200000, u"A UP");
  seq.Cycles = 3;
  for (CKeyList* named : {&c->predefinedCombos, &c->predefinedMacros, &c->predefinedEmus}) {
    named->SetItem(200000, u"base");
    named->SetSubList(named->CursorPos, seq);
  }
  for (int e = 0; e < KEY_ENTRY_COUNT; e += 5) c->keyList[e] = seq;
  for (int i = 0; i < KEY_INDEX_COUNT; ++i) {
    for (int k = 0; k < 3; ++k) c->areaColor[i][k] = (i * 11 + k * 70) % 256;
    c->pressCount[i] = i * 2;
  }
  c->keyMode[0] = KEY_MODE_MACRO;
  c->keyHwCode[1] = 4;
  c->highestKey = 3;
  c->lowestKey = 9;
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = FuzzScratchPath("pavo_roundtrip_fuzz");
  static const std::string saved = FuzzScratchPath("pavo_roundtrip_fuzz_saved");
  static const CKeyboardConfig* base = makeBase();
  static auto* model = new CKeyboardConfig();
  static auto* again = new CKeyboardConfig();

  if (!FuzzWriteFile(input, data, size)) return 0;
  copyModel(*base, *model);
  const bool loaded = model->LoadProfile(FuzzWidePath(input));
  unlink(input.c_str());
  if (!loaded) {
    if (!sameModel(*model, *base)) fail("a refused load changed the model");
    return 0;
  }

  if (!model->SaveProfile(FuzzWidePath(saved))) fail("a loaded profile is not saved");
  copyModel(*base, *again);
  const bool reloaded = again->LoadProfile(FuzzWidePath(saved));
  unlink(saved.c_str());
  if (!reloaded) fail("a saved profile does not load");
  // Key and area 0 are no part of a profile: a load from a file without
  // them leaves them empty.
  for (int& k : model->areaColor[0]) k = 0;
  for (int e = 0; e < 2; ++e) {
    model->keyMode[e] = model->keyHwCode[e] = 0;
    model->keyList[e] = CKeyList();
  }
  if (!sameModel(*model, *again)) fail("a saved profile loads back different");
  return 0;
}
