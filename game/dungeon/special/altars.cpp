// Altars: a walled platform of altar floor at a spot the platform search found,
// with an opening two tiles deep in the middle of its bottom edge, invisible
// walls along its frame and a row of treasures on top.

#include "game/core/routine.h"

namespace bw::game::special_altars {

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(UnusedZone);
BW_VAR(AltarData);
BW_VAR(w);
BW_VAR(h);
BW_VAR(FloorLevel);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(PlatformVerify);
BW_FUNCTION(GetFloorLevelTMID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(ClearTileBlock);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(floor);
BW_FUNCTION(SpawnTreasureRow);

// (RoomIndex, InSection, UnusedZone, Contents): whether an altar was built.
BW_SCRIPT(SpawnAltar) {
  const Value roomIndex = Arg(0), inSection = Arg(1), unusedZone = Arg(2), contents = Arg(3);
  // PlatformVerify has to accept the room before anything else happens here; on a refusal this
  // routine has placed no tile or wall itself and reports false.
  if (!Call(PlatformVerify, roomIndex, inSection, unusedZone, Value()).Truthy()) {
    Return(false);
    return;
  }
  // The rectangle is read only after the check has passed. It is in pixels, while tw and th count
  // tiles of 8 pixels.
  const Value data = Global(AltarData);
  const Value ax = Member(data, x), ay = Member(data, y), aw = Member(data, w), ah = Member(data, h);
  const Value floorTM = Call(GetFloorLevelTMID, "Tiles_Floor", ax, ay);
  const Value wallTM = Call(GetFloorLevelTMID, "Tiles_Walls", ax, ay);
  const Value floorName = Call(GetFloorLevelString, ax, ay);
  const Value layer = Value("Objs_") + floorName;
  const int32_t tw = (aw / Value(8)).Int(), th = (ah / Value(8)).Int();
  // Each level index has its own block of six tile rows: level 1 starts at row 4, level 3 at row
  // 16. The drawing below uses rows band to band + 3.
  const int32_t band = 4 + (Member(Global(Level).Get(), Index).Get().Int() - 1) * 6;
  // The opening leaves three tiles on either side, so the platform must be wider than six tiles to
  // have one. A platform 96 pixels wide gives tw 12 and iw 6, which puts ix at ax + 24 and
  // openingEnd at ax + 72.
  const int32_t iw = tw - 6;
  const Value ix = ax + Value(4 * (tw - iw)), iy = ay + ah - Value(16);
  const Value right = ax + aw - Value(8), bottom = ay + ah - Value(8);
  const Value openingEnd = ix + Value(iw * 8);

  auto tile = [&](const Value &tilemap, const Value &px, const Value &py, int32_t column, int32_t row) {
    Call(DrawTileBlock, tilemap, px, py, column, row, 1, 1);
  };
  // The frame's walls let projectiles and items pass; the other flags keep the
  // wall's defaults.
  auto wall = [&](const Value &px, const Value &py, int32_t sx, int32_t sy) {
    // The position is in pixels but the size is in tiles.
    const Value inst = Call(WallObj_Create, layer, px, py, sx, sy);
    Member(inst, BlockProjectiles) = false;
    Member(inst, BlockItems) = false;
    return inst;
  };

  Call(ClearTileBlock, Global(TMID_Water_Upper).Get(), ax, ay, tw, th, 0);
  Call(ClearTileBlock, Global(TMID_Water_Lower).Get(), ax, ay, tw, th, 0);
  // The floor fill has to come before the opening, which redraws some of these same cells on the
  // same tilemap with another row.
  for (int32_t j = 0; j < th; ++j)
    for (int32_t i = 0; i < tw; ++i) tile(floorTM, ax + Value(8 * i), ay + Value(8 * j), 111, band + 2);
  tile(wallTM, ax, ay, 110, band + 1);
  tile(wallTM, right, ay, 112, band + 1);
  tile(wallTM, ax, bottom, 110, band + 3);
  tile(wallTM, right, bottom, 112, band + 3);
  for (int32_t i = 0; i < tw - 2; ++i) tile(wallTM, ax + Value(8 + 8 * i), ay, 111, band + 1);
  wall(ax, ay, tw, 1);
  for (int32_t j = 0; j < th - 2; ++j) {
    tile(wallTM, ax, ay + Value(8 + 8 * j), 110, band + 2);
    tile(wallTM, right, ay + Value(8 + 8 * j), 112, band + 2);
  }
  wall(ax, ay, 1, th);
  wall(right, ay, 1, th);
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < iw; ++i) tile(floorTM, ix + Value(8 * i), iy + Value(8 * j), 111, band);

  // The opening gets an object as well, on the platform's floor level, but with its blocking flags
  // off so that the hero can walk through, carrying something or not.
  const Value opening = wall(ix, iy, iw, 2);
  Member(opening, FloorLevel) = Call(GetFloorLevelID, floorName);
  Member(opening, BlockTavin) = false;
  Member(opening, BlockTavinCarry) = false;
  Member(opening, BlockProjectiles) = false;
  Member(opening, BlockItems) = false;

  // The opening cuts the bottom edge in two, so its left side takes the right-hand column 112 and
  // its right side the left-hand column 110, the reverse of the outer frame.
  tile(wallTM, ix - Value(8), iy, 112, band);
  tile(wallTM, openingEnd, iy, 110, band);
  tile(wallTM, ix - Value(8), iy + Value(8), 112, band + 3);
  tile(wallTM, openingEnd, iy + Value(8), 110, band + 3);
  wall(ix - Value(8), iy, 1, 2);
  wall(openingEnd, iy, 1, 2);
  // As tw - iw is always 6, this runs once and fills the one tile between each outer corner and
  // the opening's side.
  for (int32_t j = 0; j < (tw - iw - 4) / 2; ++j) {
    tile(wallTM, ax + Value(8 + j * 8), iy + Value(8), 111, band + 3);
    tile(wallTM, openingEnd + Value(8 + j * 8), iy + Value(8), 111, band + 3);
  }
  wall(ix - Value(16), iy + Value(8), 2, 1);
  wall(openingEnd, iy + Value(8), 2, 1);

  // A treasure takes 16 pixels and the row holds at most five: 12 tiles give 3, 16 give 5, and 20
  // would give 7 but are cut to 5.
  const Value rowCells = Call(floor, Value(tw - 8) / Value(2)) + Value(1);
  const Value length = rowCells < Value(5) ? rowCells : Value(5);
  const Value rowX = ax + (aw - length * Value(16)) / Value(2);
  // The row moves down on deeper platforms: 8 pixels below the top edge up to 8 tiles, 16 at 9 or
  // 10, and 24 above that.
  Value rowY = ay + Value(8);
  if (th > 10) rowY = rowY + Value(16);
  if (th == 9 || th == 10) rowY = rowY + Value(8);
  Call(SpawnTreasureRow, roomIndex, rowX, rowY, inSection, contents, length);

  // The altar has taken the zone, so the room must no longer offer it; -1 means that no zone is
  // left.
  if (unusedZone != -1) Member(Member(Global(Level).Get(), Rooms).Get()[roomIndex.Int()], UnusedZone) = -1;
  Return(true);
}

}  // namespace bw::game::special_altars
