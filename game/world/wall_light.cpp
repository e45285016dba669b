// `oWallLight`: a lamp fixed to a dungeon wall, drawn in the level's palette, with a four-frame
// flame and a room light while it burns. Which wall it hangs on picks its pictures and where its
// light and flame sit.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::wall_light {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(RoomIndex);
BW_VAR(Location);
BW_VAR(Status);
BW_VAR(TorchesSprX);
BW_VAR(TorchesSprY);
BW_VAR(TorchesImgIndex);
BW_VAR(TorchesSpr);
BW_VAR(LightStrength);
BW_VAR(LightIndex);
BW_VAR(PaletteIndex);
BW_VAR(LastImageSpeed);
BW_VAR(Level);
BW_VAR(Index);

BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(PixelRender);

namespace {
constexpr int32_t kPaletteSprite = 847;
constexpr int32_t kFlameFrameSteps = 8;

// One wall's pictures and offsets: base lit, base dark, flame, light offset, flame offset.
struct WallSide {
  int32_t lit, dark, flame;
  double lightX, lightY, flameX, flameY;
};
constexpr WallSide kSides[] = {
    {857, 858, 859, 16, -8, 8, 0},  // 1: top wall
    {848, 849, 850, 16, 24, 8, 0},  // 2: bottom wall
    {851, 852, 853, -8, 16, 0, 8},  // 3: left wall
    {854, 855, 856, 24, 16, 0, 8},  // 4: right wall
};
}  // namespace

BW_OBJECT_EVENT(oWallLight, Create, 0) {
  Self(TorchesSprX) = Self(x).Get();
  Self(TorchesSprY) = Self(y).Get();
  Self(TorchesImgIndex) = 0;
  const double channel = 0.65;
  Self(LightStrength) = 2.25;
  Self(LightIndex) = -1;
  const Value location = Self(Location).Get();
  for (int32_t side = 1; side <= 4; ++side) {
    if (location != Value(side)) continue;
    const WallSide& s = kSides[side - 1];
    const bool burning = Self(Status).Truthy();
    Self(sprite_index) = Value::Asset(ASSET_SPRITE, burning ? s.lit : s.dark);
    Self(TorchesSpr) = Value::Asset(ASSET_SPRITE, s.flame);
    if (burning)
      Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get() + Value(s.lightX),
                              Self(y).Get() + Value(s.lightY), Self(LightStrength).Get(),
                              Array({channel, channel, channel}), Value());
    Self(TorchesSprX) += Value(s.flameX);
    Self(TorchesSprY) += Value(s.flameY);
    break;
  }
  Self(PaletteIndex) = Member(Global(Level), Index).Get();
  Self(LastImageSpeed) = Self(image_speed).Get();
  if (Self(Status).Truthy()) Self(alarm)[0] = kFlameFrameSteps;
}

BW_OBJECT_EVENT(oWallLight, Alarm, 0) {
  Self(TorchesImgIndex) = (Self(TorchesImgIndex).Get() + Value(1)) % Value(4);
  Self(alarm)[0] = kFlameFrameSteps;
}

BW_OBJECT_EVENT(oWallLight, Draw, 0) {
  Call(PixelRender, true, true, true, Value::Asset(ASSET_SPRITE, kPaletteSprite), Self(PaletteIndex).Get(), false,
       Array({}), Value(), Value());
  Call(draw_sprite, Self(sprite_index).Get(), Self(TorchesImgIndex).Get(), Self(x).Get(), Self(y).Get());
  Call(shader_reset);
  // The flame in its own colours, at full brightness.
  if (Self(Status).Truthy())
    Call(draw_sprite, Self(TorchesSpr).Get(), Self(TorchesImgIndex).Get(), Self(TorchesSprX).Get(),
         Self(TorchesSprY).Get());
}

BW_OBJECT_EVENT(oWallLight, Destroy, 0) { Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get()); }

}  // namespace bw::game::wall_light
