// The `__Dungeon_Draw_Stairs` script asset: the flights of a room's "Stairs" layer painted into the
// two wall tilemaps from the room's wall theme, with stair markers the hero walks through and rail
// walls on both floors; and the question, during play, whether a point lies on painted steps.

#include "game/core/routine.h"

namespace bw::game::stairs {

BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(CollideTileBlock);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(array_length);

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(ForcedTheme);
BW_VAR(Stairs);
BW_VAR(CurrentRoomIndex);
BW_VAR(TMID_Walls_Upper);
BW_VAR(TMID_Walls_Lower);
BW_VAR(FloorLevel);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockProjectiles);
BW_VAR(IsStairs);
BW_VAR(gid);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

namespace {

// The first of the four stair rows of the room's wall theme.
int StairRow(RoutineFrame& f, const Value& room) {
  const Value forced = f.Member(room, ForcedTheme);
  if (forced == -1) return 4 + (f.Member(f.Global(Level).Get(), Index).Int() - 1) * 6 + 2;
  return 6 + forced.Int() * 6;
}

}  // namespace

// (roomIndex)
BW_SCRIPT(Dungeon_Draw_Stairs) {
  const Value room = Member(Global(Level).Get(), Rooms).Get()[Arg(0).Int()];
  const Value t = Member(room, Template);
  if (!Call(variable_struct_exists, t, "Stairs").Truthy()) return;
  const int R = StairRow(*this, room);
  const Value lower = Global(TMID_Walls_Lower), upper = Global(TMID_Walls_Upper);
  auto marker = [&](double px, double py, double w, double h, int floorLevel) {
    const Value wall = Call(WallObj_Create, floorLevel == 1 ? "Objs_Upper" : "Objs_Lower", px, py, w, h);
    Member(wall, FloorLevel) = floorLevel;
    Member(wall, BlockTavin) = false;
    Member(wall, BlockTavinCarry) = false;
    Member(wall, BlockProjectiles) = false;
    Member(wall, IsStairs) = true;
  };
  auto rail = [&](double px, double py, double h) {
    const Value wall = Call(WallObj_Create, "Objs_Upper", px, py, 1, h);
    Member(wall, FloorLevel) = 2;
  };
  for (int i = 0; i < Call(array_length, Member(t, Stairs).Get()).Int(); ++i) {
    const Value s = Member(t, Stairs).Get()[i];
    const double X = (Member(room, x).Get() + Member(s, x).Get()).Real();
    const double Y = (Member(room, y).Get() + Member(s, y).Get()).Real();
    const bool tall = !(Member(s, height).Get() == 24);
    const Value g = Member(s, gid);
    if (g == 8) {
      Call(DrawTileBlock, lower, X + 8, Y, 54, R, 2, 1);
      Call(DrawTileBlock, lower, X + 8, Y + 8, 54, tall ? R + 1 : R + 2, 2, tall ? 3 : 2);
      marker(X + 8, Y, 2, tall ? 2 : 1, 1);
      marker(X + 8, tall ? Y + 16 : Y + 8, 2, 2, 0);
      Call(DrawTileBlock, upper, X, Y, 50, R, 1, 1);
      Call(DrawTileBlock, lower, X, Y + 8, 50, R + 1, 1, tall ? 3 : 2);
      rail(X, Y, tall ? 4 : 3);
      Call(DrawTileBlock, upper, X + 24, Y, 51, R, 1, 1);
      Call(DrawTileBlock, lower, X + 24, Y + 8, 51, R + 1, 1, tall ? 3 : 2);
      rail(X + 24, Y, tall ? 4 : 3);
    } else if (g == 5) {
      Call(DrawTileBlock, lower, X + 8, Y, 56, R, 2, tall ? 3 : 2);
      Call(DrawTileBlock, lower, X + 8, tall ? Y + 24 : Y + 16, 56, R + 3, 2, 1);
      marker(X + 8, Y, 2, 2, 0);
      marker(X + 8, Y + 16, 2, tall ? 2 : 1, 1);
      Call(DrawTileBlock, lower, X, Y, 52, R, 1, tall ? 3 : 2);
      Call(DrawTileBlock, upper, X, tall ? Y + 24 : Y + 16, 52, R + 3, 1, 1);
      rail(X, Y, tall ? 4 : 3);
      Call(DrawTileBlock, lower, X + 24, Y, 53, R, 1, tall ? 3 : 2);
      Call(DrawTileBlock, upper, X + 24, tall ? Y + 24 : Y + 16, 53, R + 3, 1, 1);
      rail(X + 24, Y, tall ? 4 : 3);
    }
  }
}

// (x, y) -> 1 on the steps of a flight rising to the top, 2 rising to the bottom, else 0.
BW_SCRIPT(OnStairs) {
  const Value room = Member(Global(Level).Get(), Rooms).Get()[Global(CurrentRoomIndex).Int()];
  const int R = StairRow(*this, room);
  const Value lower = Global(TMID_Walls_Lower);
  if (Call(CollideTileBlock, lower, Arg(0), Arg(1), 54, R, 2, 4).Truthy()) {
    Return(1);
  } else if (Call(CollideTileBlock, lower, Arg(0), Arg(1), 56, R, 2, 4).Truthy()) {
    Return(2);
  } else {
    Return(0);
  }
}

}  // namespace bw::game::stairs
