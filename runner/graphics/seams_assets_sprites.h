#pragma once
// Stand-ins for the graphics services the sprite built-ins reach beyond the texture records of
// seams_assets_world_textures.h (owner: graphics): textures made from frame bitmaps and freed,
// and the draw of the pending vertex batch. Nothing reaches the device until the graphics
// subsystem replaces this file.

#include <cstdint>

#include "runner/graphics/seams_assets_world_textures.h"

class CBitmap32;

// A new texture holding the bitmap (its device texture not made yet); its id.
int32_t GR_Texture_CreateFromBitmap(const CBitmap32& bitmap);
// The id's entry stops being in use.
void GR_Texture_Free(int32_t id);

namespace Graphics {
// Draws and empties the pending vertex batch.
void FlushBatch();
}  // namespace Graphics

namespace bw {
// Pending-batch draws seen (test support).
int32_t& SpriteTextureSeam_BatchFlushes();
}  // namespace bw
