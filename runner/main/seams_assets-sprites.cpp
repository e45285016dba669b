// Graphics stand-ins for the sprite built-ins (see seams_assets-sprites.h). Owner: graphics.
#include "runner/main/seams_assets-sprites.h"

#include <memory>
#include <vector>

#include "runner/graphics/bitmap32.h"

namespace bw::seams_assets_sprites_detail {
// The slot owns the texture and entry.texture points at it. Holding it by unique_ptr keeps its
// address fixed when the table grows and slots move.
struct Slot {
  TextureEntry entry;
  std::unique_ptr<GPUTexture> texture;
};
std::vector<Slot>& Textures() {
  static std::vector<Slot> table;
  return table;
}
TextureSeamLog g_log;
}  // namespace bw::seams_assets_sprites_detail

namespace tsd = bw::seams_assets_sprites_detail;

// Null for an id out of range or a freed slot. The pointer leads into the vector, so it must not
// be kept across a call that creates a texture or resets the table.
TextureEntry* GR_Texture_GetEntry(int32_t id) {
  auto& t = tsd::Textures();
  if (id < 0 || static_cast<size_t>(id) >= t.size() || !t[id].entry.inUse) return nullptr;
  return &t[id].entry;
}

TextureEntry* GR_Texture_Get(int32_t id, bool) { return GR_Texture_GetEntry(id); }

// The slot stays in the table, so other ids do not shift, and its id becomes free for reuse.
void GR_Texture_Free(int32_t id) {
  auto& t = tsd::Textures();
  if (id < 0 || static_cast<size_t>(id) >= t.size()) return;
  t[id].entry = TextureEntry();
  t[id].texture.reset();
}

// Takes the lowest free id: with 0, 1 and 2 in use and 1 freed, the next texture gets 1. Width and
// height are taken over from the bitmap, its pixels are not.
int32_t GR_Texture_CreateFromBitmap(const CBitmap32& bitmap) {
  auto& t = tsd::Textures();
  size_t id = 0;
  while (id < t.size() && t[id].entry.inUse) ++id;
  if (id == t.size()) t.emplace_back();
  tsd::Slot& s = t[id];
  s.texture = std::make_unique<GPUTexture>();
  s.texture->width = bitmap.width;
  s.texture->height = bitmap.height;
  s.texture->id = static_cast<int32_t>(id);
  s.entry = TextureEntry();
  s.entry.inUse = true;
  s.entry.texture = s.texture.get();
  return static_cast<int32_t>(id);
}

void TextureGroup_RefreshStatus(int32_t group) {
  ++tsd::g_log.statusRefreshes;
  tsd::g_log.lastRefreshedGroup = group;
}

namespace Graphics {
void PrepareTexture(GPUTexture* texture) {
  if (texture == nullptr) return;
  // Sets one bit that FlushTexture clears, leaving the others alone. The counter rises on each
  // call with a texture, even if the bit was already set.
  texture->state |= 0x80;
  ++tsd::g_log.prepared;
}
void FlushTexture(GPUTexture* texture) {
  if (texture == nullptr) return;
  texture->state &= ~0x80u;
  ++tsd::g_log.flushed;
}
void FlushBatch() { ++tsd::g_log.batchFlushes; }
}  // namespace Graphics

namespace bw {
TextureSeamLog& TextureSeam_Log() { return tsd::g_log; }
void TextureSeam_SetGroup(int32_t id, int32_t group) {
  if (TextureEntry* e = GR_Texture_GetEntry(id)) e->group = group;
}
void TextureSeam_SetBorrowed(int32_t id, bool borrowed) {
  if (TextureEntry* e = GR_Texture_GetEntry(id)) e->borrowedFallback = borrowed;
}
void TextureSeam_Reset() {
  // Frees every texture, so ids start from 0 again and earlier pointers are invalid.
  tsd::Textures().clear();
  tsd::g_log = TextureSeamLog();
}
}  // namespace bw
