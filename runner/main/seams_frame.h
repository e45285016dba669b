#pragma once
// Stand-ins for routines other branches own, until their real definitions arrive. Each entry
// names its owner; delete it when the owner's definition lands (duplicate symbol at link time).

#include <cstdint>

// The game data loader's routines (RunnerLoadGame, GameData_PreScan, ...).
#include "runner/main/game_data.h"

namespace bw {
// --- owner: data: the loaded image and the header's window size ---
uint8_t* SeamFrame_GameImage();
uint32_t SeamFrame_GameImageSize();
int32_t SeamFrame_WindowWidth();
int32_t SeamFrame_WindowHeight();
}  // namespace bw
