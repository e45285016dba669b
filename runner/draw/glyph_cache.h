#pragma once
// A run-time font's glyph images: one texture divided into a grid of equal cells, each holding
// one rendered glyph. Glyphs are rendered when first drawn and the cells are reused least
// recently filled first; a glyph larger than the cells grows them and empties the cache.

#include <cstddef>
#include <cstdint>
#include <vector>

struct FontGlyph;

struct GlyphCacheSlot {
  GlyphCacheSlot* next = nullptr;
  GlyphCacheSlot* previous = nullptr;
  FontGlyph* glyph = nullptr;
  int32_t cellX = 0, cellY = 0;  // the interior's top-left on the texture
  int32_t lastUsedFrame = -1;
  // The inked part of the glyph image, relative to the cell's top-left (right and bottom
  // exclusive; empty when right <= left): every pixel of the image outside it is transparent.
  // A glyph image is as tall as the line above the glyph, so drawing only this part spares the
  // rasteriser most of each quad.
  int16_t inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
};

class GlyphCache {
 public:
  // A cache on a new side x side RGBA texture, rendering from the FreeType face (which the
  // font keeps); glyphCount sizes the per-glyph slot table. textureIndex is -1 when the
  // texture could not be made.
  GlyphCache(void* face, int32_t side, int32_t glyphCount, int32_t spread);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // Renders the glyph into the least recently filled cell and returns that slot; the glyph's x
  // and y become the cell's, or -1 when the cell lies outside the texture.
  GlyphCacheSlot* Add(FontGlyph* glyph, int32_t frame, bool antialiased);
  // Empties every cell and lays the grid out again for the current cell size.
  void Rebuild();
  void FreeSlots();

  void SetSDFMode(bool sdf);
  bool SDFMode() const { return sdfMode_; }
  int32_t AppliedSpread() const { return appliedSpread_; }
  void SetAppliedSpread(int32_t spread);

  int32_t TextureIndex() const { return textureIndex_; }
  int32_t TextureWidth() const { return textureWidth_; }
  int32_t TextureHeight() const { return textureHeight_; }
  int32_t CellWidth() const { return cellWidth_; }
  int32_t CellHeight() const { return cellHeight_; }
  int32_t SlotCount() const { return slotCount_; }

  // The slot of the glyph with that index in its font's table, or null.
  GlyphCacheSlot*& SlotOf(size_t glyphIndex) { return slotOf_[glyphIndex]; }

 private:
  void ClearRegion(int32_t x, int32_t y, int32_t width, int32_t height);

  GlyphCacheSlot* head_ = nullptr;
  GlyphCacheSlot* tail_ = nullptr;
  std::vector<GlyphCacheSlot> slots_;
  std::vector<GlyphCacheSlot*> slotOf_;
  void* face_ = nullptr;
  int32_t textureIndex_ = -1;
  int32_t slotCount_ = 0;
  int32_t cellWidth_ = -1, cellHeight_ = -1;
  int32_t textureWidth_ = 0, textureHeight_ = 0;
  int32_t paddingX_ = 2, paddingY_ = 2;
  bool sdfMode_ = false;
  int32_t appliedSpread_ = 8;
};
