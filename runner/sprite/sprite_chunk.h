#pragma once
// The game data file's sprite chunk ("SPRT"): one record per sprite asset, read into the sprite
// table. Frame entries and stored masks are not copied: the sprites refer into the loaded file.
// Every offset, count and length a record holds is checked against the file first; a bad one
// ends the load with the chunk's error instead of a read outside the file.

namespace bw {
class ChunkView;
}

namespace bw {
bool Sprite_LoadChunk(const bw::ChunkView& chunk);

// The frame arrays made for game-data sprites, shared by the copies CSprite::Assign makes; freed
// when the table is emptied for a new load or at shutdown.
void Sprite_ChunkFreeFrameArrays();
}  // namespace bw
