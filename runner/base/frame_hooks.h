#pragma once
// The calls that lower floors make up into the subsystems the frame drives, and the optional parts
// the frame reaches only when they are present. The frame itself (runner/main/main_loop.cpp) calls
// its phases directly; this table holds only what a floor below the main loop must call (the safe
// point, the room change, the error report's input clear) and what may be absent (the audio).
// Each is a plain function pointer that the owning subsystem sets when it starts; a null entry is
// skipped.

#include <cstdint>

namespace bw {

using FrameHook = void (*)();

struct FrameHooks {
  FrameHook purgeDestroyed = nullptr;    // the current room's destroyed instances leave its lists
  FrameHook audioTick = nullptr;         // set only while the audio runs

  // The safe point's pieces, in order (purgeDestroyed above closes it).
  FrameHook applyActivationChanges = nullptr;
  FrameHook commitObjectChanges = nullptr;
  FrameHook applyDepthChanges = nullptr;
  FrameHook applyParticleDepths = nullptr;  // particle systems whose depth was set this phase
  FrameHook audioDeferredWork = nullptr;    // set only while the audio runs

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

// The safe point between phases: activation changes, object changes, depth changes, particle
// depths, the audio's deferred work, then the destroyed instances leave the room's lists.
void Room_ProcessPendingLists();
