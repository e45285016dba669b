#pragma once
// The tileset (background) record: its image on a texture page, or a run-time image with a
// texture and page entry of its own, and the geometry of its tiles. Records read from the game
// data file point into it for their page entry and tile table and own neither; a record given a
// run-time image owns the image, the page entry made for it and the texture.

#include <cstdint>
#include <memory>

class CBitmap32;
struct TexturePageEntry;
namespace bw {
class ChunkView;
}

struct TilesetAsset {
  TilesetAsset();
  // Frees what the record owns in memory; the texture is the table's to free (FreeTexture).
  ~TilesetAsset();
  TilesetAsset(TilesetAsset&&) noexcept;
  TilesetAsset& operator=(TilesetAsset&&) noexcept;

  int32_t width = 0, height = 0;  // the page entry's uncropped size
  bool transparent = false, smooth = false, preload = false;
  int32_t textureId = -1;  // the texture made for a run-time image; -1 none
  std::unique_ptr<CBitmap32> image;  // a run-time image (RGBA), or none
  const uint8_t* pageEntry = nullptr;  // a TexturePageEntry, inside the image or `ownedEntry`
  std::unique_ptr<TexturePageEntry> ownedEntry;  // the entry made for the run-time image
  int32_t tileWidth = 0, tileHeight = 0, separatorX = 0, separatorY = 0, columns = 0;
  int32_t framesPerTile = 0, tileCount = 0;
  uint32_t reserved = 0xffffffffu;  // the record's eighth geometry word, read by nothing
  uint64_t frameLengthMicros = 0;
  const uint32_t* frames = nullptr;  // tileCount * framesPerTile entries, in the image
  int32_t maskSprite = -1;  // the sprite carrying the tiles' collision masks, -1 until made

  // The empty record (what the owned parts held is let go, the texture is not freed).
  void Init();
  // Clear, then the BGND record at `record`, every offset checked against the file.
  void LoadFromChunk(const bw::ChunkView& c, uint32_t record);
  // Frees the image, an owned page entry and the texture; the size, flags and tile layout become
  // 0 (the eighth word -1). The frame count, tile count, frame length and tile table stay.
  void Clear();
  void FreeTexture();
  // A new texture from the image (none without one), made ready at once when preloaded.
  void CreateTexture();
  // A page entry covering the whole run-time image on its texture. A page entry from the file is
  // kept; without an image there is nothing to cover and no entry is made.
  void MakeImageEntry();
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  // The pointer payload scripts see: the page entry's address, else the run-time texture index.
  void* GetTexture() const;
  // Part of the image with four corner colours (TL, TR, BR, BL) under one alpha, turned by
  // `angle` degrees; false when nothing could be drawn.
  bool DrawPart(float left, float top, float w, float h, float x, float y, float xscale,
                float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                float alpha) const;
};

namespace bw {
// Clears and frees a record.
void TilesetAsset_Delete(TilesetAsset* tileset);
}  // namespace bw
