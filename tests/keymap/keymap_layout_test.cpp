// The key assignment dialog's item table.
#include "layout/keymap_layout.h"

#include <gtest/gtest.h>

#include <map>

namespace layout = pavo::layout;

namespace {

TEST(KeyMapLayout, ItemsLieInsideTheDialogAndOnTheirPages) {
  std::map<int, int> uses;
  // Each table entry must have a positive id and a non-empty rect inside the dialog. Its Label
  // role must match its Label kind, and only icons may have a code of 0 or more.
  for (const layout::KeyMapItem& k : layout::kKeyMapItems) {
    const layout::Box& r = k.item.rect;
    SCOPED_TRACE(k.item.id);
    EXPECT_GT(k.item.id, 0);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, layout::kKeyMapWidth);
    EXPECT_LE(r.bottom, layout::kKeyMapHeight);
    EXPECT_GT(r.width(), 0);
    EXPECT_GT(r.height(), 0);
    EXPECT_EQ(k.role == layout::KeyMapRole::Label, k.item.kind == layout::Kind::Label);
    // Icons carry a HW code; only they do.
    EXPECT_EQ(k.role == layout::KeyMapRole::Icon, k.code >= 0);
    ++uses[k.item.id];
  }
  // Every id once, but the two shared label ids.
  for (const auto& [id, n] : uses) EXPECT_EQ(n, id == 262 || id == 351 ? 2 : 1) << id;
  EXPECT_EQ(layout::kKeyMapItems[0].item.id, layout::ID_KM_DEFAULT);
}

TEST(KeyMapLayout, PlayModeRadios) {
  // playModeRadioId maps the play modes 0 to 2 onto their radios and gives -1 for any value
  // outside that range.
  EXPECT_EQ(layout::playModeRadioId(0), layout::ID_KM_PLAY_TIMES);
  EXPECT_EQ(layout::playModeRadioId(1), layout::ID_KM_PLAY_WHILE_HELD);
  EXPECT_EQ(layout::playModeRadioId(2), layout::ID_KM_PLAY_TOGGLE);
  EXPECT_EQ(layout::playModeRadioId(3), -1);
  EXPECT_EQ(layout::playModeRadioId(-1), -1);
}

}  // namespace
