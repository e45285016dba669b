// Bridges on the object's floor level: a deck repeated along the object, a blocker along each long
// side, and the bridge area over the whole object, inside which a hero on the upper level does not
// fall through the holes under the deck.

#include "game/core/asset_ids.h"
#include "game/dungeon/handlers/placed_object_values.h"

namespace bw::game::bridges {

using placed_objects::Placing;
using placed_objects::PlacedObject;

BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ForcedObj_Bridge);

// (room, values); gid 300 runs left to right, gid 301 top to bottom.
BW_SCRIPT(ForcedObj_Bridge) {
  const PlacedObject o(Arg(1));
  Placing p{*this};
  const Value layer = o.ObjsLayer();
  if (o.Gid == 300) {
    for (int i = 0; i < o.TilesW; ++i) p.Stamp(o.TmDecor, 134, 94, 1, 4, o.PosX + 8 * i, o.PosY);
    p.Blocker(layer, o.PosX, o.PosY - 12, o.TilesW, 1);
    p.Blocker(layer, o.PosX, o.BottomY, o.TilesW, 1);
  } else if (o.Gid == 301) {
    for (int j = 0; j < o.TilesH; ++j) p.Stamp(o.TmDecor, 130, 98, 4, 1, o.PosX, o.PosY + 8 * j);
    p.Blocker(layer, o.PosX - 5, o.PosY, 1, o.TilesH);
    p.Blocker(layer, o.RightX + 5, o.PosY, 1, o.TilesH);
  } else {
    return;
  }
  const Value area = Call(instance_create_layer, o.PosX, o.PosY, layer, asset::oBridgeArea);
  Member(area, image_xscale) = o.TilesW;
  Member(area, image_yscale) = o.TilesH;
}

}  // namespace bw::game::bridges
