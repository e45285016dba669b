#pragma once
// The saved game state: written at once by game_save / game_save_buffer, loaded by game_load /
// game_load_buffer only at the start of the next frame (no script runs then), so rooms and
// instances are never replaced under a running event. At most one load is queued at a time.
//
// The stream goes through the buffer's typed writes and reads (so a buffer's alignment pads
// before each value): the tag 853, the game-wide values (game id, room, pending room change,
// transition kind, score, lives and health with their flags and captions, cursor sprite, draw
// frame counter, draw events switch), the global variables, the cameras, the room count with the
// last instance and tile ids, each room slot's presence flag and saved room, the virtual keys.

#include <cstdint>

class IBuffer;

namespace bw {
constexpr int32_t kGameStateTag = 853;
// Writes the whole state at the buffer's position.
void Main_GameStateWrite(IBuffer* buffer);
// Whether a load is queued (test support).
bool Main_GameLoadIsQueued();

// False when the file could not be written.
bool GameSave_ToFile(const char* name);
bool GameSave_ToBuffer(int32_t index);
void GameLoad_FromFile(const char* name);
bool GameLoad_FromBuffer(int32_t index);
// Applies the queued load, if any; true only when every part of the state was read.
bool GameLoad_ApplyQueued();

// game_save, game_save_buffer, game_load, game_load_buffer.
void Main_GameStateBuiltinsRegister();
}  // namespace bw
