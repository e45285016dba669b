/*
 * Hands out texture indexes and keeps the entry behind each one. The create functions take a slot
 * through GR_Texture_AllocSlot, attach a GPUTexture to it and record its sizes; most go through
 * Adopt, which takes a slot only once there is a texture. The slot number is also written into the
 * texture, so entry and texture point at each other. GR_Texture_Free releases what an entry owns
 * and makes run-time slots reusable, while slots of data file pages stay taken. All of it works on
 * g_entries and on one Table with the page map, the fallback image and the lowest slot worth
 * searching.
 */
#include "runner/graphics/texture_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/embedded_images.h"
#include "runner/graphics/texture_decode_ahead.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw::graphics {

// Entries are held by pointer, so growing the vector leaves a TextureEntry* obtained earlier
// valid; it dies only when the table is cleared.
std::vector<std::unique_ptr<TextureEntry>> g_entries;

namespace {

struct Table {
  std::vector<int32_t> pageMap;
  const TexturePageEntry* fallback = nullptr;
  // No slot below this one is free: a build that makes hundreds of textures in a row (a sprite's
  // frames) finds its next slot without walking every slot taken before it.
  size_t firstFree = 0;
};
Table& T() {
  static Table t;
  return t;
}

void Reset(TextureEntry* e) {
  *e = TextureEntry{};
  e->pageIndex = -1;
  e->textureGroup = -1;
}

// The image size is what the caller asked for and the texture size what was really made; the two
// can differ. Texel sizes come from the texture size, so 256 wide gives 1/256, and a size of 0
// gives 1 instead of a division by zero.
void FillSizes(TextureEntry* e, int32_t imageW, int32_t imageH, int32_t texW, int32_t texH) {
  e->imageWidth = static_cast<int16_t>(imageW);
  e->imageHeight = static_cast<int16_t>(imageH);
  e->textureWidth = static_cast<int16_t>(texW);
  e->textureHeight = static_cast<int16_t>(texH);
  e->texelWidth = texW > 0 ? 1.0f / static_cast<float>(texW) : 1.0f;
  e->texelHeight = texH > 0 ? 1.0f / static_cast<float>(texH) : 1.0f;
}

// A new in-use slot owning the texture (none gives -1: data of no known kind makes no entry).
int32_t Adopt(GPUTexture* t) {
  if (t == nullptr) return -1;
  const int32_t slot = GR_Texture_AllocSlot();
  TextureEntry* e = g_entries[static_cast<size_t>(slot)].get();
  t->textureIndex = slot;
  e->texture = t;
  e->inUse = 1;
  e->borrowed = 0;
  return slot;
}


}  // namespace
}  // namespace bw::graphics

namespace ttd = bw::graphics;

// Reuses the lowest free slot or appends one. The slot comes back reset but not yet marked in use:
// the caller must set inUse, or GR_Texture_GetEntry answers null for it.
int32_t bw::GR_Texture_AllocSlot() {
  auto& t = ttd::T();
  auto& entries = ttd::g_entries;
  for (size_t i = std::min(t.firstFree, entries.size()); i < entries.size(); ++i)
    if (entries[i]->inUse == 0) {
      ttd::Reset(entries[i].get());
      t.firstFree = i + 1;
      return static_cast<int32_t>(i);
    }
  entries.push_back(std::make_unique<TextureEntry>());
  ttd::Reset(entries.back().get());
  t.firstFree = entries.size();
  return static_cast<int32_t>(entries.size() - 1);
}

// The slot is taken before the data is looked at and returned in use even without a texture, so a
// bad page still has an index of its own. Such a page gets 1 by 1 sizes.
int32_t bw::GR_Texture_CreateFromTXTR(const uint8_t* data, uint32_t size, bool allowDownscale) {
  const int32_t slot = GR_Texture_AllocSlot();
  TextureEntry* e = ttd::g_entries[static_cast<size_t>(slot)].get();
  if (data != nullptr) {
    TextureInfo info;
    GPUTexture* t = Graphics::CreateTextureFromFileData(data, size, &info, allowDownscale);
    if (t != nullptr) {
      t->textureIndex = slot;
      e->texture = t;
      ttd::FillSizes(e, info.width, info.height, info.width, info.height);
    } else {
      // Page data of no known image kind: the page keeps no texture and draws nothing.
      bw::Value_MainConsolePrintf("Texture page %d is not an image the runner can read\n", slot);
      ttd::FillSizes(e, 1, 1, 1, 1);
    }
  } else {
    ttd::FillSizes(e, 1, 1, 1, 1);
    e->texelWidth = e->texelHeight = 1.0f;
  }
  e->inUse = 1;
  e->borrowed = 0;
  return slot;
}

