// The one-shot room switches: the parent that performs the room's action once when something
// has pressed it, the floor plate that stays down, and the arrow target that goes.

#include "game/core/routine.h"

namespace bw::game::switch_objects {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(image_index);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(HiddenObjInst);
BW_VAR(Action);
BW_VAR(Activated);
BW_VAR(ActivatedDone);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Switch_Activate);
BW_FUNCTION(PixelRender_Normal);

BW_OBJECT_EVENT(oSwitch, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(HiddenObjInst) = -4;
  Self(Action) = int64_t(0);
  Self(Activated) = false;
  Self(ActivatedDone) = false;
}

BW_OBJECT_EVENT(oSwitch, Step, 0) {
  if (!Self(Activated).Truthy() || Self(ActivatedDone).Truthy()) return;
  Call(Switch_Activate, Self(Action).Get(), Self(HiddenObjInst).Get());
  Self(ActivatedDone) = true;
}

BW_OBJECT_EVENT(oFloorSwitch, Step, 0) {
  Call(event_inherited);
  Self(image_index) = Self(ActivatedDone).Truthy() ? 1 : 0;
}

BW_OBJECT_EVENT(oFloorSwitch, Draw, 0) { Call(PixelRender_Normal); }

BW_OBJECT_EVENT(oArrowSwitch, Step, 0) {
  Call(event_inherited);
  if (Self(ActivatedDone).Truthy()) Call(instance_destroy, Self(id).Get());
}

}  // namespace bw::game::switch_objects
