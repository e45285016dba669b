// The shot of the Bombs, Hearts and Wealth rods: it flies straight on at four pixels a step with a
// flickering light, drops a glowing tail piece every four steps, flashes on whatever it strikes and
// dies there unless that was a bush or a pot, and flashes once more where a wall stops it. Beam,
// tail and flash are drawn in the rod kind's palette row.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::cane_beam {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(object_index);
BW_VAR(Paused);
BW_VAR(Index);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(LastImageSpeed);
BW_VAR(WallCollided);
BW_VAR(Speed);
BW_VAR(Dir);
BW_VAR(TailDelay);
BW_VAR(vx);
BW_VAR(y_base);
BW_VAR(vy);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(random_range);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(CheckProjectileCollision);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Rod_SetLightIndex);
BW_FUNCTION(PixelRender_Dim);

namespace {

// The rods share one palette sprite, a row per kind.
constexpr int32_t kBeamPalette = 631;

void DrawCaneBeam(RoutineFrame& f) {
  f.Call(PixelRender_Dim, false, false, true, Value::Asset(ASSET_SPRITE, kBeamPalette), f.Self(Index).Get(), false,
         f.Array({}), Value(), Value());
  f.Call(draw_self);
  f.Call(shader_reset);
}

// {Index, FloorLevel} of the beam, for its tail pieces and flashes.
Value CaneBeamInit(RoutineFrame& f) {
  const Value init = f.NewStruct();
  f.Member(init, Index) = f.Self(Index).Get();
  f.Member(init, FloorLevel) = f.Self(FloorLevel).Get();
  return init;
}

void Flash(RoutineFrame& f, const Value& fx, const Value& fy) {
  f.Call(instance_create_layer, fx, fy, Value("Objs_") + f.Call(GetFloorLevelString, f.Self(FloorLevel).Get()),
         asset::oCaneBeamHit, CaneBeamInit(f));
}

}  // namespace

BW_OBJECT_EVENT(oCaneBeam, Create, 0) {
  Call(event_inherited);
  Self(FloorLevel) = Member(Value(asset::oTavin), FloorLevel).Get();
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Call(ObjSetY, Self(y).Get());
  Self(Speed) = 4;
  Self(Dir) = 0;
  Self(TailDelay) = 4;
  Self(alarm)[0] = Self(TailDelay).Get();
}

BW_OBJECT_EVENT(oCaneBeam, Alarm, 0) {
  Call(instance_create_layer, Self(x).Get(), Self(y_base).Get(), Self(layer).Get(), asset::oCaneBeamTail,
       CaneBeamInit(*this));
  Self(alarm)[0] = Self(TailDelay).Get();
}

BW_OBJECT_EVENT(oCaneBeam, Step, 0) {
  if (Global(Paused).Truthy()) {
    Self(image_speed) = 0;
    Call(ObjIncAlarms);
    return;
  }
  Self(image_speed) = Self(LastImageSpeed).Get();
  Self(x) = Self(x).Get() + Self(vx).Get();
  Call(ObjSetY, Self(y_base).Get() + Self(vy).Get());
  Call(Lighting_UpdateLight_Pos, Self(RoomIndex).Get(), Self(LightIndex).Get(), Self(x).Get(), Self(y_base).Get());
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(), Call(random_range, 0.55, 0.63));
  const Value hit = Call(CheckProjectileCollision, Self(FloorLevel).Get());
  if (hit != -4) {
    Flash(*this, Member(hit, x).Get(), Member(hit, y).Get());
    const Value kind = Member(hit, object_index);
    if (kind != asset::oBush && kind != asset::oPot) Call(instance_destroy);
  }
  // A beam destroyed by its hit still finishes the step: a wall reached in the same step flashes too.
  Call(event_inherited);
  if (Self(WallCollided).Truthy()) {
    Flash(*this, Self(x).Get(), Self(y_base).Get());
    Call(instance_destroy);
  }
}

BW_OBJECT_EVENT(oCaneBeam, Draw, 0) { DrawCaneBeam(*this); }

BW_OBJECT_EVENT(oCaneBeamTail, Create, 0) {
  Call(event_inherited);
  Call(Rod_SetLightIndex);
}

BW_OBJECT_EVENT(oCaneBeamTail, Step, 0) {
  Self(image_speed) = Global(Paused).Truthy() ? Value(0) : Self(LastImageSpeed).Get();
}

BW_OBJECT_EVENT(oCaneBeamTail, Draw, 0) { DrawCaneBeam(*this); }

BW_OBJECT_EVENT(oCaneBeamHit, Draw, 0) { DrawCaneBeam(*this); }

}  // namespace bw::game::cane_beam
