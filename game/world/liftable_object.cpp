// `oPickupObj`: the parent of everything the hero can lift, carry and throw. Others drive it by
// writing its `State` (the hero lifts and throws, weapons and explosions break it); the Step event
// consumes that request and runs the flight: gravity on the height, two ground bounces, one bounce
// off a wall blocker, targets, holes, ponds and floor changes on the way. Breaking (state 5) is
// each child's own business.

#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::liftable_object {

// Drives one object through the values of State: Step does the one-time work of a lift or a throw,
// hands a flight to FlightStep, and otherwise mostly settles the shadow. The place on the ground
// is x and y_base, the height above it is z, and vertical moves go through ObjSetY. FlightStep
// moves first and then tests targets, holes, ponds, the ground and walls in that order, and an
// earlier result can end the step before the later tests. When it returns false the object is
// gone, and Step must not touch it again.
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(mask_index);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(object_index);
BW_VAR(State);
BW_VAR(Speed);
BW_VAR(g);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(vz_Init);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(WallCollided);
BW_VAR(WallBounceFactor);
BW_VAR(CheckWallCollide);
BW_VAR(Bounces);
BW_VAR(DestroyOnContact);
BW_VAR(DestroyedBySword);
BW_VAR(DestroyedByProjectile);
BW_VAR(DestroyedByExitRoom);
BW_VAR(HitCrystalSwitch);
BW_VAR(WallObj);
BW_VAR(ContentsObj);
BW_VAR(ContentsObjX);
BW_VAR(ContentsObjY);
BW_VAR(DrawShadow);
BW_VAR(ShadowAtRest);
BW_VAR(Hidden);
BW_VAR(Index);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(Lighting);
BW_VAR(InWater);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprXOffset);
BW_VAR(InWaterSprYOffset);
BW_VAR(Facing);
BW_VAR(Red);
BW_VAR(Position);
BW_VAR(BlockItems);
BW_VAR(Paused);
BW_VAR(Inventory);
BW_VAR(ItemData);

BW_FUNCTION(variable_instance_exists);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_place);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(Item_OverHole);
BW_FUNCTION(Item_FallInHole);
BW_FUNCTION(Item_CheckPondWater);
BW_FUNCTION(Item_CheckFloorLevelSwitch);
BW_FUNCTION(Item_CheckWater);
BW_FUNCTION(CheckProjectileCollision);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(PickupObj_RevealContents);
BW_FUNCTION(PickupObj_InitThrow);
BW_FUNCTION(PickupObj_CheckRoomIndex);

using asset::oTavin;
using asset::oWall;

