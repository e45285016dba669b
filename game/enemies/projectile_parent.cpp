// `oProjectile`, the parent of every missile, the enemies' and the hero's: its standard variables,
// the end of a flight at a wall that blocks missiles (a few steps after the first overlap, the
// slanted walls counting only from their solid side), and the missile's end when it leaves the
// room or the camera's view. Its children move themselves and then run this Step.

#include <initializer_list>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::projectile_parent {

BW_VAR(Enemy);
BW_VAR(RoomIndex);
BW_VAR(WallCollideDelay);
BW_VAR(WallCollided);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Damage);
BW_VAR(HitV);
BW_VAR(HitTime);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(OutsideRoomDestroy);
BW_VAR(OutsideCameraDestroy);
BW_VAR(OutsideDestroyed);
BW_VAR(HitCrystalSwitch);
BW_VAR(TavinTouchDestroy);
BW_VAR(LightIndex);
BW_VAR(LastImageSpeed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(GID);
BW_VAR(BlockProjectiles);
BW_VAR(Paused);
BW_VAR(CurrentRoom);
BW_VAR(width);
BW_VAR(height);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(X2);
BW_VAR(Y2);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(sprite_width);
BW_BUILTIN_VAR(sprite_height);

BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(variable_instance_exists);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(instance_place);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(point_in_rectangle);

namespace {

constexpr int oArrow = 15, oBone = 21, oCamera = 43;

bool GidIn(const Value& gid, std::initializer_list<int> gids) {
  for (int g : gids)
    if (gid == g) return true;
  return false;
}

// Whether a wall of this tile counts for a missile at (px, py) moving by (mvx, mvy): the slanted
// and one-sided walls block only from their solid side.
bool WallCounts(const Value& gid, double px, double py, double mvx, double mvy, double wx, double wy, double ww,
                double wh) {
  // The straight one-sided tiles need movement across their face as well as the right side. For a
  // wall at y 100, 16 high, a missile at y 104 is above the lower edge at 116, so it counts when
  // mvy is 1 but not when it flies level with mvy 0.
  if (GidIn(gid, {28, 32})) return py < wy + wh && mvy != 0;
  if (GidIn(gid, {25, 29})) return py > wy && mvy != 0;
  if (GidIn(gid, {26, 30})) return px < wx + ww && mvx != 0;
  if (GidIn(gid, {27, 31})) return px > wx && mvx != 0;
  // The corner tiles compare the position with two edges and ignore the velocity; both comparisons
  // must hold.
  if (GidIn(gid, {15, 23})) return px < wx + ww && py < wy + wh;
  if (GidIn(gid, {16, 24})) return px > wx && py < wy + wh;
  if (GidIn(gid, {13, 21})) return px < wx + ww && py > wy;
  if (GidIn(gid, {14, 22})) return px > wx && py > wy;
  // A tile in none of the groups blocks from every side.
  return true;
}

}  // namespace

// Apart from FloorLevel, these defaults overwrite whatever the creator set earlier, so a child has
// to put its own values in after this event has run.
BW_OBJECT_EVENT(oProjectile, Create, 0) {
  Self(Enemy) = false;
  Self(RoomIndex) = Call(Dungeon_GetRoomIndex, Self(x).Get(), Self(y).Get());
  Self(WallCollideDelay) = false;
  Self(WallCollided) = false;
  Self(Level) = 0;
  Self(Index) = 0;
  Self(Damage) = 1;
  Self(HitV) = 1.25;
  Self(HitTime) = 12;
  // A creator can hand over the floor in the init struct, which is applied before Create. The test
  // is for existence, not truth, so a given floor of 0 is kept.
  if (!Call(variable_instance_exists, Self(id).Get(), "FloorLevel").Truthy())
    Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(OutsideRoomDestroy) = true;
  Self(OutsideCameraDestroy) = false;
  Self(OutsideDestroyed) = false;
  Self(HitCrystalSwitch) = false;
  Self(TavinTouchDestroy) = true;
  Self(LightIndex) = -1;
  Self(LastImageSpeed) = 1;
  Self(vx) = 0;
  Self(vy) = 0;
  Self(z) = 0;
  Call(ObjSetY, Self(y).Get());
}

// The light is looked up by the RoomIndex stored on the missile, not by the room it has reached. A
// missile that never took a light passes the -1 from Create.
BW_OBJECT_EVENT(oProjectile, Destroy, 0) { Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get()); }

