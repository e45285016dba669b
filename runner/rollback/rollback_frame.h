#pragma once
// The frame of a rollback game. While a game exists its hook walks the runner's frame phases in
// the body's stead, in the body's order (the list the main loop hands it, frame_context.h), and
// wraps each in the game's own work: the back end polls after the frame's start, the local input
// is submitted, the update runs only once the back end has every player's input for the frame, and
// the drawing follows with the simulation's random generator state set aside, so that random
// numbers drawn while drawing never change the simulation. A rollback game never pauses for an
// inactive window: the other players go on. The hook also makes the player objects, posts the
// rollback start event, turns room changes into frame-synchronised ones and resets everything once
// the game ends.

#include <cstdint>

struct MainLoop_FrameContext;
struct RoomLayer;
namespace bw {
struct FramePhaseList;
}

namespace bw {
void Rollback_FrameHook(MainLoop_FrameContext* context, const bw::FramePhaseList& phases);
// Synchronises the inputs, runs the update and advances the frame; true when it did. The back
// end calls it again, from within the frame's update, for frames it simulates anew; outside a
// frame of the hook there is no update to run and it answers false.
bool Rollback_RunFrame();
void Rollback_CreatePlayerObjects();
void Rollback_CreatePlayerObject(RoomLayer* layer, int32_t playerId);
void Rollback_CheckRoomReferences();
// The rollback start event (other event 77) on every instance of the room.
void Rollback_PostStartEvent(bool firstStart, bool lateJoin);

constexpr const char* kRollbackLockBeforeStart = "Managed object can't be changed before the game has started";
constexpr const char* kRollbackLockDrawing = "Managed object can't be changed during the draw event";
}  // namespace bw
