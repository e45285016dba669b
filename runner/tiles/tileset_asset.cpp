/*
 * Fills a tileset record either from a chunk of the game data file or from a run-time image, and
 * draws parts of it. A file record keeps raw pointers into the chunk's image, so that memory must
 * outlive it. For a run-time image, CreateTexture has to run before MakeImageEntry, which copies
 * the texture id into the entry it builds. DrawPart and GetTexture prefer the page entry and fall
 * back to the texture id.
 */
#include "runner/tiles/tileset_asset.h"

#include <cstddef>
#include <cstring>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/textured_quads.h"
#include "runner/base/game_data_view.h"

// These are defaulted here because the unique_ptr members need the complete CBitmap32 and
// TexturePageEntry, which the header only declares. A move keeps the owned entry at its heap
// address, so the copied pageEntry still points at it.
TilesetAsset::TilesetAsset() = default;
TilesetAsset::~TilesetAsset() = default;
TilesetAsset::TilesetAsset(TilesetAsset&&) noexcept = default;
TilesetAsset& TilesetAsset::operator=(TilesetAsset&&) noexcept = default;

void TilesetAsset::Init() { *this = TilesetAsset(); }

void TilesetAsset::Clear() {
  image.reset();
  ownedEntry.reset();
  pageEntry = nullptr;
  FreeTexture();
  width = height = 0;
  transparent = smooth = preload = false;
  tileWidth = tileHeight = separatorX = separatorY = columns = 0;
  reserved = 0xffffffffu;
}

void TilesetAsset::FreeTexture() {
  if (textureId >= 0) bw::GR_Texture_Free(textureId);
  textureId = -1;
}

void TilesetAsset::LoadFromChunk(const bw::ChunkView& c, uint32_t r) {
  Clear();
  c.Need(r, 24, "a background record");
  transparent = c.U32(uint64_t{r} + 4) != 0;
  smooth = c.U32(uint64_t{r} + 8) != 0;
  preload = c.U32(uint64_t{r} + 12) != 0;
  // An entry offset of 0 means the record has no page entry, and the size stays 0 from Clear.
  const uint32_t entry = c.Record(c.U32(uint64_t{r} + 16), sizeof(TexturePageEntry));
  if (entry != 0) {
    pageEntry = c.Image() + entry;
    width = static_cast<int16_t>(c.U16(uint64_t{entry} + offsetof(TexturePageEntry, boundingWidth)));
    height = static_cast<int16_t>(c.U16(uint64_t{entry} + offsetof(TexturePageEntry, boundingHeight)));
  }
  // Below version 2 the record ends after 24 bytes, so the tile geometry must not be read.
  if (c.U32(uint64_t{r} + 20) < 2) return;
  c.Need(r, 64, "a background record");
  tileWidth = c.I32(uint64_t{r} + 24);
  tileHeight = c.I32(uint64_t{r} + 28);
  separatorX = c.I32(uint64_t{r} + 32);
  separatorY = c.I32(uint64_t{r} + 36);
  columns = c.I32(uint64_t{r} + 40);
  framesPerTile = c.I32(uint64_t{r} + 44);
  tileCount = c.I32(uint64_t{r} + 48);
  reserved = c.U32(uint64_t{r} + 52);
  frameLengthMicros = c.U64(uint64_t{r} + 56);
  // Negative counts are refused before the casts below would turn them into huge sizes. Two
  // non-negative 32-bit counts times 4 still fit in 64 bits: 10 tiles of 2 frames need 80 bytes.
  if (tileCount < 0 || framesPerTile < 0) c.Fail("a tileset has a negative tile count");
  c.NeedList(uint64_t{r} + 64, uint64_t(tileCount) * uint64_t(framesPerTile) * 4, "a tile frame table");
  frames = reinterpret_cast<const uint32_t*>(c.Image() + r + 64);
}

void TilesetAsset::CreateTexture() {
  // The old texture goes first, so repeated calls do not leak one and a record without an image
  // ends at -1.
  FreeTexture();
  if (image == nullptr) return;
  textureId = bw::GR_Texture_CreateFromBitmap(image.get());
  if (preload && textureId >= 0) bw::GR_Texture_Preload(textureId);
}

void TilesetAsset::MakeImageEntry() {
  // An entry with no owned counterpart came from the file. An owned one is rebuilt, since the
  // texture id may have changed.
  if (pageEntry != nullptr && ownedEntry == nullptr) return;
  ownedEntry.reset();
  pageEntry = nullptr;
  if (image == nullptr) return;
  const auto w = static_cast<int16_t>(image->width), h = static_cast<int16_t>(image->height);
  ownedEntry = std::make_unique<TexturePageEntry>(
      TexturePageEntry{0, 0, w, h, 0, 0, w, h, w, h, static_cast<int16_t>(textureId)});
  pageEntry = reinterpret_cast<const uint8_t*>(ownedEntry.get());
}

int32_t TilesetAsset::GetWidth() const { return width; }
int32_t TilesetAsset::GetHeight() const { return height; }

void* TilesetAsset::GetTexture() const {
  if (pageEntry != nullptr) return const_cast<uint8_t*>(pageEntry);
  // The index itself becomes the pointer bits, so -1 gives an all-ones pointer, not null.
  return reinterpret_cast<void*>(static_cast<intptr_t>(textureId));
}

bool TilesetAsset::DrawPart(float left, float top, float w, float h, float x, float y,
                            float xscale, float yscale, float angle, uint32_t c1, uint32_t c2,
                            uint32_t c3, uint32_t c4, float alpha) const {
  const float radians = angle * 3.1415927f / 180.0f;
  if (pageEntry != nullptr) {
    // Entries inside the file need not be aligned: draw from a copy.
    TexturePageEntry e;
    std::memcpy(&e, pageEntry, sizeof e);
    return bw::GR_TPE_DrawGeneral(&e, left, top, w, h, x, y, xscale, yscale, radians, c1, c2, c3, c4,
                                       alpha);
  }
  return bw::GR_Texture_DrawGeneral(textureId, left, top, w, h, x, y, xscale, yscale, radians, c1, c2,
                                         c3, c4, alpha);
}

void bw::TilesetAsset_Delete(TilesetAsset* tileset) {
  if (tileset == nullptr) return;
  // The destructor leaves the texture alone, so Clear has to free it first.
  tileset->Clear();
  delete tileset;
}
