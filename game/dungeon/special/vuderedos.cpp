// Vuderedos: now and then a stone pedestal at one of the room section's
// vuderedo spots, fenced by invisible walls, with a vuderedo piece of a random
// colour or, once a level, a rod charger on top and a hidden sign in front.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "game/dungeon/special/section_spots.h"

namespace bw::game::special_vuderedos {

// Tries the section's spots in random order and builds on the first that passes every placement
// test. Conditions on the level and room come first, so a refused room costs no search. The search
// leaves the position, footprint and section flag in shared locals, which the build step then uses
// for tiles, walls, top piece and sign. The finished footprint goes into the room's used space,
// where the next conflict test will find it.
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RodCharger);
BW_VAR(Section_ID);
BW_VAR(SpecialObject);
BW_VAR(SizeIndex);
BW_VAR(LowerDoors);
BW_VAR(UnusedZone);
BW_VAR(SpawnedRollingSpikes);
BW_VAR(SpawnedMovingSpikeBlocks);
BW_VAR(SpawnedCarpetStyle);
BW_VAR(LargeMapItems);
BW_VAR(VuderedoSignText);
BW_VAR(RodChargerSignText);
BW_VAR(RoomIndex);
BW_VAR_AS(PieceIndex, "Index");
BW_VAR(BlockTavin);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(ObstacleClassCheck);
BW_FUNCTION(Prob);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(InSectionArea);
BW_FUNCTION(TransformObj);
BW_FUNCTION(InUnusedZone);
BW_FUNCTION(GetFloorLevelTMID);
BW_FUNCTION(CornersOnCarpet);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(UsedSpaceConflict);
BW_FUNCTION(AddUsedSpace);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(layer_tilemap_get_id);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(ClearTileBlock);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(Vuderedo_PickIndex);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(SignCreate);

namespace {
constexpr int32_t oWall = 337;
constexpr int32_t oDoor = 65;
constexpr int32_t oVuderedoPiece = 185;
constexpr int32_t oRodCharger = 273;
}  // namespace

