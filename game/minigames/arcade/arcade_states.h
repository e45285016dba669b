#pragma once
// What every cabinet object and its game share: the visit states of a cabinet and the value that
// stands for "no surface yet" in `GameSurface` and `ArcadeVP_Surface`.

#include <cstdint>

namespace bw::game::arcade {

// A cabinet's `State`, a 64-bit integer. A game may use further values of its own.
constexpr int64_t kIdle = 0;       // only the mini screen shows
constexpr int64_t kActivate = 1;   // the viewport is on; the game sets itself up
constexpr int64_t kReady = 2;      // coins or a bet are taken; the hero can still walk
constexpr int64_t kStart = 3;      // lasts until this frame's End Step
constexpr int64_t kPlaying = 4;    // the hero is in his "VideoGame" state
constexpr int64_t kReleased = 5;   // a game or a turn is over
constexpr int64_t kExit = 6;       // lasts until this frame's End Step, which closes the visit

// Surface ids start at 0, so 0 can be a live surface of another owner (the application surface
// is often the first one made): "none yet" is a number no surface has.
constexpr int32_t kNoSurface = -1;

}  // namespace bw::game::arcade
