// Putting a room's enemies back as they started when the hero comes back in: each is destroyed
// and a fresh one of its object made at its start with its creation values and the variables it
// asked to keep. Chickens are calmed wherever they are instead; guru bars come back in a second
// pass with their angle and whether their gurus are gone; bosses and a few kinds stay as they are.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::enemy_reset {

BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(Reset_StartX);
BW_VAR(Reset_StartY);
BW_VAR(SaveVariables);
BW_VAR(Scared);
BW_VAR(Angle);
BW_VAR(GurusDestroyed);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(object_index);

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_exists);
BW_FUNCTION(variable_instance_get);
BW_FUNCTION(variable_instance_set);
BW_FUNCTION(array_length);
BW_FUNCTION(is_array);
BW_FUNCTION(Enemy_UpdateState);

namespace {
constexpr int oChicken = 77, oGuruBar = 88;

bool KeptThroughReset(const Value& obj) {
  for (int o : {27, 36, 37, 38, 39, 88, 89, 99, 123})
    if (obj == o) return true;
  return false;
}

Value CreationRecord(RoutineFrame& f) {
  Value init = RoutineFrame::NewStruct();
  RoutineFrame::Member(init, FloorLevel) = f.Self(FloorLevel).Get();
  RoutineFrame::Member(init, ItemHolding) = f.Self(ItemHolding).Get();
  RoutineFrame::Member(init, SectionID) = f.Self(SectionID).Get();
  RoutineFrame::Member(init, RoomIndex) = f.Self(RoomIndex).Get();
  return init;
}
}  // namespace

BW_SCRIPT(Enemy_Reset) {
  const Value room = Arg(0);
  for (With w(*this, asset::oEnemy); w.Next();) {
    const Value obj = Self(object_index);
    if (KeptThroughReset(obj)) continue;
    if (obj == oChicken) {
      const Value carried = Member(asset::oTavin, ItemHolding);
      if (Call(instance_exists, carried).Truthy() && Member(carried, id).Get() == Self(id).Get()) continue;
      Call(Enemy_UpdateState, 3);
      Self(Scared) = false;
      continue;
    }
    if (Self(RoomIndex) != room) continue;
    const Value old = Self(id);
    Call(instance_destroy, old);
    const Value fresh = Call(instance_create_layer, Self(Reset_StartX).Get(), Self(Reset_StartY).Get(),
                             Self(layer).Get(), obj, CreationRecord(*this));
    for (int i = 0;; ++i) {
      const Value names = Self(SaveVariables);
      if (!Call(is_array, names).Truthy() || i >= Call(array_length, names).Int()) break;
      const Value name = names[i];
      Call(variable_instance_set, fresh, name, Call(variable_instance_get, old, name));
    }
  }
  for (With w(*this, oGuruBar); w.Next();) {
    if (Self(RoomIndex) != room) continue;
    Value init = CreationRecord(*this);
    Member(init, Angle) = Self(Angle).Get();
    Member(init, GurusDestroyed) = Self(GurusDestroyed).Get();
    Call(instance_create_layer, Self(Reset_StartX).Get(), Self(Reset_StartY).Get(), Self(layer).Get(),
         Self(object_index).Get(), init);
    Call(instance_destroy, Self(id).Get());
  }
}

}  // namespace bw::game::enemy_reset
