// Stand-in until game/dungeon builds the hand-placed template objects: nothing is forced into a
// room.

#include "game/core/routine.h"

namespace bw::game::special_objects_standin {

BW_SCRIPT(Dungeon_Draw_SpecialObjs_Forced) {}

}  // namespace bw::game::special_objects_standin
