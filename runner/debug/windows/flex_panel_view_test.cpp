/*
 * Draws the FlexPanel window in ImGui frames to check that one root lives through good and bad
 * text. Type stands in for an edit: it writes the buffer and sets needsParse, so the next Draw
 * parses.
 */
#include "runner/debug/windows/flex_panel_view.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/fixtures/runner/debug/overlay/overlay_gui_test_support.h"

namespace bw::flex_panel_view_test {

struct FlexPanelView : testing::Test {
  overlay_test::GuiContext gui;
  BwFlexPanelView view;

  void Draw() { gui.Frame([&] { view.Draw(); }); }
  void Type(const char* text) {
    std::strcpy(view.source.data(), text);
    view.needsParse = true;
  }
};

TEST_F(FlexPanelView, LaysOutTheSampleThenKeepsItsLayoutOverBadSource) {
  Draw();
  EXPECT_EQ(view.status, "");
  ASSERT_EQ(view.boxes.size(), 10u);  // root, column, three rows, the bar and its four buttons
  EXPECT_EQ(view.boxes[0].width, 250);
  EXPECT_EQ(view.boxes[0].height, 475);
  const std::vector<BwFlexPanelView::Box> before = view.boxes;
  flex::FlexNode* root = view.root;

  // The text breaks off after a comma, so Parse returns before touching the root and the old boxes
  // are laid out again.
  Type("{ \"width\": 100, ");
  Draw();
  EXPECT_EQ(view.status, "unexpected end of data");
  EXPECT_EQ(view.root, root);
  ASSERT_EQ(view.boxes.size(), before.size());
  EXPECT_EQ(view.boxes[0].width, 250);

  // Valid JSON this time: the error comes from applying the struct to the root.
  Type("{ \"nope\": 1 }");
  Draw();
  EXPECT_EQ(view.status, "unknown flexpanel style key nope");

  Type("{ \"width\": 120, \"height\": 80, \"nodes\": [ { \"flex\": 1 } ] }");
  Draw();
  EXPECT_EQ(view.status, "");
  ASSERT_EQ(view.boxes.size(), 2u);
  EXPECT_EQ(view.boxes[0].width, 120);
  // The root is reused: the sample's padding of 10 still applies.
  EXPECT_EQ(view.boxes[1].width, 100);
  // The height of 80 less the padding of 10 at top and bottom.
  EXPECT_EQ(view.boxes[1].height, 60);
}

}  // namespace bw::flex_panel_view_test
