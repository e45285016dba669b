// `oRedBall`, the glowing red enemy missile: it flies straight with its light, drops a glowing
// tail piece every few steps and bursts silently against walls. `oRedBallTail` is that piece, a
// one-animation effect with a small light of its own.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::red_ball {

// Create arms a repeating alarm and makes a light, and the Step event then drives the ball until a
// wall ends it. The ground position y_base carries the flight, with the light set to it after each
// move. WallCollided is read after the inherited step, so a hit is judged at the new position.
// LightIndex and RoomIndex together name the light from Create until Destroy gives it up.
BW_VAR(Enemy);
BW_VAR(Damage);
BW_VAR(LightIndex);
BW_VAR(RoomIndex);
BW_VAR(TailDelay);
BW_VAR(Paused);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(WallCollided);
BW_VAR(FloorLevel);
BW_VAR(PlaySound);
BW_VAR(LastImageSpeed);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(event_inherited);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(GetFloorLevelString);

namespace {
constexpr int oRedBallTail = 266;
constexpr double kLightRadius = 0.25;
Value RedLight() { return RoutineFrame::Array({0.7, 0, 0}); }
}  // namespace

BW_OBJECT_EVENT(oRedBall, Create, 0) {
  Call(event_inherited);
  Self(Enemy) = true;
  Self(Damage) = 1.75;
  // The light just below is placed at y_base, so the position is settled first.
  Call(ObjSetY, Self(y).Get());
  Self(LightIndex) =
      Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y_base).Get(), kLightRadius, RedLight());
  Self(TailDelay) = 4;
  Self(alarm)[0] = Self(TailDelay).Get();
}

// instance_destroy in Step runs this event, so a ball that bursts on a wall gives its light back
// too.
BW_OBJECT_EVENT(oRedBall, Destroy, 0) { Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get()); }

BW_OBJECT_EVENT(oRedBall, Alarm, 0) {
  Call(instance_create_layer, Self(x).Get(), Self(y_base).Get(), Self(layer).Get(), oRedBallTail);
  // An alarm fires once, so each piece has to arm the next; with TailDelay at 4 they come four
  // steps apart.
  Self(alarm)[0] = Self(TailDelay).Get();
}

BW_OBJECT_EVENT(oRedBall, Step, 0) {
  if (Global(Paused).Truthy()) {
    // Alarms count down whatever the Paused global says, so returning early would not by itself
    // hold back the tail.
    Call(ObjIncAlarms);
    return;
  }
  Self(x) = Self(x) + Self(vx);
  // The move adds to y_base, not y, so a height offset held in y is not added again each step.
  Call(ObjSetY, Self(y_base) + Self(vy));
  Call(Lighting_UpdateLight_Pos, Self(RoomIndex).Get(), Self(LightIndex).Get(), Self(x).Get(), Self(y_base).Get());
  Call(event_inherited);
  if (Self(WallCollided).Truthy()) {
    Value init = NewStruct();
    // The struct's values are set before the new instance's Create event runs, so the effect can
    // already read PlaySound there.
    Member(init, PlaySound) = false;
    Call(instance_create_layer, Self(x).Get(), Self(y).Get(),
         Value("ObjsHigher_") + Call(GetFloorLevelString, Self(FloorLevel).Get()), asset::oWallHit, init);
    Call(instance_destroy, Self(id).Get());
  }
}

BW_OBJECT_EVENT(oRedBallTail, Create, 0) {
  Call(event_inherited);
  Self(LightIndex) =
      Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), kLightRadius, RedLight());
}

BW_OBJECT_EVENT(oRedBallTail, Step, 0) {
  Self(image_speed) = Global(Paused).Truthy() ? Value(0) : Self(LastImageSpeed).Get();
}

}  // namespace bw::game::red_ball
