// The hero at the start of a game and of a level: his starting gear in the inventory, then, after
// each level build, his place at the entrance door with the level-wide state that belongs to him
// (current room, lamp light, the level's hole-rim tiles, the active room, the opening walk of the
// first level, the continue spot of a saved game, the hunting Zuda Vododo and the camera).

#include "game/core/asset_ids.h"
#include "game/core/builtin_global.h"
#include "game/core/routine.h"

namespace bw::game::hero_level_start {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Index);
BW_VAR(ChallengeOptions);
BW_VAR(Challenges);
BW_VAR(StartingGear);
BW_VAR(MaxRodCharge);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(RoomIndex_Entrance);
BW_VAR(RoomCount);
BW_VAR(StartDir);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(Doors);
BW_VAR(Status);
BW_VAR(Position);
BW_VAR(RoomSizeIndex);
BW_VAR(DoorCoordinates);
BW_VAR(TransitionRoom);
BW_VAR(TransitionRoomIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(Visited);
BW_VAR(SetCurrentRoom);
BW_VAR(Cam_UpdatePos);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(Facing);
BW_VAR(HitBox);
BW_VAR(FloorLevel);
BW_VAR(LampDim);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(GoingThruClosedDoorID);
BW_VAR(MoveAssist);
BW_VAR(MoveAssistDir);
BW_VAR(Cape);
BW_VAR(ItemHolding);
BW_VAR(LampLightR);
BW_VAR(LampLightG);
BW_VAR(LampLightB);
BW_VAR(DungeonTavinY);
BW_VAR(ShowLevelName);
BW_VAR(SaveLevel);
BW_VAR(InWaterSprite);
BW_VAR(FallSpawnX);
BW_VAR(FallSpawnY);
BW_VAR(FallSpawnFloorLevel);
BW_VAR(FallSpawnFacing);
BW_VAR(Continue);
BW_VAR(UpdateStatus);
BW_VAR(RoomIndex);
BW_VAR(SectionID);
BW_VAR(Dir_Init);
BW_VAR(HoleTileID_TL);
BW_VAR(HoleTileID_TM);
BW_VAR(HoleTileID_TR);
BW_VAR(HoleTileID_ML);
BW_VAR(HoleTileID_MR);
BW_VAR(HoleTileID_BL);
BW_VAR(HoleTileID_BM);
BW_VAR(HoleTileID_BR);
BW_VAR(HoleTileID_ITL);
BW_VAR(HoleTileID_ITR);
BW_VAR(HoleTileID_IBL);
BW_VAR(HoleTileID_IBR);

BW_FUNCTION(Item_Get);
BW_FUNCTION(Inventory_Update);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(Lighting_UpdateTavinLight);
BW_FUNCTION(HUD_DungeonTavinY);
BW_FUNCTION(Map_UpdateExploredRooms);
BW_FUNCTION(Tavin_GetInWaterSprite);
BW_FUNCTION(GetTileID);
BW_FUNCTION(Dungeon_RoomDeActivate);
BW_FUNCTION(Dungeon_RoomActivate);
BW_FUNCTION(Tavin_SetAutoMove);
BW_FUNCTION(irandom_range);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(UpdateSprites);
BW_FUNCTION(camera_set_view_pos);
BW_FUNCTION(array_length);
BW_BUILTIN_VAR(view_camera);

constexpr int32_t oDust = 215;
constexpr int32_t oZudaVododo = 123;

// The inventory record of an item class.
VariableRef Item(RoutineFrame& f, int32_t itemClass) {
  // Yields a reference to the record's Amount field rather than the record itself, so callers can
  // assign to it, add to it, or read it with Get().
  return f.Member(f.Member(f.Global(Inventory), ItemData)[itemClass].Get(), Amount);
}

// Sets the fixed amounts first, then hands out the basic gear, then the one chosen extra. The copy
// into item 17 and Inventory_Update come last because they depend on everything before them.
BW_SCRIPT(Tavin_SetStartingItems) {
  Item(*this, 40) = 0;
  // The first challenge option lowers the starting amount: an option of 3 leaves 4 - 3 = 1.
  Item(*this, 18) = Value(4) - Global(ChallengeOptions)[0].Get();
  Item(*this, 26) = 0;
  // One Item_Get(2) call for each point left of 5. An option of 4 gives one call; an option of 6
  // gives -1, and the loop simply does not run.
  const Value slots = Value(5) - Global(ChallengeOptions)[4].Get();
  for (int32_t i = 0, n = slots.Int(); i < n; ++i) Call(Item_Get, 2);
  Call(Item_Get, 44, 0);
  Call(Item_Get, 46, 0);
  Call(Item_Get, 24, 0);
  // A value outside 1 to 7, such as 0, matches no branch and adds nothing to the basic gear.
  const Value gear = Global(StartingGear);
  if (gear == 1)
    Item(*this, 40) = 100;
  else if (gear == 2)
    Call(Item_Get, 2);
  else if (gear == 3)
    Item(*this, 18) += 1;
  else if (gear == 4)
    Call(Item_Get, 41, 0);
  else if (gear == 5)
    Call(Item_Get, 39, 0, Global(MaxRodCharge)[0].Get());
  else if (gear == 6)
    Call(Item_Get, 33, 0, 10);
  else if (gear == 7)
    Call(Item_Get, 36, 3, 1);
  // Must follow the gear choice, because gear 3 raises item 18 by one and item 17 has to start
  // equal to the raised amount.
  Item(*this, 17) = Item(*this, 18).Get();
  Call(Inventory_Update);
}

// The hole rims of a level: columns 102-107 of two tile rows per level.
struct HoleTile {
  // Refers to the variable's name, not its value, so one loop in Tavin_SetStartingPos can write
  // every rim global through the table.
  VariableName& global;
  int32_t column;
  int32_t row;  // 0 the level's first rim row, 1 the second
};
// Each entry has its own cell: TM and ML share column 104 but lie in rows 0 and 1, and so do MR
// and BM in column 105.
const HoleTile kHoleTiles[] = {
    {HoleTileID_TL, 102, 0},  {HoleTileID_TM, 104, 0},  {HoleTileID_TR, 103, 0},  {HoleTileID_ML, 104, 1},
    {HoleTileID_MR, 105, 0},  {HoleTileID_BL, 102, 1},  {HoleTileID_BM, 105, 1},  {HoleTileID_BR, 103, 1},
    {HoleTileID_ITL, 106, 0}, {HoleTileID_ITR, 107, 0}, {HoleTileID_IBL, 106, 1}, {HoleTileID_IBR, 107, 1},
};

// Steps build on each other: the door gives the position, the position gives floor, layer and lamp
// light, and the camera is placed only after the last step that can move the hero.
BW_SCRIPT(Tavin_SetStartingPos) {
  const Value hero = Value(asset::oTavin);
  const Value camera = Value(asset::oCamera);
  const Value level = Global(Level);
  const Value levelIndex = Member(level, Index);
  CallMethod(Member(camera, SetCurrentRoom), Member(level, RoomIndex_Entrance));
  Global(TransitionRoom) = -1;
  Global(TransitionRoomIndex) = -1;

  const Value room = Member(level, Rooms)[Member(level, RoomIndex_Entrance).Int()];
  const Value size = Global(RoomSizeIndex)[Member(room, GridW).Int()][Member(room, GridH).Int()];
  // Door position used when no door of the entrance room has status 3, which includes a room with
  // no doors.
  Value position = 6;
  const Value doors = Member(room, Doors);
  for (int32_t i = 0, n = Call(array_length, doors).Int(); i < n; ++i) {
    if (Member(doors[i], Status) == 3) {
      position = Member(doors[i], Position);
      break;
    }
  }
  Member(hero, Facing) = Member(level, StartDir).Get();
  // The offsets are relative to the room's corner and are looked up by room size class, then door
  // position. A room at (256, 512) with offset (112, 0) puts the door at (368, 512) and the hero
  // at (384, 528).
  const Value door = Global(DoorCoordinates)[size.Int()][position.Int()];
  const Value dx = Member(room, x) + Member(door, x);
  const Value dy = Member(room, y) + Member(door, y);
  Member(hero, x) = dx + Value(16);
  Member(hero, y) = dy + Value(16);
  // The hit box is an instance of its own with its own coordinates, so it has to be moved along
  // with the hero.
  const Value hitBox = Member(hero, HitBox);
  Member(hitBox, x) = Member(hero, x).Get();
  Member(hitBox, y) = Member(hero, y).Get();
  Member(hero, image_index) = 0;
  Member(hero, image_speed) = 1;
  // The floor under the door point, not under the hero 16 pixels in.
  Member(hero, FloorLevel) = Call(GetFloorLevelID, dx, dy);
  const bool upper = Member(hero, FloorLevel) == 1;
  Member(hero, layer) = upper ? Global(LayerID_Objs_Upper).Get() : Global(LayerID_Objs_Lower).Get();
  Member(hero, LampDim) = Member(hero, FloorLevel).Get();
  Member(hero, GoingThruClosedDoorID) = -4;
  Member(hero, MoveAssist) = false;
  Member(hero, MoveAssistDir) = 0;
  Member(hero, Cape) = false;
  // -4 is the value UpdateSprites reads as empty hands, so nothing carried into the last level is
  // still shown.
  Member(hero, ItemHolding) = -4;

  const Value lamp = Member(Member(Global(Inventory), ItemData)[24], Index);
  // An Index of -1 means no light at all (0); Index 0 gives 1 and Index 1 gives 1.5.
  const Value lampLevel = lamp == -1 ? Value(0) : Value(1) + Value(0.5) * lamp;
  Call(Lighting_UpdateTavinLight, Array({Member(hero, x).Get(), Member(hero, y).Get()}), lampLevel,
       Array({Member(hero, LampLightR).Get(), Member(hero, LampLightG).Get(), Member(hero, LampLightB).Get()}));

  for (With hud(*this, Value(asset::oHUD)); hud.Next();) {
    Self(DungeonTavinY) = Call(HUD_DungeonTavinY);
    // The flag is only ever switched on here; on a save level it keeps whatever value it had.
    if (!Global(SaveLevel).Truthy()) Self(ShowLevelName) = true;
  }
  // Marked before Map_UpdateExploredRooms runs, so the current room already counts as visited by
  // then.
  Member(Member(level, Rooms)[Global(CurrentRoomIndex).Int()].Get(), Visited) = true;
  Call(Map_UpdateExploredRooms);
  Global(InWaterSprite) = Call(Tavin_GetInWaterSprite);
  // Level 0 ends here: it gets no fall point, rim tiles, room activation or camera placement from
  // this script.
  if (levelIndex == 0) return;

  // Taken before the Continue step moves him, so a continued game still has its fall point at the
  // entrance.
  Member(hero, FallSpawnX) = Member(hero, x).Get();
  Member(hero, FallSpawnY) = Member(hero, y).Get();
  Member(hero, FallSpawnFloorLevel) = Member(hero, FloorLevel).Get();
  Member(hero, FallSpawnFacing) = Member(hero, Facing).Get();

  // Six tile rows per level, with level 13 set apart. Level 2 gives 4 + 1 * 6 = 10, and its rims
  // lie four rows lower, in rows 14 and 15.
  const Value baseRow = levelIndex == 13 ? Value(70) : Value(4) + (levelIndex - Value(1)) * Value(6);
  for (const HoleTile& t : kHoleTiles)
    Global(t.global) = Call(GetTileID, t.column, baseRow + Value(4 + t.row));

  // Every room is switched off first, the current one included, so the activation has to come
  // after this loop.
  for (int32_t i = 0, n = Member(level, RoomCount).Int(); i < n; ++i) Call(Dungeon_RoomDeActivate, i);
  Call(Dungeon_RoomActivate, Global(CurrentRoomIndex));

  if (levelIndex == 1) {
    for (With w(*this, hero); w.Next();) {
      // The walk follows StartDir vertically: -1 (up the screen) for 1, otherwise 1 (down).
      Call(Tavin_SetAutoMove, 0, Member(level, StartDir) == 1 ? -1 : 1, 0.5, 28);
      // irandom_range includes both ends, so this is 6 or 7, drawn once before the loop.
      const int32_t dust = Call(irandom_range, 6, 7).Int();
      for (int32_t i = 0; i < dust; ++i)
        Call(instance_create_layer, Self(x) + Call(irandom_range, -3, 3), Self(y) + Value(8), "ObjsHigher_Upper",
             oDust);
    }
  }

  if (Global(Continue).Truthy()) {
    for (With w(*this, hero); w.Next();) {
      Self(x) = 912;
      Self(y) = 830;
      Self(Facing) = 2;
      // Facing was just changed, so the sprite must be chosen again to match it.
      Call(UpdateSprites);
    }
    // The door he would have come in by is shut behind the continued game.
    for (With d(*this, Value(asset::oDoor)); d.Next();) {
      if (Self(Status) == 3) {
        Self(Status) = 1;
        Self(UpdateStatus) = true;
        break;
      }
    }
    // Cleared so that the next level start uses its entrance rather than this fixed spot.
    Global(Continue) = false;
  }

  if (Global(Challenges)[2].Truthy() && levelIndex != 0 && levelIndex != 6 && levelIndex != 10 &&
      levelIndex != 13 && !Global(SaveLevel).Truthy()) {
    const bool facingUp = Member(hero, Facing) == 1;
    // y grows downward, so +16 is behind a hero facing up and -16 behind one facing down. After a
    // continue this gives 830 - 16 = 814.
    const Value spawnY = Member(hero, y) + Value(facingUp ? 16 : -16);
    // GameMaker sets the struct's fields on the new instance before its Create event, so that
    // event can already read them.
    Value init = NewStruct();
    Member(init, FloorLevel) = 2;
    Member(init, ItemHolding) = -1;
    Member(init, SectionID) = 0;
    Member(init, RoomIndex) = Member(hero, RoomIndex).Get();
    Member(init, Dir_Init) = facingUp ? 90 : 270;
    Call(instance_create_layer, Member(hero, x).Get(), spawnY, "Objs_Upper", oZudaVododo, init);
  }

  // The view is set from the camera's X and Y only after Cam_UpdatePos has run, since they would
  // otherwise be the old position.
  CallMethod(Member(camera, Cam_UpdatePos));
  Call(camera_set_view_pos, BuiltinGlobal(*this, view_camera, 1), Member(camera, X).Get(), Member(camera, Y).Get());
}

}  // namespace bw::game::hero_level_start
