// Wall blockers: invisible rectangles of the wall object, scaled in 8-pixel units, whose flags say
// which movers they stop. The creator keeps its blocker in its own `WallInst`.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::wall_blockers {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_width);
BW_BUILTIN_VAR(sprite_height);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);
BW_VAR(WallInst);
BW_VAR(Position);
BW_VAR(GID);
BW_VAR(FloorLevel);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockEnemies);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(Raised);
BW_VAR(Segment_L_Wall);
BW_VAR(Segment_R_Wall);
BW_VAR(Segment_T_Wall);
BW_VAR(Segment_B_Wall);

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(string_pos);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(WallObj_Cutout_H);
BW_FUNCTION(WallObj_Cutout_V);
BW_FUNCTION(SwitchBlock_SetWalls);
BW_VAR_AS(WallObj_Create_global, "WallObj_Create");
BW_VAR_AS(WallObj_Cutout_H_global, "WallObj_Cutout_H");
BW_VAR_AS(WallObj_Cutout_V_global, "WallObj_Cutout_V");
BW_VAR_AS(SwitchBlock_SetWalls_global, "SwitchBlock_SetWalls");

BW_GLOBAL_SCRIPT(__WallObjs) {
  Global(WallObj_Create_global) = FunctionValue(WallObj_Create);
  Global(WallObj_Cutout_H_global) = FunctionValue(WallObj_Cutout_H);
  Global(WallObj_Cutout_V_global) = FunctionValue(WallObj_Cutout_V);
}

BW_GLOBAL_SCRIPT(_SwitchBlocks) { Global(SwitchBlock_SetWalls_global) = FunctionValue(SwitchBlock_SetWalls); }

// (layer, x, y, xscale, yscale[, position, gid, object])
BW_SCRIPT(WallObj_Create) {
  const Value layerName = Arg(0);
  const Value position = Arg(5).IsUndefined() ? Value(0) : Arg(5);
  const Value gid = Arg(6).IsUndefined() ? Value(0) : Arg(6);
  const Value object = Arg(7).IsUndefined() ? Value(asset::oWall) : Arg(7);
  Self(WallInst) = Call(instance_create_layer, Arg(1), Arg(2), layerName, object);
  const Value wall = Self(WallInst);
  Member(wall, image_xscale) = Arg(3);
  Member(wall, image_yscale) = Arg(4);
  Member(wall, Position) = position;
  Member(wall, GID) = gid;
  if (Call(string_pos, "Lower", layerName) > 0) Member(wall, FloorLevel) = 0;
  Return(Self(WallInst));
}

// Cuts the pixels from..to (inclusive) out of a wall along one axis: the wall keeps what lies
// before the gap and a new wall of the default object takes what lies after it. The piece carries
// the cut wall's floor level and blocking flags; role flags (stairs, hole, switch block) stay at
// the wall object's defaults.
void Cutout(ScriptFrame& f, bool horizontal) {
  const Value wall = f.Arg(0), from = f.Arg(1), to = f.Arg(2);
  const Value wx = RoutineFrame::Member(wall, x), wy = RoutineFrame::Member(wall, y);
  const Value wlayer = RoutineFrame::Member(wall, layer);
  const Value width = RoutineFrame::Member(wall, sprite_width), height = RoutineFrame::Member(wall, sprite_height);
  const Value position = RoutineFrame::Member(wall, Position), gid = RoutineFrame::Member(wall, GID);
  const Value start = to + Value(1);
  Value piece;
  if (horizontal) {
    const Value right = wx + width - Value(1);
    RoutineFrame::Member(wall, image_xscale) = (from - wx) / Value(8);
    piece = f.Call(WallObj_Create, wlayer, start, wy, (right - start + Value(1)) / Value(8), height / Value(8), position, gid);
  } else {
    const Value bottom = wy + height - Value(1);
    RoutineFrame::Member(wall, image_yscale) = (from - wy) / Value(8);
    piece = f.Call(WallObj_Create, wlayer, wx, start, width / Value(8), (bottom - start + Value(1)) / Value(8), position, gid);
  }
  VariableName* const names[] = {&FloorLevel, &BlockTavin, &BlockTavinCarry, &BlockEnemies, &BlockProjectiles, &BlockItems};
  for (VariableName* n : names) RoutineFrame::Member(piece, *n) = RoutineFrame::Member(wall, *n).Get();
}

// (wall, from, to): columns out of a horizontal wall; the piece lies to the right of the gap.
BW_SCRIPT(WallObj_Cutout_H) { Cutout(*this, true); }

// (wall, from, to): rows out of a vertical wall; the piece lies below the gap.
BW_SCRIPT(WallObj_Cutout_V) { Cutout(*this, false); }

// Projectiles and items pass a switch block whether raised or not: only the hero and enemy flags follow it.
BW_SCRIPT(SwitchBlock_SetWalls) {
  const Value block = Arg(0);
  VariableName* const segments[] = {&Segment_L_Wall, &Segment_R_Wall, &Segment_T_Wall, &Segment_B_Wall};
  for (VariableName* s : segments) {
    const Value wall = Member(block, *s);
    if (wall == -4) continue;
    const Value raised = Member(block, Raised);
    Member(wall, BlockTavin) = raised;
    Member(wall, BlockTavinCarry) = raised;
    Member(wall, BlockEnemies) = raised;
  }
}

}  // namespace bw::game::wall_blockers
