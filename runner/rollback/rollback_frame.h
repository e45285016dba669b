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
