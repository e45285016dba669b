#pragma once
// What the collector reads of the running game: the game speed (the collector thread paces its
// release turns by the frame period), headless mode (a forced full collection then does nothing)
// and whether the game is running (dispose methods run only while it is). The value runtime
// includes nothing above itself, so the owners above write the values here as they change: the
// frame clock its rate (runner/base), the process entry the "-headless" switch and the main loop
// the running flag (runner/main); the process entry resets them at shutdown. Unwritten they read
// as no game: 60 frames per second (the frame's own default rate), not headless, not running.
// The values are atomic because the collector thread reads the game speed while the main thread
// writes it.

#include <atomic>

namespace bw {

struct CollectorView {
  std::atomic<double> gameSpeedFPS{0.0};  // 0 or below: none written
  std::atomic<bool> headless{false};
  std::atomic<bool> gameRunning{false};
};

CollectorView& Value_CollectorView();

// The game speed in frames per second; safe to call on the collector thread.
double Value_RunnerGameSpeedFPS();
bool Value_RunnerIsHeadless();
// Between the start of the main loop and the end of the game.
bool Value_RunnerIsGameRunning();

}  // namespace bw
