#pragma once
// The calls the frame makes into the subsystems it drives (instances, rooms, drawing, input,
// audio, the debugger). Each is a plain function pointer that the owning subsystem sets when it
// starts; a null entry is skipped, so the frame runs with nothing in it.

#include <cstdint>

namespace bw {

using FrameHook = void (*)();

// The update's phases, in the order they run.
enum UpdatePhase : int32_t {
  kPhasePreStep,          // previous positions, animation advance
  kPhaseScrollElements,   // moving layer elements
  kPhaseBeginStep,        // sequences' begin-step broadcast, begin step events
  kPhaseNetworkAsync,     // network asynchronous events
  kPhaseTimelines,        // only when some instance has a running timeline
  kPhaseTimeSources,
  kPhaseAlarms,
  kPhaseKeyboard,
  kPhaseJoystick,
  kPhaseMouse,
  kPhaseStep,             // effects and sequences step, step events
  kPhaseSequenceMessages, // broadcast messages raised by sequences this step
  kPhaseMotion,           // physics world or friction, gravity, paths, positions
  kPhaseOther,
  kPhaseAsync,            // HTTP and other asynchronous events, deferred calls
  kPhaseCollision,
  kPhaseEndStep,
  kPhaseParticles,        // particle systems, wallpaper host connection
  kUpdatePhaseCount
};

struct FrameHooks {
  FrameHook update[kUpdatePhaseCount] = {};
  bool (*timelinesRunning)() = nullptr;  // timelines phase runs only when this says so

  FrameHook frameStart = nullptr;        // elapsed-time bookkeeping, render state flush
  FrameHook applyQueuedLoad = nullptr;   // a queued game load
  FrameHook inputUpdate = nullptr;       // input update and paused state
  bool (*pausedWhileInactive)() = nullptr;  // the window is inactive and the game pauses then
  FrameHook drawBegin = nullptr;         // texture loader
  // The current room's destroyed instances: after drawBegin and at the end of every safe point.
  FrameHook purgeDestroyed = nullptr;
  FrameHook drawViews = nullptr;         // the room's views (only with draw events on)
  FrameHook drawEnd = nullptr;           // video playback and the rest of the draw pass
  FrameHook collectStep = nullptr;       // one automatic collection step
  FrameHook virtualKeys = nullptr;       // visible virtual keys over the frame
  FrameHook audioTick = nullptr;

  // The safe point's pieces, in order.
  FrameHook applyActivationChanges = nullptr;
  FrameHook commitObjectChanges = nullptr;
  FrameHook applyDepthChanges = nullptr;
  FrameHook applyParticleDepths = nullptr;  // particle systems whose depth was set this phase
  FrameHook audioDeferredWork = nullptr;

  // Rooms and game.
  void (*roomEnd)(bool gameEnding) = nullptr;
  void (*roomStart)(int32_t index, bool firstRoom) = nullptr;
  int32_t (*firstRoom)() = nullptr;       // the first room of the room order
  FrameHook gameInit = nullptr;           // effects, render states, event lists, extensions
  FrameHook gameTeardown = nullptr;       // what the game's end frees besides the rooms
  FrameHook inputClear = nullptr;
  FrameHook inputReset = nullptr;
  FrameHook gameLoadFromFile = nullptr;   // reads the pending saved state into the load queue
  FrameHook applyWindowSize = nullptr;    // apply the requested window size to the display
  FrameHook resetDisplay = nullptr;       // surfaces freed, back buffer resized
  FrameHook graphicsBegin = nullptr;      // begin the graphics frame
  void (*graphicsEnd)(bool present) = nullptr;
};

FrameHooks& Frame_Hooks();

}  // namespace bw

// The safe point between phases: activation changes, object changes, depth changes, particle
// depths, the audio's deferred work, then the destroyed instances leave the room's lists.
void Room_ProcessPendingLists();
