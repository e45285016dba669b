// Stand-in for the user's session scripts (game/save builds them): volume preferences, the
// play-time clock, the saved game, the saved controls and the order of floor plans. None does
// anything; there is no save to load, and an order used up is used again as it stands.

#include "game/core/routine.h"

namespace bw::game::user_session_standin {

BW_SCRIPT(User_UpdateMusicSFX) {}
BW_SCRIPT(Time_PlayingStart) {}
BW_SCRIPT(Time_PauseStart) {}
BW_SCRIPT(Time_PauseEnd) {}
BW_SCRIPT(User_LoadGame) {}
BW_SCRIPT(User_DelSaveData) {}
BW_SCRIPT(User_Save) {}
BW_SCRIPT(User_SaveControls) {}
BW_SCRIPT(DungeonSeq_Randomize) {}

}  // namespace bw::game::user_session_standin
