// The Zarav's bomb, thrown to land where the hero will be 40 steps on (his speed leads the aim,
// each axis jittered by up to 12 pixels), and the Octorok's volleys of rocks straight ahead.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::zarav_octorok_shots {

BW_VAR(Dir);
BW_VAR(FloorLevel);
BW_VAR(Type);
BW_VAR(ShotCount);
BW_VAR(ShotDelay);
BW_VAR(Speed);
BW_VAR(Damage);
BW_VAR(Red);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(irandom_range);
BW_FUNCTION(point_direction);
BW_FUNCTION(point_distance);
BW_FUNCTION(clamp);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(PickupObj_InitThrow);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(DirFacePos);
BW_FUNCTION(choose);

namespace {
constexpr int oRock = 269;
constexpr double kLead = 40;  // steps of the hero's motion the throw leads by, and the flight time
constexpr double kNoOne = -4;

struct Offset {
  double dx, dy;
};
// The spawn point by facing, tested left, right, up, down; false for a facing outside 1 to 4.
bool SpawnOffset(const Value& dir, const Offset (&table)[4], Offset* out) {
  const int order[] = {3, 4, 1, 2};
  for (int k = 0; k < 4; ++k)
    if (dir == order[k]) {
      *out = table[k];
      return true;
    }
  return false;
}
constexpr Offset kZaravBomb[] = {{-7, 0}, {7, 0}, {13, 0}, {-13, 0}};
constexpr Offset kOctorokShot[] = {{-11, 2}, {11, 2}, {0, -8}, {0, 6}};
}  // namespace

BW_SCRIPT(Zarav_Shoot) {
  const Value layer = Value("ObjsHigher_") + Call(GetFloorLevelString, Self(x).Get(), Self(y).Get());
  Offset at;
  // Thrown only while facing one of the four ways; otherwise there is nothing to throw or face.
  if (!SpawnOffset(Self(Dir).Get(), kZaravBomb, &at)) return;
  const Value bomb =
      Call(instance_create_layer, Self(x) + at.dx, Self(y) + at.dy, layer, asset::oBomb);
  const Value hero = Value(asset::oTavin);
  const Value targetX = Member(hero, x) + Call(irandom_range, -12, 12) + Member(hero, vx) * kLead;
  const Value targetY = Member(hero, y) + Call(irandom_range, -12, 12) + Member(hero, vy) * kLead;
  const Value bx = Member(bomb, x).Get(), by = Member(bomb, y).Get();
  const Value throwAngle = Call(point_direction, bx, by, targetX, targetY);
  const Value throwSpeed = Call(clamp, Call(point_distance, bx, by, targetX, targetY) / kLead, 0.5, 5);
  const Value floor = Self(FloorLevel).Get();
  for (With w(*this, bomb); w.Next();) {
    Self(vx) = Call(lengthdir_x, throwSpeed, throwAngle);
    Self(vy) = Call(lengthdir_y, throwSpeed, throwAngle);
    Self(FloorLevel) = floor;
    Call(PickupObj_InitThrow);
    Call(ObjSetImageSpeed, 0);
    Self(alarm)[0] = 30;
    Self(Red) = true;
  }
  Self(Dir) = Call(DirFacePos, targetX, targetY);
}

BW_SCRIPT(Octorok_Shots) {
  const Value type = Self(Type).Get();
  if (type == 0) Return(Call(choose, 1, 4));
  else if (type == 1) Return(Call(choose, 4, 8));
  else Return(Value());
}

BW_SCRIPT(Octorok_Shoot) {
  Value shot = kNoOne;
  const Value dir = Self(Dir).Get();
  Offset at;
  if (SpawnOffset(dir, kOctorokShot, &at)) {
    shot = Call(instance_create_layer, Self(x) + at.dx, Self(y) + at.dy,
                Value("ObjsHigher_") + Call(GetFloorLevelString, Self(FloorLevel).Get()), oRock);
    const Value speed = Member(shot, Speed).Get();
    if (dir == 3) Member(shot, vx) = Value(0) - speed;
    else if (dir == 4) Member(shot, vx) = speed;
    else if (dir == 1) Member(shot, vy) = Value(0) - speed;
    else Member(shot, vy) = speed;
  }
  if (shot != kNoOne) Member(shot, Damage) = Value(1.25) + Value(0.5) * Self(Type).Get();
  Self(ShotCount) = Self(ShotCount) - 1;
  Self(alarm)[3] = Self(ShotDelay).Get();
}

}  // namespace bw::game::zarav_octorok_shots
