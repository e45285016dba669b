// How the kinds that do not walk the four axes pick their next move: the snapdragon and tektite
// hop along diagonals, the bari bends its arcs, the buzz blob drifts one of eight ways or stands,
// the crab scuttles sideways three times as fast as it walks up or down, and the zol aims its next
// hops at the hero unless he wears the cape.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::hopper_movement_scripts {

BW_VAR(Dir);
BW_VAR(State);
BW_VAR(Speed);
BW_VAR(Type);
BW_VAR(CircleA);
BW_VAR(CircleV);
BW_VAR(CircleDir);
BW_VAR(DirX);
BW_VAR(DirY);
BW_VAR(LookDir);
BW_VAR(MoveCount);
BW_VAR(Cape);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(Enemy_UpdateSprite);
BW_FUNCTION(RandomDir);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(choose);
BW_FUNCTION(irandom);
BW_FUNCTION(irandom_range);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);

namespace {
// Dir 1 up-right, 2 down-left, 3 up-left, 4 down-right; any other value keeps the velocity.
void DiagonalVelocity(RoutineFrame& f) {
  const Value dir = f.Self(Dir).Get();
  const Value speed = f.Self(Speed).Get();
  const Value back = Value(0) - speed;  // a real, like the speed
  if (dir == 1) {
    f.Self(vx) = speed;
    f.Self(vy) = back;
  } else if (dir == 2) {
    f.Self(vx) = back;
    f.Self(vy) = speed;
  } else if (dir == 3) {
    f.Self(vx) = back;
    f.Self(vy) = back;
  } else if (dir == 4) {
    f.Self(vx) = speed;
    f.Self(vy) = speed;
  }
}
}  // namespace

BW_SCRIPT(SnapDragon_UpdateDir) {
  Self(Dir) = Arg(0);
  Call(Enemy_UpdateSprite, Self(State).Get());
  DiagonalVelocity(*this);
}

BW_SCRIPT(Tektite_UpdateDir) {
  Self(Dir) = Arg(0);
  DiagonalVelocity(*this);
}

// (angle, sense): the heading and turning sense of the next arc, its rate and its length.
BW_SCRIPT(Bari_UpdateDir) {
  const double m = Self(Type) == 1 ? 1.5 : 1;
  Self(CircleA) = Arg(0);
  Self(CircleV) = Call(choose, 1, 1.25, 1.5, 1.75, 2) * Value(m);
  Self(CircleDir) = Arg(1);
  Self(alarm)[1] = Call(irandom_range, 20, 120);
}

BW_SCRIPT(BuzzBlob_UpdateDir) {
  Self(vx) = Call(choose, -1, 0, 1) * Self(Speed).Get();
  Self(vy) = Call(choose, -1, 0, 1) * Self(Speed).Get();
  Self(alarm)[0] = Call(irandom_range, 15, 90);
}

BW_SCRIPT(Crab_UpdateDir) {
  Self(Dir) = Call(RandomDir);
  const Value dir = Self(Dir).Get();
  if (dir == 3 || dir == 4) {
    Self(vx) = Call(choose, -1, 1) * Self(Speed).Get() * Value(3);
    Self(vy) = 0;
    Call(ObjSetImageSpeed, 1);
  }
  if (dir == 1 || dir == 2) {
    Self(vx) = 0;
    Self(vy) = Call(choose, -1, 1) * Self(Speed).Get();
    Call(ObjSetImageSpeed, 0.5);
  }
  Self(alarm)[0] = Call(irandom_range, 30, 120);
}

BW_SCRIPT(Zol_UpdateDir) {
  const Value hero = Value(asset::oTavin);
  const Value angle = Member(hero, Cape).Truthy()
                          ? Call(irandom, 359)
                          : Call(point_direction, Self(x).Get(), Self(y).Get(), Member(hero, x).Get(),
                                 Member(hero, y).Get());
  Self(DirX) = Call(lengthdir_x, 1, angle);
  Self(DirY) = Call(lengthdir_y, 1, angle);
  Self(LookDir) = Self(DirX) >= 0 ? 1 : -1;
  Self(MoveCount) = Call(irandom_range, 3, 8);
}

}  // namespace bw::game::hopper_movement_scripts
