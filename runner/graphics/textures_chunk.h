#pragma once
// The TXTR chunk: one texture page per record, then the texture page entries (TPAG) renumbered
// from page numbers to the ids of the textures made here.

#include <vector>

namespace bw {
class ChunkView;
void Textures_LoadChunk(const ChunkView& c);
// Starts decoding the chunk's pages ahead of their first draw, while start-up goes on; a page
// whose flag in `leftToFirstDraw` is set (the list may be shorter than the chunk) is decoded when
// first drawn instead. Damage is left to the load, which reports it: a damaged chunk just starts
// nothing more.
void Graphics_TexturesDecodeAhead(const ChunkView& c, const std::vector<bool>& leftToFirstDraw);
}  // namespace bw
