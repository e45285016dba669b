#pragma once
// The game data file loader. The file is mapped whole into one image that lives for the run
// (copy-on-write: only the pages the loader patches are copied);
// asset records, names and bytecode are used in place through offsets from the image start.
// Two passes walk its chunks: the pre-scan (string table, header, code table, variable
// binding, extensions) before the window exists, and the main pass that hands every chunk to
// its reader in file order.

#include <cstdint>
#include <string>

#include "runner/base/game_data_state.h"

namespace bw {
void Main_RunnerLoadGame();
void GameData_PreScan(uint8_t* image, uint32_t size);
bool GameData_InitGraphics();
bool Main_LoadGameData();
bool GameData_ProcessChunks(uint8_t* image, uint32_t size);
void GameData_ReadHeader(const uint8_t* body, uint32_t length, const uint8_t* image);
bool Main_PrepareGame();
void GameData_Free();

// When the game is prepared: binds every script's code, then runs the GLOB chunk's global
// scripts in order; false when a script cannot be prepared.
bool Main_PrepareScripts();
// Byte offset of the header's room order count for a bytecode version.
uint32_t Main_HeaderRoomOrderOffsetFor(uint8_t version);
// The program's compiled code: the filler that the loader calls to fill its CompiledCodeInfo
// record. Set once before the runner starts (the game, the sample and tests each have theirs);
// with none the record stays empty.
void Main_SetCompiledCodeFiller(void (*fill)(CompiledCodeInfo* info));
// Takes an image the caller has read (tests, the sample tool); the loader frees it in
// GameData_Free when owned is set.
void Main_GameDataSetImage(uint8_t* image, uint32_t size, bool owned);
// The path of the options.ini beside a game file, empty when the path has no separator.
std::string Main_GameDataOptionsIniPath(const char* gamePath);
// The debug-information path for a game file, empty when the path has no '.'.
std::string Main_GameDataDebugInfoPath(const char* gamePath);
}  // namespace bw
