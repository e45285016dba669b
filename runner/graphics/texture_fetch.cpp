#include "runner/graphics/texture_fetch.h"

#include <cstdlib>

#include "runner/graphics/texture_groups.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// Borrows the texture of another entry that has its own.
bool Borrow(TextureEntry* e, int32_t from, bool alwaysTrue) {
  if (from < 0 || !GR_Texture_EnsureLoaded(from, alwaysTrue, true, false, false)) return false;
  const TextureEntry* f = GR_Texture_GetEntry(from);
  if (f == nullptr || !Graphics_TextureEntryOwnsTexture(f)) return false;
  e->texture = f->texture;
  e->borrowed = 1;
  return true;
}

// Ensures the entry, looked up once by its index, is loaded (a draw looks it up only once).
bool EnsureLoaded(TextureEntry* e, int32_t index, bool alwaysTrue, bool force, bool synchronous,
                  bool groupAware) {
  const bool ready = Graphics_TextureEntryOwnsTexture(e);
  TextureLoadManager* m = Graphics_TextureLoaderGet();
  if (m == nullptr) return ready || alwaysTrue;
  if (!force && e->internalGroup == 0 && m->automaticLoading == 0) return ready || alwaysTrue;
  const bool asynchronous = !synchronous && m->asynchronousDefault != 0;
  const TextureGroup* g = Graphics_TextureGroupsAt(e->textureGroup);
  if (groupAware && g != nullptr && g->kind == 1) {
    if (g->loaded) return true;
    if (m->FindGroupRequest(e->textureGroup, 1) >= 0) return true;
    auto* r = new GroupRequest();
    r->id = m->NextGroupRequestId();
    r->group = e->textureGroup;
    r->prefetch = 1;
    m->ProcessGroupRequest(r, asynchronous);
    if (!asynchronous) delete r;
    return Graphics_TextureEntryOwnsTexture(e) || alwaysTrue;
  }
  if (ready) return true;
  if (m->FindPrefetchTextureRequest(index) != nullptr) return true;
  auto* r = new TextureRequest();
  r->id = m->NextTextureRequestId();
  r->textureIndex = index;
  r->prefetch = 1;
  m->ProcessTextureRequest(r, asynchronous);
  if (asynchronous) return true;
  std::free(r->bytes);
  delete r;
  return Graphics_TextureEntryOwnsTexture(e) || alwaysTrue;
}
}  // namespace
}  // namespace bw

bool bw::GR_Texture_EnsureLoaded(int32_t index, bool alwaysTrue, bool force, bool synchronous,
                                      bool groupAware) {
  TextureEntry* e = GR_Texture_GetEntry(index);
  if (e == nullptr) return false;
  return bw::EnsureLoaded(e, index, alwaysTrue, force, synchronous, groupAware);
}

TextureEntry* bw::GR_Texture_Get(int32_t index, bool alwaysTrue, bool force, bool synchronous,
                                      bool groupAware) {
  TextureEntry* e = GR_Texture_GetEntry(index);
  if (e == nullptr) return nullptr;
  if (bw::EnsureLoaded(e, index, alwaysTrue, force, synchronous, groupAware)) return e;
  if (Graphics_TextureEntryOwnsTexture(e)) {
    bw::Value_MainConsolePrintf("State error for texture %d\n", index);
    return e;
  }
  if (TextureLoadManager* m = bw::Graphics_TextureLoaderGet(); m != nullptr && m->fallbackSprite >= 0) {
    const bw::TextureSpriteHooks& h = bw::Graphics_TextureSpriteHooks();
    int32_t from = -1;
    if (h.firstFrameTexture != nullptr && h.firstFrameTexture(m->fallbackSprite, &from)) {
      if (from != index && bw::Borrow(e, from, true)) return e;
    }
  }
  if (const TexturePageEntry* f = bw::Graphics_TextureFallbackImage()) {
    if (f->textureIndex != index && bw::Borrow(e, f->textureIndex, false)) return e;
  }
  return nullptr;
}

GPUTexture* bw::GR_Texture_GetGPUTexture(int32_t index) {
  const TextureEntry* e = GR_Texture_Get(index, false, false, false, true);
  return e != nullptr && e->borrowed == 0 ? e->texture : nullptr;
}

void bw::GR_Texture_Preload(int32_t index) {
  if (GR_Texture_EnsureLoaded(index, false, false, false, true))
    GR_Texture_Get(index, false, true, false, true);
}

namespace bw {
namespace {
float UVOf(int32_t index, bool width) {
  const TextureEntry* e = GR_Texture_Get(index, true, false, false, true);
  if (e == nullptr) return 1.0f;
  return width ? e->imageWidth * e->texelWidth : e->imageHeight * e->texelHeight;
}
}  // namespace
}  // namespace bw

// Scripts hand texture indexes and page-entry addresses through the same value; an index is
// always below the table's size, so anything else is an address.
float bw::GR_Texture_GetUVWidth(int32_t index) { return index == -1 ? 1.0f : bw::UVOf(index, true); }
float bw::GR_Texture_GetUVHeight(int32_t index) { return index == -1 ? 1.0f : bw::UVOf(index, false); }
float bw::GR_Texture_GetUVWidth(const TexturePageEntry* entry) {
  return entry == nullptr ? 1.0f : bw::UVOf(entry->textureIndex, true);
}
float bw::GR_Texture_GetUVHeight(const TexturePageEntry* entry) {
  return entry == nullptr ? 1.0f : bw::UVOf(entry->textureIndex, false);
}

