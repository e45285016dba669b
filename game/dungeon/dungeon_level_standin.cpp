// Stand-in for the dungeon level builder's level and room scripts (game/dungeon builds them): no
// level is built, no room is (de)activated, and no point lies in a room (-1).

#include "game/core/routine.h"

namespace bw::game::dungeon_level_standin {

BW_SCRIPT(Dungeon_InitLevel) {}
BW_SCRIPT(Dungeon_InitSaveLevel) {}
BW_SCRIPT(Dungeon_RoomActivate) {}
BW_SCRIPT(Dungeon_RoomDeActivate) {}
BW_SCRIPT(Dungeon_DestroyUnimportantObjs) {}
BW_SCRIPT(Dungeon_GetRoomIndex) { Return(-1); }

}  // namespace bw::game::dungeon_level_standin