int32_t bw::GR_Texture_CreateFromData(int32_t width, int32_t height, const uint8_t* data,
                                           uint32_t size, int32_t format) {
  // b is the bytes per pixel that the size check below assumes for the format; formats not listed
  // count as 1.
  int32_t b = 1;
  if (format == 6 || format == 8 || format == 10) b = 4;
  else if (format == 9 || format == 11 || format == 13) b = 2;
  else if (format == 14) b = 8;
  else if (format == 15) b = 16;
  TextureInfo info;
  GPUTexture* t;
  // The size alone decides how the data is read: 64 by 32 in format 6 is raw pixels at exactly
  // 8192 bytes, and image file data at any other size. The product is taken in 64 bits because
  // 65536 by 65536 would wrap to 0 in 32.
  if (uint64_t{size} == uint64_t(uint32_t(width)) * uint32_t(height) * uint32_t(b)) {
    t = Graphics::CreateTextureFromPixels(data, static_cast<int32_t>(size), width, height, &info, format);
  } else {
    // Image file data: the texture keeps it, so it gets a copy of its own.
    auto* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(copy, data, size);
    t = Graphics::CreateTextureFromFileData(copy, size, &info, false);
    // The block passes to the texture only when one is made, so on refusal it is still ours to
    // free.
    if (t == nullptr) std::free(copy);
  }
  const int32_t slot = ttd::Adopt(t);
  if (slot < 0) return -1;
  TextureEntry* e = ttd::g_entries[static_cast<size_t>(slot)].get();
  ttd::FillSizes(e, width, height, info.width, info.height);
  return slot;
}

int32_t bw::GR_Texture_CreateFromBitmap(const CBitmap32* bitmap) {
  if (bitmap == nullptr) return -1;
  return GR_Texture_CreateFromData(bitmap->width, bitmap->height,
                                        reinterpret_cast<const uint8_t*>(bitmap->pixels.data()),
                                        static_cast<uint32_t>(bitmap->pixels.size() * 4), 6);
}

int32_t bw::GR_Texture_Create(int32_t width, int32_t height, bool renderTarget, bool withDepth,
                                   int32_t format) {
  // withDepth counts only together with renderTarget: both set give 0xA, withDepth alone gives 0.
  uint32_t flags = 0;
  if (renderTarget) {
    flags = 0x2;
    if (withDepth) flags |= 0x8;
  }
  // Depth formats make a depth texture (a surface's depth buffer), never a pixel copy.
  if (format == 7 || format == 8) flags |= 0x4;
  GPUTexture* t = Graphics::CreateTexture(width, height, 0, flags, format);
  const int32_t slot = ttd::Adopt(t);
  TextureEntry* e = ttd::g_entries[static_cast<size_t>(slot)].get();
  ttd::FillSizes(e, width, height, t->width, t->height);
  e->imageWidth = static_cast<int16_t>(width);
  e->imageHeight = static_cast<int16_t>(height);
  return slot;
}

int32_t bw::GR_Texture_CreateFromFileData(const uint8_t* data, uint32_t size) {
  TextureInfo info;
  GPUTexture* t = Graphics::CreateTextureFromFileData(data, size, &info, false);
  const int32_t slot = ttd::Adopt(t);
  if (slot < 0) return -1;
  ttd::FillSizes(ttd::g_entries[static_cast<size_t>(slot)].get(), info.width, info.height,
                 info.width, info.height);
  return slot;
}

