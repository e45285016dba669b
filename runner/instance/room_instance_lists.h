#pragma once
// The room's two intrusive instance lists: linking and unlinking in constant time, shared by the
// room record, its saved state, its instance list operations and its purge of destroyed
// instances (runner/room).

class CInstance;
struct CRoom;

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
