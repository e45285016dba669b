// A room's door records become door instances: each doorway is opened in the wall tiles and the
// wall instances, gets a wall blocker, and (unless secret) a marker on the room's door map sprite.
// Secret kinds are chosen here; partners and lights come once every room has its doors.

#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/map_picture.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::door_creation {

// Builds the doors of one room in a single pass over its records, then paints the room's door map
// in one go. For each record the status and secret kind are settled on the new instance first,
// because the later steps read them from the door and not from the record. SideOf then turns the
// door's Location into a row of kSides, which supplies the offsets for clearing tiles, cutting the
// wall, placing the blocker and marking the map. The wall tiles and wall instances must already
// exist when Dungeon_CreateDoors runs, since it cuts into them.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(width);
BW_VAR(height);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(IsBossLevel);
BW_VAR(RoomIndex_Boss);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(DoorCount);
BW_VAR(Doors);
BW_VAR(MapW);
BW_VAR(MapH);
BW_VAR(MapSpr_Doors);
BW_VAR(Location);
BW_VAR(Position);
BW_VAR(Status);
BW_VAR(ConnectedRoomIndex);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(Entrance);
BW_VAR(SecretType);
BW_VAR(WallInst);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockItems);
BW_VAR(IsDoorEntrance);
BW_VAR(LargeMapItems);
BW_VAR(MainTemplates_Mine);
BW_VAR(TMID_Walls_Upper);
BW_VAR(TMID_Walls_Lower);
BW_VAR_AS(LevelField, "Level");  // a door record's floor level

BW_FUNCTION(surface_create);
BW_FUNCTION(surface_free);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(collision_point);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(choose);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(ClearTileBlock);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(WallObj_Cutout_H);
BW_FUNCTION(WallObj_Cutout_V);
BW_FUNCTION(TemplateCheck);
BW_FUNCTION(Prob);
BW_FUNCTION(Door_SetPassageArea);

// One row of geometry per wall side. The clear and block offsets are room pixels from the door's
// position, while the mark fields are in map pixels, eight times coarser. In each row gidLower is
// gidUpper minus 4, and the upper values are the same four sides that Decor_WallTileLen knows.
struct Side {
  const char* location;
  int32_t code;                // the blocker's Position
  int32_t clearX, clearY;      // doorway tiles cleared, from the door position
  bool horizontal;             // the gap runs along x
  int32_t blockX, blockY, blockW, blockH;
  int32_t gidUpper, gidLower;
  int32_t markX, markY, markW, markH;  // map marker, map pixels from the door's map position
};
constexpr Side kSides[] = {
    {"Top", 1, 8, 8, true, 8, 0, 2, 3, 32, 28, 0, -5, 4, 8},
    {"Bottom", 2, 8, 0, true, 8, 0, 2, 3, 29, 25, 0, 0, 4, 8},
    {"Left", 3, 8, 8, false, 0, 8, 3, 2, 30, 26, -5, 0, 8, 4},
    {"Right", 4, 0, 8, false, 0, 8, 3, 2, 31, 27, 0, 0, 8, 4},
};
constexpr int32_t kMarkerColour = 0x6E6E6E;

// Returns a pointer into the static table, so it stays valid, or null when the location is not a
// string or names no side. A door with a null side is still created, but gets no opening, blocker
// or map mark.
const Side* SideOf(const Value& location) {
  if (location.Kind() != KIND_STRING) return nullptr;
  for (const Side& s : kSides)
    if (location == Value(s.location)) return &s;
  return nullptr;
}

