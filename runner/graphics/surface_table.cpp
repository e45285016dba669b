#include "runner/graphics/surface_table.h"

#include <map>
#include <vector>

#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

SurfaceEntry* ReleaseSurfaceTextures(int32_t id);

constexpr int32_t kDepthFormat = 8;

struct SurfaceTableState {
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
  if (id == s.application.id) {
    s.application.trackedWidth = 1;
    s.application.trackedHeight = 1;
  }
  s.surfaces.erase(id);
  return -1;
}

}  // namespace
}  // namespace bw

int32_t bw::Graphics_SurfaceCreate(int32_t width, int32_t height, int32_t id, int32_t format) {
  if (width <= 0 || height <= 0 || !Graphics_SurfaceFormatSupported(format)) return -1;
  bw::SurfaceTableState& s = bw::TableState();
  if (id < 0) {
    id = s.nextId;
    while (s.surfaces.count(id) != 0) ++id;
    s.nextId = id + 1;
  } else if (s.surfaces.count(id) != 0) {
    // Made again in its record: what the record still holds goes first.
    ReleaseSurfaceTextures(id);
  }
  SurfaceEntry& e = s.surfaces[id];
  e = SurfaceEntry{};
  e.id = id;
  e.texture = Graphics_TextureCreate(width, height, true, false, format);
  if (e.texture < 0) return bw::CreationFailed(id);
  if (s.depthEnabled) {
    e.depthTexture = Graphics_TextureCreate(width, height, false, false, bw::kDepthFormat);
    if (e.depthTexture < 0) {
      Graphics_TextureFree(e.texture);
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
SurfaceEntry* ReleaseSurfaceTextures(int32_t id) {
  SurfaceEntry* e = Graphics_SurfaceGet(id);
  if (e == nullptr) return nullptr;
  if (bw::Graphics_SurfaceTableHooks().letGo != nullptr) bw::Graphics_SurfaceTableHooks().letGo(id);
  const int32_t colour = e->texture, depth = e->depthTexture;
  e->texture = -1;
  e->depthTexture = -1;
  Graphics_TextureFree(colour);
  Graphics_TextureFree(depth);
  return e;
}

}  // namespace
}  // namespace bw

void bw::Graphics_SurfaceFree(int32_t id, bool force) {
  if (!force && id == bw::TableState().application.id) return;
  Graphics::FlushBatch();
  if (ReleaseSurfaceTextures(id) == nullptr) return;
  bw::TableState().surfaces.erase(id);
}

void bw::Graphics_SurfaceFreeAll() {
  bw::SurfaceTableState& s = bw::TableState();
  for (const int32_t id : bw::Graphics_SurfaceIds()) ReleaseSurfaceTextures(id);
  s.surfaces.clear();
  s.application.id = bw::kNoApplicationSurface;
}

bool bw::Graphics_SurfaceResize(int32_t id, int32_t width, int32_t height) {
  if (bw::Graphics_SurfaceTableHooks().inUse != nullptr && bw::Graphics_SurfaceTableHooks().inUse(id)) {
    bw::Value_RuntimeReportError(
        "Surface in use via surface_set_target(). It can not be resized until it has been "
        "removed from the surface stack.");
    return false;
  }
  Graphics::FlushBatch();
  SurfaceEntry* e = ReleaseSurfaceTextures(id);
  if (e == nullptr) return false;
  e->width = e->height = 0;
  bw::SurfaceTableState& s = bw::TableState();
  if (id == s.application.id) {
    s.application.trackedWidth = 1;
    s.application.trackedHeight = 1;
  }
  // A resized surface always comes back as rgba8unorm, whatever it was before.
  if (Graphics_SurfaceCreate(width, height, id, 6) >= 0) return true;
  bw::CreationFailed(id);
  return false;
}

bool bw::Graphics_SurfaceExists(int32_t id) { return bw::TableState().surfaces.count(id) != 0; }

namespace bw {

int32_t Graphics_SurfaceCount() { return static_cast<int32_t>(TableState().surfaces.size()); }

std::vector<int32_t> Graphics_SurfaceIds() {
  std::vector<int32_t> ids;
  for (const auto& entry : TableState().surfaces) ids.push_back(entry.first);
  return ids;
}

}  // namespace bw

SurfaceEntry* bw::Graphics_SurfaceGet(int32_t id) {
  auto& surfaces = bw::TableState().surfaces;
  auto it = surfaces.find(id);
  return it == surfaces.end() ? nullptr : &it->second;
}

int32_t bw::Graphics_SurfaceGetWidth(int32_t id) {
  const bw::SurfaceTableState& s = bw::TableState();
  if (id == s.application.id) return s.application.trackedWidth;
  const SurfaceEntry* e = Graphics_SurfaceGet(id);
  return e != nullptr ? e->width : -1;
}

int32_t bw::Graphics_SurfaceGetHeight(int32_t id) {
  const bw::SurfaceTableState& s = bw::TableState();
  if (id == s.application.id) return s.application.trackedHeight;
  const SurfaceEntry* e = Graphics_SurfaceGet(id);
  return e != nullptr ? e->height : -1;
}

int32_t bw::Graphics_SurfaceGetTexture(int32_t id) {
  const SurfaceEntry* e = Graphics_SurfaceGet(id);
  return e != nullptr ? e->texture : -1;
}

int32_t bw::Graphics_SurfaceGetDepthTexture(int32_t id) {
  const SurfaceEntry* e = Graphics_SurfaceGet(id);
  return e != nullptr ? e->depthTexture : -1;
}

int32_t bw::Graphics_SurfaceGetFormat(int32_t id) {
  const GPUTexture* t = bw::Graphics_SurfaceDeviceTexture(id);
  return t != nullptr ? t->format : 0;
}

bool bw::Graphics_SurfaceHasDepth(int32_t id) {
  const SurfaceEntry* e = Graphics_SurfaceGet(id);
  return e != nullptr && e->depthTexture != -1;
}

bool bw::Graphics_SurfaceIsKnownFormat(int32_t format) { return format == 6 || (format >= 9 && format <= 15); }

const char* bw::Graphics_SurfaceFormatName(int32_t format) { return bw::Graphics_FormatName(format); }

namespace bw {

ApplicationSurfaceState& Graphics_SurfaceApplication() { return TableState().application; }

GPUTexture* Graphics_SurfaceDeviceTexture(int32_t id) {
  const SurfaceEntry* e = Graphics_SurfaceGet(id);
  return e != nullptr && e->texture >= 0 ? Graphics_TextureGetGPUTexture(e->texture) : nullptr;
}

GPUTexture* Graphics_SurfaceDeviceDepth(int32_t id) {
  const SurfaceEntry* e = Graphics_SurfaceGet(id);
  return e != nullptr && e->depthTexture >= 0 ? Graphics_TextureGetGPUTexture(e->depthTexture)
                                              : nullptr;
}

bool& Graphics_SurfaceDepthEnabled() { return TableState().depthEnabled; }

int32_t Graphics_SurfaceNextId() { return TableState().nextId; }

SurfaceTableHooks& Graphics_SurfaceTableHooks() {
  static SurfaceTableHooks hooks;
  return hooks;
}

namespace {
// The texture table lets the surfaces go before all its entries go (texture_table.h).
[[maybe_unused]] const bool g_textureTableHooksFilled = [] {
  Graphics_TextureTableHooks().beforeFreeAll = &Graphics_SurfaceFreeAll;
  return true;
}();
}  // namespace
}  // namespace bw
