// Bridges on the object's floor level: a deck repeated along the object, a blocker along each long
// side, and the bridge area over the whole object, inside which a hero on the upper level does not
// fall through the holes under the deck.

#include "game/core/asset_ids.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::bridges {

using template_objects::ObjectValues;

BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ForcedObj_Bridge);

// (room, values); gid 300 runs left to right, gid 301 top to bottom.
BW_SCRIPT(ForcedObj_Bridge) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value layer = o.Layer("Objs_");
  if (o.Gid == 300) {
    for (int i = 0; i < o.TilesW.Real(); ++i)
      o.StampBare(o.TmDecor, o.PosX.Real() + 8 * i, o.PosY.Real(), 134, 94, 1, 4);
    o.Blocker(layer, o.PosX.Real(), o.PosY.Real() - 12, o.TilesW.Real(), 1);
    o.Blocker(layer, o.PosX.Real(), o.BottomY.Real(), o.TilesW.Real(), 1);
  } else if (o.Gid == 301) {
    for (int j = 0; j < o.TilesH.Real(); ++j)
      o.StampBare(o.TmDecor, o.PosX.Real(), o.PosY.Real() + 8 * j, 130, 98, 4, 1);
    o.Blocker(layer, o.PosX.Real() - 5, o.PosY.Real(), 1, o.TilesH.Real());
    o.Blocker(layer, o.RightX.Real() + 5, o.PosY.Real(), 1, o.TilesH.Real());
  } else {
    return;
  }
  const Value area = Call(instance_create_layer, o.PosX.Real(), o.PosY.Real(), layer, asset::oBridgeArea);
  Member(area, image_xscale) = o.TilesW.Real();
  Member(area, image_yscale) = o.TilesH.Real();
}

}  // namespace bw::game::bridges
