#pragma once
// Entry points of the room and game control built-ins that compiled scripts call directly.

#include <cstdint>

struct RValue;

// game_end with the exit code read from the first of argc values, when there is one.
void Direct_game_end(int argc, RValue** args);
void Direct_room_goto_next();

namespace bw {
// The exit code game_end stores and prints (0 until one is given).
int32_t GameEnd_ExitCode();
}  // namespace bw
