// Whether a room is built dark. Fixed rules by level and template first, then a draw whose chance
// grows with the darkness challenge. Level 6 answers with its lighting map's entry as stored.

#include "game/core/routine.h"

namespace bw::game::room_lighting_status {

BW_FUNCTION(TemplateCheck);
BW_FUNCTION(Prob);
BW_VAR(GlobalLighting);
BW_VAR(SaveLevel);
BW_VAR(ChallengeOptions);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(VillageLightingMap);

BW_SCRIPT(Lighting_GetRoomStatus) {
  const Value room = Arg(0);
  if (!Global(GlobalLighting).Truthy()) return Return(false);
  if (Global(SaveLevel).Truthy()) return Return(true);
  const Value darkness = Global(ChallengeOptions)[3];
  if (darkness >= 2) return Return(true);
  const Value level = Member(Global(Level), Index);
  const Value r = Member(Global(Level), Rooms)[room.Int()];
  if (level == 6) return Return(Global(VillageLightingMap)[Member(r, GridY).Int()][Member(r, GridX).Int()]);
  if (level == 10) return Return(Member(r, TemplateSubClass) != 1);
  if (Call(TemplateCheck, room, 8, 0).Truthy() || Call(TemplateCheck, room, 8, 2).Truthy() ||
      Call(TemplateCheck, room, 8, 1).Truthy())
    return Return(false);
  if (Call(TemplateCheck, room, 9, 0, "Dozazid").Truthy()) return Return(true);
  if (Member(r, TemplateClass) == 9) return Return(false);

  Value chance = Value(0.25) + Value(0.3) * darkness;
  if (level == 0 || level == 13) return Return(false);
  if (level == 1) {
    chance = Value(0.45) * darkness;
  } else if (level == 2 || level == 3) {
    chance += 0.1;
  } else if (level == 5 || level == 9 || level == 12) {
    chance += 0.15;
  } else if (level == 8) {
    chance += 0.2;
  } else if (level == 4 || level == 11) {
    return Return(true);
  }
  Return(Call(Prob, chance));
}

}  // namespace bw::game::room_lighting_status
