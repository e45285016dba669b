#pragma once
// The room's two intrusive instance lists: linking and unlinking in constant time, shared by the
// room record, its saved state and its instance list operations.

class CInstance;
struct CRoom;

namespace bw::room_lists {
// Appends to the tail of the active or the deactivated list and counts it.
void Append(CRoom* room, CInstance* inst, bool deactivated);
// Takes the instance out of the active or the deactivated list; false (and nothing changed)
// when that list does not hold it.
bool Unlink(CRoom* room, CInstance* inst, bool deactivated);
}  // namespace bw::room_lists
