/*
 * Renders glyphs through FreeType into equal cells of one texture, with the cells on a doubly
 * linked list whose tail is refilled next. Add drives it: it renders the glyph, has Rebuild lay
 * out a larger grid when the image does not fit, moves the tail slot to the head, writes the
 * pixels into the texture's pixel block and uploads that region. A glyph's x and y say where its
 * image lies and -1 says it has none, so taking a cell away also resets its glyph. The batch is
 * flushed before a cell that queued quads may sample is reused.
 */
#include "runner/draw/glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "runner/draw/fonts.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {
// FreeType lengths are 26.6 fixed point; pixels round up.
int32_t GlyphCachePixels(FT_Pos v) { return static_cast<int32_t>((v + 63) >> 6); }

// The coverage of pixel x of a bitmap row as an alpha byte.
uint8_t Coverage(const FT_Bitmap& b, const uint8_t* row, uint32_t x) {
  switch (b.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
      // The leftmost pixel is the highest bit: x = 10 tests bit 0x20 of byte 1.
      return (row[x >> 3] & (0x80u >> (x & 7))) != 0 ? 255 : 0;
    case FT_PIXEL_MODE_GRAY:
    case FT_PIXEL_MODE_LCD:
    case FT_PIXEL_MODE_LCD_V:
      return row[x];
    case FT_PIXEL_MODE_GRAY2:  // four levels, most significant pair first
      // 85 stretches levels 0 to 3 over 0 to 255: x = 5 reads byte 1 shifted by 4, and level 2
      // becomes 170.
      return static_cast<uint8_t>(((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 85);
    case FT_PIXEL_MODE_GRAY4:  // sixteen levels, high nibble first
      return static_cast<uint8_t>(((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 17);
    default:
      return 0;
  }
}
// For a mode not listed here Add skips the copy, and the cell stays as transparent as ClearRegion
// left it.
bool KnownMode(unsigned char mode) {
  return mode == FT_PIXEL_MODE_MONO || mode == FT_PIXEL_MODE_GRAY || mode == FT_PIXEL_MODE_LCD ||
         mode == FT_PIXEL_MODE_LCD_V || mode == FT_PIXEL_MODE_GRAY2 ||
         mode == FT_PIXEL_MODE_GRAY4;
}
// Widens the slot's ink box to take in the pixel (x, y) of its cell.
void GrowInk(GlyphCacheSlot* slot, int32_t x, int32_t y) {
  // An empty box is seeded from the pixel, since a minimum against its zeros would pin it to the
  // corner. Pixels (3, 4) and then (1, 6) give left 1, top 4, right 4, bottom 7.
  if (slot->inkRight <= slot->inkLeft) {
    slot->inkLeft = static_cast<int16_t>(x);
    slot->inkTop = static_cast<int16_t>(y);
    slot->inkRight = static_cast<int16_t>(x + 1);
    slot->inkBottom = static_cast<int16_t>(y + 1);
    return;
  }
  slot->inkLeft = static_cast<int16_t>(std::min<int32_t>(slot->inkLeft, x));
  slot->inkTop = static_cast<int16_t>(std::min<int32_t>(slot->inkTop, y));
  slot->inkRight = static_cast<int16_t>(std::max<int32_t>(slot->inkRight, x + 1));
  slot->inkBottom = static_cast<int16_t>(std::max<int32_t>(slot->inkBottom, y + 1));
}
GPUTexture* GlyphCacheTexture(int32_t index) {
  TextureEntry* e = index >= 0 ? GR_Texture_GetEntry(index) : nullptr;
  return e != nullptr ? e->texture : nullptr;
}
}  // namespace
}  // namespace bw

GlyphCache::GlyphCache(void* face, int32_t side, int32_t glyphCount, int32_t spread)
    : slotOf_(static_cast<size_t>(std::max(glyphCount, 0)), nullptr),
      face_(face),
      appliedSpread_(spread) {
  const int32_t index = bw::GR_Texture_Create(side, side, false, false, 6);
  GPUTexture* t = bw::GlyphCacheTexture(index);
  if (t == nullptr || t->pixelBlock == nullptr) {
    if (index >= 0) bw::GR_Texture_Free(index);
    bw::Runtime_ReportError("Couldn't initialise glyph cache due to missing texture");
    return;
  }
  textureIndex_ = index;
  // Add compares these sizes with the table entry's to tell whether the entry is still this
  // cache's texture.
  textureWidth_ = t->width;
  textureHeight_ = t->height;
  ClearRegion(0, 0, textureWidth_, textureHeight_);
}

GlyphCache::~GlyphCache() {
  // This writes to the glyph records the slots point at, so they must still be alive here.
  FreeSlots();
  if (textureIndex_ >= 0) {
    // Batched quads may still sample the texture.
    bw::Graphics::FlushBatch();
    bw::GR_Texture_Free(textureIndex_);
  }
}

void GlyphCache::ClearRegion(int32_t x, int32_t y, int32_t width, int32_t height) {
  GPUTexture* t = bw::GlyphCacheTexture(textureIndex_);
  if (t == nullptr || t->pixelBlock == nullptr) return;
  static constexpr uint8_t kClear[4] = {255, 255, 255, 0};  // white, fully transparent
  // The region is clipped to the texture. Only the pixel block changes; the upload is left to the
  // caller.
  for (int32_t r = std::max(y, 0); r < std::min(y + height, t->height); ++r) {
    uint8_t* p = t->pixelBlock + (static_cast<size_t>(r) * t->width + std::max(x, 0)) * 4;
    for (int32_t c = std::max(x, 0); c < std::min(x + width, t->width); ++c, p += 4)
      std::memcpy(p, kClear, 4);
  }
}

void GlyphCache::FreeSlots() {
  for (GlyphCacheSlot& s : slots_) {
    // A glyph that has since been given another cell keeps its position; only one that still
    // points at this cell is reset.
    if (s.glyph != nullptr && s.glyph->x == s.cellX && s.glyph->y == s.cellY) {
      s.glyph->x = -1;
      s.glyph->y = -1;
    }
  }
  slots_.clear();
  // These pointers lead into slots_, which has just been emptied, and would dangle.
  std::fill(slotOf_.begin(), slotOf_.end(), nullptr);
  head_ = tail_ = nullptr;
  slotCount_ = 0;
}

void GlyphCache::Rebuild() {
  bw::Graphics::FlushBatch();
  FreeSlots();
  if (cellWidth_ <= 0 || cellHeight_ <= 0) return;
  const int32_t stepX = cellWidth_ + 2 * paddingX_;
  const int32_t stepY = cellHeight_ + 2 * paddingY_;
  // With a 256 x 256 texture, 12 x 20 cells and padding 2, the steps are 16 and 24, giving 10 rows
  // of 16, or 160 slots. A cell too big for the texture still gets one slot, which Add then
  // rejects by its bounds.
  slotCount_ = std::max((textureHeight_ / stepY) * (textureWidth_ / stepX), 1);
  // The vector takes its full size before links into it are made; resizing it later would break
  // them.
  slots_.resize(static_cast<size_t>(slotCount_));
  int32_t x = paddingX_, y = paddingY_;
  for (int32_t i = 0; i < slotCount_; ++i) {
    GlyphCacheSlot& s = slots_[static_cast<size_t>(i)];
    s.cellX = x;
    s.cellY = y;
    s.previous = i > 0 ? &slots_[static_cast<size_t>(i - 1)] : nullptr;
    s.next = i + 1 < slotCount_ ? &slots_[static_cast<size_t>(i + 1)] : nullptr;
    x += stepX;
    if (x > textureWidth_ - paddingX_ - cellWidth_) {
      x = paddingX_;
      y += stepY;
    }
  }
  head_ = &slots_.front();
  tail_ = &slots_.back();
}

void GlyphCache::SetSDFMode(bool sdf) {
  if (sdf == sdfMode_) return;
  sdfMode_ = sdf;
  Rebuild();
}

void GlyphCache::SetAppliedSpread(int32_t spread) {
  if (spread == appliedSpread_) return;
  appliedSpread_ = spread;
  // Outside distance-field mode the images do not depend on the spread, so they can stay.
  if (sdfMode_) Rebuild();
}

GlyphCacheSlot* GlyphCache::Add(FontGlyph* glyph, int32_t frame, bool antialiased) {
  GPUTexture* t = bw::GlyphCacheTexture(textureIndex_);
  // The texture table may have been emptied under the cache (a launch ending): a texture of
  // another size in the slot is not the cache's.
  if (glyph == nullptr || t == nullptr || t->pixelBlock == nullptr || t->width != textureWidth_ ||
      t->height != textureHeight_)
    return nullptr;
  auto face = static_cast<FT_Face>(face_);
  // A character the face lacks gives index 0, which FreeType renders as the font's missing-glyph
  // shape.
  const FT_UInt index = FT_Get_Char_Index(face, glyph->character);
  bool rendered =
      FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
      FT_Render_Glyph(face->glyph, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) ==
          0;
  // The distance-field renderer works from the rendered bitmap, with the spread set last.
  if (rendered && sdfMode_) rendered = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) == 0;
  const FT_GlyphSlot g = face->glyph;
  int32_t top = 0;
  if (rendered) {
    // The blank rows between the ascender line and the image: 928 - 640 = 288 units is 4.5 pixels,
    // which rounds up to 5. It is negative for a glyph rising above the ascender.
    top = bw::GlyphCachePixels(face->size->metrics.ascender - g->metrics.horiBearingY);
    const int32_t neededHeight = static_cast<int32_t>(g->bitmap.rows) + std::max(top, 0);
    const auto neededWidth = static_cast<int32_t>(g->bitmap.width);
    // Cell sizes start at -1, so the first rendered glyph always enters here and creates the grid.
    // Later the cells only grow, and each growth drops the cached images.
    if (neededWidth > cellWidth_ || neededHeight > cellHeight_) {
      // An empty bitmap still gets a cell of one pixel, so the grid always has a slot.
      cellWidth_ = std::max({cellWidth_, neededWidth, 1});
      cellHeight_ = std::max({cellHeight_, neededHeight, 1});
      Rebuild();
    }
  }
  if (tail_ == nullptr) {
    // Nothing rendered yet gave the cells a size: there is no cell to put the glyph in.
    glyph->x = glyph->y = -1;
    return nullptr;
  }
  GlyphCacheSlot* slot = tail_;
  // With a single slot the head is also the tail, and unlinking it would leave the list without a
  // tail.
  if (slot != head_) {
    tail_ = slot->previous;
    tail_->next = nullptr;
    slot->previous = nullptr;
    slot->next = head_;
    head_->previous = slot;
    head_ = slot;
  }
  if (slot->glyph != nullptr) {
    // Quads of this frame may still sample the cell that is about to be overwritten.
    if (slot->lastUsedFrame == frame) bw::Graphics::FlushBatch();
    if (slot->glyph->x == slot->cellX && slot->glyph->y == slot->cellY) {
      slot->glyph->x = -1;
      slot->glyph->y = -1;
    }
  }
  slot->glyph = glyph;
  glyph->x = static_cast<int16_t>(slot->cellX);
  glyph->y = static_cast<int16_t>(slot->cellY);

  // The region takes in the padding, so the transparent border around the image is renewed with
  // it.
  const int32_t left = slot->cellX - paddingX_, regionTop = slot->cellY - paddingY_;
  const int32_t width = cellWidth_ + 2 * paddingX_, height = cellHeight_ + 2 * paddingY_;
  if (left < 0 || regionTop < 0 || left + width > textureWidth_ ||
      regionTop + height > textureHeight_) {
    bw::Value_MainConsolePrintf(
        "ERROR: Font cache too small for font glyph - cache size is %dx%d, glyph bounds are "
        "%d,%d to %d,%d\n",
        textureWidth_, textureHeight_, left, regionTop, left + width, regionTop + height);
    glyph->x = glyph->y = -1;
    // The slot is returned although nothing was drawn, so a caller has to look at the glyph's x
    // and y as well as for null.
    return slot;
  }
  ClearRegion(left, regionTop, width, height);
  slot->inkLeft = slot->inkTop = slot->inkRight = slot->inkBottom = 0;
  // When rendering failed, the glyph keeps its old metrics and its cell is uploaded blank.
  if (rendered) {
    const FT_Bitmap& b = g->bitmap;
    glyph->width = static_cast<int16_t>(b.width);
    glyph->shift = static_cast<int16_t>(bw::GlyphCachePixels(g->advance.x));
    glyph->offset = static_cast<int16_t>(bw::GlyphCachePixels(g->metrics.horiBearingX));
    // The overshoot above the ascender goes into yOffset, and the image starts at the cell's first
    // row.
    if (top < 0) {
      glyph->yOffset = static_cast<int16_t>(top);
      top = 0;
    }
    glyph->height = static_cast<int16_t>(top + static_cast<int32_t>(b.rows));
    const int32_t rows = std::min(static_cast<int32_t>(b.rows), cellHeight_ - top);
    const int32_t columns = std::min(static_cast<int32_t>(b.width), cellWidth_);
    const int32_t pitch = b.pitch < 0 ? -b.pitch : b.pitch;
    for (int32_t r = 0; r < rows && bw::KnownMode(b.pixel_mode); ++r) {
      // A negative pitch is read as rows stored bottom up: of 10 rows, output row 0 comes from
      // stored row 9.
      const int32_t source = b.pitch < 0 ? static_cast<int32_t>(b.rows) - 1 - r : r;
      const uint8_t* in = b.buffer + static_cast<size_t>(source) * static_cast<size_t>(pitch);
      uint8_t* out = t->pixelBlock +
                     (static_cast<size_t>(slot->cellY + top + r) * t->width + slot->cellX) * 4;
      for (int32_t c = 0; c < columns; ++c, out += 4) {
        out[0] = out[1] = out[2] = 255;
        out[3] = bw::Coverage(b, in, static_cast<uint32_t>(c));
        if (out[3] != 0) bw::GrowInk(slot, c, top + r);
      }
    }
  }
  bw::Graphics::UpdateTextureRegion(t, left, regionTop, width, height);
  return slot;
}
