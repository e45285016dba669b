#pragma once
// The room commands: a change of room or of the game asked for at the frame's end, the current
// room set, the window brought to the front.

#include <cstdint>

namespace bw {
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
}  // namespace bw
struct CRoom;
namespace bw {
void Room_SetCurrent(CRoom* room);
// Brings the game window to the front (nothing without a window); the debugger link asks for it.
void Window_BringToFront();
// Set while the game-end scripts run.
extern bool g_gameEndScriptsRunning;
}  // namespace bw
