#pragma once
// The TXTR chunk: one texture page per record, then the texture page entries (TPAG) renumbered
// from page numbers to the ids of the textures made here.

namespace bw {
class ChunkView;
void Textures_LoadChunk(const ChunkView& c);
// Starts decoding the chunk's pages ahead of their first draw, while start-up goes on. Damage is
// left to the load, which reports it: a damaged chunk just starts nothing more.
void Graphics_TexturesDecodeAhead(const ChunkView& c);
}  // namespace bw
