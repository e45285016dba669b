// `oEnemy_SnapDragon`: hops along a diagonal in series of two to eight hops, stands a while with
// its animation running, then starts a new series on a random diagonal. A wall sends it off on a
// diagonal away from that wall. Above level 7 it is the tougher, faster kind.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::snap_dragon {

using species_frame::kStanding;
using species_frame::kWalking;

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Attack);
BW_VAR(Speed);
BW_VAR(JumpSpeed);
BW_VAR(CheckForWater);
BW_VAR(Gravity);
BW_VAR(GravityStatus);
BW_VAR(WallCollide_Bounce);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(Hops);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(JumpLanded);
BW_VAR(State);
BW_VAR(Dir);
BW_VAR(vz);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(SnapDragon_UpdateDir);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);

namespace {
constexpr int sprPalette = 286;
constexpr double kWhite = 16777215;
}  // namespace

BW_OBJECT_EVENT(oEnemy_SnapDragon, Create, 0) {
  Call(event_inherited);
  Self(Size) = 3;
  Self(Type) = Member(Global(Level).Get(), Index) > 7 ? 1 : 0;
  if (Self(Type) == 0) {
    Call(Enemy_SetEnergy, 5);
    Self(Attack) = 2;
    Self(Speed) = 0.75;
    Self(JumpSpeed) = 2.5;
  } else {
    Call(Enemy_SetEnergy, 7);
    Self(Attack) = 2.75;
    Self(Speed) = 1;
    Self(JumpSpeed) = 2.75;
  }
  Self(CheckForWater) = true;
  Self(Gravity) = -0.4;
  Self(WallCollide_Bounce) = true;
  Self(Hops) = 0;
  Call(Enemy_UpdateState, kWalking);
}

BW_OBJECT_EVENT(oEnemy_SnapDragon, Alarm, 0) { Call(Enemy_UpdateState, kWalking); }

BW_OBJECT_EVENT(oEnemy_SnapDragon, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kWalking);
  if (species_frame::HoldStep(*this)) return;
  // Off a side wall on a left-or-right diagonal, off a top or bottom wall on an up-or-down one; in
  // a corner the second rule has the last word.
  if (Self(WallCollide_X).Truthy()) Call(SnapDragon_UpdateDir, Self(Dir) == 3 ? 4 : 3);
  if (Self(WallCollide_Y).Truthy()) Call(SnapDragon_UpdateDir, Self(Dir) == 1 ? 2 : 1);
  if (Self(State) == kWalking && Self(JumpLanded).Truthy()) {
    Self(Hops) = Self(Hops) - 1;
    if (Self(Hops) <= 0) {
      Call(Enemy_UpdateState, kStanding);
    } else {
      Self(GravityStatus) = true;
      Self(vz) = Self(JumpSpeed).Get();
    }
  }
}

BW_OBJECT_EVENT(oEnemy_SnapDragon, Draw, 0) {
  Call(Enemy_DrawShadow);
  Call(Enemy_PixelRender, true, Value::Asset(ASSET_SPRITE, sprPalette), Self(Type).Get());
  // The sprites face up-right and down-left; the other two diagonals are mirrored.
  const Value dir = Self(Dir);
  const double scale = (dir == 3 || dir == 4) ? -1 : 1;
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(), scale, 1, 0,
       kWhite, 1);
  Call(shader_reset);
  Call(Obj_DrawInWater);
}

}  // namespace bw::game::snap_dragon
