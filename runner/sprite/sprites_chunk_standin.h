#pragma once
// Stand-in until runner/sprite builds the sprites' loading: the SPRT chunk reader, which notes
// on the main console that the chunk was passed over, and the sprite textures made once the
// graphics device exists, of which there are none yet.

#include <cstdint>

bool Sprites_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);

namespace bw {
void GameData_InitSpriteTextures();
}  // namespace bw
