/*
 * Keeps a map from surface id to a record of texture-table indices and sizes, next to the
 * application surface's id and tracked size. Creating over an existing id, resizing and freeing
 * all drop old textures through Surface_ReleaseTextures, which first has the surface stack unbind
 * them by way of a hook. A resize empties the record and then creates into it under the same id.
 * During static initialisation the texture table is given Surface_FreeAll to call before it drops
 * its own entries.
 */
#include "runner/graphics/surface_table.h"

#include <map>
#include <vector>

#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

SurfaceEntry* Surface_ReleaseTextures(int32_t id);

constexpr int32_t kDepthFormat = 8;

struct SurfaceTableState {
  // Map nodes do not move, so a SurfaceEntry pointer stays valid while other ids come and go,
  // until its own id is erased.
  std::map<int32_t, SurfaceEntry> surfaces;
  int32_t nextId = 0;
  bool depthEnabled = true;
  ApplicationSurfaceState application;
};
SurfaceTableState& TableState() {
  static SurfaceTableState s;
  return s;
}

// A failed creation leaves no record; the application surface then reports 1 x 1.
int32_t CreationFailed(int32_t id) {
  SurfaceTableState& s = TableState();
  // Ids that get here are 0 or more, so the negative kNoApplicationSurface does not match.
  if (id == s.application.id) {
    s.application.trackedWidth = 1;
    s.application.trackedHeight = 1;
  }
  s.surfaces.erase(id);
  return -1;
}

}  // namespace
}  // namespace bw

int32_t bw::Surface_Create(int32_t width, int32_t height, int32_t id, int32_t format) {
  if (width <= 0 || height <= 0 || !GR_Surface_FormatSupported(format)) return -1;
  bw::SurfaceTableState& s = bw::TableState();
  if (id < 0) {
    // The search steps over ids that callers chose themselves: with nextId 5 and ids 5 and 6
    // taken, the new id is 7 and nextId becomes 8.
    id = s.nextId;
    while (s.surfaces.count(id) != 0) ++id;
    s.nextId = id + 1;
  } else if (s.surfaces.count(id) != 0) {
    // Made again in its record: what the record still holds goes first.
    Surface_ReleaseTextures(id);
  }
  SurfaceEntry& e = s.surfaces[id];
  e = SurfaceEntry{};
  e.id = id;
  e.texture = GR_Texture_Create(width, height, true, false, format);
  if (e.texture < 0) return bw::CreationFailed(id);
  // The flag is read at each creation, so a resize made after it changed can add or drop the depth
  // texture.
  if (s.depthEnabled) {
    e.depthTexture = GR_Texture_Create(width, height, false, false, bw::kDepthFormat);
    if (e.depthTexture < 0) {
      // The record holds the only copy of this index and is about to be erased, so the colour
      // texture has to be freed first.
      GR_Texture_Free(e.texture);
      return bw::CreationFailed(id);
    }
  }
  e.width = width;
  e.height = height;
  e.format = format;
  if (id == s.application.id) {
    s.application.trackedWidth = width;
    s.application.trackedHeight = height;
  }
  return id;
}

namespace bw {
namespace {

// Releases the surface's textures, first letting go of it where it is a target
// (Graphics_SurfaceStackLetGo); the entry stays (null when absent).
SurfaceEntry* Surface_ReleaseTextures(int32_t id) {
  SurfaceEntry* e = Surface_Get(id);
  if (e == nullptr) return nullptr;
  // Unbinding comes before the frees, or a render target could still point at a freed texture.
  if (bw::Graphics_SurfaceTableHooks().letGo != nullptr) bw::Graphics_SurfaceTableHooks().letGo(id);
  const int32_t colour = e->texture, depth = e->depthTexture;
  // Cleared before the frees, so a lookup through the record gives -1 rather than a freed index.
  e->texture = -1;
  e->depthTexture = -1;
  GR_Texture_Free(colour);
  GR_Texture_Free(depth);
  return e;
}

}  // namespace
}  // namespace bw

void bw::Surface_Free(int32_t id, bool force) {
  if (!force && id == bw::TableState().application.id) return;
  // Queued draws may still use these textures, so they go out before the release.
  Graphics::FlushBatch();
  if (Surface_ReleaseTextures(id) == nullptr) return;
  bw::TableState().surfaces.erase(id);
}

void bw::Surface_FreeAll() {
  bw::SurfaceTableState& s = bw::TableState();
  // The records stay in the map until the loop ends, so the hook can still look up any surface
  // while targets are popped.
  for (const int32_t id : bw::Graphics_SurfaceIds()) Surface_ReleaseTextures(id);
  s.surfaces.clear();
  s.application.id = bw::kNoApplicationSurface;
}

