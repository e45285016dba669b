#pragma once
// The calls that floors below the main loop make up into the rooms and the input. The frame
// itself (runner/main/main_loop.cpp) calls its phases, the safe point and the game's start and end
// directly; this table holds only what a lower floor must call and cannot name: the room change
// (Room_Switch, here on runner/base, which the rollback frame also calls) and the error report's
// input clear. runner/main fills it once at start-up (Runner_WireFrame); a null entry is skipped.

#include <cstdint>

namespace bw {

struct FrameHooks {
  // The room change: the current room ends, the next one starts (runner/room).
  void (*roomEnd)(bool gameEnding) = nullptr;
  void (*roomStart)(int32_t index, bool firstRoom) = nullptr;
  // Every key and button let go: the error report's, as a dialog takes the input (runner/input).
  void (*inputClear)() = nullptr;
};

FrameHooks& Frame_Hooks();

}  // namespace bw