BW_SCRIPT(Dungeon_CreateDoors) {
  const Value roomIndex = Arg(0);
  const Value level = Global(Level);
  const Value levelIndex = Member(level, Index);
  // Leaves before the surface is created, so there is nothing to free on this path.
  if (levelIndex == 0) return;
  const Value room = Member(level, Rooms)[roomIndex.Int()];
  const Value roomX = Member(room, x), roomY = Member(room, y);

  // One map pixel stands for 8 room pixels: a room 320 wide gets a picture 40 wide.
  const Value surfaceW = Member(room, width).Get() / Value(8), surfaceH = Member(room, height).Get() / Value(8);
  const Value surface = Call(surface_create, surfaceW, surfaceH);
  // The door marks, drawn on a clear picture once every door is made.
  struct Mark {
    int32_t x, y, w, h;
  };
  std::vector<Mark> marks;

  const int32_t count = Member(room, DoorCount).Int();
  for (int32_t i = 0; i < count; ++i) {
    const Value record = Member(room, Doors)[i];
    // A record with status 11 produces no instance at all, and so no opening either.
    if (Member(record, Status) == 11) continue;
    const Value px = roomX + Member(record, x).Get();
    const Value py = roomY + Member(record, y).Get();
    // The same floor text completes the layer names of both the door and its blocker, which keeps
    // the two on one floor.
    const Value floorText = Call(GetFloorLevelString, Member(record, LevelField).Get());
    const Value door = Call(instance_create_layer, px, py, Value("ObjsDoors_") + floorText, asset::oDoor);
    Member(door, RoomIndex) = roomIndex;
    Member(door, FloorLevel) = Member(record, LevelField).Get();
    Member(door, Location) = Member(record, Location).Get();
    Member(door, Position) = Member(record, Position).Get();
    Member(door, Status) = Member(record, Status).Get();
    if (Member(door, Status) == 3) Member(door, Entrance) = true;
    Member(door, ConnectedRoomIndex) = Member(record, ConnectedRoomIndex).Get();

    if (Member(door, Status) == 8) {
      // Here -1 means not chosen yet. The level rules below may settle the kind; if they leave -1,
      // as on level 5 when neither room matches the template, the general roll decides. Doors of
      // another status are not given a kind in this block, and they need to hold -1 already to be
      // marked on the map.
      Member(door, SecretType) = -1;
      if (levelIndex == 1) {
        Member(door, SecretType) = 0;
      } else if (levelIndex == 5) {
        if (Call(TemplateCheck, Member(door, ConnectedRoomIndex).Get(), 9, 2, "TMNT").Truthy() ||
            Call(TemplateCheck, roomIndex, 9, 2, "TMNT").Truthy())
          Member(door, SecretType) = 0;
      } else if (levelIndex == 6 || levelIndex == 10) {
        Member(door, SecretType) = 1;
      }
      if (Member(door, SecretType) == -1) {
        // The rooms on both sides of the door are tested, and a match on either one rules out kind
        // 0.
        if (Call(TemplateCheck, Member(door, ConnectedRoomIndex).Get(), 8, 4, Value()).Truthy() ||
            Call(TemplateCheck, roomIndex, 8, 4, Value()).Truthy()) {
          Member(door, SecretType) = Call(choose, 1, 2);
        } else {
          // Kind 0 comes up half the time, kinds 1 and 2 a quarter each. The second draw is made
          // only when the first roll fails, so the number of random draws varies.
          Member(door, SecretType) = Call(Prob, 0.5).Truthy() ? Value(0) : Call(choose, 1, 2);
        }
      }
    }
    if (levelIndex == 10) {
      // The template is indexed by row first, then column. Cells holding 1, or 7 and above, turn
      // every door created in the room into a secret one of kind 1, whatever its record said;
      // other cells leave the door as it is.
      const Value mine = Global(MainTemplates_Mine)[Member(room, GridY).Int()][Member(room, GridX).Int()];
      if (mine == 1 || mine >= 7) {
        Member(door, Status) = 8;
        Member(door, SecretType) = 1;
      }
    }
    // Comes after the other status changes so that the boss room's status 1 wins over both the
    // record and the mine rule.
    if (Member(level, IsBossLevel).Truthy() && roomIndex == Member(level, RoomIndex_Boss).Get()) Member(door, Status) = 1;
    const Value status = Member(door, Status);
    // Reads the final status, so a door that was changed to 1 or 8 above is not listed.
    if (status == 2 || status == 4) Call(ds_list_add, Global(LargeMapItems), door);

    const bool upper = Member(door, FloorLevel) == 1;
    const Value walls = upper ? Global(TMID_Walls_Upper).Get() : Global(TMID_Walls_Lower).Get();
    const Value location = Member(door, Location);
    const Side* side = SideOf(location);
    if (side != nullptr) {
      // On level 13 a top door clears a block of 4 by 5 tiles starting 16 pixels above the door,
      // in place of the usual 2 by 2.
      if (side->code == 1 && levelIndex == 13) {
        Call(ClearTileBlock, walls, px, py - Value(16), 4, 5, Value());
      } else {
        Call(ClearTileBlock, walls, px + Value(side->clearX), py + Value(side->clearY), 2, 2, Value());
      }
      // The probe sits 4 pixels in from the door's corner, beside the gap that starts at 8, so it
      // finds the wall piece to be cut. A result of -4 means no instance is there, and the cut is
      // skipped.
      const Value wall = Call(collision_point, px + Value(4), py + Value(4), asset::oWall, false, true);
      if (wall != -4) {
        if (side->horizontal) {
          // Pixels 8 to 23 make a gap of 16, counting both ends.
          Call(WallObj_Cutout_H, wall, px + Value(8), px + Value(23));
        } else {
          Call(WallObj_Cutout_V, wall, py + Value(8), py + Value(23));
        }
      }
    }
    Call(Door_SetPassageArea, door);
    if (side != nullptr) {
      // The blocker is placed at the opening just made, with its side of 2 along the gap.
      const Value blocker =
          Call(WallObj_Create, Value("Objs_") + floorText, px + Value(side->blockX), py + Value(side->blockY), side->blockW,
               side->blockH, location, upper ? side->gidUpper : side->gidLower, Value());
      Member(blocker, FloorLevel) = Member(door, FloorLevel).Get();
      Member(blocker, BlockTavin) = false;
      // Only a door of status 4 sets this flag.
      Member(blocker, BlockTavinCarry) = Member(door, Status) == 4;
      Member(blocker, BlockItems) = true;
      Member(blocker, IsDoorEntrance) = true;
      Member(blocker, Position) = side->code;
      // The door keeps its blocker, so code holding the door can reach the wall piece that belongs
      // to it.
      Member(door, WallInst) = blocker;
    }

    // Secret doors stay off the map, as do the unmarked doors of two rooms of the mine floor.
    if (Member(door, SecretType) != -1 || side == nullptr) continue;
    // Side codes 2 and 3 are bottom and left: cell (4,4) drops the marks of both, cell (6,0) only
    // the left one. The door and its blocker exist by now, so only the mark is lost.
    if (levelIndex == 10) {
      const Value gx = Member(room, GridX), gy = Member(room, GridY);
      if (gx == 4 && gy == 4 && (side->code == 2 || side->code == 3)) continue;
      if (gx == 6 && gy == 0 && side->code == 3) continue;
    }
    // Door positions lie on the 8-pixel cell grid: a mark starts on a whole map pixel.
    const int32_t mx = ((px - roomX) / Value(8)).Int(), my = ((py - roomY) / Value(8)).Int();
    // A left door 40 pixels right of and 96 below the room's origin gives map position (5, 12),
    // and its mark covers 8 by 4 pixels from (0, 12).
    marks.push_back({mx + side->markX, my + side->markY, side->markW, side->markH});
  }
  {
    // The braces end the picture's lifetime before the surface is freed. The whole area is first
    // filled with alpha 0, so a room without marks still gets a sprite, an empty one.
    MapPicture picture(*this, surfaceW.Int(), surfaceH.Int());
    picture.Fill(0, 0, surfaceW.Int(), surfaceH.Int(), 0, 0);
    for (const Mark& m : marks) picture.Fill(m.x, m.y, m.w, m.h, kMarkerColour, 1);
    Member(room, MapSpr_Doors) = picture.MakeSprite(surface, Member(room, MapW).Get(), Member(room, MapH).Get());
  }
  // Surfaces are not released automatically. The loop above leaves records only through continue,
  // so each call that creates the surface gets here.
  Call(surface_free, surface);
}

}  // namespace bw::game::door_creation