// (RoomIndex, UnusedZone): whether a pedestal was built.
BW_SCRIPT(SpawnVuderedo) {
  const Value roomIndex = Arg(0), unusedZone = Arg(1);
  const Value level = Global(Level);
  const Value room = Member(level, Rooms).Get()[roomIndex.Int()];
  // Prob stands last in the chain, so the one-in-eight roll is made just for rooms that none of
  // the earlier conditions refuse.
  if (Member(level, Index).Get() == 1 || Call(ObstacleClassCheck, roomIndex, 3).Truthy() ||
      Global(SpawnedRollingSpikes).Get().Truthy() || Global(SpawnedMovingSpikeBlocks).Get().Truthy() ||
      (Member(room, SpecialObject).Get() == 10 && Member(room, SizeIndex).Get() == 0 &&
       Member(room, LowerDoors).Get().Truthy()) ||
      !Call(Prob, 0.125).Truthy()) {
    Return(false);
    return;
  }
  const Value places = section_spots::SectionSpots(*this, room, "Vuderedos");
  const int32_t count = section_spots::SpotCount(*this, places);
  if (count == 0) {
    Return(false);
    return;
  }
  // Holds the indices 0 to count - 1, so the shuffle leaves the places themselves in order. A
  // ds_list is not garbage collected, which is why every path from here on runs to the destroy at
  // the end.
  const Value order = Call(ds_list_create);
  for (int32_t i = 0; i < count; ++i) Call(ds_list_add, order, i);
  Call(ds_list_shuffle, order);
  // Decided before the search because the footprint's height depends on it. The level's flag is
  // set after building, so a search that finds no spot leaves the charger available to another
  // room.
  const bool rodCharger = Member(level, RodCharger).Get().Truthy() ? false : Call(Prob, 0.4).Truthy();

  auto hits = [&](const Value &x1, const Value &y1, const Value &x2, const Value &y2, int32_t object) {
    return Call(collision_rectangle, x1, y1, x2, y2, object, false, true) != noone;
  };
  bool valid = false;
  Value px, py, inSection, ux1, uy1, ux2, uy2;
  for (int32_t i = 0; i < Call(ds_list_size, order).Int(); ++i) {
    valid = true;
    const Value place = places[Call(ds_list_find_value, order, i).Int()];
    px = Member(room, x).Get() + Member(place, x).Get();
    py = Member(room, y).Get() + Member(place, y).Get();
    inSection = Call(InSectionArea, roomIndex, px, py, Member(room, Section_ID).Get(), true);
    // TransformObj works on this x, y, width, height list, and the moved corner is read back from
    // it. The size is not read back, since a 32 by 32 square keeps its size under any turn.
    const Value rect = Call(ds_list_create);
    Call(ds_list_add, rect, px, py, 32, 32);
    Call(TransformObj, roomIndex, place, rect);
    px = Call(ds_list_find_value, rect, 0);
    py = Call(ds_list_find_value, rect, 1);
    Call(ds_list_destroy, rect);
    const Value px2 = px + Value(31), py2 = py + Value(31);
    // Cleared before the tests, so each continue leaves false behind if this was the last spot.
    valid = false;
    if (Call(InUnusedZone, roomIndex, unusedZone, place) == 1) continue;
    if (Global(SpawnedCarpetStyle).Get() == 1 &&
        Call(CornersOnCarpet, Call(GetFloorLevelTMID, "Tiles_Floor", px, py), px, py, px2, py2) > Value(1))
      continue;
    // Keeps 16 pixels clear of walls at the left, right and top, and 32 below. With px and py at
    // 100 the tested area is 84 to 147 across and 84 to 163 down.
    if (hits(px - Value(16), py - Value(16), px + Value(47), py + Value(63), oWall)) continue;
    // Four strips, one per side, keep doorways passable; a door lying only diagonally off a corner
    // does not reject the spot.
    if (hits(px, py - Value(32), px2, py, oDoor) || hits(px, py2 + Value(1), px2, py2 + Value(32), oDoor) ||
        hits(px - Value(32), py, px, py2, oDoor) || hits(px2 + Value(1), py, px2 + Value(32), py2, oDoor))
      continue;
    // With py at 100 the footprint ends at 147 for a rod charger and at 163 for a vuderedo piece.
    ux1 = px - Value(16);
    uy1 = py - Value(16);
    ux2 = px2 + Value(16);
    uy2 = py2 + Value(rodCharger ? 16 : 32);
    if (Call(UsedSpaceConflict, roomIndex, ux1, uy1, ux2, uy2, 0, inSection).Truthy()) continue;
    valid = true;
    break;
  }

  if (valid) {
    const Value floorName = Call(GetFloorLevelString, Call(GetFloorLevelID, px, py));
    const Value wallsMap = Call(layer_tilemap_get_id, Call(layer_get_id, Value("Tiles_Walls_") + floorName));
    const Value waterMap = Call(layer_tilemap_get_id, Call(layer_get_id, Value("Tiles_Water_") + floorName));
    Call(DrawTileBlock, wallsMap, px, py, rodCharger ? 36 : 32, 0, 4, 4);
    Call(ClearTileBlock, waterMap, px + Value(8), py, 2, 1);
    const Value objs = Value("Objs_") + floorName;
    // The four wall pieces cover the 4 by 4 tile square without overlap. The top middle strip is
    // separate so that BlockTavin can be turned off for it alone.
    Call(WallObj_Create, objs, px, py, 1, 4);
    Call(WallObj_Create, objs, px + Value(8), py + Value(8), 2, 3);
    Call(WallObj_Create, objs, px + Value(24), py, 1, 4);
    const Value top = Call(WallObj_Create, objs, px + Value(8), py, 2, 1);
    Member(top, BlockTavin) = false;

    const Value higher = Value("ObjsHigher_") + floorName;
    Value topInst;
    // Passed to instance_create_layer, so the members are already set when the new instance's
    // Create event runs.
    Value vars = NewStruct();
    if (rodCharger) {
      Member(vars, RoomIndex) = roomIndex;
      topInst = Call(instance_create_layer, px + Value(16), py + Value(14), higher, oRodCharger, vars);
      Call(SignCreate, px + Value(16), py + Value(32), Global(RodChargerSignText).Get(), true);
      Member(level, RodCharger) = true;
    } else {
      Member(vars, PieceIndex) = Call(Vuderedo_PickIndex);
      Member(vars, RoomIndex) = roomIndex;
      topInst = Call(instance_create_layer, px + Value(16), py + Value(14), higher, oVuderedoPiece, vars);
      Call(SignCreate, px + Value(16), py + Value(32), Global(VuderedoSignText).Get(), true);
    }
    // Must be the same rectangle, kind and section flag that UsedSpaceConflict was asked about.
    Call(AddUsedSpace, roomIndex, ux1, uy1, ux2, uy2, 0, inSection);
    Call(ds_list_add, Global(LargeMapItems).Get(), topInst);
    // A zone that was passed in is now taken, so the room's own record of it is reset to -1.
    if (unusedZone != -1) Member(room, UnusedZone) = -1;
  }
  Call(ds_list_destroy, order);
  Return(valid);
}

}  // namespace bw::game::special_vuderedos
