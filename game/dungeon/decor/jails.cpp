// A jail of five tile rows: one closed cell with a prisoner (kind 0; on the prison level only),
// two cells with a passage between them (kind 1), or that with a key block in the passage
// (kind 2). Its area and the areas that must stay free around it go into the room's used space.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::jails {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Index);
BW_VAR(Section_ID);
BW_VAR(Lighting);
BW_VAR(WetBandits);
BW_VAR(ChallengeOptions);
BW_VAR(UnusedPrisoners);
BW_VAR(Gore);
BW_VAR(LargeMapItems);
BW_VAR(RoomIndex);
BW_VAR(Location);
BW_VAR(Status);
BW_VAR_AS(PrisonerIndex, "Index");
BW_VAR(TMID_Tiles_Highest);
BW_VAR(TMID_Tiles_Higher);
BW_VAR(TMID_Decor_Upper);

BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetFloorLevelTMID);
BW_FUNCTION(InSectionArea);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(AddUsedSpace);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(choose);
BW_FUNCTION(irandom_range);
BW_FUNCTION(Dungeon_Draw_Water);
BW_FUNCTION(Dungeon_Draw_Jail);
// The script and the global variable share one name, so the variable needs a C++ identifier of its
// own.
BW_VAR_AS(Dungeon_Draw_Jail_global, "Dungeon_Draw_Jail");

constexpr int32_t oPrisoner = 258;
constexpr int32_t oWallLight = 339;
constexpr int32_t kPrisonLevel = 3;

BW_GLOBAL_SCRIPT(__Dungeon_Draw_Jails) { Global(Dungeon_Draw_Jail_global) = FunctionValue(Dungeon_Draw_Jail); }

struct Tiles {
  RoutineFrame& f;
  void Put(const Value& tilemap, const Value& px, const Value& py, int32_t column, int32_t row) {
    f.Call(DrawTileBlock, tilemap, px, py, column, row, 1, 1);
  }
};