int32_t bw::GR_Texture_CreateFromAlphaMap(int32_t width, int32_t height, const uint8_t* alpha) {
  if (width <= 0 || height <= 0 || alpha == nullptr) return -1;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  // White pixels with the map's value in the top byte: alpha 0x80 becomes 0x80FFFFFF.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x00FFFFFFu | uint32_t{alpha[i]} << 24;
  const int32_t slot = ttd::Adopt(Graphics::CreateTexture(width, height, 0, 0, 6));
  TextureEntry* e = ttd::g_entries[static_cast<size_t>(slot)].get();
  ttd::FillSizes(e, width, height, e->texture->width, e->texture->height);
  // The entry owns the texture just made: fetching it would answer the entry itself.
  TextureEntry* got = GR_Texture_GetEntry(slot);
  if (got != nullptr && got->borrowed == 0 &&
      Graphics::CopySurface(got->texture, got->imageWidth, got->imageHeight, pixels.data(),
                            static_cast<int32_t>(pixels.size() * 4), 6))
    return slot;
  // The entry has no page position, so this frees the texture and the slot as well.
  GR_Texture_Free(slot);
  return -1;
}


namespace bw::graphics {
namespace {

// Frees only an owned texture; a borrowed one belongs to the fallback. The entryFreed hook runs
// even if the entry held nothing.
void FreeEntry(TextureEntry* e) {
  if (Graphics_TextureEntryOwnsTexture(e)) {
    GPUTexture* t = e->texture;
    e->texture = nullptr;
    Graphics::FreeTexture(t);
  }
  if (Graphics_TextureTableHooks().entryFreed != nullptr) Graphics_TextureTableHooks().entryFreed(e->textureGroup);
  // A data file page keeps its slot, so its index is not given to another texture while the page
  // is unloaded.
  if (e->pageIndex == -1) e->inUse = 0;
}
}  // namespace
}  // namespace bw::graphics

void bw::GR_Texture_Free(int32_t index) {
  auto& entries = ttd::g_entries;
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return;
  ttd::FreeEntry(entries[static_cast<size_t>(index)].get());
  // With firstFree at 10, freeing run-time slot 4 lowers it to 4, and the next allocation takes
  // slot 4. A page's slot is still in use and leaves it alone.
  if (entries[static_cast<size_t>(index)]->inUse == 0)
    ttd::T().firstFree = std::min(ttd::T().firstFree, static_cast<size_t>(index));
}

void bw::GR_Texture_FreeAll() {
  // Runs first, while the entries and their indexes still exist for the hook to use.
  if (bw::Graphics_TextureTableHooks().beforeFreeAll != nullptr) bw::Graphics_TextureTableHooks().beforeFreeAll();
  bw::Graphics_TextureDecodeAheadDropAll();  // a page not drawn by now never will be
  auto& t = ttd::T();
  for (const auto& e : ttd::g_entries) ttd::FreeEntry(e.get());
  ttd::g_entries.clear();
  t.pageMap.clear();
  t.firstFree = 0;
}

// Drops the entries alone: no texture is freed, no hook runs and the page map stays, unlike
// GR_Texture_FreeAll.
void bw::GR_Texture_ClearTable() {
  ttd::g_entries.clear();
  ttd::T().firstFree = 0;
}

void bw::GR_Texture_FindFallback() {
  const EmbeddedImage* image = EmbeddedTexture_Find("fallbacktexture", true);
  ttd::T().fallback = image != nullptr ? image->entry : nullptr;
}

namespace bw {
// The static inside the function is built on first call, so hooks can be filled while other files'
// globals are still being initialised.
TextureTableHooks& Graphics_TextureTableHooks() {
  static TextureTableHooks hooks;
  return hooks;
}

// Counts freed slots too, so it bounds the indexes and is not the number of live textures.
int32_t Graphics_TextureTableCount() { return static_cast<int32_t>(ttd::g_entries.size()); }
int32_t Graphics_TextureTablePageTexture(int32_t page) {
  const auto& map = ttd::T().pageMap;
  return page >= 0 && static_cast<size_t>(page) < map.size() ? map[static_cast<size_t>(page)] : -1;
}
// Copies the array, replacing the former map; indexes must hold count values.
void Graphics_TextureTableSetPageMap(const int32_t* indexes, int32_t count) {
  ttd::T().pageMap.assign(indexes, indexes + count);
}
const TexturePageEntry* Graphics_TextureFallbackImage() { return ttd::T().fallback; }
}  // namespace bw

