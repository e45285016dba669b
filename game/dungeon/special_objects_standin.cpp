// Stand-in for the random special objects (game/dungeon builds them): every room is done with
// nothing placed, no space is taken and no point lies in a section area.

#include "game/core/routine.h"

namespace bw::game::special_objects_standin {

BW_SCRIPT(Dungeon_Draw_SpecialObjs) { Return(true); }
BW_SCRIPT(AddUsedSpace) {}
BW_SCRIPT(InSectionArea) { Return(false); }

}  // namespace bw::game::special_objects_standin