namespace {

constexpr int32_t kLiftSound = 126;
constexpr int32_t kThrowSound = 171;
constexpr int32_t kShadowSprite = 648;
constexpr int32_t kBomb = 19;
constexpr int32_t kHeroPickUp = 6;
constexpr int32_t kDarkSightItem = 24;

// Other objects write these numbers into State, so they can't be renumbered here alone.
enum LiftableState : int64_t { Resting = 0, Lifting = 1, Carried = 2, ThrowStart = 3, Flying = 4, Destroyed = 5, Landed = 6 };

// The layer name is built from FloorLevelStr, which must already match FloorLevel when this is
// called.
void MoveToLayer(RoutineFrame& f, const char* prefix) {
  f.Self(layer) = f.Call(layer_get_id, Value(prefix) + f.Self(FloorLevelStr).Get());
}

// Runs at the lift and again at the throw, because the hero may have changed floors while
// carrying. The object stays on the higher layer until FlightStep lands it.
void TakeHeroFloor(RoutineFrame& f) {
  f.Self(FloorLevel) = RoutineFrame::Member(oTavin, FloorLevel).Get();
  f.Self(FloorLevelStr) = f.Call(GetFloorLevelString, f.Self(FloorLevel).Get());
  MoveToLayer(f, "ObjsHigher_");
}

// The blocker's answer to a flight that runs into it, by the side it faces.
void BounceOffWall(RoutineFrame& f) {
  // The test uses the ground position, so the height of the flight doesn't carry the object over a
  // blocker.
  const Value wall = f.Call(instance_place, f.Self(x).Get(), f.Self(y_base).Get(), oWall);
  if (wall == Value(-4) || !RoutineFrame::Member(wall, BlockItems).Truthy()) return;
  const Value wallFloor = RoutineFrame::Member(wall, FloorLevel);
  const Value floor = f.Self(FloorLevel);
  // A blocker counts on its own floor, a floor 1 blocker also stops objects on floor 0, and a
  // floor 2 blocker stops objects on every floor. An object on floor 1 passes a floor 0 blocker.
  if (!(floor == wallFloor || (floor == Value(0) && wallFloor == Value(1)) || wallFloor == Value(2))) return;
  const double vxNow = f.Self(vx).Get().Real();
  const double vyNow = f.Self(vy).Get().Real();
  // The rebound depends on the root of the summed speeds, not on the speed itself: a throw at 2.5
  // gives s of about 1.26.
  const double s = std::sqrt(std::fabs(vxNow) + std::fabs(vyNow)) * 0.8;
  const double k = f.Self(WallBounceFactor).Get().Real();
  double nvx = vxNow, nvy = vyNow;
  switch (RoutineFrame::Member(wall, Position).Get().Int()) {
    // Sides 1 to 4 push straight out. An object flying into the side is damped by k, about 0.32
    // for a throw at 2.5 with k = 0.25, while one not moving against it leaves at the full s.
    // Corners 6 to 9 push out diagonally without damping, and 0 turns the flight back on itself,
    // 2.5 becoming -0.625.
    case 3: nvx = vxNow < 0 ? s * k : s; nvy = 0; break;
    case 4: nvx = vxNow > 0 ? -s * k : -s; nvy = 0; break;
    case 1: nvx = 0; nvy = vyNow < 0 ? s * k : s; break;
    case 2: nvx = 0; nvy = vyNow > 0 ? -s * k : -s; break;
    case 6: nvx = s; nvy = s; break;
    case 7: nvx = -s; nvy = s; break;
    case 8: nvx = s; nvy = -s; break;
    case 9: nvx = -s; nvy = -s; break;
    case 0: nvx = vxNow * -k; nvy = vyNow * -k; break;
    default: break;
  }
  f.Self(vx) = nvx;
  f.Self(vy) = nvy;
  // FlightStep skips the wall test while this is set, so the object can't be caught again by the
  // blocker it is leaving.
  f.Self(WallCollided) = true;
  if (f.Self(DestroyOnContact).Truthy()) f.Self(State) = int64_t(Destroyed);
}

// One step of a flight; false when the object is gone.
bool FlightStep(RoutineFrame& f) {
  if (f.Self(DestroyedByExitRoom).Truthy() &&
      f.Call(Dungeon_GetRoomIndex, f.Self(x).Get(), f.Self(y_base).Get()) != f.Self(RoomIndex).Get()) {
    // instance_destroy runs the Destroy event at once, so State is changed first and that event no
    // longer sees a flight.
    f.Self(State) = int64_t(Resting);
    f.Call(instance_destroy);
    return false;
  }
  // Speed changes before height: from vz 1.5 with g -0.125 the object rises 8.25 in 11 steps, then
  // falls.
  f.Self(vz) += f.Self(g).Get();
  f.Self(z) += f.Self(vz).Get();
  f.Self(x) += f.Self(vx).Get();
  f.Call(ObjSetY, f.Self(y_base).Get() + f.Self(vy).Get());
  f.Self(DrawShadow) = true;
  const Value hit = f.Call(CheckProjectileCollision, f.Self(FloorLevel).Get());
  // A hit on a target ends the flight just for objects that break on contact; others fly on.
  if (hit != Value(-4) && f.Self(DestroyOnContact).Truthy()) {
    f.Self(State) = int64_t(Destroyed);
    // The object still exists at this point, so Step goes on with its remaining checks.
    return true;
  }
  // Holes catch an object at height 1 or lower, and higher ones pass over. This must come before
  // the ground test, or the object would bounce on the hole.
  if (f.Call(Item_OverHole).Truthy() && f.Self(z).Get() <= Value(1)) {
    f.Call(Item_FallInHole);
    return false;
  }
  if (f.Call(Item_CheckPondWater).Truthy()) return false;
  f.Call(Item_CheckFloorLevelSwitch);
  if (f.Self(Bounces).Get() > Value(0) && f.Self(z).Get() <= Value(0)) {
    f.Self(z) = 0;
    if (f.Self(DestroyOnContact).Truthy()) {
      f.Self(State) = int64_t(Destroyed);
      return true;
    }
    f.Self(vx) = f.Self(vx).Get() / Value(3);
    f.Self(vy) = f.Self(vy).Get() / Value(3);
    // The hop is taken from the count before it drops. With Bounces 2, the first touch cuts a
    // speed of 2.5 to about 0.83 and gives vz 1; the second brings the count to 0 and lands the
    // object.
    f.Self(vz) = f.Self(Bounces).Get() * Value(0.5);
    f.Self(Bounces) -= 1;
    if (f.Self(Bounces).Get() <= Value(0)) {
      f.Self(Bounces) = 0;
      f.Self(vx) = 0;
      f.Self(vy) = 0;
      f.Self(State) = int64_t(Landed);
      MoveToLayer(f, "Objs_");
      f.Self(mask_index) = f.Self(sprite_index).Get();
      return true;
    }
  }
  // Walls come last, so a bounce changes the speeds for the next step and not the move just made.
  if (!f.Self(WallCollided).Truthy() && f.Self(CheckWallCollide).Truthy()) BounceOffWall(f);
  return true;
}

}  // namespace

