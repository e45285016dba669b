// What a rod's shot leaves in the room: the rod held out for one run of its animation, the beam of
// the Stone, Ice and Fire rods flying straight on with a flickering light and a trail piece every
// four steps, dying on its first hit other than a pot or a bush, and the burst it leaves on a wall.
// Each is drawn in its rod kind's palette row.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::rod_beams {

// Runs the objects a rod shot puts in the room, tied together by Index, the rod kind, which picks
// the palette row here and the light colour in Rod_SetLightIndex. The beam's Create sets Speed and
// the trail timer, and its creator then supplies Index, light and velocity before the first Step.
// Step moves the beam, takes the light along, tests for a hit and then for a wall, while the alarm
// drops trail pieces. Trail and burst get their values through TailInit, because their own Create
// already needs them.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(object_index);
BW_VAR(Paused);
BW_VAR(DirStr);
BW_VAR(Index);
BW_VAR(Facing);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(LastImageSpeed);
BW_VAR(WallCollided);
BW_VAR(Speed);
BW_VAR(TailDelay);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);

BW_FUNCTION(event_inherited);
BW_FUNCTION(asset_get_index);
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
BW_FUNCTION(PixelRender);
BW_FUNCTION(PixelRender_Dim);

constexpr int32_t kRodPalette = 631;
constexpr int32_t kBush = 42, kPot = 255;

// In the kind's palette row, with lighting off; dimmed by the lamp when `dim`.
void DrawInPalette(RoutineFrame& f, bool dim) {
  const Value palette = Value::Asset(ASSET_SPRITE, kRodPalette), row = f.Self(Index);
  if (dim)
    f.Call(PixelRender_Dim, false, false, true, palette, row, false, f.Array({}), Value(), Value());
  else
    f.Call(PixelRender, false, false, true, palette, row, false, f.Array({}), Value(), Value());
  f.Call(draw_self);
  // Without the reset, whatever is drawn next would still go through the palette shader.
  f.Call(shader_reset);
}

// The init struct is applied before the new instance's Create runs, and that Create calls
// Rod_SetLightIndex, which finds no colour without Index.
Value TailInit(RoutineFrame& f) {
  const Value init = f.NewStruct();
  f.Member(init, Index) = f.Self(Index).Get();
  f.Member(init, FloorLevel) = f.Self(FloorLevel).Get();
  return init;
}

BW_OBJECT_EVENT(oRod_Cane, Create, 0) {
  // These words are parts of sprite names, so they differ from RodNames ("Bomb", not "Bombs").
  // Index 1 gives "sRod_Ice_" plus the direction word for Facing.
  static const char* const kWord[] = {"Stone", "Ice", "Fire", "Bomb", "Heart", "Wealth"};
  for (int32_t k = 0; k < 6; ++k) {
    if (Self(Index) != k) continue;
    const Value name = Value("sRod_") + Value(kWord[k]) + Value("_") + Global(DirStr)[Self(Facing).Get().Int()].Get();
    Self(sprite_index) = Call(asset_get_index, name);
  }
}

BW_OBJECT_EVENT(oRod_Cane, Other, 7) { Call(instance_destroy); }

BW_OBJECT_EVENT(oRod_Cane, Draw, 0) { DrawInPalette(*this, true); }

BW_OBJECT_EVENT(oRodBeam, Create, 0) {
  Call(event_inherited);
  Self(FloorLevel) = Member(Value(asset::oTavin), FloorLevel).Get();
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Call(ObjSetY, Self(y).Get());
  // Rod_Shoot reads Speed after creation to set vx or vy, so it has to be set here. Index arrives
  // later still, so nothing in this event may rely on it.
  Self(Speed) = 4;
  Self(TailDelay) = 4;
  Self(alarm)[0] = Self(TailDelay).Get();
}

BW_OBJECT_EVENT(oRodBeam, Alarm, 0) {
  Call(instance_create_layer, Self(x).Get(), Self(y_base).Get(), Self(layer).Get(), asset::oRodBeamTail, TailInit(*this));
  // An alarm fires once, so it is set again each time. At 4 pixels a step and 4 steps, the pieces
  // lie 16 pixels apart.
  Self(alarm)[0] = Self(TailDelay).Get();
}

BW_OBJECT_EVENT(oRodBeam, Step, 0) {
  if (Global(Paused).Truthy()) {
    Self(image_speed) = 0;
    // Raising the alarms by one cancels the engine's countdown for this step, so a pause doesn't
    // shift the trail.
    Call(ObjIncAlarms);
    return;
  }
  Self(image_speed) = Self(LastImageSpeed).Get();
  Self(x) = Self(x).Get() + Self(vx).Get();
  Call(ObjSetY, Self(y_base).Get() + Self(vy).Get());
  Call(Lighting_UpdateLight_Pos, Self(RoomIndex).Get(), Self(LightIndex).Get(), Self(x).Get(), Self(y).Get());
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(), Call(random_range, 0.55, 0.63));
  // -4 is GameMaker's noone: nothing was hit.
  const Value hit = Call(CheckProjectileCollision, Self(FloorLevel).Get());
  if (hit != -4) {
    const Value kind = Member(hit, object_index);
    if (kind != kPot && kind != kBush) {
      Call(instance_destroy);
      // instance_destroy doesn't end the event. Without the return, a beam that hit an enemy next
      // to a wall could still leave a burst.
      return;
    }
  }
  Call(event_inherited);
  if (Self(WallCollided).Truthy()) {
    // The burst goes to the higher layer of its floor whatever layer the beam is on, unlike the
    // trail, which shares the beam's.
    Call(instance_create_layer, Self(x).Get(), Self(y_base).Get(),
         Value("ObjsHigher_") + Call(GetFloorLevelString, Self(FloorLevel).Get()), asset::oRodFireEffect,
         TailInit(*this));
    Call(instance_destroy);
  }
}

BW_OBJECT_EVENT(oRodBeam, Draw, 0) { DrawInPalette(*this, false); }

BW_OBJECT_EVENT(oRodBeamTail, Create, 0) {
  Call(event_inherited);
  Call(Rod_SetLightIndex);
}

BW_OBJECT_EVENT(oRodBeamTail, Step, 0) {
  Self(image_speed) = Global(Paused).Truthy() ? Value(0) : Self(LastImageSpeed).Get();
}

BW_OBJECT_EVENT(oRodBeamTail, Draw, 0) { DrawInPalette(*this, false); }

BW_OBJECT_EVENT(oRodFireEffect, Create, 0) {
  Call(event_inherited);
  Call(Rod_SetLightIndex);
}

BW_OBJECT_EVENT(oRodFireEffect, Step, 0) {
  Call(event_inherited);
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(), Call(random_range, 0.5, 0.58));
}

BW_OBJECT_EVENT(oRodFireEffect, Draw, 0) { DrawInPalette(*this, false); }

}  // namespace bw::game::rod_beams
