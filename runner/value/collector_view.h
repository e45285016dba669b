#pragma once
// What the collector reads of the running game: the game speed (the collector thread paces its
// release turns by the frame period), headless mode (a forced full collection then does nothing)
// and whether the game is running (dispose methods run only while it is). The value runtime
// includes nothing above itself, so the process entry fills this table at start-up and empties
// it at shutdown. An empty entry reads as no game: 60 frames per second (the frame's own default
// rate), not headless, not running. The entries are atomic because the collector thread reads
// the game speed while the main thread may be emptying the table.

#include <atomic>

namespace bw {

struct CollectorView {
  std::atomic<double (*)()> gameSpeedFPS{nullptr};
  std::atomic<bool (*)()> headless{nullptr};
  std::atomic<bool (*)()> gameRunning{nullptr};
};

CollectorView& Collector_View();

// The game speed in frames per second; safe to call on the collector thread.
double Runner_GameSpeedFPS();
bool Runner_IsHeadless();
// Between the start of the main loop and the end of the game.
bool Runner_IsGameRunning();

}  // namespace bw