BW_OBJECT_EVENT(oPickupObj, Create, 0) {
  Self(State) = int64_t(Resting);
  Self(Speed) = 2.5;
  Self(g) = -0.125;
  Self(vx) = 0;
  Self(vy) = 0;
  Self(vz) = 0;
  Self(vz_Init) = 1.5;
  Self(z) = 0;
  // Must precede the floor and room lookups below, which read y_base.
  Call(ObjSetY, Self(y).Get());
  Self(WallCollided) = false;
  Self(WallBounceFactor) = 0.25;
  Self(CheckWallCollide) = true;
  Self(Bounces) = 2;
  Self(DestroyOnContact) = false;
  Self(DestroyedBySword) = false;
  Self(DestroyedByProjectile) = false;
  Self(DestroyedByExitRoom) = false;
  Self(HitCrystalSwitch) = false;
  Self(WallObj) = -4;
  Self(ContentsObj) = -1;
  Self(ContentsObjX) = Self(x).Get();
  Self(ContentsObjY) = Self(y).Get();
  Self(DrawShadow) = false;
  Self(ShadowAtRest) = true;
  Self(Hidden) = false;
  Self(Index) = 0;
  // A FloorLevel already set on the instance is kept; otherwise it is looked up from the position.
  if (!Call(variable_instance_exists, Self(id).Get(), "FloorLevel").Truthy())
    Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y_base).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(RoomIndex) = Call(Dungeon_GetRoomIndex, Self(x).Get(), Self(y_base).Get());
  Self(LightIndex) = -1;
  Self(Lighting) = true;
  Self(InWater) = false;
  Self(InWaterSprW) = 16;
  Self(InWaterSprXOffset) = 0;
  Self(InWaterSprYOffset) = -4;
  // Two steps from now Alarm 11 drops the object if it lies over a hole, unless the hero is in his
  // pick-up state at that moment.
  Self(alarm)[11] = 2;
  Self(mask_index) = Self(sprite_index).Get();
}

