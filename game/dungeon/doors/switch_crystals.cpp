// Switch crystals: placed with their wall, either lit and on the map at once or hidden as their
// room's switch reward; each shows the level's switch-block colour in its frame and its light.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::switch_crystals {

// Places switch crystals and keeps their frame and light in step with the level's active
// switch-block colour. Crystal_Create makes the instance and its wall, then either hands the
// crystal to its room's Switch record, hidden and unlit, or lights it and lists it in
// LargeMapItems. Crystal_CreateLight has to run before Crystal_UpdateLightColor, which recolours
// the light through the LightID and RoomIndex kept on the crystal.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_VAR(RoomIndex);
BW_VAR(WallInst);
BW_VAR(LightID);
BW_VAR(RedColor);
BW_VAR(BlueColor);
BW_VAR(FloorLevel);
BW_VAR(BlockTavin);
BW_VAR(BlockEnemies);
BW_VAR(BlockProjectiles);
BW_VAR(IsHiddenObj);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Switch);
BW_VAR(HiddenObjInst);
BW_VAR(SwitchBlock_ActiveColor);
BW_VAR(Switch_Add);
BW_VAR(LargeMapItems);

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Crystal_CreateLight);
BW_FUNCTION(Crystal_UpdateLightColor);

// (room, x, y): the top-left corner of the crystal's 16 x 16 cell.
BW_SCRIPT(Crystal_Create) {
  const Value room = Arg(0), cx = Arg(1), cy = Arg(2);
  const Value floorText = Call(GetFloorLevelString, cx, cy);
  const Value layer = Value("ObjsFloor_") + floorText;
  Value init = NewStruct();
  Member(init, RoomIndex) = room;
  // The instance sits at the bottom middle of its cell: a cell at (32, 48) puts it at (40, 64).
  // RoomIndex goes in through init, so the instance's own creation code can already read it.
  const Value crystal = Call(instance_create_layer, cx + Value(8), cy + Value(16), layer, asset::oCrystalSwitch, init);
  Member(crystal, WallInst) = Call(WallObj_Create, layer, cx, cy, 2, 2);
  const Value wall = Member(crystal, WallInst);
  Member(wall, FloorLevel) = Call(GetFloorLevelID, floorText);
  if (Global(Switch_Add).Truthy()) {
    Member(Member(Member(Global(Level), Rooms)[room.Int()], Switch).Get(), HiddenObjInst) = crystal;
    Member(crystal, visible) = false;
    // The wall exists even while the crystal is hidden, so its blocking flags are cleared;
    // otherwise an invisible crystal would still stop movement and shots.
    Member(wall, BlockTavin) = false;
    Member(wall, BlockEnemies) = false;
    Member(wall, BlockProjectiles) = false;
    Member(wall, IsHiddenObj) = true;
    // An alarm of -1 is off, so alarm 1 does not run for a hidden crystal.
    Member(crystal, alarm)[1] = -1;
  } else {
    Call(Crystal_CreateLight, crystal);
    Call(ds_list_add, Global(LargeMapItems), crystal);
  }
  Return(crystal);
}

BW_SCRIPT(Crystal_CreateLight) {
  for (With w(*this, Arg(0)); w.Next();) {
    // The crystal's y is the bottom of its cell, so 8 less puts the light at the cell's middle. It
    // starts red whatever the active colour is; the call below corrects it.
    Self(LightID) = Call(Lighting_CreateLight, Self(RoomIndex), Self(x).Get(), Self(y).Get() - Value(8), 0.9, Self(RedColor).Get());
    Call(Crystal_UpdateLightColor);
  }
}

BW_SCRIPT(Crystal_UpdateLightColor) {
  Self(image_index) = Member(Global(Level), SwitchBlock_ActiveColor).Get();
  const Value frame = Self(image_index);
  // Any other colour value still changes the frame but leaves the light as it was.
  if (frame == 0) {
    Call(Lighting_UpdateLight_RGB, Self(RoomIndex), Self(LightID), Self(RedColor).Get());
  } else if (frame == 1) {
    Call(Lighting_UpdateLight_RGB, Self(RoomIndex), Self(LightID), Self(BlueColor).Get());
  }
}

}  // namespace bw::game::switch_crystals
