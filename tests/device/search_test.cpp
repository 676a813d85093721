// The choice of providers: PAVO_KEYBOARD, the registered plug-ins and hidraw.
#include "device/search.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/hid/hidraw.h"
#include "tests/simulator/keyboard_choice.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// SetUp clears the fault and state variables and installs the simulated keyboards. TearDown drops
// PAVO_KEYBOARD, so each test chooses afresh.
class KeyboardChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("PAVO_SIM_FAULTS");
    unsetenv("PAVO_KEYBOARD_STATE");
    pavo::testing::useSimulatedKeyboards();
  }
  void TearDown() override {
    unsetenv("PAVO_KEYBOARD");
    pavo::testing::resetKeyboards();
  }
  // What choosing for a value says on stderr.
  std::string choose(const char* value) {
    setenv("PAVO_KEYBOARD", value, 1);
    CaptureStderr();
    pavo::device::refreshProviders();
    return GetCapturedStderr();
  }
  // True only when the list holds a single provider and that provider is hidraw.
  static bool hidraw() {
    auto list = pavo::hid::providers();
    return list.size() == 1 && dynamic_cast<pavo::hid::HidrawProvider*>(list[0].get());
  }
};

// Each bad value prints its reason and the accepted forms. A second refresh with the same value
// prints nothing and still falls back to hidraw.
TEST_F(KeyboardChoice, ValuesThatNameNoKeyboardAreReportedOnce) {
  struct Case {
    const char* value;
    const char* says;
  };
  for (Case c : {Case{"xyz", "PAVO_KEYBOARD=\"xyz\" names no keyboard"}, Case{"", "PAVO_KEYBOARD=\"\" names no keyboard"},
                 Case{"simulated:", "PAVO_KEYBOARD=\"simulated:\" lists no product id"},
                 Case{"simulated:ffff", "\"ffff\" is not a product id"}}) {
    std::string said = choose(c.value);
    EXPECT_NE(said.find(c.says), std::string::npos) << c.value << ": " << said;
    // What would do instead.
    EXPECT_NE(said.find("hidraw, simulated:<id>[,<id>...] with <id> 503a, 513a, 523a or 533a"), std::string::npos)
        << said;
    // Said once, not at every retry of the search.
    CaptureStderr();
    pavo::device::refreshProviders();
    EXPECT_EQ(GetCapturedStderr(), "") << c.value;
    EXPECT_TRUE(hidraw()) << c.value;
  }
}

TEST_F(KeyboardChoice, UsableValuesSayNothing) {
  EXPECT_EQ(choose("hidraw"), "");
  EXPECT_TRUE(hidraw());
  // A trailing comma is accepted. The type follows the listed ids: 4 here with 533a first, and 1
  // below with 503a.
  EXPECT_EQ(choose("simulated:533a,503a,"), "");
  EXPECT_EQ(detectKeyboardType(), 4);
  // A bad id among good ones is named; the good ones stay.
  std::string said = choose("simulated:503a,1234");
  EXPECT_NE(said.find("\"1234\" is not a product id"), std::string::npos) << said;
  EXPECT_EQ(said.find("names no keyboard"), std::string::npos) << said;
  EXPECT_EQ(detectKeyboardType(), 1);
}

// Once resetKeyboards removes the simulated plug-in, the message lists hidraw as the only accepted
// value.
TEST_F(KeyboardChoice, WithoutThePlugInOnlyHidrawIsKnown) {
  pavo::testing::resetKeyboards();
  std::string said = choose("simulated:503a");
  EXPECT_NE(said.find("(accepted: hidraw)"), std::string::npos) << said;
  EXPECT_TRUE(hidraw());
}

// With no keyboard, the type is 0 and the provider list is empty. Installing the simulated
// keyboards again brings back type 1.
TEST_F(KeyboardChoice, NoKeyboardIsAnEmptyList) {
  setenv("PAVO_KEYBOARD", "simulated:503a", 1);
  pavo::testing::useNoKeyboard();
  EXPECT_EQ(detectKeyboardType(), 0);
  EXPECT_TRUE(pavo::hid::providers().empty());
  pavo::testing::useSimulatedKeyboards();
  EXPECT_EQ(detectKeyboardType(), 1);
}

}  // namespace
