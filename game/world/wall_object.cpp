// `oWall`, the invisible blocker every solid thing of a room makes (its flags are the blocking
// vocabulary of the whole game), and `oWallHit`, the spark where a weapon strikes something solid.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::wall_object {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_number);
BW_VAR(FloorLevel);
BW_VAR(Position);
BW_VAR(ShopInst);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockEnemies);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(GID);
BW_VAR(PrisonerInst);
BW_VAR(Moved);
BW_VAR(MoveX);
BW_VAR(MoveY);
BW_VAR(Move_Start);
BW_VAR(Move_Dist);
BW_VAR(IsHiddenObj);
BW_VAR(IsSwitchBlock);
BW_VAR(SwitchBlockInst);
BW_VAR(IsEnemy);
BW_VAR(IsDoorEntrance);
BW_VAR(IsStairs);
BW_VAR(IsHole);
BW_VAR(AllowedDir);
BW_VAR(PlaySound);
BW_VAR(LightStrength);
BW_VAR(LightIndex);
BW_VAR(RoomIndex);
BW_VAR(InView);

BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(draw_text);
BW_FUNCTION(string);
BW_FUNCTION(event_inherited);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(ObjCenterX);
BW_FUNCTION(ObjCenterY);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Radius);

// Debug sprites of a wall by floor level, and the wall-hit sound.
constexpr int32_t kWallSpriteLower = 860;
constexpr int32_t kWallSpriteBoth = 861;
constexpr int32_t kWallSpriteUpper = 862;
constexpr int32_t kWallHitSound = 104;

BW_OBJECT_EVENT(oWall, Create, 0) {
  Self(FloorLevel) = 1;
  Self(Position) = 0;
  Self(ShopInst) = -4;
  Self(BlockTavin) = true;
  Self(BlockTavinCarry) = true;
  Self(BlockEnemies) = true;
  Self(BlockProjectiles) = true;
  Self(BlockItems) = true;
  Self(GID) = 0;
  Self(PrisonerInst) = -4;
  Self(Moved) = false;
  Self(MoveX) = 0;
  Self(MoveY) = 0;
  Self(Move_Start) = false;
  Self(Move_Dist) = 0;
  Self(IsHiddenObj) = false;
  Self(IsSwitchBlock) = false;
  Self(SwitchBlockInst) = -4;
  Self(IsEnemy) = false;
  Self(IsDoorEntrance) = false;
  Self(IsStairs) = false;
  Self(IsHole) = false;
  Self(AllowedDir) = 5;
}

// Only a visible wall draws: its floor level's marker over its rectangle and its BlockItems flag.
BW_OBJECT_EVENT(oWall, Draw, 0) {
  const Value level = Self(FloorLevel);
  const int32_t sprite = level == 1 ? kWallSpriteUpper : level == 0 ? kWallSpriteLower : kWallSpriteBoth;
  Call(draw_sprite_ext, Value::Asset(ASSET_SPRITE, sprite), 0, Self(x).Get(), Self(y).Get(), Self(image_xscale).Get(),
       Self(image_yscale).Get(), 0, 0xFFFFFF, 1);
  Call(draw_text, Call(ObjCenterX), Call(ObjCenterY), Call(string, Self(BlockItems).Get()));
}

BW_OBJECT_EVENT(oWallHit, Create, 0) {
  Call(event_inherited);
  if (Self(PlaySound).Truthy() && CallMethod(Member(Value(asset::oCamera), InView), Self(x).Get(), Self(y).Get()).Truthy())
    Call(audio_play_sound, Value::Asset(ASSET_SOUND, kWallHitSound), 1, false, 0.7);
  Self(LightStrength) = 0.75;
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex), Self(x).Get(), Self(y).Get(), Self(LightStrength).Get(),
                          Array({0.2, 0.2, 0.2}), Value());
}

// The light shrinks with the spark's animation.
BW_OBJECT_EVENT(oWallHit, Step, 0) {
  const Value strength = Self(LightStrength);
  const Value radius = strength - (Self(image_index).Get() / Self(image_number).Get()) * strength;
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex), Self(LightIndex), radius);
}

}  // namespace bw::game::wall_object
