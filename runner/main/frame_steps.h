#pragma once
// The steps of one frame, named so that a test (or a probe) can watch the frame run and stand in
// for a step. The frame calls each step's own function directly; the stand-in is the one seam.

#include <cstdint>

namespace bw {

enum class FrameStep : int32_t {
  // Around the update, in the order the frame runs them.
  kGraphicsBegin,      // the frame target cleared
  kFrameStart,         // render states set since the last frame reach the device
  kQueuedLoad,         // a queued game load
  kInput,              // input update and paused state
  kPausedWhileInactive,  // a question: the window is inactive and the game pauses then

  // The update's phases, in the order they run.
  kPreStep,            // previous positions, animation advance
  kScrollElements,     // moving layer elements
  kBeginStep,          // sequences' begin-step broadcast, begin step events
  kNetworkAsync,       // network asynchronous events
  kTimelinesRunning,   // a question: some instance has a running timeline
  kTimelines,          // only when the question above is answered yes
  kTimeSources,
  kAlarms,
  kKeyboard,
  kJoystick,
  kMouse,
  kStep,               // effects and sequences step, step events
  kSequenceMessages,   // broadcast messages raised by sequences this step
  kMotion,             // physics world or friction, gravity, paths, positions
  kOther,
  kAsync,              // HTTP and other asynchronous events, deferred calls
  kCollision,          // outside physics rooms, which report contacts from their world
  kEndStep,
  kParticles,          // particle systems
  kSafePoint,          // after each phase that can change lists (runner/room/safe_point.h)

  // The draw and what follows it.
  kDrawBegin,          // the texture loader's step
  kPurgeDestroyed,     // the destroyed instances leave the room's lists before drawing
  kDrawWaiting,        // a program play waits for drawn ahead (runner/draw/draw_ahead.h), before the views
  kDrawViews,          // the room's views (only with draw events on)
  kDrawAhead,          // device states drawn ahead of play (runner/draw/draw_ahead.h), after the views
  kDrawEnd,            // the video clock
  kCollect,            // one automatic collection step
  kVirtualKeys,        // visible virtual keys over the frame
  kPresent,            // the frame ends and is shown
  kEndUnpresented,     // the frame ends and is not shown (a room change, draw events off)
  kApplyWindowSize,    // a resize countdown's frame: the display follows the window
  kResetDisplay,       // the countdown's end: the display set up anew

  // The room change codes' work and the game's start and end.
  kRoomSwitch,         // the pending room change to a room: the room ends, the next one starts
  kFirstRoomStart,     // the game's first room starts
  kLastRoomEnd,        // the room ends with the game
  kInputClear,         // a load: every key and button let go
  kInputReset,         // a restart: every input device reset
  kGameInit,           // the game's render states (Graphics_GameInit)
  kGameTeardown,       // the render states and the collision trees freed at the game's end
};

// Sees each step before it runs. Returning true takes the step: its own work is skipped. For a
// question, taking it answers yes; leaving it lets the frame ask its own function.
using FrameStandIn = bool (*)(FrameStep step);

// Sets the stand-in (null: every step runs its own work, as in the shipped program).
void Main_FrameSetStandIn(FrameStandIn standIn);
FrameStandIn Main_FrameGetStandIn();

}  // namespace bw
