// `oEnemy_Ropa`: waits on the ground, then leaps in an arc at the hero (anywhere while he wears the
// cape), drawn over the room while airborne, and waits again where it lands. From level 11 on it
// is the tougher kind: more energy, a harder hit, a shorter wait, and its own palette row.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::ropa {

using species_frame::kJumping;
using species_frame::kStanding;

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Attack);
BW_VAR(JumpDelay);
BW_VAR(Gravity);
BW_VAR(WalkingLayer);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprYOffset);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(JumpLanded);
BW_VAR(State);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_width);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {
constexpr int sprPalette = 262;
}  // namespace

BW_OBJECT_EVENT(oEnemy_Ropa, Create, 0) {
  Call(event_inherited);
  Self(Size) = 1;
  Self(Type) = Member(Global(Level).Get(), Index) >= 11 ? 1 : 0;
  if (Self(Type) == 0) {
    Call(Enemy_SetEnergy, 4);
    Self(Attack) = 1.75;
    Self(JumpDelay) = 60;
  } else {
    Call(Enemy_SetEnergy, 6);
    Self(Attack) = 2.5;
    Self(JumpDelay) = 40;
  }
  Self(Gravity) = -0.125;
  Self(WalkingLayer) = Self(layer).Get();
  Self(CheckForWater) = true;
  Self(InWaterSprW) = Self(sprite_width) + 2;
  Self(InWaterSprYOffset) = -4;
  Call(Enemy_UpdateState, kStanding);
}

BW_OBJECT_EVENT(oEnemy_Ropa, Alarm, 0) { Call(Enemy_UpdateState, kJumping); }

BW_OBJECT_EVENT(oEnemy_Ropa, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kStanding);
  if (species_frame::HoldStep(*this)) return;
  if (Self(State) == kJumping && Self(JumpLanded).Truthy()) {
    Call(Enemy_UpdateState, kStanding);
    Self(layer) = Self(WalkingLayer).Get();
  }
}

BW_OBJECT_EVENT(oEnemy_Ropa, Draw, 0) {
  Call(Enemy_DrawShadow);
  Call(Enemy_PixelRender, true, Value::Asset(ASSET_SPRITE, sprPalette), Self(Type).Get());
  Call(draw_self);
  Call(shader_reset);
  Call(Obj_DrawInWater);
}

}  // namespace bw::game::ropa
