// Graphics stand-ins for the sprite built-ins (see seams_assets_sprites.h). Owner: graphics.
#include "runner/graphics/seams_assets_sprites.h"

#include "runner/graphics/bitmap32.h"

// Takes the lowest id without an entry: with 0 and 1 taken, it returns 2. Only the bitmap's size
// is passed on, not its pixels.
int32_t GR_Texture_CreateFromBitmap(const CBitmap32& bitmap) {
  int32_t id = 0;
  while (GR_Texture_GetEntry(id) != nullptr) ++id;
  bw::TextureSeam_AddTexture(id, bitmap.width, bitmap.height, -1, false);
  return id;
}

void GR_Texture_Free(int32_t id) {
  // An id without an entry is ignored.
  if (TextureEntry* e = GR_Texture_GetEntry(id)) e->inUse = false;
}

namespace bw::seams_assets_sprites_detail {
int32_t g_batchFlushes = 0;
}

namespace Graphics {
void FlushBatch() { ++bw::seams_assets_sprites_detail::g_batchFlushes; }
}  // namespace Graphics

namespace bw {
// Returned by reference, so a test can also reset the count.
int32_t& SpriteTextureSeam_BatchFlushes() { return seams_assets_sprites_detail::g_batchFlushes; }
}  // namespace bw
