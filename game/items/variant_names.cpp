// The name tables of the orb, potion and ring variants, each set by its own script asset when the
// game starts; the pop machines' asset holds nothing (pop names belong to the food scripts).

#include "game/core/routine.h"

namespace bw::game::variant_names {

BW_VAR(OrbNames);
BW_VAR(PotionNames);
BW_VAR(RingNames);

BW_GLOBAL_SCRIPT(__Orbs) { Global(OrbNames) = Array({"Fire", "Ice", "Fairy"}); }

BW_GLOBAL_SCRIPT(__Potions) {
  Global(PotionNames) =
      Array({"Health Potion", "Magic Potion", "Health & Magic Potion", "Antidote Potion", "Lon Lon Milk"});
}

BW_GLOBAL_SCRIPT(__Rings) { Global(RingNames) = Array({"Health", "Rupees", "Bombs", "Arrows"}); }

BW_GLOBAL_SCRIPT(__PopMachines) {}

}  // namespace bw::game::variant_names
