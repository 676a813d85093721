/*
 * Checks that pavo::msg::post hands a message to the sink set with setSink, that it returns false
 * when there is no sink or the window is 0, and that setSink returns the sink it replaces.
 */
#include "platform/msg/post.h"

#include <gtest/gtest.h>

namespace {
HWND g_window;
UINT g_message;
bool record(HWND w, UINT m, WPARAM, LPARAM) {
  g_window = w;
  g_message = m;
  return true;
}
}  // namespace

TEST(Post, WithoutSinkOrWindowIsDropped) {
  pavo::msg::setSink(nullptr);
  EXPECT_FALSE(pavo::msg::post(5, WM_USER, 0, 0));
  pavo::msg::setSink(&record);
  EXPECT_FALSE(pavo::msg::post(0, WM_USER, 0, 0));
  EXPECT_TRUE(pavo::msg::post(7, WM_USER + 1, 0, 0));
  EXPECT_EQ(g_window, 7u);
  EXPECT_EQ(g_message, WM_USER + 1);
  // Resetting the sink to null also leaves no sink behind for other tests.
  EXPECT_EQ(pavo::msg::setSink(nullptr), &record);
}
