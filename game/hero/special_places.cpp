// The places that act when the hero stands on them: the invisible wall at the castle entrance on
// the first levels (its message once per walk into it), the fairy who greets him, floor switches,
// and the warps that take him to their room's destination.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::special_places {

// Looks once per call at what lies under or near the hero and acts on it: the wall first, then the
// fairy, the floor switch and the warp. The wall and the fairy each use a flag on the hero as a
// latch, cleared when they fire and set again once he is away, so standing still does not repeat
// them. The wall is handled even when there is no current room; the rest needs one.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Warp_DestRoomIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(AllowCastleEntranceWallCollide);
BW_VAR(Castle_EntranceWallInst);
BW_VAR(AllowFairy);
BW_VAR(DB_Init);
BW_VAR(FloorLevel);
BW_VAR(Activated);
BW_VAR(RoomIndex);
BW_VAR(Warp_RoomIndex_From);
BW_VAR(Warp_RoomIndex_To);

BW_FUNCTION(instance_position);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(collision_circle);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(MsgBox);
BW_FUNCTION(TemplateCheck);
BW_FUNCTION(StopStar);
BW_FUNCTION(Mosaic);
BW_FUNCTION(UpdateState);
BW_FUNCTION(Dungeon_RoomActivate);

constexpr int32_t kFairy = 134;
constexpr int32_t kFloorSwitch = 141;
constexpr int32_t kWarp = 340;
constexpr int32_t kSwept = 47;
constexpr int32_t kWarpSound = 172;

BW_SCRIPT(CheckSpecialItems) {
  if (Member(Global(Level), Index).Get() <= 1) {
    const bool onWall =
        Call(instance_position, Self(x).Get(), Self(y).Get() + Value(4), Self(Castle_EntranceWallInst).Get()) != -4;
    // The flag is looked at before the wall, so the message takes one call on the wall with the
    // flag set, and the flag returns only on a call off it.
    if (Self(AllowCastleEntranceWallCollide).Truthy()) {
      if (onWall) {
        Self(AllowCastleEntranceWallCollide) = false;
        Call(MsgBox, "Where are you going? The action is the other way!");
      }
    } else if (!onWall) {
      Self(AllowCastleEntranceWallCollide) = true;
    }
  }
  const Value room = Global(CurrentRoomIndex);
  if (room == -1) return;

  if (Call(TemplateCheck, room, 8, 0, Value()).Truthy()) {
    // Leaving the radius of 50 rearms the greeting. In a room that fails the template check the
    // flag stays as it was.
    const Value fairy = Call(collision_circle, Self(x).Get(), Self(y).Get(), 50, kFairy, false, true);
    if (fairy != -4) {
      if (Self(AllowFairy).Truthy()) {
        Member(fairy, DB_Init) = true;
        Self(AllowFairy) = false;
      }
    } else {
      Self(AllowFairy) = true;
    }
  }

  const Value floorSwitch = Call(instance_position, Self(x).Get(), Self(y).Get() - Value(2), kFloorSwitch);
  if (floorSwitch != -4 && Member(floorSwitch, FloorLevel).Get() == Self(FloorLevel).Get())
    Member(floorSwitch, Activated) = true;

  const Value warp = Call(instance_position, Self(x).Get(), Self(y).Get() - Value(2), kWarp);
  // A warp on another floor, or one not visible, is ignored.
  if (warp != -4 && Member(warp, FloorLevel).Get() == Self(FloorLevel).Get() && Member(warp, visible).Truthy()) {
    Call(StopStar);
    Call(instance_destroy, kSwept);
    Self(Warp_RoomIndex_From) = room;
    // The warp names a room through its RoomIndex, and that room's record holds the destination.
    const Value from = Member(Global(Level), Rooms)[Member(warp, RoomIndex).Int()].Get();
    Self(Warp_RoomIndex_To) = Member(from, Warp_DestRoomIndex).Get();
    Call(Mosaic, 0);
    Call(UpdateState, 25, Value());
    // Needs the destination stored above.
    Call(Dungeon_RoomActivate, Self(Warp_RoomIndex_To).Get());
    Call(audio_play_sound, Value::Asset(ASSET_SOUND, kWarpSound), 1, false);
  }
}

}  // namespace bw::game::special_places
