// Loads arbitrary bytes as a profile file.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/keyboard_config.h"

namespace {

std::string profilePath() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/pavo_profile_fuzz_" +
         std::to_string(getpid()) + ".pro";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = profilePath();
  static const std::u16string widePath(path.begin(), path.end());
  static auto* config = [] {
    auto* c = new CKeyboardConfig();
    c->ResetToDefaults();
    return c;
  }();

  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return 0;
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);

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
