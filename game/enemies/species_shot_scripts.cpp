// The zazak's and goriya's fireballs along their facing (each from its own mouth; a shot upwards
// goes behind the shooter, which is spared hits for 3 steps), the goriya's 45-step rest after a
// shot, and the vezud's bomb dropped towards the hero unless he wears the cape.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::species_shot_scripts {

BW_VAR(Dir);
BW_VAR(FloorLevel);
BW_VAR(Hit_AllowedTimer);
BW_VAR(CanShoot);
BW_VAR(Cape);
BW_VAR(Speed);
BW_VAR(Rot);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(z);
BW_VAR(y_base);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(DirFaceTavin);

namespace {
constexpr int oEnemyFireball2 = 83;
constexpr int oVezudBomb = 126;

struct Shot {
  double dir, dx, dy, rot;
};
// Left, right, up, down, in the order the facing is tested.
constexpr Shot kZazak[] = {{3, -8, -10, 180}, {4, 8, -10, 0}, {1, 0, -18, 90}, {2, 0, -6, 270}};
constexpr Shot kGoriya[] = {{3, -8, -7, 180}, {4, 8, -7, 0}, {1, 0, -18, 90}, {2, 0, 2, 270}};

const Shot* ShotFor(const Value& dir, const Shot (&table)[4]) {
  for (const Shot& s : table)
    if (dir == s.dir) return &s;
  return nullptr;
}

// The fireball at the shot's place, flying along the facing at its own speed, drawn turned.
Value Fire(RoutineFrame& f, const Shot& s, const Value& layerName) {
  const Value ball = f.Call(instance_create_layer, f.Self(x) + s.dx, f.Self(y) + s.dy, layerName, oEnemyFireball2);
  const Value speed = f.Member(ball, Speed).Get();
  if (s.dir == 3) f.Member(ball, vx) = Value(0) - speed;
  else if (s.dir == 4) f.Member(ball, vx) = speed;
  else if (s.dir == 1) f.Member(ball, vy) = Value(0) - speed;
  else f.Member(ball, vy) = speed;
  f.Member(ball, Rot) = s.rot;
  return ball;
}
}  // namespace

BW_SCRIPT(Zazak_Shoot) {
  const Value floor = Call(GetFloorLevelString, Self(x).Get(), Self(y).Get());
  const Shot* s = ShotFor(Self(Dir).Get(), kZazak);
  if (s == nullptr) return;
  const Value ball = Fire(*this, *s, Value("ObjsHigher_") + floor);
  if (s->dir == 1) {
    Member(ball, layer) = Call(layer_get_id, Value("ObjsDoors_") + floor);
    Self(Hit_AllowedTimer) = 3;
  }
}

BW_SCRIPT(Goriya_Shoot) {
  const Shot* s = ShotFor(Self(Dir).Get(), kGoriya);
  if (s != nullptr) {
    const Value ball = Fire(*this, *s, Value("ObjsHigher_") + Call(GetFloorLevelString, Self(FloorLevel).Get()));
    if (s->dir == 1) {
      Member(ball, depth) = Self(depth) + 1;
      Self(Hit_AllowedTimer) = 3;
    }
  }
  Self(CanShoot) = false;
  Self(alarm)[2] = 45;
}

BW_SCRIPT(Vezud_Shoot) {
  if (Member(asset::oTavin, Cape).Truthy()) return;
  const Value direction = Call(DirFaceTavin);
  struct Drop {
    double dir, dx, dy;
    bool sideways;
  } static constexpr kDrops[] = {{1, 0, -12, false}, {2, 0, 0, false}, {3, -6, 0, true}, {4, 6, 0, true}};
  for (const Drop& d : kDrops) {
    if (!(direction == d.dir)) continue;
    const Value bomb = Call(instance_create_layer, Self(x) + d.dx, Self(y_base) + d.dy, "ObjsHighest", oVezudBomb);
    const Value speed = Member(bomb, Speed).Get();
    if (d.dir == 1) Member(bomb, vy) = Value(0) - speed;
    else if (d.dir == 2) Member(bomb, vy) = speed;
    else if (d.dir == 3) Member(bomb, vx) = Value(0) - speed;
    else Member(bomb, vx) = speed;
    if (d.sideways) Member(bomb, z) = 18;
    return;
  }
}

}  // namespace bw::game::species_shot_scripts
