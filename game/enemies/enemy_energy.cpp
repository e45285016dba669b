// An enemy's energy from its energy index: the index picks a value of the hits-to-kill scale in
// force (row 0), and the "enemies are tougher" curse raises every index below 13 by one step.

#include "game/core/routine.h"

namespace bw::game::enemy_energy {

BW_VAR(EnemyHitsToKill);
BW_VAR(EnergyIndex);
BW_VAR(EnergyMax);
BW_VAR(Energy);

BW_FUNCTION(Curse_Check);
BW_FUNCTION(Enemy_CheckEnergyIndex);
BW_FUNCTION(Enemy_GetMaxEnergy);

constexpr int kCurseTougherEnemies = 12;

BW_SCRIPT(Enemy_SetEnergy) {
  Self(EnergyIndex) = Call(Enemy_CheckEnergyIndex, Arg(0));
  Self(EnergyMax) = Call(Enemy_GetMaxEnergy, Self(EnergyIndex).Get());
  Self(Energy) = Self(EnergyMax).Get();
}

BW_SCRIPT(Enemy_GetMaxEnergy) {
  const Value index = Arg(0);
  // The runner's own integer conversion reports an index that is not a number.
  Return(Global(EnemyHitsToKill)[0][index.Int()]);
}

BW_SCRIPT(Enemy_CheckEnergyIndex) {
  Value index = Arg(0);
  if (index >= 13) {
    Return(index);
    return;
  }
  if (Call(Curse_Check, kCurseTougherEnemies).Truthy()) index = index + 1;
  Return(index);
}

}  // namespace bw::game::enemy_energy
