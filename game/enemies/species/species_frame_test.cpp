// The hold rule every species Step obeys, in process: the pause and each held state stop the
// animation and hold the running alarms; any other state restores the animation speed.

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "tests/fixtures/game/enemies/enemy_test_world.h"
#include "game/enemies/species/species_frame.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/memory/runtime_hooks.h"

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


// Resuming writes LastImageSpeed into image_speed. A real whose float is already there may be left
// alone, so every pair of a last speed and a current one is checked against the plain write on a
// twin: the same float left (a zero's sign and a not-a-number included), the same error. While a
// rollback game runs, the write is made even of the same value, so its rules are asked.
TEST_F(SpeciesFrame, ResumingLeavesTheAnimationSpeedThePlainWriteLeaves) {
  CInstance* e = Enemy(kWalker, 50, 60);
  CInstance* twin = Enemy(kWalker, 80, 60);
  const Value lasts[] = {Value(0.25),       Value(0.5),           Value(0.0), Value(-0.0),     Value(1.0 / 3.0),
                         Value(std::nan("")), Value(0.25000001), Value(true), Value(int64_t{1}), Value("0.5")};
  const double nows[] = {0.25, 0.5, 0.0, -0.0, 1.0 / 3.0, 1.0, std::nan("")};
  Glob(Paused) = false;
  for (const Value& last : lasts) {
    for (double now : nows) {
      SCOPED_TRACE(testing::Message() << "last kind " << last.Kind() << " " << last.Real() << " now " << now);
      for (CInstance* i : {e, twin}) {
        Var(i, State) = species_frame::kWalking;
        Var(i, LastImageSpeed) = last;
        Var(i, image_speed) = now;
      }
      RoutineFrame f(e, e, "species_frame_test");
      bool held = true;
      const std::string holdError = code_test::ReportedError([&] { held = species_frame::HoldStep(f); });
      RoutineFrame t(twin, twin, "species_frame_test");
      const std::string plainError = code_test::ReportedError([&] { t.Self(image_speed) = last; });
      EXPECT_FALSE(held);
      EXPECT_EQ(holdError, plainError);
      EXPECT_EQ(std::bit_cast<uint32_t>(e->imageSpeed), std::bit_cast<uint32_t>(twin->imageSpeed));
    }
  }

  static int asked;
  asked = 0;
  auto& hooks = Value_RuntimeHooks();
  const auto savedHook = hooks.instanceWriteRefused;
  const bool savedRunning = RollbackGameRunning;
  Var(e, LastImageSpeed) = 0.25;
  Var(e, image_speed) = 0.25;
  hooks.instanceWriteRefused = [](CInstance*, int32_t id, const RValue*) {
    asked += id == image_speed.Id();
    return false;
  };
  RollbackGameRunning = true;
  RoutineFrame f(e, e, "species_frame_test");
  const bool held = species_frame::HoldStep(f);
  RollbackGameRunning = savedRunning;
  hooks.instanceWriteRefused = savedHook;
  EXPECT_FALSE(held);
  EXPECT_EQ(asked, 1) << "the same value is still written while a rollback game runs";
  EXPECT_EQ(e->imageSpeed, 0.25f);
}

}  // namespace bw::game::species_frame_test
