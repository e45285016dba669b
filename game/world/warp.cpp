// Warps: `Warp_Create` places one on its room's floor, hidden behind the room's switch while a
// switch is being added, else marked on the map; `oWarp` owns three ring lights that pulse out
// from it a third of a cycle apart while it is visible, and gives them back when it goes. The
// hero controller does the jump, to the destination of the warp's room.

#include "game/core/routine.h"

namespace bw::game::warp {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(IsSwitchWarp);
BW_VAR(LightIndex);
BW_VAR(LightPhase);
BW_VAR(LightPhaseSpeed);
BW_VAR(R);
BW_VAR(G);
BW_VAR(B);
BW_VAR(Switch_Add);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Switch);
BW_VAR(HiddenObjInst);
BW_VAR(LargeMapItems);

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(lerp);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(Warp_Create);
BW_VAR_AS(Warp_Create_global, "Warp_Create");

namespace {
constexpr int32_t kWarp = 340;
constexpr int32_t kRings = 3;
constexpr double kRingRadius = 1.75;

// A ring's colour at phase p: full at 0, fading to black at 1.
Value RingColour(RoutineFrame& f, const Value& p) {
  return RoutineFrame::Array({f.Call(lerp, f.Self(R).Get(), 0, p), f.Call(lerp, f.Self(G).Get(), 0, p),
                              f.Call(lerp, f.Self(B).Get(), 0, p)});
}
Value RingRadius(const Value& p) { return p * Value(kRingRadius); }
}  // namespace

BW_GLOBAL_SCRIPT(__Warp) { Global(Warp_Create_global) = FunctionValue(Warp_Create); }

// (room, x, y, floor); the warp
BW_SCRIPT(Warp_Create) {
  const Value room = Arg(0), floor = Arg(3);
  const Value values = NewStruct();
  Member(values, RoomIndex) = room;
  Member(values, FloorLevel) = floor;
  const Value warp = Call(instance_create_layer, Arg(1), Arg(2), Value("ObjsFloor_") + Call(GetFloorLevelString, floor),
                          kWarp, values);
  if (Global(Switch_Add).Truthy()) {
    Member(Member(Member(Global(Level), Rooms)[room.Int()].Get(), Switch).Get(), HiddenObjInst) = warp;
    Member(warp, visible) = false;
    Member(warp, IsSwitchWarp) = true;
    for (int32_t i = 0; i < kRings; ++i)
      Call(Lighting_UpdateLight_Visible, room, Member(warp, LightIndex)[i].Get(), false);
  } else {
    Call(ds_list_add, Global(LargeMapItems).Get(), warp);
  }
  Return(warp);
}

BW_OBJECT_EVENT(oWarp, Create, 0) {
  Self(LightPhase) = Array({0.0, 1.0 / 3.0, 2.0 / 3.0});
  Self(LightPhaseSpeed) = 0.01;
  Self(R) = 1.6;
  Self(G) = 1;
  Self(B) = 0.8;
  Self(LightIndex) = Array({-1, -1, -1});
  for (int32_t i = 0; i < kRings; ++i) {
    const Value p = Self(LightPhase)[i].Get();
    Self(LightIndex)[i] = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get() + Value(8),
                               Self(y).Get() + Value(8), RingRadius(p), RingColour(*this, p), Value());
  }
  Self(IsSwitchWarp) = false;
}

BW_OBJECT_EVENT(oWarp, Step, 0) {
  if (!Self(visible).Truthy()) return;
  for (int32_t i = 0; i < kRings; ++i) {
    Self(LightPhase)[i] += Self(LightPhaseSpeed).Get();
    if (Self(LightPhase)[i].Get() >= Value(1)) Self(LightPhase)[i] -= Value(1);
    const Value p = Self(LightPhase)[i].Get();
    const Value light = Self(LightIndex)[i].Get();
    Call(Lighting_UpdateLight_RGB, Self(RoomIndex).Get(), light, RingColour(*this, p));
    Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), light, RingRadius(p));
  }
}

BW_OBJECT_EVENT(oWarp, Destroy, 0) {
  for (int32_t i = 0; i < kRings; ++i)
    Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex)[i].Get());
}

}  // namespace bw::game::warp
