/*
 * Checks the backlight key table and the two dialogs' item tables. It compares chosen keys with
 * fixed pixel rectangles, checks that every key with its frame fits inside both dialog pictures,
 * and checks that no two framed keys overlap each other or any non-key item. It then checks that
 * the settings captions sit at fixed offsets over their buttons, and that both dialogs list the
 * same keys with matching ids and values. Keys are looked up as kLightKeys[index - 1], so the
 * table must be in index order starting at 1.
 */
#include "layout/backlight_layout.h"

#include <gtest/gtest.h>

namespace layout = pavo::layout;

namespace {

// Boxes are half-open, with right and bottom excluded, so boxes that only touch do not count as
// overlapping: a.right == 268 with b.left == 268 gives false.
bool overlap(const layout::Box& a, const layout::Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Grows the box by kLightFrameWidth on every side, so the frame drawn around a key is checked
// along with the key itself.
layout::Box withFrame(const layout::Box& b) {
  const int f = layout::kLightFrameWidth;
  return {b.left - f, b.top - f, b.right + f, b.bottom + f};
}

TEST(BacklightLayout, KeysTheDrawingGives) {
  struct Case {
    int index;
    layout::Box rect;
  };
  const Case cases[] = {
      {1, {224, 110, 268, 155}},   // Esc
      {2, {316, 110, 358, 155}},   // F1
      {6, {522, 110, 564, 155}},   // F5
      {10, {728, 110, 770, 155}},  // F9
      {13, {866, 110, 908, 155}},  // F12
      {14, {224, 166, 264, 209}},  // ~
      {15, {268, 166, 310, 209}},  // 1
      {26, {774, 166, 816, 209}},  // +
      {27, {820, 166, 908, 209}},  // BackSpace
      {28, {224, 213, 291, 256}},  // Tab
      {29, {295, 213, 337, 256}},  // Q
      {30, {341, 213, 383, 256}},  // W
      {42, {224, 260, 307, 303}},  // Caps Lock
      {43, {311, 260, 353, 303}},  // A
      {54, {817, 260, 908, 303}},  // Enter
      {55, {224, 307, 333, 350}},  // left Shift
      {56, {337, 307, 379, 350}},  // Z
      {66, {797, 307, 908, 350}},  // right Shift
      {70, {395, 354, 684, 400}},  // Space
      {72, {744, 354, 796, 400}},  // Fn
      {74, {856, 354, 908, 400}},  // right Ctrl
      {75, {921, 110, 964, 155}},  // PrtScreen
      {77, {1015, 110, 1058, 155}},  // Pause
      {81, {921, 213, 964, 256}},  // Delete
      {84, {968, 307, 1011, 350}},   // Up
      {85, {921, 354, 964, 399}},    // Left
      {87, {1015, 354, 1058, 399}},  // Right
  };
  for (const Case& c : cases) {
    // Uses index - 1 as the position in the table; the index check below confirms that the entry
    // found there carries that index.
    const layout::LightKey& k = layout::kLightKeys[c.index - 1];
    EXPECT_EQ(k.index, c.index);
    EXPECT_EQ(k.rect.left, c.rect.left) << c.index;
    EXPECT_EQ(k.rect.top, c.rect.top) << c.index;
    EXPECT_EQ(k.rect.right, c.rect.right) << c.index;
    EXPECT_EQ(k.rect.bottom, c.rect.bottom) << c.index;
  }
}

// Every key and its frame fit both pictures, and no two frames cover the
// same pixel, so each key shows its own colour whole.
TEST(BacklightLayout, FramesFitAndNeverOverlap) {
  for (std::size_t i = 0; i < layout::kLightKeys.size(); ++i) {
    const layout::Box a = withFrame(layout::kLightKeys[i].rect);
    EXPECT_GE(a.left, 0);
    EXPECT_GE(a.top, 0);
    // Each key must fit the smaller of the two pictures, because both dialogs draw the same key
    // table.
    EXPECT_LE(a.right, std::min(layout::kLightSettingsWidth, layout::kMultiSelectWidth));
    EXPECT_LE(a.bottom, std::min(layout::kLightSettingsHeight, layout::kMultiSelectHeight));
    EXPECT_GT(layout::kLightKeys[i].rect.width(), 0);
    // Starting j at i + 1 tests each pair of keys once and never compares a key with itself.
    for (std::size_t j = i + 1; j < layout::kLightKeys.size(); ++j)
      EXPECT_FALSE(overlap(a, withFrame(layout::kLightKeys[j].rect))) << i + 1 << " " << j + 1;
  }
  // The buttons and the title stay clear of the keys' frames.
  for (const auto& item : layout::lightSettingsItems()) {
    // Key items are the keys themselves, so only buttons, captions and the title are checked
    // against the frames.
    if (item.kind == layout::Kind::Key) continue;
    for (const auto& k : layout::kLightKeys) EXPECT_FALSE(overlap(item.rect, withFrame(k.rect))) << item.id;
  }
  for (const auto& item : layout::multiSelectItems()) {
    if (item.kind == layout::Kind::Key) continue;
    for (const auto& k : layout::kLightKeys) EXPECT_FALSE(overlap(item.rect, withFrame(k.rect))) << item.id;
  }
}

TEST(BacklightLayout, ItemTables) {
  const auto settings = layout::lightSettingsItems();
  // Each caption lies over its button: left + 5, top + 8, right + 2.
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(settings[8 + i].id, settings[i].id);
    EXPECT_EQ(settings[8 + i].kind, layout::Kind::Label);
    EXPECT_EQ(settings[8 + i].rect.left, settings[i].rect.left + 5);
    EXPECT_EQ(settings[8 + i].rect.top, settings[i].rect.top + 8);
    EXPECT_EQ(settings[8 + i].rect.right, settings[i].rect.right + 2);
    EXPECT_EQ(settings[8 + i].rect.bottom, settings[i].rect.bottom);
  }
  const auto panel = layout::multiSelectItems();
  // Key k sits at settings[15 + k] and at panel[3 + k] with id 99 + k, so key 1 is settings[16]
  // and panel[4] with id 100. Only left and bottom are compared between the two dialogs.
  for (int k = 1; k <= 87; ++k) {
    const auto& s = settings[15 + k];
    const auto& p = panel[3 + k];
    EXPECT_EQ(s.id, 99 + k);
    EXPECT_EQ(s.value, k);
    EXPECT_EQ(p.id, s.id);
    EXPECT_EQ(p.value, k);
    EXPECT_EQ(p.rect.left, s.rect.left);
    EXPECT_EQ(p.rect.bottom, s.rect.bottom);
  }
}

}  // namespace
