// The playthrough driver's reading of the runner's state lines: items split at blanks outside
// quotes, numbers and texts read back, and lines of other output passed over.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/playthrough_driver.h"

namespace bw::playthrough_state_line_test {

using test::GameState;

TEST(PlaythroughStateLine, ItemsNumbersAndQuotedTexts) {
  GameState s;
  ASSERT_TRUE(GameState::Parse(
      "state 372 room=3 oMenu.NameEntry_Name=\"A b \\\"c\\\"\" oTavin.x=896 oTavin.y=-1294.5 oEnemy[x|y]=1:2/3:4 "
      "global.Level.Name=none #oIntro=1 last=",
      &s));
  EXPECT_EQ(s.step, 372);
  EXPECT_EQ(s.Number("room"), 3);
  EXPECT_EQ(s.Text("oMenu.NameEntry_Name"), "\"A b \\\"c\\\"\"");
  EXPECT_EQ(s.Number("oTavin.x"), 896);
  EXPECT_EQ(s.Number("oTavin.y"), -1294.5);
  EXPECT_EQ(s.Text("oEnemy[x|y]"), "1:2/3:4");
  EXPECT_EQ(s.Number("#oIntro"), 1);
  EXPECT_EQ(s.Text("last"), "");
  // What is missing or no number.
  for (const char* item : {"global.Level.Name", "oEnemy[x|y]", "oMenu.NameEntry_Name", "last", "not.there"})
    EXPECT_TRUE(std::isnan(s.Number(item))) << item;
  EXPECT_EQ(s.Text("not.there"), "none");
}

TEST(PlaythroughStateLine, OtherLinesAreNoStateLines) {
  GameState s;
  s.step = 9;
  for (const char* line : {"", "Audio group 1 -> Loaded", "states 1 room=2", " state 1 room=2"})
    EXPECT_FALSE(GameState::Parse(line, &s)) << line;
  EXPECT_EQ(s.step, 9) << "left as it was";
  ASSERT_TRUE(GameState::Parse("state 4", &s));
  EXPECT_EQ(s.step, 4);
  EXPECT_TRUE(s.values.empty());
}

}  // namespace bw::playthrough_state_line_test
