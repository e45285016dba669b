#include "runner/base/game_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/monotonic_clock.h"

namespace bw::game_clock_test {

// Locked to the frames, the clock the game reads moves on by one frame period at each frame's
// start however long the frame took on the runner's clock, and by a microsecond a reading within
// it; unlocked it is the runner's clock.
TEST(GameClock, LockedEveryFrameLastsOnePeriodWhateverTheMachineTook) {
  Platform_InitClock();
  Base_GameClockLockToFrames(true);
  const int64_t period = 16667;
  EXPECT_EQ(Base_GameClockFrameStarts(Platform_TimeMicroseconds(), period), period);
  EXPECT_EQ(Base_GameClockNow(), period + 1);
  // A frame that takes long on the machine.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(Base_GameClockNow(), period + 2);
  EXPECT_EQ(Base_GameClockFrameStarts(Platform_TimeMicroseconds(), period), 2 * period);
  // A frame whose readings went past its period: the next starts after the last of them.
  int64_t last = 0;
  for (int i = 0; i < 20000; ++i) last = Base_GameClockNow();
  EXPECT_EQ(last, 2 * period + 20000);
  EXPECT_EQ(Base_GameClockFrameStarts(Platform_TimeMicroseconds(), period), last + 1);
  // Locking again starts over.
  Base_GameClockLockToFrames(true);
  EXPECT_EQ(Base_GameClockFrameStarts(Platform_TimeMicroseconds(), period), period);

  Base_GameClockLockToFrames(false);
  const int64_t before = Platform_TimeMicroseconds();
  EXPECT_EQ(Base_GameClockFrameStarts(12345, period), 12345);
  const int64_t reading = Base_GameClockNow();
  EXPECT_GE(reading, before);
  EXPECT_LE(reading, Platform_TimeMicroseconds());
}

}  // namespace bw::game_clock_test
