#include "runner/graphics/surface_table.h"

#include <cstring>
#include <map>
#include <vector>

#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/texture_table.h"
#include "runner/io/buffer.h"

namespace bw::surface_table_detail {
struct State {
  std::map<int32_t, SurfaceEntry> surfaces;
  bool depthEnabled = true;
};
State& S() {
  static State s;
  return s;
}
}  // namespace bw::surface_table_detail

namespace stb = bw::surface_table_detail;

int32_t Surface_Create(int32_t width, int32_t height, int32_t id, int32_t format) {
  if (width <= 0 || height <= 0 || !GR_Surface_FormatSupported(format)) return -1;
  auto& surfaces = stb::S().surfaces;
  if (id < 0) {
    id = 0;
    while (surfaces.count(id) != 0) ++id;
  } else if (surfaces.count(id) != 0) {
    Surface_Free(id, true);
  }
  SurfaceEntry e;
  const bool depth = stb::S().depthEnabled;
  e.texture = GR_Texture_Create(width, height, true, depth, format);
  if (depth) e.depth = Graphics::CreateTexture(width, height, 0, 0x4, 8);
  e.width = width;
  e.height = height;
  e.format = format;
  surfaces[id] = e;
  return id;
}

void Surface_Free(int32_t id, bool) {
  auto& surfaces = stb::S().surfaces;
  auto it = surfaces.find(id);
  if (it == surfaces.end()) return;
  const SurfaceEntry e = it->second;
  surfaces.erase(it);
  GR_Texture_Free(e.texture);
  Graphics::FreeTexture(e.depth);
}

void Surface_FreeAll() {
  auto& surfaces = stb::S().surfaces;
  while (!surfaces.empty()) Surface_Free(surfaces.begin()->first, true);
}

bool Surface_Exists(int32_t id) { return stb::S().surfaces.count(id) != 0; }

int32_t Surface_Count() { return static_cast<int32_t>(stb::S().surfaces.size()); }

std::vector<int32_t> Surface_Ids() {
  std::vector<int32_t> ids;
  for (const auto& entry : stb::S().surfaces) ids.push_back(entry.first);
  return ids;
}

SurfaceEntry* Surface_Get(int32_t id) {
  auto& surfaces = stb::S().surfaces;
  auto it = surfaces.find(id);
  return it == surfaces.end() ? nullptr : &it->second;
}

GPUTexture* Surface_GetTexture(int32_t id) {
  const SurfaceEntry* e = Surface_Get(id);
  const TextureEntry* t = e != nullptr ? GR_Texture_GetEntry(e->texture) : nullptr;
  return t != nullptr ? t->texture : nullptr;
}

const char* Surface_FormatName(int32_t format) { return Graphics::FormatName(format); }

namespace bw {

bool& Surface_DepthEnabled() { return stb::S().depthEnabled; }

bool Surface_Describe(int32_t surface, SurfacePixels& out) {
  const SurfaceEntry* e = Surface_Get(surface);
  if (e == nullptr) return false;
  out.width = e->width;
  out.height = e->height;
  out.format = e->format;
  return true;
}

bool Surface_ReadPixels(int32_t surface, bool depth, uint8_t* dst, int32_t size) {
  const SurfaceEntry* e = Surface_Get(surface);
  if (e == nullptr || dst == nullptr) return false;
  const int64_t pixels = int64_t{e->width} * e->height;
  if (depth) {
    if (e->depth == nullptr || size != pixels * kSurfaceDepthBytesPerPixel) return false;
    const std::vector<float> values = Graphics::ReadDepthTexture(e->depth);
    if (values.size() != static_cast<size_t>(pixels)) return false;
    std::memcpy(dst, values.data(), static_cast<size_t>(size));
    return true;
  }
  if (size != pixels * Surface_FormatBytesPerPixel(e->format)) return false;
  const std::vector<uint8_t> block =
      Graphics::ReadTextureRegion(Surface_GetTexture(surface), 0, 0, e->width, e->height);
  if (block.size() != static_cast<size_t>(size)) return false;
  std::memcpy(dst, block.data(), block.size());
  return true;
}

bool Surface_WritePixels(int32_t surface, bool depth, const uint8_t* src, int32_t size) {
  const SurfaceEntry* e = Surface_Get(surface);
  if (e == nullptr || src == nullptr) return false;
  const int64_t pixels = int64_t{e->width} * e->height;
  if (depth) {
    if (e->depth == nullptr || size != pixels * kSurfaceDepthBytesPerPixel) return false;
    std::vector<float> values(static_cast<size_t>(pixels));
    std::memcpy(values.data(), src, static_cast<size_t>(size));
    return Graphics::WriteDepthTexture(values.data(), e->depth);
  }
  if (size != pixels * Surface_FormatBytesPerPixel(e->format)) return false;
  GPUTexture* t = Surface_GetTexture(surface);
  Graphics::EnsureDeviceTexture(t, true, -1, nullptr, 0, 0);
  if (t == nullptr || t->resources == nullptr || t->resources->texture == 0) return false;
  Graphics::WriteTextureRegion(src, t, 0, 0, e->width, e->height);
  return true;
}

void Surfaces_FillRuntimeHooks() {
  RuntimeHooks& hooks = Runtime_Hooks();
  hooks.surfaceExists = &Surface_Exists;
  hooks.surfaceDescribe = &Surface_Describe;
  hooks.surfaceReadPixels = &Surface_ReadPixels;
  hooks.surfaceWritePixels = &Surface_WritePixels;
}

}  // namespace bw
