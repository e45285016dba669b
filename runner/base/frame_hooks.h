#pragma once
// The calls that floors below the main loop make up: the error report
// (runner/base/error_report.cpp) lets go of every key and button as its dialog takes the input,
// and runner/input stands above it; the frame's wait (runner/base/deferred_work.cpp) draws ahead
// what runner/draw makes in it. The frame itself (runner/main/main_loop.cpp) calls its phases,
// the safe point, the room change and the game's start and end directly. runner/main fills the
// entry once at start-up (Main_RunnerWireFrame); a null entry is skipped.

#include <cstdint>

namespace bw {

struct FrameHooks {
  void (*inputClear)() = nullptr;  // every key and button let go (runner/input, IO_Clear)
  // Drawing ahead in a wait with budgetMicros left of it, the wait left (runner/draw,
  // Draw_AheadInWait).
  int64_t (*drawInWait)(int64_t budgetMicros) = nullptr;
};

FrameHooks& Base_FrameHooks();

}  // namespace bw
