// Level-styled scenery from the current level's band of the tileset: the raised platform, a
// walled floor with stairs in the middle of its bottom edge over cleared water, and the tall
// piece, whose base stands under a blocker and whose top is drawn above everything. One coin per
// room picks the tall pieces' variant.

#include "game/core/routine.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::raised_platform {

using namespace template_objects;

BW_FUNCTION(GetFloorLevelID);

BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(TMID_Tiles_Highest);
BW_VAR(FloorLevel);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);

// (room, pass): gid 42
BW_SCRIPT(ForcedObj_RaisedPlatform) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const double tilesW = o.TilesW.Real(), tilesH = o.TilesH.Real();
  const Value layer = o.Layer("Objs_");
  // A band tile of the current level, one tile, at (x, y) of a tilemap.
  auto band = [&](const Value& tilemap, int column, int offset, const Value& x, const Value& y) {
    o.Stamp(tilemap, x, y, column, o.LevelBandRow() + offset);
  };
  auto open = [&](const Value& wall) {
    Member(wall, BlockProjectiles) = false;
    Member(wall, BlockItems) = false;
  };
  const double stairW = tilesW - 6;
  const Value stairX = o.PosX + Value(4) * (tilesW - stairW);
  const Value stairY = o.PosY + o.ObjH - 16;
  const double edgeRun = ((tilesW - stairW) - 4) / 2;

  Call(ClearTileBlock, Global(TMID_Water_Upper), o.PosX, o.PosY, o.TilesW, o.TilesH, 0);
  Call(ClearTileBlock, Global(TMID_Water_Lower), o.PosX, o.PosY, o.TilesW, o.TilesH, 0);
  for (int j = 0; j < tilesH; ++j)
    for (int i = 0; i < tilesW; ++i) band(o.TmFloor, 111, 2, o.PosX + 8 * i, o.PosY + 8 * j);
  band(o.TmWalls, 110, 1, o.PosX, o.PosY);
  band(o.TmWalls, 112, 1, o.RightX, o.PosY);
  band(o.TmWalls, 110, 3, o.PosX, o.BottomY);
  band(o.TmWalls, 112, 3, o.RightX, o.BottomY);
  for (int i = 0; i < tilesW - 2; ++i) band(o.TmWalls, 111, 1, o.PosX + 8 + 8 * i, o.PosY);
  open(o.Blocker(layer, o.PosX, o.PosY, o.TilesW, 1));
  for (int j = 0; j < tilesH - 2; ++j) {
    band(o.TmWalls, 110, 2, o.PosX, o.PosY + 8 + 8 * j);
    band(o.TmWalls, 112, 2, o.RightX, o.PosY + 8 + 8 * j);
  }
  open(o.Blocker(layer, o.PosX, o.PosY, 1, o.TilesH));
  open(o.Blocker(layer, o.RightX, o.PosY, 1, o.TilesH));
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < stairW; ++i) band(o.TmFloor, 111, 0, stairX + 8 * i, stairY + 8 * j);
  const Value stairs = o.Blocker(layer, stairX, stairY, stairW, 2);
  Member(stairs, FloorLevel) = Call(GetFloorLevelID, o.FloorStr);
  Member(stairs, BlockTavin) = false;
  Member(stairs, BlockTavinCarry) = false;
  Member(stairs, BlockProjectiles) = false;
  Member(stairs, BlockItems) = false;
  const Value afterStairs = stairX + Value(8) * stairW;
  band(o.TmWalls, 112, 0, stairX - 8, stairY);
  band(o.TmWalls, 110, 0, afterStairs, stairY);
  band(o.TmWalls, 112, 3, stairX - 8, stairY + 8);
  band(o.TmWalls, 110, 3, afterStairs, stairY + 8);
  open(o.Blocker(layer, stairX - 8, stairY, 1, 2));
  open(o.Blocker(layer, afterStairs, stairY, 1, 2));
  for (int i = 0; i < edgeRun; ++i) {
    band(o.TmWalls, 111, 3, o.PosX + 8 + 8 * i, stairY + 8);
    band(o.TmWalls, 111, 3, afterStairs + 8 + 8 * i, stairY + 8);
  }
  open(o.Blocker(layer, stairX - 16, stairY + 8, 2, 1));
  open(o.Blocker(layer, afterStairs, stairY + 8, 2, 1));
}

// (room, pass): gid 60
BW_SCRIPT(ForcedObj_TallPiece) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value coin = Member(o.pass, VariantCoin);
  const Value baseColumn = Value(138) + coin * 8, topColumn = Value(136) + coin * 4;
  o.Stamp(o.TmFloor, o.PosX, o.PosY + 16, baseColumn, o.LevelBandRow() + 4, 2, 2);
  o.Blocker(o.Layer("Objs_"), o.PosX, o.PosY + 16, 2, 2);
  o.Stamp(Global(TMID_Tiles_Highest), o.PosX, o.PosY, topColumn, o.LevelBandRow() + 4, 2, 2);
}

}  // namespace bw::game::raised_platform
