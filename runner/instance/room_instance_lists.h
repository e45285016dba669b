#pragma once
// The room's two intrusive instance lists: linking and unlinking in constant time, shared by the
// room record, its saved state, its instance list operations and its purge of destroyed
// instances (runner/room); and the room's instance list operations
// (room_instance_lists.cpp; Instance_RoomPurgeDestroyedInstances: room_purge.cpp).

#include <cstdint>

class CInstance;
struct CRoom;
struct RoomLayer;

namespace bw {
CInstance* Instance_RoomCreateInstance(CRoom* room, float x, float y, int32_t objectIndex);
CInstance* Instance_RoomCreateInstanceAtDepth(CRoom* room, float x, float y, int32_t depth, int32_t objectIndex);
// Null (and nothing made) when the layer is null.
CInstance* Instance_RoomCreateInstanceOnLayer(CRoom* room, float x, float y, RoomLayer* layer, int32_t objectIndex);
void Instance_RoomAdoptInstance(CRoom* room, CInstance* inst);
void Instance_RoomRemoveInstance(CRoom* room, CInstance* inst, bool withdraw, bool takeOffLayer,
                         bool checkMembership);
void Instance_RoomDetachInstance(CRoom* room, CInstance* inst, bool takeOffLayer);
void Instance_RoomTakeOutInstance(CRoom* room, CInstance* inst);
void Instance_RoomRemoveAllActiveInstances(CRoom* room);
void Instance_RoomRemoveAllDeactivatedInstances(CRoom* room);
void Instance_RoomRemoveManagedInstances(CRoom* room);
void Instance_RoomRunPersistentCleanUp(CRoom* room);
void Instance_RoomPurgeDestroyedInstances(CRoom* room, bool includeCurrentFrame);
void Room_ApplyActivationChanges(CRoom* room);
}  // namespace bw

namespace bw::room_lists {
// Appends to the tail of the active or the deactivated list and counts it.
void Append(CRoom* room, CInstance* inst, bool deactivated);
// Takes the instance out of the active or the deactivated list; false (and nothing changed)
// when that list does not hold it.
bool Unlink(CRoom* room, CInstance* inst, bool deactivated);
// What every removal does before the list itself: the id map, the pending lists, the collision
// tree and the object's instance lists.
void Withdraw(CInstance* inst);
}  // namespace bw::room_lists
