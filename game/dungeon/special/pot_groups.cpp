// SpawnPots: a few groups of pots for a room, as many tries as its size draws, each group laid out
// by the common spawner on the room's "Pots" spots. The call fixes how large a group may grow and
// lets at most one group (as a rule) hold more than one pot.

#include "game/core/routine.h"

namespace bw::game::pot_groups {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(Sections);
BW_VAR(Section_ID);
BW_VAR(SizeIndex);
BW_VAR(PotGroupAmount);
BW_VAR(PotSpawnedGroup);

BW_FUNCTION(variable_struct_get);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);
BW_FUNCTION(irandom_range);
BW_FUNCTION(FlipCoin_Bool);
BW_FUNCTION(SpawnObj);

// (room, in section, mode): mode 20 hides the room's special item in the first group's first pot
// and goes on as -1; -1 puts each group on a random side of the section boundary; -2 (the floor
// switch's pots) keeps the given side and leaves each group's first pot without preset contents.
BW_SCRIPT(SpawnPots) {
  const Value room = Arg(0), inSection = Arg(1);
  Value mode = Arg(2);
  const Value r = Member(Global(Level), Rooms)[room.Int()];
  const Value pots = Call(variable_struct_get, Member(Member(r, Template), Sections)[Member(r, Section_ID).Get().Int()], "Pots");
  if (!Call(is_array, pots).Truthy() || Call(array_length, pots).Int() == 0) {
    Return(false);
    return;
  }
  Global(PotGroupAmount) = Call(irandom_range, 2, 4);
  Global(PotSpawnedGroup) = false;
  bool result = false;
  const bool small = Member(r, SizeIndex).Get() == 0;
  const int minTries = small ? 1 : 2, maxTries = small ? 3 : 4;
  bool spawned = false;
  for (int i = 0; i < Call(irandom_range, minTries, maxTries).Int(); ++i) {
    if (mode == 20) {
      spawned = Call(SpawnObj, room, 0, inSection, -1, 20, Value()).Truthy();
      if (spawned) mode = -1;
    } else if (mode == -1) {
      const bool coin = Call(FlipCoin_Bool).Truthy();
      spawned = Call(SpawnObj, room, 0, coin, -1, -99, Value()).Truthy();
      if (!spawned) spawned = Call(SpawnObj, room, 0, !coin, -1, -99, Value()).Truthy();
    } else if (mode == -2) {
      spawned = Call(SpawnObj, room, 0, inSection, -1, -1, Value()).Truthy();
    }
    if (!result && spawned) result = true;
  }
  Return(result);
}

}  // namespace bw::game::pot_groups
