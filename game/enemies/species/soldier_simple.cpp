// The simple soldier: it patrols slowly in a straight line, stops now and then to glance to one
// side, freezes for half a second when the hero comes into view in front of its head, and then
// runs straight on at double speed. Its head is a sprite of its own, drawn above the body, so it
// can look sideways while the body stays put. Colour, energy and contact attack follow the
// dungeon level; elsewhere it keeps the enemy parent's.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::soldier_simple {

using namespace species_frame;

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Dir);
BW_VAR(Size);
BW_VAR(HeadIndex);
BW_VAR(HeadDir);
BW_VAR(HeadSpr);
BW_VAR(ColorIndex);
BW_VAR(Attack);
BW_VAR(WalkSpeed);
BW_VAR(RunSpeed);
BW_VAR(State);
BW_VAR(Cape);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(SightOffset);
BW_VAR(SightDist);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(event_inherited);
BW_FUNCTION(RandomDir);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_TavinInSight);
BW_FUNCTION(Enemy_WallCollisionNewDir);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Soldier_UpdateDir);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

namespace {
constexpr int kSoldierPalette = 296;
constexpr int kNoSprite = -4;
}  // namespace

BW_OBJECT_EVENT(oEnemy_Soldier_Simple, Create, 0) {
  Call(event_inherited);
  Self(Dir) = Call(RandomDir);
  Self(Size) = 2;
  Self(HeadIndex) = 0;
  // (colour row, energy index) by level; the other levels keep the parent's.
  const Value level = Member(Global(Level), Index);
  int color = -1, energy = 0;
  if (level == 1) color = 1, energy = 1;
  else if (level == 2) color = 0, energy = 1;
  else if (level == 3) color = 3, energy = 2;
  if (color >= 0) {
    Self(ColorIndex) = color;
    Call(Enemy_SetEnergy, energy);
    Self(Attack) = 0.5;
  }
  Self(HeadDir) = Self(Dir).Get();
  Self(HeadSpr) = kNoSprite;
  Self(WalkSpeed) = 0.5;
  Self(RunSpeed) = 1;
  Call(Enemy_UpdateState, kWalking);
}

// The end of a glance: the body turns where the head looks, and runs if the hero is there.
BW_OBJECT_EVENT(oEnemy_Soldier_Simple, Alarm, 0) {
  Call(Soldier_UpdateDir, Self(HeadDir).Get());
  if (Call(Enemy_TavinInSight, Self(Dir).Get(), Self(SightOffset).Get(), Self(SightDist).Get()).Truthy())
    Call(Enemy_UpdateState, kRunning);
  else
    Call(Enemy_UpdateState, kWalking);
}

BW_OBJECT_EVENT(oEnemy_Soldier_Simple, Alarm, 1) { Call(Enemy_UpdateState, kStanding); }

BW_OBJECT_EVENT(oEnemy_Soldier_Simple, Alarm, 2) { Call(Enemy_UpdateState, kRunning); }

BW_OBJECT_EVENT(oEnemy_Soldier_Simple, Step, 0) {
  Call(event_inherited);
  // Back from a knock-back or a stun it runs at the hero (a random way while he wears the cape),
  // paused or not.
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) {
    const Value dir = Member(asset::oTavin, Cape).Truthy() ? Call(RandomDir) : Call(DirFaceTavin);
    Call(Soldier_UpdateDir, dir);
    Call(Enemy_UpdateState, kRunning);
  }
  if (HoldStep(*this)) return;
  const Value state = Self(State).Get();
  // The patrol looks where the head looks; both it and the run turn away from walls.
  if (state == kWalking &&
      Call(Enemy_TavinInSight, Self(HeadDir).Get(), Self(SightOffset).Get(), Self(SightDist).Get()).Truthy())
    Call(Enemy_UpdateState, kAlerted);
  if (state == kWalking || state == kRunning) {
    if (Self(WallCollide_X).Truthy()) Call(Soldier_UpdateDir, Call(Enemy_WallCollisionNewDir, 1));
    if (Self(WallCollide_Y).Truthy()) Call(Soldier_UpdateDir, Call(Enemy_WallCollisionNewDir, 2));
  }
}

BW_OBJECT_EVENT(oEnemy_Soldier_Simple, Draw, 0) {
  Call(Enemy_DrawShadow);
  Call(Enemy_PixelRender, true, Value::Asset(ASSET_SPRITE, kSoldierPalette), Self(ColorIndex).Get());
  Call(draw_self);
  // Before its first turn the head has no sprite yet: nothing to draw.
  if (Self(HeadSpr) != kNoSprite)
    Call(draw_sprite, Self(HeadSpr).Get(), Self(HeadIndex).Get(), Self(x).Get(), Self(y) - 10);
  Call(shader_reset);
}

}  // namespace bw::game::soldier_simple
