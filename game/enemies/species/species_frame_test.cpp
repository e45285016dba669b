// The hold rule every species Step obeys, in process: the pause and each held state stop the
// animation and hold the running alarms; any other state restores the animation speed.

#include "game/enemies/enemy_test_world.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::species_frame_test {

BW_VAR(LastImageSpeed);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(alarm);

class SpeciesFrame : public test::EnemyWorld {};

TEST_F(SpeciesFrame, PauseAndHeldStatesHoldTheStepOthersResumeTheAnimation) {
  CInstance* e = Enemy(kWalker, 50, 60);
  struct Case {
    bool paused;
    int state;
    bool held, heldWhilePausedOnly;
  } cases[] = {
      {false, 3, false, false}, {true, 3, true, true},    {false, 10, true, false}, {false, 11, true, false},
      {false, 13, true, false}, {false, 14, false, false}, {false, 15, true, false}, {false, 16, true, false},
      {false, 17, true, false}, {false, 18, false, false}, {false, 0, false, false}, {true, 0, true, true},
  };
  for (const Case& c : cases) {
    for (bool pausedOnly : {false, true}) {
      Glob(Paused) = c.paused;
      Var(e, State) = c.state;
      Var(e, LastImageSpeed) = 0.25;
      Var(e, image_speed) = 0.5;
      Var(e, alarm)[0] = 5;
      Var(e, alarm)[1] = -1;
      RoutineFrame f(e, e, "species_frame_test");
      const bool held = pausedOnly ? species_frame::HoldStepWhilePaused(f) : species_frame::HoldStep(f);
      const bool expected = pausedOnly ? c.heldWhilePausedOnly : c.held;
      SCOPED_TRACE(testing::Message() << "paused=" << c.paused << " state=" << c.state << " pausedOnly=" << pausedOnly);
      EXPECT_EQ(held, expected);
      EXPECT_EQ(Var(e, image_speed).Real(), expected ? 0 : 0.25);
      EXPECT_EQ(Var(e, alarm)[0].Real(), expected ? 6 : 5);  // a running alarm does not run down
      EXPECT_EQ(Var(e, alarm)[1].Real(), -1);                // a stopped one stays stopped
    }
  }
}

}  // namespace bw::game::species_frame_test
