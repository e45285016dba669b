// Torches: one to four wall torches at the room section's torch spots, all of
// one call sharing a group number. As a room's switch, the torches get more
// attempts, so the switch has enough of them to light.

#include "game/core/routine.h"
#include "game/dungeon/special/section_spots.h"

namespace bw::game::special_torches {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(ChallengeOptions);
BW_VAR(Switch_Add);
BW_VAR(TorchGroupIndex);

BW_FUNCTION(irandom_range);
BW_FUNCTION(SpawnObj);

namespace {
constexpr int32_t kTorchType = 3;
constexpr int32_t kDarknessOption = 3;
constexpr int32_t kNoLights = 3;
}  // namespace

// (RoomIndex): whether a torch was placed.
BW_SCRIPT(SpawnTorches) {
  const Value roomIndex = Arg(0);
  if (Global(ChallengeOptions)[kDarknessOption].Get() == kNoLights) {
    Return(false);
    return;
  }
  const Value room = Member(Global(Level), Rooms).Get()[roomIndex.Int()];
  const int32_t spotCount = section_spots::SpotCount(*this, section_spots::SectionSpots(*this, room, "Torches"));
  if (spotCount == 0) {
    Return(false);
    return;
  }
  bool created = false;
  const int32_t low = Global(Switch_Add).Get().Truthy() ? (spotCount < 3 ? spotCount : 3) : 1;
  const int32_t tries = Call(irandom_range, low, 4).Int();
  for (int32_t i = 0; i < tries; ++i)
    if (Call(SpawnObj, roomIndex, kTorchType, false, -1, -1, Value()).Truthy()) created = true;
  if (created) Global(TorchGroupIndex) = Global(TorchGroupIndex).Get() + Value(1);
  Return(created);
}

}  // namespace bw::game::special_torches