bool bw::Surface_Resize(int32_t id, int32_t width, int32_t height) {
  // Being in use includes targets saved in lower stack entries, not just the ones bound now. An
  // unfilled hook counts as not in use.
  if (bw::Graphics_SurfaceTableHooks().inUse != nullptr && bw::Graphics_SurfaceTableHooks().inUse(id)) {
    bw::Runtime_ReportError(
        "Surface in use via surface_set_target(). It can not be resized until it has been "
        "removed from the surface stack.");
    return false;
  }
  Graphics::FlushBatch();
  SurfaceEntry* e = Surface_ReleaseTextures(id);
  if (e == nullptr) return false;
  e->width = e->height = 0;
  bw::SurfaceTableState& s = bw::TableState();
  // Size queries answer 1 x 1 from here until a successful creation stores the new size.
  if (id == s.application.id) {
    s.application.trackedWidth = 1;
    s.application.trackedHeight = 1;
  }
  // A resized surface always comes back as rgba8unorm, whatever it was before.
  if (Surface_Create(width, height, id, 6) >= 0) return true;
  // Surface_Create returns early for a non-positive size or unsupported format without touching
  // the record, so the emptied record is erased here. After a texture failure it is already gone
  // and this changes nothing.
  bw::CreationFailed(id);
  return false;
}

bool bw::Surface_Exists(int32_t id) { return bw::TableState().surfaces.count(id) != 0; }

namespace bw {

int32_t Graphics_SurfaceCount() { return static_cast<int32_t>(TableState().surfaces.size()); }

std::vector<int32_t> Graphics_SurfaceIds() {
  std::vector<int32_t> ids;
  for (const auto& entry : TableState().surfaces) ids.push_back(entry.first);
  return ids;
}

}  // namespace bw

SurfaceEntry* bw::Surface_Get(int32_t id) {
  auto& surfaces = bw::TableState().surfaces;
  auto it = surfaces.find(id);
  return it == surfaces.end() ? nullptr : &it->second;
}

int32_t bw::Surface_GetWidth(int32_t id) {
  const bw::SurfaceTableState& s = bw::TableState();
  // The tracked size answers even when the record is gone, so after a failed creation the
  // application surface gives 1 here, not -1.
  if (id == s.application.id) return s.application.trackedWidth;
  const SurfaceEntry* e = Surface_Get(id);
  return e != nullptr ? e->width : -1;
}

int32_t bw::Surface_GetHeight(int32_t id) {
  const bw::SurfaceTableState& s = bw::TableState();
  if (id == s.application.id) return s.application.trackedHeight;
  const SurfaceEntry* e = Surface_Get(id);
  return e != nullptr ? e->height : -1;
}

int32_t bw::Surface_GetTexture(int32_t id) {
  const SurfaceEntry* e = Surface_Get(id);
  return e != nullptr ? e->texture : -1;
}

int32_t bw::Surface_GetDepthTexture(int32_t id) {
  const SurfaceEntry* e = Surface_Get(id);
  return e != nullptr ? e->depthTexture : -1;
}

int32_t bw::Surface_GetFormat(int32_t id) {
  // Asks the device texture rather than the record's own format field, so a record without
  // textures gives 0.
  const GPUTexture* t = bw::Graphics_SurfaceDeviceTexture(id);
  return t != nullptr ? t->format : 0;
}

bool bw::Surface_HasDepth(int32_t id) {
  const SurfaceEntry* e = Surface_Get(id);
  return e != nullptr && e->depthTexture != -1;
}

bool bw::Surface_IsKnownFormat(int32_t format) { return format == 6 || (format >= 9 && format <= 15); }

const char* bw::Surface_FormatName(int32_t format) { return bw::Graphics_FormatName(format); }

namespace bw {

ApplicationSurfaceState& Graphics_SurfaceApplication() { return TableState().application; }

GPUTexture* Graphics_SurfaceDeviceTexture(int32_t id) {
  const SurfaceEntry* e = Surface_Get(id);
  // The index is -1 between a release and the next creation, and the answer is then null.
  return e != nullptr && e->texture >= 0 ? GR_Texture_GetGPUTexture(e->texture) : nullptr;
}

GPUTexture* Graphics_SurfaceDeviceDepth(int32_t id) {
  const SurfaceEntry* e = Surface_Get(id);
  return e != nullptr && e->depthTexture >= 0 ? GR_Texture_GetGPUTexture(e->depthTexture)
                                              : nullptr;
}

// Callers switch the flag through this reference; surfaces that already exist keep the depth
// texture they have or lack.
bool& Graphics_SurfaceDepthEnabled() { return TableState().depthEnabled; }

int32_t Graphics_SurfaceNextId() { return TableState().nextId; }

SurfaceTableHooks& Graphics_SurfaceTableHooks() {
  // Built on first call, so another source file can fill the hooks during static initialisation,
  // whichever file is initialised first.
  static SurfaceTableHooks hooks;
  return hooks;
}

namespace {
// The texture table lets the surfaces go before all its entries go (texture_table.h).
[[maybe_unused]] const bool g_textureTableHooksFilled = [] {
  Graphics_TextureTableHooks().beforeFreeAll = &Surface_FreeAll;
  return true;
}();
}  // namespace
}  // namespace bw
