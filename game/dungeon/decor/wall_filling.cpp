// Rows of one decoration kind along a wall, each only where the wall is still free for it: a
// centred group spread over the whole wall, or a run from a tile in one direction that ends at
// the first stretch not free (and may turn one mural per room into a wall light).

#include "game/core/routine.h"

namespace bw::game::wall_filling {

BW_VAR(DecorTileW);
BW_VAR(ReplacedMuralWithLight);

BW_FUNCTION(floor);
BW_FUNCTION(Prob);
BW_FUNCTION(Decor_WallTileLen);
BW_FUNCTION(Decor_Wall_GetSegmentStatus);
BW_FUNCTION(Decor_Wall_SetSegmentStatus);
BW_FUNCTION(Decor_Draw);

// (roomIndex, wall, kind, count[, variant])
BW_SCRIPT(Decor_Draw_FillWall) {
  const Value roomIndex = Arg(0), wall = Arg(1), kind = Arg(2), count = Arg(3);
  const Value variant = Arg(4).IsUndefined() ? Value(0) : Arg(4);
  const Value len = Call(Decor_WallTileLen, wall);
  const Value w = Global(DecorTileW)[kind.Int()];
  if (count == 0) return;
  const Value total = count * w;
  const Value gaps = count + Value(1);
  const Value gap = Call(floor, (len - total) / gaps) + Value(2);
  const Value used = total + (gaps - Value(2)) * gap;
  Value pos = Call(floor, (len - used) / Value(2));
  for (int32_t i = 0; Value(i) < count; ++i) {
    if (Call(Decor_Wall_GetSegmentStatus, wall, kind, pos, w).Truthy()) {
      Call(Decor_Draw, roomIndex, kind, wall, pos, variant);
      Call(Decor_Wall_SetSegmentStatus, wall, pos, w, 0);
    }
    pos = pos + w + gap;
  }
}

// (roomIndex, wall, kind, start, gap, direction[, variant]). Always ends: every placement takes
// its tiles, so a step of zero fails at once and any other step runs off the wall.
BW_SCRIPT(Decor_FillWallFromSegment) {
  const Value roomIndex = Arg(0), wall = Arg(1), kind = Arg(2), gap = Arg(4), direction = Arg(5);
  Value start = Arg(3);
  const Value variant = Arg(6).IsUndefined() ? Value(0) : Arg(6);
  const Value w = Global(DecorTileW)[kind.Int()];
  while (Call(Decor_Wall_GetSegmentStatus, wall, kind, start, w).Truthy()) {
    if (kind == 0 && !Global(ReplacedMuralWithLight).Truthy() && Call(Prob, 0.4).Truthy()) {
      Call(Decor_Draw, roomIndex, 4, wall, start, variant);
      Global(ReplacedMuralWithLight) = true;
    } else {
      Call(Decor_Draw, roomIndex, kind, wall, start, variant);
    }
    Call(Decor_Wall_SetSegmentStatus, wall, start, w, 0);
    start = start + (w + gap) * direction;
  }
}

}  // namespace bw::game::wall_filling
