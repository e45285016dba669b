#pragma once
// The codes of the pending room change that the frame takes at its end: a room index (0 and up)
// goes to that room, the negative codes below ask for the other changes.

#include <cstdint>

namespace bw {

enum RoomChangeCode : int32_t {
  kRoomChangeNone = -1,
  kRoomChangeEndGame = -100,
  kRoomChangeRestartGame = -200,
  kRoomChangeLoadGame = -300,
  kRoomChangeEndAfterError = -400,
};

// The pending room change, kRoomChangeNone when there is none.
extern int32_t g_pendingRoomChange;
// Whether the pending room change asks the game to end.
bool GameEndRequested();

}  // namespace bw

// Asks for a change to that room at the frame's end (the same index restarts the room) and sets
// the transition kind back to 0. Refused with a console line while the game ends; an index that
// names no room is reported and ends the game.
void Room_Goto(int32_t room);
// The next or previous room of the room order; past either end an error ends the game.
void Room_GotoNext();
void Room_GotoPrevious();
// Asks for a game restart (queued for the debugger too).
void Game_Restart();
// Runs the game-end scripts of the data file once, then asks for the game's end.
void Game_End();
// Ends the current room and starts room `index` now, not at the frame's end; the pending change
// is dropped.
void Room_Switch(int32_t index);
struct CRoom;
void Room_SetCurrent(CRoom* room);
// Brings the game window to the front (nothing without a window); the debugger link asks for it.
void Window_BringToFront();
namespace bw {
// Set while the game-end scripts run.
extern bool g_gameEndScriptsRunning;
}  // namespace bw
