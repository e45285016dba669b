// Carrying out a room's switch action, the one place every kind of switch (plates, arrow
// targets, push blocks, torch groups) goes through: open the room's closed doors, or reveal the
// chest, crystal or warp the level builder hid behind the switch.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::switch_activation {

// Turns an action code and an optional hidden instance into a change in the room, and reports
// whether the action was carried out. Opening doors works on the current room and ignores the
// hidden instance. Revealing first shows the instance, then reads the type from the `Switch`
// record of that instance's room and finishes the work for that type.
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(alarm);
BW_VAR(RoomIndex);
BW_VAR(Status);
BW_VAR(Entrance);
BW_VAR(Open);
BW_VAR(CurrentRoomIndex);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Switch);
BW_VAR(HiddenObjType);
BW_VAR(WallInst);
BW_VAR(BlockTavin);
BW_VAR(BlockProjectiles);
BW_VAR(BlockEnemies);
BW_VAR(IsSwitchTreasure);
BW_VAR(IsSwitchCrystal);
BW_VAR(IsSwitchWarp);
BW_VAR(LightIndex);
BW_VAR(LargeMapItems);

BW_FUNCTION(audio_play_sound);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(Treasure_SetSpriteIndex);
BW_FUNCTION(Crystal_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(Switch_Activate);
BW_VAR_AS(Switch_Activate_global, "Switch_Activate");

namespace {
constexpr int32_t kRevealSound = 73;
constexpr int32_t kCrystalSprite = 111;
constexpr int64_t kOpenDoors = 1, kReveal = 2;
constexpr int64_t kChest = 1, kCrystal = 2, kWarp = 3, kNothing = 4;

// Turns the three blocking flags of the object's wall back on. Chest and crystal need this; the
// warp branch leaves walls alone. `WallInst` must refer to an existing wall.
void BlockAgain(const Value& hidden) {
  const Value wall = RoutineFrame::Member(hidden, WallInst);
  RoutineFrame::Member(wall, BlockTavin) = true;
  RoutineFrame::Member(wall, BlockProjectiles) = true;
  RoutineFrame::Member(wall, BlockEnemies) = true;
}
}  // namespace

BW_GLOBAL_SCRIPT(__Switches) { Global(Switch_Activate_global) = FunctionValue(Switch_Activate); }

// (action, hidden instance); true when the action was carried out
BW_SCRIPT(Switch_Activate) {
  const Value action = Arg(0), hidden = Arg(1);
  if (action == Value(kOpenDoors)) {
    const Value room = Global(CurrentRoomIndex);
    // Inside the loop `Self` is the door, no longer the caller. Entrance doors are passed over,
    // and the result is true even if no door matched.
    for (With w(*this, Value(asset::oDoor)); w.Next();)
      if (Self(RoomIndex).Get() == room && Self(Status).Get() == Value(1) && !Self(Entrance).Truthy()) Self(Open) = true;
    return Return(true);
  }
  if (action != Value(kReveal)) return Return(false);
  // -4 is GameMaker's `noone`. The test has to precede the writes below, which need a real
  // instance.
  if (hidden == Value(-4)) return Return(false);
  Member(hidden, visible) = true;
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, kRevealSound), 1, false);
  // The room is taken from the hidden instance, so its `RoomIndex` must be a valid position in the
  // level's `Rooms`.
  const Value record = Member(Member(Global(Level), Rooms)[Member(hidden, RoomIndex).Get().Int()].Get(), Switch);
  const Value t = Member(record, HiddenObjType);
  if (t == Value(kChest)) {
    BlockAgain(hidden);
    Member(hidden, IsSwitchTreasure) = false;
    Call(Treasure_SetSpriteIndex, hidden);
    return Return(true);
  }
  if (t == Value(kCrystal)) {
    BlockAgain(hidden);
    Member(hidden, IsSwitchCrystal) = false;
    Member(hidden, sprite_index) = Value::Asset(ASSET_SPRITE, kCrystalSprite);
    Call(Crystal_CreateLight, hidden);
    // The shortest alarm count, so the crystal's own Alarm 1 event follows almost at once.
    Member(hidden, alarm)[1] = 1;
    Call(ds_list_add, Global(LargeMapItems), hidden);
    return Return(true);
  }
  if (t == Value(kWarp)) {
    Member(hidden, IsSwitchWarp) = false;
    // A warp has three lights. The room passed here is the caller's, so the script must run in the
    // scope of an instance that has `RoomIndex`.
    for (int i = 0; i < 3; ++i)
      Call(Lighting_UpdateLight_Visible, Self(RoomIndex).Get(), Member(hidden, LightIndex)[i].Get(), true);
    Call(ds_list_add, Global(LargeMapItems), hidden);
    return Return(true);
  }
  // A record of type 4 needs no further work and counts as done; a type not handled above gives
  // false.
  Return(t == Value(kNothing));
}

}  // namespace bw::game::switch_activation
