// The platformer's screen: the strip's background painted before the actors, the window copied
// from the strip where the view stands, and the texts of each state: the title with the best,
// the credits and the flashing call to pay or start; the spare lives and the score, marked once
// it beats the best; the game over, with the new best only when one was written.

#include "tests/fixtures/game/minigames/arcade/pitfall_test_world.h"

namespace bw::game::pitfall_screen_test {

using namespace asset;

BW_VAR(State);
BW_VAR(CamX);
BW_VAR(Score);
BW_VAR(Hiscore);
BW_VAR(ShowNewHiscore);
BW_VAR(Credits);
BW_VAR(CreditsFlash);
BW_VAR(Lives);
BW_VAR(ArcadeVP_Surface);
BW_VAR(ArcadeFont);
BW_VAR(ArcadeFont2);
BW_VAR(GameSurface);

class PitfallScreen : public test::PitfallWorld {
 protected:
  void SetUp() override {
    PitfallWorld::SetUp();
    // Without play the visit stops at the title, yet the hero already exists, which the tests rely
    // on when they expect his drawing or set his Lives.
    OpenVisit(false);
    Glob(ArcadeVP_Surface) = 4;
    Glob(ArcadeFont) = 1;
    Glob(ArcadeFont2) = 2;
    Var(cabinet_, Credits) = 0;
    Var(cabinet_, CreditsFlash) = true;
  }
  // The texts the Draw End event writes, "x, y: text".
  std::vector<std::string> Texts() {
    // Forgetting earlier calls leaves the recorder holding this one event, so callers can also
    // check the icons and target resets it made.
    Recorder().calls.clear();
    Event(cabinet_, 8, 73);
    std::vector<std::string> out;
    // Ten characters of "draw_text(" and the closing bracket are cut off, so draw_text(80, 4,
    // "000250") becomes 80, 4, "000250".
    for (const std::string& c : Recorder().Of("draw_text")) out.push_back(c.substr(10, c.size() - 11));
    return out;
  }
};

TEST_F(PitfallScreen, TheStripIsPaintedAndTheWindowCopiedWhereTheViewStands) {
  // A fraction shows that the view's position reaches the copy without rounding.
  Var(cabinet_, CamX) = 146.25;
  // The order matters: Draw Begin paints the strip, Draw lets the hero draw himself, and Draw End
  // copies the result.
  Frame({72, 0, 73});
  const std::vector<std::string>& calls = Recorder().calls;
  // Gives the index of the earliest call that starts with the prefix, or -1 when there is none.
  const auto first = [&](const std::string& prefix) {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].rfind(prefix, 0) == 0) return int(i);
    return -1;
  };
  const int background = first("draw_sprite(559, 0, 0, 0)");
  const int hero = first("draw_sprite_ext(565, 0, 32, 112, 1, 1, 0, 16777215, 1)");
  const int copy = first("surface_copy_part(4, 0, 0, 21, 146.25, 0, 160, 140)");
  // These must stop the test: a missing call is -1, which could pass the order checks below or
  // spoil the index hero - 1.
  ASSERT_GE(background, 0);
  ASSERT_GE(hero, 0);
  ASSERT_GE(copy, 0);
  EXPECT_LT(background, hero);
  EXPECT_LT(hero, copy);
  EXPECT_EQ(calls[size_t(hero) - 1], "surface_set_target(21)") << "the hero draws into the strip";

  Var(cabinet_, State) = 0;
  Recorder().calls.clear();
  Frame({72, 73});
  EXPECT_TRUE(Recorder().Of("surface_set_target").empty()) << "nothing while idle";
}

TEST_F(PitfallScreen, EachStateWritesItsOwnTexts) {
  // The expected places follow from a window of 160 by 140: 80 is half the width, 53.33 a third of
  // the width, 75 half the height plus 5, and 59.67 a third of the height plus 13.
  const struct {
    const char* name;
    int state, credits;
    bool flash;
    double score, hiscore;
    int lives;
    bool newBest;
    std::vector<std::string> texts;
    int lifeIcons;
  } cases[] = {
      {"title, no credit", 2, 0, true, 0, 5000, 3, false,
       {"80, 53.33333333, \"PITFALL\"", "80, 75, \"HI-SCORE\"", "80, 85, \"5000\"", "3, 130, \"CREDITS 0\"",
        "157, 130, \"INSERT RUPEE\""}, 0},
      {"title, a credit", 2, 2, true, 0, 5000, 3, false,
       {"80, 53.33333333, \"PITFALL\"", "80, 75, \"HI-SCORE\"", "80, 85, \"5000\"", "3, 130, \"CREDITS 2\"",
        "157, 130, \"PRESS START\""}, 0},
      {"title, flash off", 2, 2, false, 0, 5000, 3, false,
       {"80, 53.33333333, \"PITFALL\"", "80, 75, \"HI-SCORE\"", "80, 85, \"5000\"", "3, 130, \"CREDITS 2\""}, 0},
      {"play", 4, 0, true, 250, 5000, 3, false, {"80, 4, \"000250\""}, 2},
      {"play, equal to the best", 4, 0, true, 5000, 5000, 1, false, {"80, 4, \"005000\""}, 0},
      {"play, past the best", 4, 0, true, 5100, 5000, 2, false, {"80, 4, \"!005100!\""}, 1},
      {"game over", 5, 0, true, 900, 5000, 0, false, {"80, 59.66666667, \"GAME OVER\""}, 0},
      {"game over, a new best", 5, 0, true, 6100, 6100, 0, true,
       {"80, 59.66666667, \"GAME OVER\"", "80, 75, \"NEW HI-SCORE\"", "80, 85, \"6100\""}, 0},
  };
  // Each case sets every value the texts depend on, so none leans on what the case before it left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Var(cabinet_, State) = c.state;
    Var(cabinet_, Credits) = c.credits;
    Var(cabinet_, CreditsFlash) = c.flash;
    Var(cabinet_, Score) = c.score;
    Var(cabinet_, Hiscore) = c.hiscore;
    Var(cabinet_, ShowNewHiscore) = c.newBest;
    Var(Hero(), Lives) = c.lives;
    // This has to run before the checks below, since Texts both fires the event and fills the
    // recorder they read.
    EXPECT_EQ(Texts(), c.texts);
    std::vector<std::string> icons;
    for (int i = 0; i < c.lifeIcons; ++i) icons.push_back("draw_sprite(566, 0, " + std::to_string(8 + 8 * i) + ", 4)");
    // Draw Begin is not run here, so the strip's own draw_sprite cannot mix with the life icons.
    EXPECT_EQ(Recorder().Of("draw_sprite"), icons);
    EXPECT_EQ(Recorder().Of("surface_reset_target").size(), 1u);
  }
}

}  // namespace bw::game::pitfall_screen_test
