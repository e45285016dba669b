// A splinter of a frozen enemy broken apart: it leaps up from the enemy's height in a random
// direction (multiples of 8 degrees) at a random slow speed, falls back under a constant pull over
// its shadow, and vanishes in a small sparkle when it lands. It ignores the pause.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::ice_shard {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(g);
BW_VAR(z);
BW_VAR(y_base);

BW_FUNCTION(irandom);
BW_FUNCTION(random_range);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(choose);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(PixelRender_Dim);

namespace {

// The three shard pictures, largest first, and the shadow under them.
constexpr int32_t kShardLarge = 408, kShardMedium = 407, kShardSmall = 406, kShardShadow = 649;

Value ShardSprite(int32_t index) { return Value::Asset(ASSET_SPRITE, index); }

}  // namespace

BW_OBJECT_EVENT(oIceShard, Create, 0) {
  Call(ObjSetY, Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(vz) = 3.5;
  Self(g) = -0.2;
  const Value d = Call(irandom, 45) * Value(8);
  const Value v = Call(random_range, 0.2, 0.7);
  Self(vx) = Call(lengthdir_x, v, d);
  Self(vy) = Call(lengthdir_y, v, d);
  Self(sprite_index) = Call(choose, ShardSprite(kShardLarge), ShardSprite(kShardLarge), ShardSprite(kShardLarge),
                            ShardSprite(kShardMedium), ShardSprite(kShardMedium), ShardSprite(kShardSmall));
}

BW_OBJECT_EVENT(oIceShard, Step, 0) {
  Self(x) = Self(x).Get() + Self(vx).Get();
  Call(ObjSetY, Self(y_base).Get() + Self(vy).Get());
  Self(vz) += Self(g).Get();
  Self(z) += Self(vz).Get();
  if (Self(z).Get() <= 0) {
    Call(instance_destroy);
    Call(instance_create_layer, Self(x).Get(), Self(y_base).Get(), Value("ObjsDoors_") + Self(FloorLevelStr).Get(),
         asset::oSparkle);
  }
}

BW_OBJECT_EVENT(oIceShard, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_sprite, ShardSprite(kShardShadow), 0, Self(x).Get(), Self(y_base).Get());
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::ice_shard