// This only raises a flag; the parent does not destroy a missile at a wall. A child reads
// WallCollided in its own Step and ends itself with its own effect.
BW_OBJECT_EVENT(oProjectile, Alarm, 10) { Self(WallCollided) = true; }

BW_OBJECT_EVENT(oProjectile, Alarm, 11) {
  // The layer name comes from the stored FloorLevelStr, so changing FloorLevel alone does not move
  // the missile to another layer.
  Self(layer) = Call(layer_get_id, Value("ObjsHigher_") + Self(FloorLevelStr));
}

BW_OBJECT_EVENT(oProjectile, Step, 0) {
  // A destroyed instance can still run code in the same step, so the flag keeps the rules below
  // from acting on it again.
  if (Global(Paused).Truthy() || Self(OutsideDestroyed).Truthy()) return;
  // Once a wall has stopped the missile, no further search is made. Otherwise each overlapping
  // step would set alarm 10 afresh and it would never run out.
  if (!Self(WallCollideDelay).Truthy()) {
    // The overlap is tested at y_base, the ground line, so a missile drawn above its shadow meets
    // walls where the shadow does. The result is one wall, or -4 for none.
    const Value w = Call(instance_place, Self(x).Get(), Self(y_base).Get(), asset::oWall);
    if (w != -4) {
      const bool counts = WallCounts(Member(w, GID).Get(), Self(x).Real(), Self(y).Real(), Self(vx).Real(),
                                     Self(vy).Real(), Member(w, x).Real(), Member(w, y).Real(),
                                     Member(w, sprite_width).Real(), Member(w, sprite_height).Real());
      const Value wallFloor = Member(w, FloorLevel);
      // A wall on floor 2 stops missiles of every floor; other walls need the missile's own floor.
      // If any condition fails, WallCollideDelay stays false and the next step looks again.
      if (counts && (wallFloor == Self(FloorLevel).Get() || wallFloor == 2) && Member(w, BlockProjectiles).Truthy()) {
        Self(WallCollideDelay) = true;
        const Value obj = Self(object_index);
        Self(alarm)[10] = obj == oBone ? 5 : obj == oArrow ? 1 : 2;
      }
    }
  }
  if (Self(OutsideRoomDestroy).Truthy()) {
    const Value r = Global(CurrentRoom);
    const Value rx = Member(r, x), ry = Member(r, y);
    // The missile's position, not its box, must stay inside the room shrunk by about 20 pixels,
    // edges included. A room at 0 that is 256 wide allows x from 20 to 235, so 19.5 is already
    // out.
    if (!Call(point_in_rectangle, Self(x).Get(), Self(y).Get(), rx + 20, ry + 20, rx + Member(r, width) - 21,
              ry + Member(r, height) - 21)
             .Truthy()) {
      Self(OutsideDestroyed) = true;
      Call(instance_destroy, Self(id).Get());
    }
  }
  if (Self(OutsideCameraDestroy).Truthy()) {
    const Value cx = Member(oCamera, X), cy = Member(oCamera, Y);
    // The camera rule, off by default, is looser: the view grows by 16 on each side, so with its
    // left edge at 256 a missile lasts down to x 240.
    if (!Call(point_in_rectangle, Self(x).Get(), Self(y).Get(), cx - 16, cy - 16, Member(oCamera, X2) + 16,
              Member(oCamera, Y2) + 16)
             .Truthy()) {
      Self(OutsideDestroyed) = true;
      Call(instance_destroy, Self(id).Get());
    }
  }
}

}  // namespace bw::game::projectile_parent
