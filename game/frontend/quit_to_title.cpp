// oQuit: the way out of a running game. The screen that ends a game creates it with `QuitTo`
// set (0 a new game, 1 the title, 2 the desktop); its first Begin Step keeps the run's statistics,
// tears the run down and leaves for the room chosen, or ends the program.

#include "game/core/routine.h"

namespace bw::game::quit_to_title {

BW_FUNCTION(instance_activate_all);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_stop_all);
BW_FUNCTION(gc_collect);
BW_FUNCTION(room_goto);
BW_FUNCTION(game_end);
BW_FUNCTION(User_SaveStats);
BW_FUNCTION(Inventory_ClearAll);
BW_FUNCTION(Dungeon_Clear);
BW_FUNCTION(Dungeon_DestroyLevel);
BW_FUNCTION(TreasureLimiter_Reset);

BW_VAR(QuitTo);
BW_VAR(SaveLevel);

// The rooms a quit leads to: the dungeon room for a new game, the title room.
constexpr int kDungeonRoom = 3;
constexpr int kTitleRoom = 1;

// The dungeon's other rooms are kept deactivated during play: all of them are torn down too.
BW_OBJECT_EVENT(oQuit, Create, 0) { Call(instance_activate_all); }

BW_OBJECT_EVENT(oQuit, Step, 1) {
  Call(audio_stop_all);
  Call(User_SaveStats);
  Call(Inventory_ClearAll);
  Call(Dungeon_Clear);
  Call(Dungeon_DestroyLevel);
  Call(TreasureLimiter_Reset);
  Call(instance_destroy);
  Call(gc_collect);
  Global(SaveLevel) = false;
  const Value to = Self(QuitTo);
  if (to == Value(0)) {
    Call(room_goto, kDungeonRoom);
  } else if (to == Value(1)) {
    Call(room_goto, kTitleRoom);
  } else if (to == Value(2)) {
    Call(game_end);
  }
}

}  // namespace bw::game::quit_to_title
