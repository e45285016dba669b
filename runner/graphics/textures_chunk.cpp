// The TXTR chunk: one texture page per record, then the texture page entries (TPAG) renumbered
// from page numbers to the ids of the textures made here.

#include <cstring>
#include <vector>

#include "runner/base/game_data_state.h"
#include "runner/base/game_data_view.h"
#include "runner/graphics/texture_decode_ahead.h"
#include "runner/graphics/texture_groups.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/textures_chunk.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {

// Walks the chunk's page records twice during start-up, each page being a 28-byte record with its
// data offset at byte 24. The first walk only hands embedded image data to the decoder early, and
// swallows a GameDataError because the load meets the same records again. The load then makes one
// texture per record, collects the new ids by page number, and uses that table to rewrite the page
// field of the TPAG entries inside the game image itself.
void Graphics_TexturesDecodeAhead(const ChunkView& c, const std::vector<bool>& leftToFirstDraw) {
  try {
    const uint32_t n = c.ListCount();
    for (uint32_t i = 0; i < n; ++i) {
      if (i < leftToFirstDraw.size() && leftToFirstDraw[i]) continue;
      const uint32_t r = c.Record(c.ListEntry(i), 28);
      if (r == 0) continue;
      const uint32_t length = c.U32(uint64_t{r} + 8);
      const uint32_t data = c.U32(uint64_t{r} + 24);
      if (data == 0) continue;
      c.Need(data, length, "texture data");
      Graphics_TextureDecodeAheadStart(c.Image() + data, length);
    }
  } catch (const GameDataError&) {
  }
}

void Textures_LoadChunk(const ChunkView& c) {
  const uint32_t n = c.ListCount();
  // Indexed by page number; a page whose record is skipped below keeps -1.
  std::vector<int32_t> ids(n, -1);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t r = c.Record(c.ListEntry(i), 28);
    if (r == 0) continue;
    const uint32_t flags = c.U32(r);
    const uint32_t mips = c.U32(uint64_t{r} + 4);
    const uint32_t length = c.U32(uint64_t{r} + 8);
    const uint32_t data = c.U32(uint64_t{r} + 24);
    // The range is checked before a pointer into the image is formed; offset 0 means no embedded
    // data, so there is nothing to check.
    if (data != 0) c.Need(data, length, "texture data");
    const int32_t id =
        GR_Texture_CreateFromTXTR(data ? c.Image() + data : nullptr, length, (flags & 1) != 0);
    ids[i] = id;
    TextureEntry* e = GR_Texture_GetEntry(id);
    e->pageIndex = static_cast<int32_t>(i);
    e->indexInGroup = c.U32(uint64_t{r} + 20);
    e->generatedMips = mips;
    if (data == 0) {
      // A page kept in a file of its own: its size stands in until the file is loaded.
      const int16_t w = static_cast<int16_t>(c.U16(uint64_t{r} + 12));
      const int16_t h = static_cast<int16_t>(c.U16(uint64_t{r} + 16));
      e->imageWidth = e->textureWidth = w;
      e->imageHeight = e->textureHeight = h;
      // Size of one texel in texture coordinates: a width of 2048 gives 1/2048. A zero width gives
      // 1 instead of a division by zero.
      e->texelWidth = w != 0 ? 1.0f / w : 1.0f;
      e->texelHeight = h != 0 ? 1.0f / h : 1.0f;
    } else if (mips > 0 && e->texture != nullptr) {
      e->texture->flags |= 0x10u;
      e->texture->mipLevels = static_cast<int32_t>(mips);
    }
  }
  Graphics_TextureTableSetPageMap(ids.data(), static_cast<int32_t>(n));
  const GameDataState& g = g_GameData;
  if (g.texturePages != nullptr) {
    ChunkView tpag(c.Image(), c.ImageSize(), static_cast<uint32_t>(g.texturePages - c.Image()),
                   g.texturePagesLength, "TPAG");
    uint8_t* image = c.WritableImage();
    const uint32_t count = tpag.ListCount();
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t entry = tpag.Record(tpag.ListEntry(i), 22);
      if (entry == 0) continue;
      const int16_t page = static_cast<int16_t>(tpag.U16(uint64_t{entry} + 20));
      if (page < 0 || static_cast<uint32_t>(page) >= n) {
        Value_ErrorConsoleWrite("what!!!!\n");
        continue;
      }
      // With page 2 made as texture 7, the entry's field changes from 2 to 7. The field then no
      // longer holds a page number, so this pass must run just once over a loaded image.
      const uint16_t id = static_cast<uint16_t>(ids[page]);
      std::memcpy(image + entry + 20, &id, 2);
    }
  }
  TextureGroups_RemapTextures();
  TextureGroups_MarkEntries();
}

}  // namespace bw
