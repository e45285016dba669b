#pragma once
// Reading the game's global settings (GameOptions) from the OPTN chunk.

#include <cstdint>

#include "runner/base/game_options.h"

namespace bw {
class ChunkView;

void Main_OptionsLoadChunk(const ChunkView& c);

bool Options_Read(const uint8_t* body, uint32_t length, const uint8_t* image);
void Options_Reset();
}  // namespace bw
