#pragma once
// A room record of the current level (`Level.Rooms[room]`) where it lies, for the routines that
// read one every step (the light table, the template tests doors and hands make): no copy of the
// level, its room list or the record is made.

#include <cstdint>

class VxObjectBase;

namespace bw::game::room_record {

// The record of Level.Rooms[room] where it lies, when each step of the whole read would find
// what the level builder made there: a struct in the global, its own array member with the room
// in range, a struct element. Nothing is copied; the one effect the whole read leaves, the stamp
// its copy of the room list takes when released, is left the same. Null when any step would take
// another path (a report, an accessor, an inherited member): the caller then takes the whole read.
VxObjectBase* RoomObjectWhereItLies(int32_t room);

}  // namespace bw::game::room_record
