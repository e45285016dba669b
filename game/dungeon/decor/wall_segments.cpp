// Wall decoration's shared vocabulary: a wall's tile length, the per-tile segment statuses
// (0 taken, 1 free, 2 free but for fountains, 3 murals and wide panels only), the decoration
// widths and per-room light counters, and the per-level choices for curtains and cracks.

#include "game/core/routine.h"

namespace bw::game::wall_segments {

// Answers whether a decoration of a given kind may cover a stretch of wall, and records the
// stretches that are used. A caller asks Decor_Wall_GetSegmentStatus first, draws, then writes 0
// over the same tiles with Decor_Wall_SetSegmentStatus, so the next query on that wall fails
// there. Both work on the wall's own WallSegments array and take its bound from Decor_WallTileLen.
// The __Decor script sets the shared widths and counters that the placing scripts read, so it has
// to run before them. The remaining scripts map a level number to a curtain type or a crack limit.
BW_VAR(gid);
BW_VAR(TileW);
BW_VAR(TileH);
BW_VAR(WallSegments);
BW_VAR(DecorTileW);
BW_VAR(RoomLightsOn);
BW_VAR(RoomLightsOn_Max);
BW_VAR(ReplacedMuralWithLight);
BW_VAR(Level);
BW_VAR(Index);

BW_FUNCTION(choose);
BW_FUNCTION(irandom_range);
BW_FUNCTION(Prob);
BW_FUNCTION(Decor_WallTileLen);
BW_FUNCTION(Decor_Wall_GetSegmentStatus);
BW_FUNCTION(Decor_Wall_SetSegmentStatus);
BW_FUNCTION(LevelCurtainType);
BW_FUNCTION(Cracks_MaxAmount);
BW_FUNCTION(Decor_Draw);
BW_FUNCTION(Decor_Draw_FillWall);
BW_FUNCTION(Decor_FillWallFromSegment);
BW_FUNCTION(Decor_Monuments_AllowedStyle);
BW_FUNCTION(Decor_MonumentItems);
// These variables carry the same runtime names as the functions above; the _global suffix keeps
// the two C++ identifiers apart. The __Decor script stores the matching function value in each.
BW_VAR_AS(Decor_WallTileLen_global, "Decor_WallTileLen");
BW_VAR_AS(Decor_Wall_GetSegmentStatus_global, "Decor_Wall_GetSegmentStatus");
BW_VAR_AS(Decor_Wall_SetSegmentStatus_global, "Decor_Wall_SetSegmentStatus");
BW_VAR_AS(LevelCurtainType_global, "LevelCurtainType");
BW_VAR_AS(Cracks_MaxAmount_global, "Cracks_MaxAmount");
BW_VAR_AS(Decor_Draw_global, "Decor_Draw");
BW_VAR_AS(Decor_Draw_FillWall_global, "Decor_Draw_FillWall");
BW_VAR_AS(Decor_FillWallFromSegment_global, "Decor_FillWallFromSegment");
BW_VAR_AS(Decor_Monuments_AllowedStyle_global, "Decor_Monuments_AllowedStyle");
BW_VAR_AS(Decor_MonumentItems_global, "Decor_MonumentItems");

BW_GLOBAL_SCRIPT(__Decor) {
  // Widths are in wall tiles, indexed by kind. Kinds 0 and 4 must stay equally wide:
  // Decor_FillWallFromSegment may draw kind 4 in place of kind 0 but still marks and steps by the
  // width of kind 0.
  Global(DecorTileW)[0] = 4;
  Global(DecorTileW)[1] = 8;
  Global(DecorTileW)[2] = 2;
  Global(DecorTileW)[3] = 4;
  Global(DecorTileW)[4] = 4;
  Global(RoomLightsOn) = 0;
  Global(RoomLightsOn_Max) = 0;
  // While this is false, Decor_FillWallFromSegment may swap one kind 0 for kind 4; it then sets
  // the flag, which blocks further swaps until it is cleared again.
  Global(ReplacedMuralWithLight) = false;
  Global(Decor_WallTileLen_global) = FunctionValue(Decor_WallTileLen);
  Global(Decor_Wall_GetSegmentStatus_global) = FunctionValue(Decor_Wall_GetSegmentStatus);
  Global(Decor_Wall_SetSegmentStatus_global) = FunctionValue(Decor_Wall_SetSegmentStatus);
  Global(LevelCurtainType_global) = FunctionValue(LevelCurtainType);
  Global(Cracks_MaxAmount_global) = FunctionValue(Cracks_MaxAmount);
  Global(Decor_Draw_global) = FunctionValue(Decor_Draw);
  Global(Decor_Draw_FillWall_global) = FunctionValue(Decor_Draw_FillWall);
  Global(Decor_FillWallFromSegment_global) = FunctionValue(Decor_FillWallFromSegment);
  Global(Decor_Monuments_AllowedStyle_global) = FunctionValue(Decor_Monuments_AllowedStyle);
  Global(Decor_MonumentItems_global) = FunctionValue(Decor_MonumentItems);
}

BW_SCRIPT(Decor_WallTileLen) {
  // Sides 32 and 29 run along x, 30 and 31 along y. Any other gid yields undefined, which
  // Decor_Wall_GetSegmentStatus tests for before it compares.
  const Value side = Member(Arg(0), gid);
  if (side == 32 || side == 29) return Return(Member(Arg(0), TileW));
  if (side == 30 || side == 31) return Return(Member(Arg(0), TileH));
}

// (wall, kind, start, length): may the kind cover these tiles? Never reads outside the wall.
BW_SCRIPT(Decor_Wall_GetSegmentStatus) {
  const Value wall = Arg(0), kind = Arg(1), start = Arg(2), length = Arg(3);
  const Value len = Call(Decor_WallTileLen, wall);
  const Value segments = Member(wall, WallSegments);
  for (Value i = 0; i < length; i += 1) {
    const Value p = start + i;
    // The bounds test must come before the array read. With 20 tiles, a width of 8 from tile 14
    // passes tiles 14 to 19 at most and fails at 20; a negative start fails at once.
    if ((!len.IsUndefined() && p >= len) || p < 0) return Return(false);
    const Value s = segments[p.Int()];
    if (s == 0) return Return(false);
    if (kind == 2 && s == 2) return Return(false);
    if (kind != 0 && kind != 1 && s == 3) return Return(false);
  }
  Return(true);
}

// (wall, start, length, status), clipped at the wall's end.
BW_SCRIPT(Decor_Wall_SetSegmentStatus) {
  const Value wall = Arg(0), start = Arg(1), status = Arg(3);
  Value length = Arg(2);
  const Value len = Call(Decor_WallTileLen, wall);
  // With 20 tiles, a start of 18 and a length of 4 leave 2 tiles to write. A start past the end
  // makes the length negative, and the loop writes nothing.
  if (start + length > len) length = len - start;
  for (Value i = 0; i < length; i += 1) Member(wall, WallSegments)[(start + i).Int()] = status;
}

BW_SCRIPT(LevelCurtainType) {
  const Value level = Arg(0);
  if (level == 1 || level == 3 || level == 12) return Return(0);
  if (level == 5 || level == 8) return Return(1);
  // -1 marks a level that is in neither list.
  Return(-1);
}

// The maximum is drawn first, then the chance is rolled in every case (one more draw).
BW_SCRIPT(Cracks_MaxAmount) {
  const Value level = Member(Global(Level), Index);
  Value most = 0, chance = 0;
  if (level == 2) {
    most = 1, chance = 0.05;
  } else if (level == 3) {
    // The repeated arguments are weights: 1 comes up four times in seven, 2 twice and 3 once.
    most = Call(choose, 1, 1, 1, 1, 2, 2, 3), chance = 0.1;
  } else if (level == 4) {
    most = Call(irandom_range, 1, 12), chance = 0.35;
  } else if (level == 5 || level == 7 || level == 9 || level == 12) {
    most = Call(irandom_range, 1, 5), chance = 0.15;
  } else if (level == 8 || level == 11) {
    most = Call(irandom_range, 1, 20), chance = 0.6;
  }
  // Levels without a branch keep a maximum of 0, so they yield 0 whatever the roll gives.
  Return(Call(Prob, chance).Truthy() ? most : Value(0));
}

}  // namespace bw::game::wall_segments
