#pragma once
// The TXTR chunk: one texture page per record, then the texture page entries (TPAG) renumbered
// from page numbers to the ids of the textures made here.

namespace bw {
class ChunkView;
void Textures_LoadChunk(const ChunkView& c);
}  // namespace bw
