// The shared library as its users see it: the device object, the message
// post and the simulated keyboard, a plug-in registered with the library
// and chosen through the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "device/rix_hwi.h"
#include "tests/simulator/keyboard_choice.h"

namespace {

int g_posts = 0;
bool count(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_DEVICE_PROGRESS) ++g_posts;
  return true;
}

TEST(SharedLibrary, SimulatedKeyboardThroughTheEnvironment) {
  setenv("PAVO_HID_TIMEOUT_MS", "100", 1);
  setenv("PAVO_KEYBOARD", "simulated:523a", 1);
  setenv("PAVO_SIM_FAULTS", "", 1);
  unsetenv("PAVO_KEYBOARD_STATE");
  pavo::testing::useSimulatedKeyboards();
  pavo::msg::setSink(&count);
  CRixHWI hwi;
  EXPECT_EQ(hwi.DetectDeviceType(), DEVICE_TYPE_523A);
  ASSERT_TRUE(hwi.__createDev());
  char16_t text[62];
  ASSERT_TRUE(hwi.ReadKeyboardVersion(text));
  EXPECT_EQ(std::u16string(text), u"PAVO 87 V1.00 SIM 523a");
  std::vector<int> a = {KEY_DEF_NORMAL, 2, 224, 4};
  hwi.setKeyConfiguration(LAYER_FN, 87, a.data(), int(a.size()));
  EXPECT_TRUE(hwi.writeKeyConfigurationToDev(1));
  EXPECT_EQ(g_posts, 174);
  EXPECT_TRUE(hwi.prepare());
  EXPECT_TRUE(hwi.readKeyDefinationFromDev(0));
  std::vector<int> b(4);
  hwi.getKeyConfiguration(LAYER_FN, 87, b.data(), 4);
  EXPECT_EQ(a, b);

  // A silent keyboard fails within the timeout the environment sets.
  setenv("PAVO_SIM_FAULTS", "silent", 1);
  EXPECT_TRUE(hwi.__closeDev());
  ASSERT_TRUE(hwi.__createDev());
  EXPECT_FALSE(hwi.ReadKeyboardVersion(text));
  pavo::msg::setSink(nullptr);
  pavo::testing::resetKeyboards();
}

}  // namespace
