// Which of the hero's weapons an object is, as the enemies' weapon-effects tables index them; the
// rod shots take their class from the rod kind. -1: not a hero weapon.

#include "game/core/routine.h"

namespace bw::game::weapon_class {

// (object index, Index = 0)
BW_SCRIPT(GetTavinWeaponClass) {
  const Value obj = Arg(0), index = Arg(1, 0);
  static constexpr struct {
    int32_t object, weaponClass;
  } kFixed[] = {{292, 0}, {15, 2}, {23, 3}, {20, 5}, {148, 4}, {140, 6}, {153, 7}, {294, 8}, {255, 1}, {42, 1}};
  if (obj == 271 || obj == 44) {
    if (index == 0) return Return(9);
    if (index == 1) return Return(7);
    if (index == 2) return Return(6);
    if (index == 3 || index == 4 || index == 5) return Return(10);
    return Return(-1);
  }
  for (const auto& f : kFixed)
    if (obj == f.object) return Return(f.weaponClass);
  Return(-1);
}

}  // namespace bw::game::weapon_class
