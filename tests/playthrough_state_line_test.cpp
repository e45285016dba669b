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

// A driver reads every line of a run into the one state: what it holds after each line is what
// that line alone gives, whether the line names the items the one before named, others, fewer,
// or one of them twice.
TEST(PlaythroughStateLine, ALineReadIntoAUsedStateGivesWhatItGivesANewOne) {
  const char* lines[] = {
      "state 1 room=3 oTavin.x=896 oTavin.y=10 #oIntro=1",
      "state 2 room=4 oTavin.x=900.5 oTavin.y=\"a b\" #oIntro=0",
      "state 3 room=4 oTavin.x=901 #oIntro=0 oEnemy[x|y]=1:2",
      "state 4 room=5 oTavin.x=1 oTavin.x=2 #oIntro=0 oEnemy[x|y]=none",
      "state 5 room=5 oTavin.x=3 #oIntro=0 oEnemy[x|y]=none",
      "state 6",
      "state 7 room=6 oTavin.x=4 oTavin.y=5 #oIntro=1",
  };
  GameState used;
  for (const char* line : lines) {
    GameState fresh;
    ASSERT_TRUE(GameState::Parse(line, &fresh));
    ASSERT_TRUE(GameState::Parse(line, &used));
    EXPECT_EQ(used.step, fresh.step) << line;
    EXPECT_EQ(used.values, fresh.values) << line;
    EXPECT_EQ(used.line, line);
  }
  GameState twice;
  ASSERT_TRUE(GameState::Parse(lines[3], &twice));
  EXPECT_EQ(twice.Text("oTavin.x"), "2") << "the value given last";
  EXPECT_EQ(twice.values.size(), 4u);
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
