// Set pieces other subsystems run: the arcade cabinet named by the object's type, tied to its
// room, and a jail handed to the jail builder in one of its two styles.

#include "game/core/asset_ids.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::cabinets_jails {

using template_objects::ObjectValues;

BW_VAR(RoomIndex);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(choose);
BW_FUNCTION(Dungeon_Draw_Jail);
BW_FUNCTION(ForcedObj_CabinetOrJail);

struct CabinetRow {
  const char* type;
  int32_t object;
  bool atCorner;  // stands at the object's corner rather than 12 right of and 40 below it
};
constexpr CabinetRow kCabinets[] = {
    {"Pitfall", asset::oArcade_Pitfall, false},       {"Zedazid", asset::oArcade_Zedazid, false},
    {"PopMachine", 254, true},                        {"ClawMachine", asset::oClawMachine, true},
    {"Poker", asset::oArcade_Poker, false},           {"Vespira", asset::oArcade_Vespira, false},
    {"ShredderTV", asset::oArcade_ShredderTV, false},
};
// Any other machine: a cabinet somebody is already playing.
constexpr int32_t kOtherCabinet = asset::oArcade_Fake;

void Cabinet(RoutineFrame& f, const Value& room, const ObjectValues& o) {
  double x = o.PosX.Real() + 12, y = o.PosY.Real() + 40;
  int32_t object = kOtherCabinet;
  for (const CabinetRow& r : kCabinets) {
    if (o.ObjType == Value(r.type)) {
      object = r.object;
      if (r.atCorner) x = o.PosX.Real(), y = o.PosY.Real();
      break;
    }
  }
  Value preset = f.NewStruct();
  f.Member(preset, RoomIndex) = room;
  f.Call(instance_create_layer, x, y, o.Layer("Objs_"), object, preset);
}

void Jail(RoutineFrame& f, const Value& room, const ObjectValues& o) {
  const Value style = f.Call(choose, 0, 1, 1);
  f.Call(Dungeon_Draw_Jail, room, o.PosX.Real(), o.PosY.Real(), o.TilesW.Real(), o.TilesH.Real(), style);
}

// (room, values); gid 182 is the cabinet, 84 the jail.
BW_SCRIPT(ForcedObj_CabinetOrJail) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  if (o.Gid == 182)
    Cabinet(*this, Arg(0), o);
  else if (o.Gid == 84)
    Jail(*this, Arg(0), o);
}

}  // namespace bw::game::cabinets_jails
