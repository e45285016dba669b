// Leaving the user menu for the dungeon room: a new game, or the current user's saved game. The
// game controller there acts on the two flags that continuing raises; neither function touches
// the user records itself.

#include "game/core/routine.h"

namespace bw::game::menu_start_game {

constexpr int kChosenSound = 170;
constexpr int kDungeonRoom = 3;

BW_VAR(SaveLevel);
BW_VAR(Continue);
BW_FUNCTION(audio_stop_all);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(room_goto);

// The sound starts after the stop, so the stop does not cut it.
BW_SCRIPT(Menu_StartGame) {
  Call(audio_stop_all);
  Call(audio_play_sound, kChosenSound, 1, false);
  Call(room_goto, kDungeonRoom);
}

// The flags are raised before the room change is asked for, so the controller's Create sees them.
BW_SCRIPT(Menu_ContinueGame) {
  Call(audio_stop_all);
  Call(audio_play_sound, kChosenSound, 1, false);
  Global(SaveLevel) = true;
  Global(Continue) = true;
  Call(room_goto, kDungeonRoom);
}

}  // namespace bw::game::menu_start_game
