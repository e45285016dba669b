// The walk's fight with level 13's boss. Until its own fight is written the hero fights it as he
// fights any room's enemies.

#include "tests/support/game_walk.h"

namespace bw::test::walk {

std::vector<std::string> FinalBossItems() { return {}; }

bool FightFinalBoss(Walk& w, int limit) { return FightRoom(w, "the boss room", limit); }

}  // namespace bw::test::walk