// (room, x, y, tw, th, kind); th is not read: a jail is always five rows high.
BW_SCRIPT(Dungeon_Draw_Jail) {
  const Value room = Arg(0), jx = Arg(1), jy = Arg(2), kind = Arg(5);
  const int32_t tw = Arg(3).Int();
  Tiles t{*this};
  const Value highest = Global(TMID_Tiles_Highest), higher = Global(TMID_Tiles_Higher), decor = Global(TMID_Decor_Upper);
  auto X = [&](int32_t dx) { return jx + Value(dx); };
  auto Y = [&](int32_t dy) { return jy + Value(dy); };

  t.Put(highest, jx, jy, 56, 0);
  // tw - 2 middle tiles between two corners: tw 16 puts them at 8 to 112 and the right corner at
  // 120.
  for (int32_t i = 0; i <= tw - 3; ++i) t.Put(highest, X(8 + 8 * i), jy, 57, 0);
  t.Put(highest, X(8 * (tw - 1)), jy, 61, 0);

  // An odd width gives the extra tile to the right half: tw 15 splits into 7 and 8, so mx lies 56
  // pixels in while the centre cx lies 60 pixels in.
  const int32_t hw = tw / 2, rw = tw - hw;
  const Value mx = X(8 * hw);
  const int32_t pw = 8 * tw;
  const Value cx = jx + Value(pw) / Value(2);
  const Value cy = Y(32);
  // A single point in the fifth row, at the middle of the jail, decides the floor, the wall
  // tilemap and the section for the whole jail.
  const Value floorName = Call(GetFloorLevelString, cx, cy);
  const Value wallTM = Call(GetFloorLevelTMID, "Tiles_Walls", cx, cy);
  const Value roomRecord = Member(Global(Level), Rooms)[room.Int()];
  const Value inSection = Call(InSectionArea, room, cx, cy, Member(roomRecord, Section_ID).Get(), true);
  const Value objLayer = Value("Objs_") + floorName;

  if (kind == 0) {
    for (int32_t i = 0; i <= tw - 5; ++i) t.Put(higher, X(16 + 8 * i), Y(8), 57, 1);
    t.Put(higher, X(8), Y(16), 56, 2);
    t.Put(higher, X(8 * (tw - 2)), Y(16), 61, 2);
    for (int32_t i = 0; i <= tw - 5; ++i) t.Put(higher, X(16 + 8 * i), Y(16), 57, 2);
    for (int32_t i = 0; i <= tw - 5; ++i) t.Put(decor, X(16 + 8 * i), Y(24), 57, 3);
    t.Put(decor, mx - Value(8), Y(16), 58, 2);
    // Must follow the loop above, which fills this same cell of decor with column 57.
    t.Put(decor, mx - Value(8), Y(24), 58, 3);
    t.Put(wallTM, X(24), Y(32), 56, 3);
    for (int32_t i = 0; i <= tw - 9; ++i) t.Put(wallTM, X(32 + 8 * i), Y(32), 61, 3);
    t.Put(wallTM, X(pw - 32), Y(32), 56, 3);
    // tw - 6 equals the number of front tiles just drawn: for tw 16, ends at 24 and 96 with eight
    // tiles between them.
    Call(WallObj_Create, objLayer, X(24), Y(24), tw - 6, 2);
    // This light is created directly and does not count in RoomLightsOn, but later searches for
    // oWallLight near a wall do find it.
    if (Member(roomRecord, Lighting).Truthy() && Global(ChallengeOptions)[3].Get() != 3) {
      Value init = NewStruct();
      Member(init, RoomIndex) = room;
      Member(init, Location) = 1;
      Member(init, Status) = true;
      Call(instance_create_layer, mx - Value(16), Y(-32), "ObjsDoors_Upper", oWallLight, init);
    }
    // The strip of 16 pixels above the cell, as wide as its front wall.
    Call(AddUsedSpace, room, X(24), Y(-16), X(pw - 25), Y(-1), 0, inSection);
    // The hero's action button speaks to prisoners on the prison level alone: a cell anywhere
    // else (the mine's jails) stays empty rather than hold a prisoner who could never answer.
    if (Member(Global(Level), Index) == kPrisonLevel) {
      Value prisoner;
      if (Call(ds_list_size, Global(UnusedPrisoners)) == 0) {
        prisoner = Call(choose, 12, 13, 14);
      } else {
        // Taking the first entry and deleting it keeps that entry from serving a second cell. The
        // deletion comes before the Gore test, so a prisoner refused there is used up as well.
        prisoner = Call(ds_list_find_value, Global(UnusedPrisoners), 0);
        Call(ds_list_delete, Global(UnusedPrisoners), 0);
        if (prisoner == 11) {
          Member(roomRecord, WetBandits) = true;
          Call(Dungeon_Draw_Water, room);
        }
      }
      // With Gore off and the list empty the cell stays without a prisoner, since the choice was
      // between 12, 13 and 14.
      const bool gory = prisoner == 12 || prisoner == 13 || prisoner == 14;
      if (Global(Gore).Truthy() || !gory) {
        // Keeps the prisoner's x at least 48 pixels from both ends: tw 16 allows 16 pixels either
        // side of cx, tw 12 allows none.
        const Value r = Value(pw - 96) / Value(2);
        Value init = NewStruct();
        Member(init, PrisonerIndex) = prisoner;
        Call(instance_create_layer, cx + Call(irandom_range, Value(0) - r, r), Y(8), objLayer, oPrisoner, init);
      }
    }
  } else if (kind == 1 || kind == 2) {
    // The two cells leave a passage 16 pixels wide, from mx - 8 to mx + 7: for tw 16 the left
    // cell's tiles end at pixel 55 and the right cell's begin at 72.
    for (int32_t i = 0; i <= hw - 4; ++i) t.Put(higher, X(16 + 8 * i), Y(8), 57, 1);
    for (int32_t i = 0; i <= rw - 4; ++i) t.Put(higher, mx + Value(8 + 8 * i), Y(8), 60, 1);
    t.Put(higher, X(8), Y(16), 56, 2);
    t.Put(higher, mx + Value(8 * (rw - 2)), Y(16), 61, 2);
    for (int32_t i = 0; i <= hw - 4; ++i) t.Put(higher, X(16 + 8 * i), Y(16), 57, 2);
    for (int32_t i = 0; i <= rw - 4; ++i) t.Put(higher, mx + Value(8 + 8 * i), Y(16), 59, 2);
    for (int32_t i = 0; i <= hw - 4; ++i) t.Put(decor, X(16 + 8 * i), Y(24), 57, 3);
    for (int32_t i = 0; i <= rw - 4; ++i) t.Put(decor, mx + Value(8 + 8 * i), Y(24), 59, 3);
    t.Put(wallTM, X(24), Y(32), 56, 3);
    for (int32_t i = 0; i <= hw - 7; ++i) t.Put(wallTM, X(32 + 8 * i), Y(32), 61, 3);
    t.Put(wallTM, mx - Value(16), Y(32), 56, 3);
    t.Put(wallTM, mx + Value(8), Y(32), 56, 3);
    for (int32_t i = 0; i <= rw - 7; ++i) t.Put(wallTM, mx + Value(16 + 8 * i), Y(32), 61, 3);
    t.Put(wallTM, mx + Value(8 * rw - 32), Y(32), 56, 3);
    // Two separate walls, each as long as the front tiles of its cell, so that the passage between
    // them stays open.
    Call(WallObj_Create, objLayer, X(24), Y(24), hw - 4, 2);
    Call(WallObj_Create, objLayer, mx + Value(8), Y(24), rw - 4, 2);
    if (kind == 2) {
      const Value block = Call(instance_create_layer, mx - Value(8), Y(16), objLayer, asset::oKeyBlock);
      // Set after creation, so code that runs while the block is being created cannot read
      // RoomIndex yet.
      Member(block, RoomIndex) = room;
      Call(ds_list_add, Global(LargeMapItems), block);
    }
    // Keeps the lower end of the passage clear. It starts at 32, right after the area reserved
    // below for every kind, which ends at 31.
    Call(AddUsedSpace, room, mx - Value(8), Y(32), mx + Value(8), Y(64), 0, inSection);
  }
  Call(AddUsedSpace, room, X(24), jy, X(pw - 25), Y(31), 0, inSection);
}

}  // namespace bw::game::jails
