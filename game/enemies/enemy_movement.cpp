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

// The band is tested before the hero's floor and cape. Each of the tests only reads, so the answer
// is the one they give in any order; this way the hero's two members, each read through a search
// for his object, are read only while he stands in the band, which most steps he does not.
BW_SCRIPT(Enemy_TavinInSight) {
  const Value dir = Arg(0);
  const double offset = Arg(1).Real(), dist = Arg(2).Real();
  if (!Self(Sight).Truthy()) {
    Return(false);
    return;
  }
  const double ex = Self(x).Real(), ey = Self(y).Real();
  double l = 0, t = 0, r = 0, b = 0;
  if (dir == 1) l = ex - offset, t = ey - dist, r = ex + offset, b = ey;
  else if (dir == 2) l = ex - offset, t = ey, r = ex + offset, b = ey + dist;
  else if (dir == 3) l = ex - dist, t = ey - kEyeHeight - offset, r = ex, b = ey - kEyeHeight + offset;
  else if (dir == 4) l = ex, t = ey - kEyeHeight - offset, r = ex + dist, b = ey - kEyeHeight + offset;
  else {
    // Callers pass a facing; any other value sees nothing.
    Return(false);
    return;
  }
  if (Call(collision_rectangle, l, t, r, b, asset::oTavin, false, true) == -4) {
    Return(false);
    return;
  }
  Return(Self(FloorLevel) == Member(asset::oTavin, FloorLevel).Get() && !Member(asset::oTavin, Cape).Truthy());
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
