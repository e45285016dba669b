// Two room objects: the tomb skeleton, which always turns to look at the hero's side, and the
// large treasure, the dungeon's big chest on its 4 x 3 wall, opened by the hero from below.

#include "game/core/routine.h"

namespace bw::game::tomb_treasure {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(FloorLevel);
BW_VAR(Dir);
BW_VAR(ContentsObj);
BW_VAR(WallInst);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);
BW_FUNCTION(PixelRender_Dim);

namespace {
constexpr int32_t kHero = 218;
constexpr int32_t kRandomContents = -99;
}  // namespace

BW_OBJECT_EVENT(oTombSkeleton, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(Dir) = 0;
}

BW_OBJECT_EVENT(oTombSkeleton, Step, 0) {
  Self(Dir) = Member(Value(kHero), x).Get() <= Self(x).Get() ? 1 : -1;
}

BW_OBJECT_EVENT(oTombSkeleton, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_sprite_ext, Self(sprite_index).Get(), 0, Self(x).Get(), Self(y).Get(), Self(Dir).Get(), 1, 0, 16777215, 1);
  Call(shader_reset);
}

BW_OBJECT_EVENT(oTreasureLarge, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(ContentsObj) = kRandomContents;
  Self(visible) = true;
  Self(WallInst) = Call(WallObj_Create, Self(layer).Get(), Self(x).Get(), Self(y).Get(), 4, 3);
  // The wall was made through a layer id, not a name, so it could not tell the floor itself.
  Member(Self(WallInst).Get(), FloorLevel) = Self(FloorLevel).Get();
}

BW_OBJECT_EVENT(oTreasureLarge, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::tomb_treasure
