#pragma once
// The frame of a rollback game. While a game exists its hook replaces the runner's frame body:
// the back end polls, the local input is submitted, the update runs only once the back end has
// every player's input for the frame, and the drawing follows with the simulation's random
// generator state set aside, so that random numbers drawn while drawing never change the
// simulation. The hook also makes the player objects, posts the rollback start event, turns room
// changes into frame-synchronised ones and resets everything once the game ends.

#include <cstdint>

struct MainLoop_FrameContext;
struct RoomLayer;

namespace bw {

// The runner's frame steps that the hook runs, in its own order, and the update again for each
// frame the back end simulates anew. runner/main owns them and fills the table at start-up
// (Runner_FillRuntimeHooks), before any game can install the hook.
struct RollbackFrameSteps {
  // Elapsed-time bookkeeping, render state flush, a queued game load.
  void (*frameStart)(MainLoop_FrameContext* context) = nullptr;
  void (*input)(MainLoop_FrameContext* context) = nullptr;       // input update and paused state
  void (*update)(MainLoop_FrameContext* context) = nullptr;      // the update and its phases
  void (*draw)(MainLoop_FrameContext* context) = nullptr;        // nothing while a room change waits
  void (*collect)(MainLoop_FrameContext* context) = nullptr;     // the closing collection step
  bool (*roomChange)(MainLoop_FrameContext* context) = nullptr;  // the pending change; true: game over
};

RollbackFrameSteps& Rollback_FrameSteps();

}  // namespace bw

void Rollback_FrameHook(MainLoop_FrameContext* context);
// Synchronises the inputs, runs the update and advances the frame; true when it did. The back
// end calls it again for frames it simulates anew.
bool Rollback_RunFrame();
void Rollback_CreatePlayerObjects();
void Rollback_CreatePlayerObject(RoomLayer* layer, int32_t playerId);
void Rollback_CheckRoomReferences();
// The rollback start event (other event 77) on every instance of the room.
void Rollback_PostStartEvent(bool firstStart, bool lateJoin);

namespace bw {
constexpr const char* kRollbackLockBeforeStart = "Managed object can't be changed before the game has started";
constexpr const char* kRollbackLockDrawing = "Managed object can't be changed during the draw event";
}  // namespace bw
