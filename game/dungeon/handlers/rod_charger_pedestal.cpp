// A hand-placed pedestal: it holds the level's rod charger (asked for by the template, or drawn
// once per level) or a vuderedo piece of a drawn or named colour, with four blockers, a hidden
// sign that explains it, and a mark on the level map.

#include "game/core/routine.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::rod_charger_pedestal {

using namespace template_objects;

BW_FUNCTION(Prob);
BW_FUNCTION(Vuderedo_PickIndex);
BW_FUNCTION(VuderedoMain_SetIndex);
BW_FUNCTION(SignCreate);
BW_FUNCTION(irandom);
BW_FUNCTION(ds_list_add);

BW_VAR(RodCharger);
BW_VAR(RoomIndex);
BW_VAR_AS(ColorIndex, "Index");
BW_VAR(BlockTavin);
BW_VAR(LargeMapItems);
BW_VAR(RodChargerSignText);
BW_VAR(VuderedoSignText);

constexpr int32_t kRodCharger = 273;
constexpr int32_t kVuderedoPiece = 185;

// (room, pass): gid 83
BW_SCRIPT(ForcedObj_Pedestal) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value level = Global(Level);
  bool hasCharger = o.Has("RodCharger");
  if (!hasCharger)
    hasCharger = !Member(level, RodCharger).Get().Truthy() && Call(Prob, 0.25).Truthy() && !o.Has("NoCharger");

  o.Stamp(o.TmWalls, o.PosX, o.PosY, hasCharger ? 36 : 32, 0, 4, 4);
  const Value layer = o.Layer("Objs_");
  o.Blocker(layer, o.PosX, o.PosY, 1, 4);
  o.Blocker(layer, o.PosX + 8, o.PosY + 8, 2, 3);
  o.Blocker(layer, o.PosX + 24, o.PosY, 1, 4);
  Member(o.Blocker(layer, o.PosX + 8, o.PosY, 2, 1), BlockTavin) = false;

  const Value higher = o.Layer("ObjsHigher_");
  Value made;
  if (hasCharger) {
    const Value preset = NewStruct();
    Member(preset, RoomIndex) = o.room;
    made = o.Create(o.PosX + 16, o.PosY + 14, higher, kRodCharger, preset);
    Call(SignCreate, o.PosX + 16, o.PosY + 32, Global(RodChargerSignText), true);
    Member(level, RodCharger) = true;
  } else {
    const Value preset = NewStruct();
    Member(preset, ColorIndex) = Call(Vuderedo_PickIndex);
    Member(preset, RoomIndex) = o.room;
    made = o.Create(o.PosX + 16, o.PosY + 14, higher, kVuderedoPiece, preset);
    const Value color = o.Property("Color");
    if (!(color == -1)) {
      for (With w(*this, made); w.Next();) {
        if (color == Value("G")) Call(VuderedoMain_SetIndex, 0);
        else if (color == Value("B")) Call(VuderedoMain_SetIndex, 1);
        else if (color == Value("R")) Call(VuderedoMain_SetIndex, 2);
        else if (color == Value("Y")) Call(VuderedoMain_SetIndex, 3);
        else if (color == Value("Random")) Call(VuderedoMain_SetIndex, Call(irandom, 3));
      }
    }
    Call(SignCreate, o.PosX + 16, o.PosY + 32, Global(VuderedoSignText), true);
  }
  Call(ds_list_add, Global(LargeMapItems), made);
}

}  // namespace bw::game::rod_charger_pedestal
