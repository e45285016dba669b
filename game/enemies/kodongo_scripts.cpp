// The kodongo's turn (sprite and walking velocity along the new facing) and its fire breath: one
// fireball per call from its mouth, 3 + Type to a volley, FireballDelay steps apart; after the
// last one it moves on to the next state of its scripted sequence.

#include "game/core/routine.h"

namespace bw::game::kodongo_scripts {

BW_VAR(Dir);
BW_VAR(State);
BW_VAR(WalkSpeed);
BW_VAR(Type);
BW_VAR(FireballCount);
BW_VAR(FireballDelay);
BW_VAR(Script);
BW_VAR(ScriptPos);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(Speed);
BW_VAR(Damage);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(Enemy_UpdateSprite);
BW_FUNCTION(Enemy_UpdateV);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ds_grid_get);

namespace {
constexpr int oEnemyFireball = 82;
constexpr double kNoOne = -4;
}  // namespace

BW_SCRIPT(Kodongo_UpdateDir) {
  Self(Dir) = Arg(0);
  Call(Enemy_UpdateSprite, Self(State).Get());
  Call(Enemy_UpdateV, Self(WalkSpeed).Get());
}

BW_SCRIPT(Kodongo_Shoot) {
  Value init = NewStruct();
  Member(init, FloorLevel) = Self(FloorLevel).Get();
  Member(init, ItemHolding) = kNoOne;
  Member(init, SectionID) = 0;
  Value inst = kNoOne;
  const Value dir = Self(Dir).Get();
  struct Mouth {
    double dir, dx, dy;
  } static constexpr kMouths[] = {{3, -8, -5}, {4, 8, -5}, {1, 0, -14}, {2, 0, 6}};
  for (const Mouth& m : kMouths) {
    if (!(dir == m.dir)) continue;
    inst = Call(instance_create_layer, Self(x) + m.dx, Self(y) + m.dy,
                Value("ObjsHigher_") + Call(GetFloorLevelString, Self(FloorLevel).Get()), oEnemyFireball, init);
    const Value speed = Member(inst, Speed).Get();
    if (m.dir == 3) Member(inst, vx) = Value(0) - speed;
    else if (m.dir == 4) Member(inst, vx) = speed;
    else if (m.dir == 1) Member(inst, vy) = Value(0) - speed;
    else Member(inst, vy) = speed;
    break;
  }
  if (inst != kNoOne) Member(inst, Damage) = Self(Type) * 0.5 + 1.5;
  Self(FireballCount) = Self(FireballCount) + 1;
  if (Self(FireballCount) < Value(3) + Self(Type).Get()) {
    Self(alarm)[1] = Self(FireballDelay).Get();
  } else {
    Call(Enemy_UpdateState, Call(ds_grid_get, Self(Script).Get(), 0, Self(ScriptPos).Get()));
  }
}

}  // namespace bw::game::kodongo_scripts
