// `oBoss_Zidov`, one of the six knights of the knights' fight. The controller steers it; the
// knight walks onto its waypoint, goes back to the fight's state after a knock-back, reports its
// death to the controller (making the one survivor the last knight, with its energy refilled) and
// draws itself over a shadow that grows with its height, shifted by the controller's jitter.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::zidov_knight {

// Drives one knight while the controller object holds what the knights share: the fight's state,
// who is alive, how many are left and the shake. Create leaves the energy to the first Step 1,
// which also walks the knight before Step 0 handles the return from a knock-back and the death
// report. FullEnergy serves both that first fill and the survivor's refill, so the global enemy
// table must be built before a knight takes its first step.
BW_VAR(State);
BW_VAR(RoomIndex);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(RoomX);
BW_VAR(RoomY);
BW_VAR(DestroyObj);
BW_VAR(Hit_Sound);
BW_VAR(DestroySound);
BW_VAR(CircleAngle);
BW_VAR(WaypointX);
BW_VAR(WaypointY);
BW_VAR(KnockBackTimeLen);
BW_VAR(KnockBackV);
BW_VAR(Init);
BW_VAR(EnemyData);
BW_VAR(EnergyIndex);
BW_VAR(KnockBackDone);
BW_VAR(PreDestroyed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(Hit_Allowed);
BW_VAR(CanHurtTavin);
BW_VAR(ZidovStatus);
BW_VAR(ZidovLeft);
BW_VAR(LastZidov_X);
BW_VAR(LastZidov_Y);
BW_VAR(LastZidov_Inst);
BW_VAR(ShakeOffset);
BW_VAR(ID);
BW_VAR(Paused);
BW_VAR(LastImageSpeed);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(PixelRender);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);
BW_FUNCTION(Zidov_MoveToWaypoint);
BW_FUNCTION(Zidov_Waypoints_Calculate);

namespace {

constexpr int oBoss_Zidov_C = 25, oBoss_Zidov_Explosion = 26, oBoss_Zidov = 27, oLastKillCleared = 47;
constexpr int sndKnightDies = 61, sndKnightHit = 62;
constexpr int sprShadow = 647, sprKnight = 68;
constexpr int kFormation = 5, kLastKnight = 7;

// The states in which the animation stands still and ObjIncAlarms runs, just as under the global
// pause.
bool Held(const Value& state) {
  for (int s : {10, 11, 13, 15, 16, 17})
    if (state == s) return true;
  return false;
}

// Looks the energy index up by the instance's own object index: object 27 has index 10. Inside a
// With loop it acts on the instance being visited.
void FullEnergy(RoutineFrame& f) {
  f.Call(Enemy_SetEnergy, RoutineFrame::Member(f.Global(EnemyData)[f.Self(object_index).Int()].Get(), EnergyIndex).Get());
}

}  // namespace

BW_OBJECT_EVENT(oBoss_Zidov, Create, 0) {
  Call(event_inherited);
  Call(Enemy_UpdateState, 0);
  Self(image_speed) = 0;
  // Zidov_Last_JumpInit clamps its target while running as the knight, so the knight needs its own
  // copy of the room corner.
  const Value room = Member(Global(Level).Get(), Rooms)[Self(RoomIndex).Int()];
  Self(RoomX) = Member(room, x).Get();
  Self(RoomY) = Member(room, y).Get();
  Self(DestroyObj) = oBoss_Zidov_Explosion;
  Self(Hit_Sound) = Value::Asset(ASSET_SOUND, sndKnightHit);
  Self(DestroySound) = Value::Asset(ASSET_SOUND, sndKnightDies);
  Self(CircleAngle) = 0;
  Self(WaypointX) = 0;
  Self(WaypointY) = 0;
  Self(KnockBackTimeLen) = 20;
  Self(KnockBackV) = 4;
  Self(Init) = true;
}

BW_OBJECT_EVENT(oBoss_Zidov, Step, 1) {
  if (Self(Init).Truthy()) {
    FullEnergy(*this);
    Self(Init) = false;
  }
  // Stops an axis before it overshoots: at x 100 with vx 2 and a waypoint at 101, x becomes 101
  // and vx 0.
  if (Self(State) == kFormation) Call(Zidov_MoveToWaypoint, Self(id).Get());
}

BW_OBJECT_EVENT(oBoss_Zidov, Step, 0) {
  Call(event_inherited);
  const Value controller(oBoss_Zidov_C);
  if (Self(KnockBackDone).Truthy()) {
    const Value fight = Member(controller, State).Get();
    Call(Enemy_UpdateState, fight);
    // The knock-back has moved the knight, so the old velocity no longer points at the waypoint.
    if (fight == kFormation) Call(Zidov_Waypoints_Calculate, Self(id).Get());
    if (fight == kLastKnight) {
      Self(vx) = 0;
      Self(vy) = 0;
      Self(Hit_Allowed) = false;
      Self(CanHurtTavin) = false;
    }
  }
  if (Self(PreDestroyed).Truthy()) {
    const int slot = Self(ID).Int();
    // Read before the With, because inside it Self means the controller. y_base is the spot on the
    // ground, whatever the height.
    const Value fellX = Self(x).Get(), fellY = Self(y_base).Get();
    for (With c(*this, controller); c.Next();) {
      Self(ZidovStatus)[slot] = false;
      Self(ZidovLeft) = Self(ZidovLeft) - 1;
      Self(LastZidov_X) = fellX;
      Self(LastZidov_Y) = fellY;
    }
    const Value left = Member(controller, ZidovLeft).Get();
    if (left == 1) {
      for (With k(*this, Value(oBoss_Zidov)); k.Next();) {
        // The loop also visits the knight that is dying; its flag was cleared above, so it is
        // passed over.
        if (!Member(controller, ZidovStatus)[Self(ID).Int()].Truthy()) continue;
        FullEnergy(*this);
        Member(controller, LastZidov_Inst) = Self(id).Get();
        Self(image_index) = 1;
        break;
      }
    }
    if (left <= 0)
      for (With w(*this, Value(oLastKillCleared)); w.Next();) Call(instance_destroy);
    // Clears the request so that one death lowers ZidovLeft once and not again on the next step.
    Self(PreDestroyed) = false;
  }
  if (Global(Paused).Truthy() || Held(Self(State).Get())) {
    Self(image_speed) = 0;
    Call(ObjIncAlarms);
  } else {
    Self(image_speed) = Self(LastImageSpeed).Get();
  }
}

BW_OBJECT_EVENT(oBoss_Zidov, Draw, 0) {
  Call(PixelRender, true, true, false, -4, 0, false, 0);
  const double height = Self(z).Real();
  // Heights up to 7 use frame 0, up to 14 frame 1, up to 21 frame 2, and anything higher frame 3.
  const int shadow = height <= 7 ? 0 : height <= 14 ? 1 : height <= 21 ? 2 : 3;
  const Value shake = Member(Value(oBoss_Zidov_C), ShakeOffset).Get();
  Call(draw_sprite, Value::Asset(ASSET_SPRITE, sprShadow), shadow, Self(x) + shake, Self(y_base).Get());
  Call(shader_reset);
  Call(Enemy_PixelRender);
  Call(draw_sprite, Value::Asset(ASSET_SPRITE, sprKnight), Self(image_index).Get(), Self(x) + shake, Self(y).Get());
  Call(shader_reset);
}

}  // namespace bw::game::zidov_knight
