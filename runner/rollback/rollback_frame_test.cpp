// The rollback frame walks the frame's phases in the body's order and wraps each in the game's own
// work: the simulation's random state around the phases that simulate, the managed locks around
// the update before the game starts and around the drawing, and a session waiting for time that
// skips to the closing collection. The phases here only write down how they were run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/base/frame_context.h"
#include "runner/io/platform_support.h"
#include "runner/rollback/rollback_builtins.h"
#include "runner/rollback/rollback_frame.h"
#include "runner/rollback/rollback_input.h"
#include "runner/rollback/rollback_session.h"
#include "runner/value/memory/rollback_running.h"

namespace bw::rollback_frame_test {

using registries_test::Real;

std::string g_trace;

// A phase writes its name, then "+sim" while the simulation's random state is live and "+lock"
// while managed objects are read-only.
bool Note(const char* name) {
  g_trace += name;
  if (Rollback_InSimulation) g_trace += "+sim";
  if (RollbackReadOnlyCount > 0) g_trace += "+lock";
  g_trace += ' ';
  return false;
}

constexpr FramePhaseList kPhases = {
    {
        [](MainLoop_FrameContext*) { return Note("start"); },
        [](MainLoop_FrameContext*) { return Note("input"); },
        [](MainLoop_FrameContext*) { return Note("paused?"); },
        [](MainLoop_FrameContext*) { return Note("update"); },
        [](MainLoop_FrameContext*) { return Note("draw"); },
        [](MainLoop_FrameContext*) { return Note("collect"); },
    },
    [](MainLoop_FrameContext*) { return Note("roomChange"); },
};

class RollbackFrame : public registries_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    Rollback_StateReset();
    Rollback_ResetInputDefinition();
    g_trace.clear();
  }
  void TearDown() override {
    Rollback_StateReset();
    Rollback_SetManagedMode(false);
    Rollback_InSimulation = false;
    Rollback_State().created = false;
    Rollback_State().playerObject = -1;
    Rollback_ResetInputDefinition();
    World::TearDown();
  }
};

TEST_F(RollbackFrame, WalksTheBodysPhasesInTheBodysOrderWithTheGamesWorkAroundEach) {
  struct Case {
    const char* what;
    bool session;        // a single-player game made
    bool waitingForTime; // the session waits for the other players' time
    bool resetRequested;
    const char* trace;
  };
  const Case cases[] = {
      // Before a game exists nothing simulates: the update runs under the lock of a game not yet
      // started; the paused question is never asked.
      {"no game yet", false, false, false, "start input update+lock draw+lock collect+sim "},
      {"waiting for time", true, true, false, "start+sim collect+sim "},
      {"a reset asked", true, false, true, ""},
  };
  for (const Case& c : cases) {
    Rollback_StateReset();
    Rollback_State().created = false;
    g_trace.clear();
    if (c.session) {
      RValue result;
      Value_InitUndefined(&result);
      result.flags = 0;
      RValue args[] = {Real(1)};
      F_rollback_create_game(result, nullptr, nullptr, 1, args);
      ASSERT_TRUE(static_cast<bool>(Rollback_State().session)) << c.what;
    }
    if (c.waitingForTime) Rollback_State().timeSyncWait = Platform_TimeMicroseconds() + 60 * 1000000LL;
    Rollback_State().resetRequested = c.resetRequested;
    Rollback_InSimulation = false;  // as a frame finds it: the game's creation leaves it set
    Rollback_FrameHook(MainLoop_GetFrameContext(), kPhases);
    EXPECT_EQ(g_trace, c.trace) << c.what;
    EXPECT_FALSE(Rollback_InSimulation) << c.what;
    EXPECT_EQ(RollbackReadOnlyCount, 0) << c.what;
  }
}

// Outside a frame of the hook there is no update to run: a frame the back end asks for then
// simulates nothing.
TEST_F(RollbackFrame, AFrameAskedOutsideTheHookRunsNothing) {
  EXPECT_FALSE(Rollback_RunFrame());
  EXPECT_EQ(g_trace, "");
}

}  // namespace bw::rollback_frame_test
