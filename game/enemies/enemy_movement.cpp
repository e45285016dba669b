// Moving along the facing, turning away from a wall, seeing the hero in a band in front, and the
// red-ball shot aimed at him.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::enemy_movement {

BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(Sight);
BW_VAR(Cape);
BW_VAR(InView);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(ObjCollision);
BW_FUNCTION(choose);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(audio_play_sound);

namespace {
constexpr int oCamera = 43, oRedBall = 265;
constexpr int sndShot = 122;
constexpr double kProbe = 6, kEyeHeight = 6, kRedBallSpeed = 2;
}  // namespace

BW_SCRIPT(Enemy_UpdateV) {
  const Value speed = Arg(0);
  Self(vx) = 0;
  Self(vy) = 0;
  const Value dir = Self(Dir);
  if (dir == 3) Self(vx) = -speed.Real();
  else if (dir == 4) Self(vx) = speed;
  else if (dir == 1) Self(vy) = -speed.Real();
  else if (dir == 2) Self(vy) = speed;
}

BW_SCRIPT(Enemy_WallCollisionNewDir) {
  const bool alongX = Arg(0) == 1;
  const Value px = Self(x), py = Self(y), floor = Self(FloorLevel);
  const int first = alongX ? 3 : 1, second = alongX ? 4 : 2;
  const int sideA = alongX ? 1 : 3, sideB = alongX ? 2 : 4;
  const Value ax = alongX ? px : px - kProbe, ay = alongX ? py - kProbe : py;
  const Value bx = alongX ? px : px + kProbe, by = alongX ? py + kProbe : py;
  const bool freeA = Call(ObjCollision, ax, ay, asset::oWall, floor) == -4;
  const bool freeB = Call(ObjCollision, bx, by, asset::oWall, floor) == -4;
  const int back = Self(Dir) == first ? second : first;
  if (freeA && freeB) Return(Call(choose, sideA, sideB, back));
  else if (freeA) Return(Call(choose, sideA, back));
  else if (freeB) Return(Call(choose, sideB, back));
  else Return(back);
}

namespace {

// The facing a value names (1 up, 2 down, 3 left, 4 right), or 0 for a value that names none, as
// the value comparisons answer in that order.
int FacingOf(const Value& dir) {
  for (int facing = 1; facing <= 4; ++facing)
    if (dir == facing) return facing;
  return 0;
}

// The band in front of an enemy at (ex, ey) with a facing (1-4), as left, top, right and bottom.
void SightBand(int facing, double ex, double ey, double offset, double dist, double* box) {
  if (facing == 1) box[0] = ex - offset, box[1] = ey - dist, box[2] = ex + offset, box[3] = ey;
  else if (facing == 2) box[0] = ex - offset, box[1] = ey, box[2] = ex + offset, box[3] = ey + dist;
  else if (facing == 3) box[0] = ex - dist, box[1] = ey - kEyeHeight - offset, box[2] = ex, box[3] = ey - kEyeHeight + offset;
  else box[0] = ex, box[1] = ey - kEyeHeight - offset, box[2] = ex + dist, box[3] = ey - kEyeHeight + offset;
}

// A hero in the band is seen on the enemy's floor and without his cape.
bool SeesHeroInBand(RoutineFrame& f) {
  return f.Self(FloorLevel) == f.Member(asset::oTavin, FloorLevel).Get() && !f.Member(asset::oTavin, Cape).Truthy();
}

}  // namespace

// The band is tested before the hero's floor and cape. Each of the tests only reads, so the answer
// is the one they give in any order; this way the hero's two members, each read through a search
// for his object, are read only while he stands in the band, which most steps he does not. Every
// enemy that looks for the hero runs this each step, so its code stays one short path with one
// search of the band and one answer.
BW_SCRIPT(Enemy_TavinInSight) {
  const int facing = FacingOf(Arg(0));
  const double offset = Arg(1).Real(), dist = Arg(2).Real();
  bool seen = false;
  // A value that is no facing sees nothing.
  if (Self(Sight).Truthy() && facing != 0) {
    double box[4];
    SightBand(facing, Self(x).Real(), Self(y).Real(), offset, dist, box);
    if (Call(collision_rectangle, box[0], box[1], box[2], box[3], asset::oTavin, false, true) != -4)
      seen = SeesHeroInBand(*this);
  }
  Return(seen);
}

BW_SCRIPT(Enemy_ShootRedBall) {
  const Value bx = Arg(0), by = Arg(1);
  const Value ball = Call(instance_create_layer, bx, by, Value("ObjsHigher_") + Self(FloorLevelStr), oRedBall);
  const Value direction =
      Call(point_direction, bx, by, Member(asset::oTavin, x).Get(), Member(asset::oTavin, y) - kEyeHeight);
  Member(ball, vx) = Call(lengthdir_x, kRedBallSpeed, direction);
  Member(ball, vy) = Call(lengthdir_y, kRedBallSpeed, direction);
  if (CallMethod(Member(oCamera, InView).Get(), bx, by).Truthy())
    Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndShot), 1, false);
}

}  // namespace bw::game::enemy_movement
