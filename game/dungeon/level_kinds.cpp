// The three level kind queries that shape a run: which floors a save level precedes, which are
// boss floors, and from which side the hero enters (1 up, 2 down). A save level carries the number
// of the floor before it, so the boss and start-direction answers look at SaveLevel first.

#include <cmath>

#include "game/core/routine.h"

namespace bw::game::level_kinds {

BW_VAR(SaveLevel);

bool EqualsOneOf(const Value& level, std::initializer_list<int> numbers) {
  for (int n : numbers)
    if (level == n) return true;
  return false;
}

BW_SCRIPT(Dungeon_IsSaveLevel) { Return(EqualsOneOf(Arg(0), {4, 6, 8, 10, 12})); }

BW_SCRIPT(Dungeon_IsBossLevel) {
  if (Global(SaveLevel).Truthy()) {
    Return(false);
    return;
  }
  Return(EqualsOneOf(Arg(0), {3, 7, 11, 13}));
}

BW_SCRIPT(Dungeon_StartDir) {
  if (Global(SaveLevel).Truthy()) {
    Return(2.0);
    return;
  }
  const Value level = Arg(0);
  // The remainder of truncated division carries the level's sign, so -1 is not odd here.
  const Value remainder(std::fmod(level.Real(), 2.0));
  if (remainder == 1 || level == 0) {
    Return(1.0);
    return;
  }
  Return(2.0);
}

}  // namespace bw::game::level_kinds
