#pragma once
// The calls that lower floors make up into the subsystems the frame drives. The frame itself
// (runner/main/main_loop.cpp) calls its phases directly; this table holds only what a floor below
// the main loop must call (the room change, the error report's input clear). Each is a plain
// function pointer that the owning subsystem sets when it starts; a null entry is skipped.

#include <cstdint>

namespace bw {

using FrameHook = void (*)();

struct FrameHooks {
  FrameHook audioTick = nullptr;         // set only while the audio runs

  // Rooms and game.
  void (*roomEnd)(bool gameEnding) = nullptr;
  void (*roomStart)(int32_t index, bool firstRoom) = nullptr;
  int32_t (*firstRoom)() = nullptr;       // the first room of the room order
  FrameHook gameInit = nullptr;           // effects, render states, event lists, extensions
  FrameHook gameTeardown = nullptr;       // what the game's end frees besides the rooms
  FrameHook inputClear = nullptr;
  FrameHook inputReset = nullptr;
  FrameHook gameLoadFromFile = nullptr;   // reads the pending saved state into the load queue
};

FrameHooks& Frame_Hooks();

}  // namespace bw
