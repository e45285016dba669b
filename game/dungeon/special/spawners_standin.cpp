// Stand-in until game/dungeon/special builds the remaining spawners (switch blocks, jails, rolling
// and moving spikes, monuments, altars, warps, floor switches, shops, vuderedos, guru bars,
// torches, spike floors): each places nothing; a floor switch answers 3, no switch set up.

#include "game/core/routine.h"

namespace bw::game::spawners_standin {

BW_SCRIPT(SpawnSwitchBlocks) { Return(false); }
BW_SCRIPT(SpawnJail) { Return(false); }
BW_SCRIPT(SpawnRollingSpikes) { Return(false); }
BW_SCRIPT(SpawnMonuments) { Return(false); }
BW_SCRIPT(SpawnAltar) { Return(false); }
BW_SCRIPT(SpawnWarp) { Return(false); }
BW_SCRIPT(SpawnWarpDest) { Return(false); }
BW_SCRIPT(SpawnSwitch) { Return(3); }
BW_SCRIPT(SpawnShop) { Return(false); }
BW_SCRIPT(SpawnVuderedo) { Return(false); }
BW_SCRIPT(SpawnGuruBars) { Return(false); }
BW_SCRIPT(SpawnTorches) { Return(false); }
BW_SCRIPT(SpawnMovingSpikeBlocks) { Return(false); }
BW_SCRIPT(SpawnSpikes) { Return(false); }

}  // namespace bw::game::spawners_standin
