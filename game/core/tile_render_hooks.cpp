// The begin and end scripts of the dungeon room's tile layers (installed by `InitLayers`): the
// begin hook sets up the palette-and-lighting shader once for a whole layer and chooses which
// lights it sees, since `PixelRender` uploads the light arrays as they stand. Door floor lights
// light the floor layers only, lower-floor lights stay off the upper floor's tiles, and the
// hero's lamp is dimmed there as for upper-floor objects. Only the normal Draw event draws
// through them; in any other event the runner draws the layers in, every hook does nothing.

#include "game/core/asset_ids.h"
#include "game/core/builtin_global.h"
#include "game/core/routine.h"

namespace bw::game::tile_render_hooks {

using asset::oDoor;
using asset::oEffects;
using asset::oTavin;
using asset::oProjectile;
using asset::oTorch;

BW_VAR(FloorLight);
BW_VAR(Status);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(Lit);
BW_VAR(Lighting);
BW_VAR(LightIndex);
BW_VAR(LampLightR);
BW_VAR(LampLightG);
BW_VAR(LampLightB);
BW_VAR(LampDim);
BW_BUILTIN_VAR(event_type);
BW_BUILTIN_VAR(event_number);

BW_FUNCTION(PixelRender);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(Lighting_UpdateTavinLight);
BW_FUNCTION(instance_exists);
BW_FUNCTION(shader_reset);

bool InNormalDraw(RoutineFrame& f) { return BuiltinGlobal(f, event_type) == 8 && BuiltinGlobal(f, event_number) == 0; }

// Lighting on, second flag on, no palette, no tint, room colour [0, 0, 0], alpha 1.
void NeutralPixelRender(RoutineFrame& f) { f.Call(PixelRender, true, true, false, -4, 0, false, f.Array({}), Value(), Value()); }

// Inside a `with` over doors: the statuses whose floor light the hooks show.
bool DoorShowsFloorLight(RoutineFrame& f) {
  const Value status = f.Self(Status);
  return status == 0 || status == 6 || status == 9;
}

void ShowDoorFloorLights(RoutineFrame& f) {
  for (With w(f, oDoor); w.Next();) {
    if (f.Self(FloorLight) != -1 && DoorShowsFloorLight(f))
      f.Call(Lighting_UpdateLight_Visible, f.Self(RoomIndex), f.Self(FloorLight), true);
  }
}

void HideDoorFloorLights(RoutineFrame& f) {
  for (With w(f, oDoor); w.Next();) {
    if (f.Self(FloorLight) != -1) f.Call(Lighting_UpdateLight_Visible, f.Self(RoomIndex), f.Self(FloorLight), false);
  }
}

// The lights of lower-floor torches, projectiles and effects, switched for the upper floor.
void SwitchTorchLights(RoutineFrame& f, bool visible) {
  for (With w(f, oTorch); w.Next();) {
    if (f.Self(FloorLevel) == 0 && (f.Self(Lit).Truthy() || f.Self(Lighting).Truthy()))
      f.Call(Lighting_UpdateLight_Visible, f.Self(RoomIndex), f.Self(LightIndex), visible);
  }
}
void SwitchLowerFloorLights(RoutineFrame& f, int object, bool visible) {
  for (With w(f, object); w.Next();) {
    if (f.Self(LightIndex) != -1 && f.Self(FloorLevel) == 0)
      f.Call(Lighting_UpdateLight_Visible, f.Self(RoomIndex), f.Self(LightIndex), visible);
  }
}

BW_SCRIPT(PixelRender_Tiles_Ceiling) {
  if (!InNormalDraw(*this)) return;
  Call(PixelRender, true, false, false, -4, 0, false, 0, Array({0.15, 0.15, 0.15}));
}

BW_SCRIPT(PixelRender_Tiles_Simple) {
  if (!InNormalDraw(*this)) return;
  HideDoorFloorLights(*this);
  NeutralPixelRender(*this);
  ShowDoorFloorLights(*this);
}

BW_SCRIPT(PixelRender_Tiles_Floor_Upper) {
  if (!InNormalDraw(*this)) return;
  ShowDoorFloorLights(*this);
  const bool hero = Call(instance_exists, oTavin).Truthy();
  if (hero) {
    const Value dim = Member(oTavin, LampDim);
    Call(Lighting_UpdateTavinLight, Value(), Value(),
         Array({Member(oTavin, LampLightR) * dim, Member(oTavin, LampLightG) * dim, Member(oTavin, LampLightB) * dim}));
  }
  SwitchTorchLights(*this, false);
  SwitchLowerFloorLights(*this, oProjectile, false);
  SwitchLowerFloorLights(*this, oEffects, false);
  NeutralPixelRender(*this);
  if (hero) {
    Call(Lighting_UpdateTavinLight, Value(), Value(),
         Array({Member(oTavin, LampLightR), Member(oTavin, LampLightG), Member(oTavin, LampLightB)}));
  }
  SwitchLowerFloorLights(*this, oEffects, true);
  SwitchLowerFloorLights(*this, oProjectile, true);
  SwitchTorchLights(*this, true);
  HideDoorFloorLights(*this);
}

BW_SCRIPT(PixelRender_Tiles_Floor_Lower) {
  if (!InNormalDraw(*this)) return;
  ShowDoorFloorLights(*this);
  NeutralPixelRender(*this);
  HideDoorFloorLights(*this);
}

BW_SCRIPT(PixelRender_Tiles_End) {
  if (!InNormalDraw(*this)) return;
  Call(shader_reset);
}

}  // namespace bw::game::tile_render_hooks
