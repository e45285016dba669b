#pragma once
// The room and game control built-ins of the game group: their registrar, and the entry points
// that compiled scripts call directly.

#include <cstdint>

struct RValue;

namespace bw {
// Registers the family in its fixed order, between the planning and the activation families.
void Main_RoomGameBuiltinsRegister();

// game_end with the exit code read from the first of argc values, when there is one.
void Direct_game_end(int argc, RValue** args);
void Direct_room_goto_next();

// The exit code game_end stores and prints (0 until one is given).
int32_t Main_GameEndExitCode();
}  // namespace bw
