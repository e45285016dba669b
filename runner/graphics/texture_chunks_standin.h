#pragma once
// Stand-in until runner/graphics builds the texture loading: the readers of the embedded images
// (EMBI) and the texture groups (TGIN), which note on the main console that the chunk was passed
// over; the texture pages the TXTR reader makes and records; the end of the texture groups'
// load; the fallback texture made after the chunks.

#include <cstdint>

bool EmbeddedImages_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
bool TextureGroups_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
void Texture_CreateFallback();

namespace bw {
// Texture_CreateFromChunkData, returning the texture id; then the page's record: page number,
// group value, the extra word, and the size used while the texture has no bitmap yet.
int32_t Texture_CreatePage(const uint8_t* data, uint32_t length, bool flag);
void Texture_SetPageInfo(int32_t id, int32_t page, uint32_t group, uint32_t extra, int16_t width,
                         int16_t height);
void TextureGroups_FinishLoad();
}  // namespace bw
