// Loads arbitrary bytes as a profile file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/profile/fuzz_files.h"
#include "model/keyboard_config.h"

// Writes each input to a scratch file, loads it as a profile, and aborts when a load that succeeds
// leaves any key mode, hardware code or area colour out of range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzScratchPath("pavo_profile_fuzz");
  static const std::u16string widePath = FuzzWidePath(path);
  // Built once with defaults and reused for every input rather than rebuilt.
  static auto* config = [] {
    auto* c = new CKeyboardConfig();
    c->ResetToDefaults();
    return c;
  }();

  // An input that cannot be written whole is skipped, not counted as a failure.
  if (!FuzzWriteFile(path, data, size)) return 0;

  if (config->LoadProfile(widePath)) {
    // What a load leaves must be in range.
    for (int e = 0; e < KEY_ENTRY_COUNT; ++e) {
      if (config->keyMode[e] < KEY_MODE_NONE || config->keyMode[e] > KEY_MODE_POWER) std::abort();
      if (config->keyHwCode[e] < 0 || config->keyHwCode[e] > 255) std::abort();
    }
    for (const auto& color : config->areaColor)
      for (int c : color)
        if (c < 0 || c > 255) std::abort();
  }
  unlink(path.c_str());
  return 0;
}
