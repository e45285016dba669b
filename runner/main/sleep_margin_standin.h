#pragma once
// Stand-in until runner/main applies the sleep margin the options chunk gives: the margin is
// not applied yet (the command line's and options.ini's margins are).

#include <cstdint>

namespace bw {
void GameData_SetSleepMargin(int32_t ms);
}  // namespace bw
