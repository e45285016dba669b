#pragma once
// Stand-ins for routines other branches own, until their real definitions arrive. Each entry
// names its owner; delete it when the owner's definition lands (duplicate symbol at link time).

#include <cstdint>

// --- owner: data (game data loader) ---
// Reads the game file named by g_pGameFileName whole; a missing file ends the process (code 1).
void RunnerLoadGame();
// Reads the header (window size) and registers the built-ins.
void GameData_PreScan(const uint8_t* image, uint32_t size);
bool GameData_InitGraphics();
// The chunk loop; false when the data cannot be loaded.
bool LoadGameData();
bool PrepareGame();

namespace bw {
// --- owner: data: the loaded image and the header's window size ---
const uint8_t* SeamFrame_GameImage();
uint32_t SeamFrame_GameImageSize();
int32_t SeamFrame_WindowWidth();
int32_t SeamFrame_WindowHeight();
}  // namespace bw
