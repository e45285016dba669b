// The strip a door's hero test measures against: the doorway plus the passage through the wall,
// reaching outward (48 pixels further on the lower floor). The door's sprite, and with it its
// collision shape for the hero's test and for pairing, follows its orientation.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::door_passage_area {

BW_FUNCTION(Door_LocationToDir);

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(Location);
BW_VAR(FloorLevel);
BW_VAR(PassageArea);

BW_SCRIPT(Door_SetPassageArea) {
  for (With w(*this, Arg(0)); w.Next();) {
    const Value location = Self(Location);
    // 1 top, 2 bottom, 3 left, 4 right; a door with no side has no strip.
    const int32_t side = Call(Door_LocationToDir, location).Int();
    if (side < 1) continue;
    const Value L = Self(FloorLevel) == 0 ? Value(48) : Value(0);
    const Value px = Self(x), py = Self(y);
    Value area[4];
    switch (side) {
      case 1:
        area[0] = px - Value(4), area[1] = py - Value(48) - L, area[2] = px + Value(35), area[3] = py + Value(7);
        break;
      case 2:
        area[0] = px - Value(4), area[1] = py + Value(15), area[2] = px + Value(35), area[3] = py + Value(63) + L;
        break;
      case 3:
        area[0] = px - Value(48) - L, area[1] = py - Value(12), area[2] = px + Value(8), area[3] = py + Value(35);
        break;
      default:
        area[0] = px + Value(16), area[1] = py - Value(12), area[2] = px + Value(63) + L, area[3] = py + Value(35);
        break;
    }
    Self(sprite_index) = Value::Asset(ASSET_SPRITE, side <= 2 ? asset::sDoor_H : asset::sDoor_V);
    for (int32_t k = 0; k < 4; ++k) Self(PassageArea)[k] = area[k];
  }
}

}  // namespace bw::game::door_passage_area
