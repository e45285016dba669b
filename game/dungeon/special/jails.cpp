// Jails: every marked jail that is not rotated and keeps clear of doors is
// drawn, in random order. A jail with no door above it holds a prisoner unless
// the template forbids one; a jail below the room's one locked door takes that
// door over, unlocking it.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "game/dungeon/special/section_spots.h"

namespace bw::game::special_jails {

// SpawnJail turns each usable spot into a rectangle, looks for doors in the strip above it, and
// picks the form to draw from what it finds. The passes are not independent: a jail may unlock a
// door, and a later jail that sees the same door then finds it open. The shuffle therefore decides
// which of them takes it over.
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Section_ID);
BW_VAR(UnusedZone);
BW_VAR(LargeMapItems);
BW_VAR(Status);
BW_VAR(rotation);
BW_VAR(properties);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_create_sequence_shuffled);
BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(collision_rectangle_list);
BW_FUNCTION(Dungeon_Draw_Jail);

namespace {
constexpr int32_t oDoor = 65;
constexpr int32_t kLocked = 2;
constexpr int32_t kWithPrisoner = 0, kEmpty = 1, kDoorTakenOver = 2;
}  // namespace

// (RoomIndex, UnusedZone): whether a jail was drawn.
BW_SCRIPT(SpawnJail) {
  const Value roomIndex = Arg(0), unusedZone = Arg(1);
  const Value room = Member(Global(Level).Get(), Rooms).Get()[roomIndex.Int()];
  const Value jails = section_spots::SectionSpots(*this, room, "Jails");
  const int32_t count = section_spots::SpotCount(*this, jails);
  if (count == 0) {
    Return(false);
    return;
  }
  const Value order = Call(ds_list_create_sequence_shuffled, 0, count - 1);
  bool drawn = false;
  const Value roomX = Member(room, x), roomY = Member(room, y), roomW = Member(room, width);
  for (int32_t i = 0; i < count; ++i) {
    const Value jail = jails[Call(ds_list_find_value, order, i).Int()];
    if (Member(jail, rotation).Get() != 0) continue;
    const Value jx = roomX + Member(jail, x).Get(), jy = roomY + Member(jail, y).Get();
    // The far corner is inclusive: 64 wide at x 64 ends at 127. The drawing call gets the size in
    // units of 8 pixels instead, so 64 x 40 becomes 8 x 5.
    const Value jx2 = jx + Member(jail, width).Get() - Value(1), jy2 = jy + Member(jail, height).Get() - Value(1);
    const Value tw = Member(jail, width).Get() / Value(8), th = Member(jail, height).Get() / Value(8);
    const Value props = Member(jail, properties);
    // GetPropertyValue gives -1 for a missing property, so NoPrisoner counts with whatever other
    // value it has.
    const bool prisonerAllowed = Call(GetPropertyValue, props, "NoPrisoner") == -1;
    if (Call(collision_rectangle, jx, jy, jx2, jy2, oDoor, false, true) != noone) continue;
    drawn = true;
    bool doorTakenOver = false;
    // Each jail needs its own list, since the search appends to it and entry 0 must be this jail's
    // door. The skips above come before it is created, so they leave nothing to free.
    const Value doors = Call(ds_list_create);
    const bool wide = Call(GetPropertyValue, props, "DoorCheckWide") != -1;
    const Value top = roomY + Value(16);
    Value left = jx, right = jx2;
    // The wide search spans the room instead of the jail's columns: for a room at x 0 and 256
    // wide, 16 to 255.
    if (wide) {
      left = roomX + Value(16);
      right = left + roomW - Value(17);
    }
    const Value doorsAbove = Call(collision_rectangle_list, left, top, right, jy, oDoor, false, true, doors, false);
    if (doorsAbove == 1 && Member(room, Section_ID).Get() == 0) {
      const Value door = Call(ds_list_find_value, doors, 0);
      if (Member(door, Status).Get() == kLocked) {
        Member(door, Status) = 0;
        const Value at = Call(ds_list_find_index, Global(LargeMapItems).Get(), door);
        if (at != -1) Call(ds_list_delete, Global(LargeMapItems).Get(), at);
        doorTakenOver = true;
      }
    }
    // An open door, two doors, or a door in a section room all end as kEmpty, as does a doorless
    // jail that forbids prisoners.
    const int32_t mode = doorsAbove == 0 && prisonerAllowed ? kWithPrisoner : doorTakenOver ? kDoorTakenOver : kEmpty;
    Call(Dungeon_Draw_Jail, roomIndex, jx, jy, tw, th, mode);
    Call(ds_list_destroy, doors);
    // An unusedZone of -1 means the caller named no zone; otherwise the room's zone is cleared
    // once a jail is drawn.
    if (unusedZone != -1) Member(room, UnusedZone) = -1;
  }
  Call(ds_list_destroy, order);
  Return(drawn);
}

}  // namespace bw::game::special_jails
