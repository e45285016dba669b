#include "runner/main/collector_link.h"

#include <gtest/gtest.h>

#include "runner/base/command_line.h"
#include "runner/main/main_loop.h"
#include "runner/value/memory/collector_view.h"
#include "runner/base/frame_clock.h"

namespace bw::collector_link_test {

// The collector reads what the frame's owners last wrote: the clock's rate as it is set and as
// frames tick, the running flag as the main loop sets it, "-headless" once shown; and no game
// after the view is reset.
TEST(CollectorLink, TheCollectorSeesTheFramesGameSpeedHeadlessModeAndRunningFlag) {
  const double speed = FrameClock::Speed();
  const bool running = Main_GameIsRunning();
  const bool headless = Base_Switches().headless;

  struct Case {
    double speed;
    bool headless, running;
    double seenSpeed;
  } cases[] = {{30, true, true, 30}, {144, false, false, 144}, {0, false, true, 30}};  // no speed: the clock's rate
  for (const Case& c : cases) {
    FrameClock::SetFPS(c.speed);
    Base_Switches().headless = c.headless;
    Main_CollectorLinkShowSwitches();
    Main_GameSetRunning(c.running);
    EXPECT_EQ(Value_RunnerGameSpeedFPS(), c.seenSpeed) << c.speed;
    EXPECT_EQ(Value_RunnerIsHeadless(), c.headless) << c.speed;
    EXPECT_EQ(Value_RunnerIsGameRunning(), c.running) << c.speed;
  }
  // Without a speed the collector follows the measured rate of the last frame.
  FrameClock::Tick(FrameClock::LastTick() + 20000);
  EXPECT_DOUBLE_EQ(Value_RunnerGameSpeedFPS(), 50.0);

  Main_CollectorLinkDisconnect();
  EXPECT_EQ(Value_RunnerGameSpeedFPS(), 60);
  EXPECT_FALSE(Value_RunnerIsHeadless());
  EXPECT_FALSE(Value_RunnerIsGameRunning());

  FrameClock::SetFPS(speed);
  Main_GameSetRunning(running);
  Base_Switches().headless = headless;
}

}  // namespace bw::collector_link_test