BW_OBJECT_EVENT(oPickupObj, Alarm, 11) {
  if (Member(oTavin, State).Get() == Value(kHeroPickUp)) return;
  if (Call(Item_OverHole).Truthy()) Call(Item_FallInHole);
}

BW_OBJECT_EVENT(oPickupObj, Step, 0) {
  // A request written to State during a pause is not lost; it waits here until the pause ends.
  if (Global(Paused).Truthy()) return;
  // Cleared every step and switched on again by rest or flight, so a held object has no shadow.
  Self(DrawShadow) = false;
  switch (Self(State).Get().Int()) {
    case Resting:
    case Landed:
      Self(DrawShadow) = Self(ShadowAtRest).Get();
      break;
    case Lifting:
      // Contents come out before TakeHeroFloor changes the object's floor and layer.
      Call(PickupObj_RevealContents);
      TakeHeroFloor(*this);
      Call(audio_play_sound, Value::Asset(ASSET_SOUND, kLiftSound), 1, false);
      // Moving on at once keeps the reveal and the sound from repeating in the next step.
      Self(State) = int64_t(Carried);
      break;
    case ThrowStart: {
      Call(PickupObj_InitThrow);
      Self(x) = Member(oTavin, x).Get();
      // The flight starts from the hero's position, not from wherever the object was last.
      Call(ObjSetY, Member(oTavin, y).Get() - Value(1));
      const Value speed = Self(Speed);
      // One component is set and the other is left as it was: Facing 3 with Speed 2.5 gives vx
      // -2.5. A value outside 1 to 4 adds no speed.
      switch (Member(oTavin, Facing).Get().Int()) {
        case 1: Self(vy) = Value(0) - speed; break;
        case 2: Self(vy) = speed; break;
        case 3: Self(vx) = Value(0) - speed; break;
        case 4: Self(vx) = speed; break;
        default: break;
      }
      TakeHeroFloor(*this);
      // Restarts the bomb's Alarm 0 at 40 steps from the throw; a Red one keeps the timing it had.
      if (Self(object_index).Get() == Value(kBomb) && !Self(Red).Truthy()) Self(alarm)[0] = 40;
      Call(audio_play_sound, Value::Asset(ASSET_SOUND, kThrowSound), 1, false);
      break;
    }
    case Flying:
      if (!FlightStep(*this)) return;
      break;
    default:
      break;
  }
  Call(PickupObj_CheckRoomIndex);
  // Read again here because the switch may have changed it. An object in the hero's hands is
  // spared the water check.
  const Value state = Self(State);
  if (state == Value(Lifting) || state == Value(Carried) || state == Value(ThrowStart)) return;
  Call(Item_CheckWater);
}

BW_OBJECT_EVENT(oPickupObj, Draw, 0) {
  const bool carried = Self(State).Get() == Value(Carried);
  const Value sight = Member(Member(Global(Inventory), ItemData)[kDarkSightItem].Get(), Index);
  // On the ground Lighting alone decides; in the hero's hands the object is lit only while that
  // item's Index is -1.
  const bool lit = Self(Lighting).Truthy() && (!carried || sight == Value(-1));
  Call(PixelRender_Dim, lit, lit, false, -4, 0, false, Array({}), Value(), Value());
  // Drawn at the ground position and before the object, so the gap between the two shows the
  // height.
  if (Self(DrawShadow).Truthy())
    Call(draw_sprite, Value::Asset(ASSET_SPRITE, kShadowSprite), 0, Self(x).Get(), Self(y_base).Get());
  Call(draw_sprite, Self(sprite_index).Get(), Self(Index).Get(), Self(x).Get(), Self(y).Get());
  if (!carried) Call(Obj_DrawInWater, false);
  Call(shader_reset);
}

}  // namespace bw::game::liftable_object
