// `oEnemy_Kodongo`, the fire-breathing walker. Its phases come from a small script it carries, a
// grid of (state, steps) rows stepped through one row per state change: walk, stand, breathe a
// burst of fireballs, stand, and round again. On the deep floors it is faster and tougher, and
// turns to face the hero when it stops and while it breathes.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::kodongo {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(WalkSpeed);
BW_VAR(Attack);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprYOffset);
BW_VAR(FireballCount);
BW_VAR(FireballDelay);
BW_VAR(ScriptLen);
BW_VAR(Script);
BW_VAR(ScriptPos);
BW_VAR(StopWatch);
BW_VAR(State);
BW_VAR(Dir);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(ShockDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(Cape);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_width);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_UpdateSprite);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_WallCollisionNewDir);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Kodongo_UpdateDir);
BW_FUNCTION(Kodongo_Shoot);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {
constexpr int oHero = 218;
constexpr int sprPalette = 204;
constexpr int kRows = 4;
// The behaviour script: the state of each row and how long it lasts (-1: until it ends itself;
// the walk's length is drawn anew each time its row is entered).
constexpr int kScript[kRows][2] = {{kWalking, -1}, {kStanding, 30}, {kAttacking, -1}, {kStanding, 30}};

Value ScriptState(RoutineFrame& f) { return f.Call(ds_grid_get, f.Self(Script).Get(), 0, f.Self(ScriptPos).Get()); }
}  // namespace

BW_OBJECT_EVENT(oEnemy_Kodongo, Create, 0) {
  Call(event_inherited);
  Self(Size) = 1;
  Self(Type) = Member(Global(Level).Get(), Index) > 8 ? 1 : 0;
  if (Self(Type) == 0) {
    Self(WalkSpeed) = 1;
    Call(Enemy_SetEnergy, 4);
    Self(Attack) = 1.75;
  } else {
    Self(WalkSpeed) = 1.25;
    Call(Enemy_SetEnergy, 6);
    Self(Attack) = 2.5;
  }
  Self(CheckForWater) = true;
  Self(InWaterSprW) = Self(sprite_width) + 2;
  Self(FireballCount) = 0;
  Self(FireballDelay) = 16;
  Self(ScriptLen) = kRows;
  Self(Script) = Call(ds_grid_create, 2, Self(ScriptLen).Get());
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < 2; ++col) Call(ds_grid_set, Self(Script).Get(), col, row, kScript[row][col]);
  Self(ScriptPos) = 0;
  Call(Enemy_UpdateState, ScriptState(*this));
}

// The row is over: the next one's state (a frozen Kodongo waits).
BW_OBJECT_EVENT(oEnemy_Kodongo, Alarm, 0) {
  if (!Self(StopWatch).Truthy()) Call(Enemy_UpdateState, ScriptState(*this));
}

BW_OBJECT_EVENT(oEnemy_Kodongo, Alarm, 1) {
  if (!Self(StopWatch).Truthy()) Call(Kodongo_Shoot);
}

BW_OBJECT_EVENT(oEnemy_Kodongo, Step, 0) {
  Call(event_inherited);
  // Hit, it stops any burst, faces the hero, stands and then breathes a full burst at him.
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy() || Self(ShockDone).Truthy()) {
    Self(alarm)[1] = -1;
    Self(ScriptPos) = 1;
    Self(Dir) = Call(DirFaceTavin);
    Call(Enemy_UpdateState, ScriptState(*this));
  }
  if (HoldStep(*this)) return;
  const Value state = Self(State);
  if (state == kWalking) {
    if (Self(WallCollide_X).Truthy()) Call(Kodongo_UpdateDir, Call(Enemy_WallCollisionNewDir, 1));
    if (Self(WallCollide_Y).Truthy()) Call(Kodongo_UpdateDir, Call(Enemy_WallCollisionNewDir, 2));
  } else if (state == kAttacking) {
    if (Self(Type) == 1 && !Member(oHero, Cape).Truthy()) {
      Self(Dir) = Call(DirFaceTavin);
      Call(Enemy_UpdateSprite, Self(State).Get());
    }
  }
  const Value dir = Self(Dir);
  if (dir == 3 || dir == 4) {
    Self(InWaterSprW) = 18;
    Self(InWaterSprYOffset) = -2;
  } else if (dir == 1 || dir == 2) {
    Self(InWaterSprW) = 16;
    Self(InWaterSprYOffset) = -3;
  }
}

BW_OBJECT_EVENT(oEnemy_Kodongo, Draw, 0) {
  Call(Enemy_PixelRender, true, sprPalette, Self(Type).Get());
  Call(draw_self);
  Call(shader_reset);
  Call(Obj_DrawInWater);
}

BW_OBJECT_EVENT(oEnemy_Kodongo, CleanUp, 0) { Call(ds_grid_destroy, Self(Script).Get()); }

}  // namespace bw::game::kodongo
