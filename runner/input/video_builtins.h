#pragma once
// The video playback built-ins. They drive the runner's one video player through this table,
// which the player fills when it starts; with no player every built-in answers as for "no video".

#include <cstdint>

struct RValue;

namespace bw {

struct VideoPlayerHooks {
  void (*open)(const char* pathOrAddress) = nullptr;
  int32_t (*state)() = nullptr;  // 0 no player, 1 opening, 2 playing, 5 paused, 8 closing, 9 closed
  void (*setState)(int32_t state) = nullptr;  // close (8), pause (5), resume (2)
  bool (*looping)() = nullptr;
  void (*setLooping)(bool loop) = nullptr;
  int64_t (*duration)() = nullptr;  // 100-nanosecond units
  int64_t (*position)() = nullptr;
  double (*volume)() = nullptr;
  void (*setVolume)(double volume) = nullptr;
  void (*seek)(int64_t milliseconds) = nullptr;
  // The current frame into the video surface; writes the [status, surface, surface] array.
  void (*draw)(RValue* result) = nullptr;
};

VideoPlayerHooks& Video_PlayerHooks();

}  // namespace bw

void VideoBuiltins_Register();
