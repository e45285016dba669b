// The centre of a fairy room: the fairy queen seven times in ten, otherwise two or three small
// fairies kept in a box around the spot; two fairy statues flank it. Every fairy creature goes on
// the level map.

#include "game/core/routine.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::fairy_centrepiece {

using namespace template_objects;

BW_FUNCTION(Prob);
BW_FUNCTION(choose);
BW_FUNCTION(irandom_range);
BW_FUNCTION(ds_list_add);

BW_VAR(RoomIndex);
BW_VAR(From);
BW_VAR(Setup);
BW_VAR(ContainX1);
BW_VAR(ContainX2);
BW_VAR(ContainY1);
BW_VAR(ContainY2);
BW_VAR(LargeMapItems);

constexpr int32_t kFairyQueen = 134;
constexpr int32_t kFairy = 173;

// (room, pass): gid 92
BW_SCRIPT(ForcedObj_FairyCentrepiece) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value layer = o.Layer("Objs_");
  if (Call(Prob, 0.7).Truthy()) {
    const Value preset = NewStruct();
    Member(preset, RoomIndex) = o.room;
    Call(ds_list_add, Global(LargeMapItems), o.Create(o.PosX + 16, o.PosY + 14, layer, kFairyQueen, preset));
  } else {
    const int count = Call(choose, 2, 3).Int();
    for (int k = 0; k < count; ++k) {
      const Value fx = o.PosX + Call(irandom_range, -8, 40);
      const Value fy = o.PosY + Call(irandom_range, 16, 64);
      const Value preset = NewStruct();
      Member(preset, From) = int64_t{0};
      const Value fairy = o.Create(fx, fy, layer, kFairy, preset);
      Member(fairy, Setup) = false;
      Member(fairy, ContainX1) = o.PosX - 8;
      Member(fairy, ContainX2) = o.PosX + 40;
      Member(fairy, ContainY1) = o.PosY + 16;
      Member(fairy, ContainY2) = o.PosY + 64;
      Call(ds_list_add, Global(LargeMapItems), fairy);
    }
  }
  for (const int dx : {-48, 48}) {
    o.Stamp(o.TmWalls, o.PosX + dx, o.PosY + 48, 28, 0, 4, 4);
    o.Blocker(layer, o.PosX + dx, o.PosY + 48, 4, 4);
  }
}

}  // namespace bw::game::fairy_centrepiece
