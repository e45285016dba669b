// `oEnemy_Gibdo`, the slow walker that goes at the hero in bursts: it walks towards him for 60 to
// 150 steps, stands for 30, and aims again (a random way while the cape hides him). From dungeon
// level 7 on it is the stronger variant: more energy, harder hits, a faster walk, its second colour.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::gibdo {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(Attack);
BW_VAR(WalkSpeed);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(State);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(Cape);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_WallCollisionNewDir);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Gibdo_UpdateDir);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(RandomDir);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(irandom_range);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

constexpr int oHero = 218;
constexpr int sprPalette = 173;

BW_OBJECT_EVENT(oEnemy_Gibdo, Create, 0) {
  Call(event_inherited);
  Self(Size) = 3;
  Self(Type) = Member(Global(Level).Get(), Index) >= 7 ? 1 : 0;
  if (Self(Type) == 0) {
    Call(Enemy_SetEnergy, 4);
    Self(Attack) = 1.25;
    Self(WalkSpeed) = 0.75;
  } else {
    Call(Enemy_SetEnergy, 6);
    Self(Attack) = 2.25;
    Self(WalkSpeed) = 1;
  }
  Call(Enemy_UpdateState, kWalking);
}

// The burst is over: it stands, still walking by its state, for 30 steps.
BW_OBJECT_EVENT(oEnemy_Gibdo, Alarm, 0) {
  Self(vx) = 0;
  Self(vy) = 0;
  Call(ObjSetImageSpeed, 0);
  Self(alarm)[1] = 30;
}

// A new burst, at the hero unless the cape hides him.
BW_OBJECT_EVENT(oEnemy_Gibdo, Alarm, 1) {
  const Value dir = Member(oHero, Cape).Truthy() ? Call(RandomDir) : Call(DirFaceTavin);
  Call(Gibdo_UpdateDir, dir);
  Call(ObjSetImageSpeed, 1);
  Self(alarm)[0] = Call(irandom_range, 60, 150);
}

BW_OBJECT_EVENT(oEnemy_Gibdo, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kWalking);
  if (HoldStep(*this)) return;
  if (Self(State) != kWalking) return;
  if (Self(WallCollide_X).Truthy()) Call(Gibdo_UpdateDir, Call(Enemy_WallCollisionNewDir, 1));
  if (Self(WallCollide_Y).Truthy()) Call(Gibdo_UpdateDir, Call(Enemy_WallCollisionNewDir, 2));
}

BW_OBJECT_EVENT(oEnemy_Gibdo, Draw, 0) {
  Call(Enemy_DrawShadow);
  Call(Enemy_PixelRender, true, sprPalette, Self(Type).Get());
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::gibdo
